/*
 * Feeds unplayable map texts and bad command lines to the tools' readers and checks the exception
 * type and, for maps, the message. Map texts go through a real file, because the error must carry
 * its path.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "lib/MapFiles.h"
#include "lib/ToolArgs.h"

namespace {

using testing::HasSubstr;

TEST(MapFiles, MapsTheGameCannotPlayAreErrorsNamingTheFile) {
    struct Case {
        const char* text;
        const char* error;
    };
    // The layer case holds three cards so that the count is acceptable and only layer 8 is at
    // fault. The last case has a single card, yet the wrongly typed z must be reported rather than
    // the count.
    const Case cases[] = {
        {"not json", "map text: not JSON"},
        {R"({"MapId":4,"Positions":[{"x":0,"y":0,"z":0,"view":0}]})",
         "the map holds 1 cards, not a multiple of 3"},
        {R"({"MapId":4,"Positions":[{"x":0,"y":0,"z":8},{"x":2,"y":0,"z":0},{"x":4,"y":0,"z":0}]})",
         "lies on layer 8, outside 0..7"},
        {R"({"MapId":4,"Positions":[{"x":0,"y":0,"z":"1"}]})", "Positions[0].z"},
    };
    std::string pattern = (std::filesystem::temp_directory_path() / "mapfiles_test_XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    // Built only after mkdtemp, which replaces the X's in pattern with the folder's real name.
    const std::string path = pattern + "/map_4.json";
    for (const Case& c : cases) {
        content::WriteTextFile(path, c.text);
        try {
            content::LoadMapFile(path);
            ADD_FAILURE() << "accepted: " << c.text;
        } catch (const content::ToolError& e) {
            EXPECT_THAT(e.what(), HasSubstr(path + ": "));
            EXPECT_THAT(e.what(), HasSubstr(c.error));
        }
    }
    std::filesystem::remove_all(pattern);
}

TEST(MapFiles, ABadCommandLineIsAUsageError) {
    const char* argv[] = {"tool", "--deals", "many", "--levels", "9-3", "--out"};
    content::ArgReader args(6, const_cast<char**>(argv));
    // Each take steps onto an option before its value is read: "many" is no integer, 9-3 runs
    // backwards, and --out ends the line without a value.
    args.take();
    EXPECT_THROW(args.integer("--deals", 1, 100), content::UsageError);
    args.take();
    EXPECT_THROW(args.range("--levels", 1, 600), content::UsageError);
    args.take();
    EXPECT_THROW(args.value("--out"), content::UsageError);
    EXPECT_EQ(content::ParseRange("7", "--levels", 1, 600), std::make_pair(7, 7));
    EXPECT_EQ(content::ParseRange("2-40", "--levels", 1, 600), std::make_pair(2, 40));
    EXPECT_THROW(content::ParseInteger("601", "--levels", 1, 600), content::ToolError);
}

}  // namespace
