#include <gtest/gtest.h>

#include "platform/storage/FileWrite.h"
#include "support/TempDir.h"

namespace {

// A few bytes wait in the stream's buffer and meet the full device only when the file is closed; a
// megabyte meets it while it is written. Both are failures, as is a file that cannot be opened.
TEST(FileWrite, AnswersWhyAFileWasNotWrittenWhereverItFailed) {
    test::TempDir dir;
    struct Case {
        std::filesystem::path file;
        std::size_t size;
        std::string why;
    };
    const Case cases[] = {
        {"/dev/full", 10, "No space left on device"},
        {"/dev/full", 1 << 20, "No space left on device"},
        {dir.path(), 10, "Is a directory"},
        {dir / "no/such/file", 10, "No such file or directory"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(eng::writeFile(c.file, std::string(c.size, 'x')), c.why) << c.file << ", " << c.size;
}

TEST(FileWrite, WritesTheWholeFileAnew) {
    test::TempDir dir;
    const auto file = dir.write("state.json", "an older and longer text");
    EXPECT_EQ(eng::writeFile(file, std::string("{}\n\0z", 5)), "");
    EXPECT_EQ(test::readFile(file), std::string("{}\n\0z", 5));
}

}  // namespace
