// What a script's numbers may be: the bounds every command states, checked when the script is read where
// they are fixed; the byte-order mark an editor leaves; and writes that fail.
#include <gtest/gtest.h>

#include "app/Commands.h"
#include "app/DemoScreen.h"
#include "app/Install.h"
#include "platform/culture/Culture.h"
#include "support/Harness.h"
#include "support/ProgramCommands.h"

namespace {

using test::programCommands;

// One script that must fail while being read, with the line number counted from 1 and the full
// message that follows "LINE: ".
struct Refused {
    const char* script;
    int line;
    const char* message;
};

// The script on one line, for the test's name.
void PrintTo(const Refused& c, std::ostream* os) {
    // GoogleTest finds this overload through the type's namespace. Line breaks are shown as " / ",
    // so "wait 1\nwait 2" prints as "wait 1 / wait 2".
    for (const char* p = c.script; *p; ++p) *os << (*p == '\n' ? std::string(" / ") : std::string(1, *p));
}

class ReadTimeLimits : public testing::TestWithParam<Refused> {};

TEST_P(ReadTimeLimits, RefuseTheLineBeforeAnythingRuns) {
    const auto& c = GetParam();
    try {
        // No engine or harness exists here, so a refusal can come only from reading the script.
        app::parseScript(c.script, programCommands());
        FAIL() << "read: " << c.script;
    } catch (const app::ScriptError& e) {
        EXPECT_EQ(e.line(), c.line);
        // Compares the whole text, so a change to a command's usage or to the wording of a bound
        // must be made in the table too.
        EXPECT_EQ(std::string(e.what()), std::to_string(c.line) + ": " + c.message);
    }
}

// One day is 86400 s, or 86400 x 60 = 5184000 frames. 315569520000 s is 3652425 days, the full
// length of the years 0000 to 9999, so no starting date could absorb it. 1e39 fits a double but
// not a float, and 1e400 fits neither. 4294967296 is 2^32, which would turn into a plausible 0 if
// it were cut to 32 bits.
INSTANTIATE_TEST_SUITE_P(
    Table, ReadTimeLimits,
    testing::Values(
        Refused{
            "wait 86400.5", 1,
            "wait: 86400.5 s is more than one day of game time (86400 s) in one line (usage: wait SECONDS)"},
        Refused{"wait 1e400", 1, "wait: '1e400' is out of range (usage: wait SECONDS)"},
        Refused{
            "frames 5184001", 1,
            "frames: 5184001 frames are more than one day of game time (5184000) in one line (usage: frames "
            "N)"},
        Refused{"frames 1\nframes 99999999999999999999", 2,
                "frames: '99999999999999999999' is out of range (usage: frames N)"},
        Refused{"tap -0.5 10", 1, "tap: the point -0.5 10 is outside the canvas (usage: tap X Y)"},
        Refused{"tap 10 1e39", 1, "tap: '1e39' is out of range (-3.4e38 to 3.4e38) (usage: tap X Y)"},
        Refused{"slider A/B -1e39", 1,
                "slider: '-1e39' is out of range (-3.4e38 to 3.4e38) (usage: slider PATH VALUE)"},
        Refused{"pinch 1e39", 1, "pinch: '1e39' is out of range (-3.4e38 to 3.4e38) (usage: pinch DELTA)"},
        Refused{"wheel -1e39", 1, "wheel: '-1e39' is out of range (-3.4e38 to 3.4e38) (usage: wheel AMOUNT)"},
        Refused{"dropdown A/B -1", 1,
                "dropdown: '-1' is not a whole number from 0 to 2147483647 (usage: dropdown PATH INDEX)"},
        Refused{
            "dropdown A/B 4294967296", 1,
            "dropdown: '4294967296' is not a whole number from 0 to 2147483647 (usage: dropdown PATH INDEX)"},
        Refused{"tapcard 2147483648", 1,
                "tapcard: '2147483648' is not a whole number from 0 to 2147483647 (usage: tapcard ID)"},
        Refused{"advanceclock 315569520000", 1,
                "advanceclock: 315569520000 s would take any clock out of the years 0000 to 9999 (usage: "
                "advanceclock SECONDS)"},
        Refused{"advanceclock 1e400", 1,
                "advanceclock: '1e400' is out of range (usage: advanceclock SECONDS)"}));

// The bounds themselves are good numbers.
TEST(ScriptLimits, TheLargestNumbersACommandTakesAreRead) {
    // The last line is one millisecond short of the ten thousand years that are refused, and its
    // negative sign shows that the bound holds in both directions.
    const auto lines = app::parseScript(
        "wait 86400\n"
        "frames 5184000\n"
        "tap 0 0\n"
        "pinch -3.4e38\n"
        "dropdown A/B 2147483647\n"
        "tapcard 2147483647\n"
        "advanceclock -315569519999.999\n",
        programCommands());
    ASSERT_EQ(lines.size(), 7u);
    EXPECT_DOUBLE_EQ(lines[0].number(0), 86400);
    EXPECT_EQ(lines[1].integer(0), 5184000);
    // Arguments are counted from 0 after the command's name, so the path is 0 and the index is 1.
    EXPECT_EQ(lines[4].integer(1), 2147483647);
    EXPECT_EQ(lines[5].integer(0), 2147483647);
    EXPECT_DOUBLE_EQ(lines[6].number(0), -315569519999.999);
}

TEST(ScriptLimits, TheClockRunsUpToTheLastMillisecondOf9999) {
    test::Harness h({}, app::installDemo);
    // 23:00:00 plus 3599.999 s is 23:59:59.999; one more millisecond would reach the year 10000.
    h.run("setclock 9999-12-31T23:00:00\nadvanceclock 3599.999");
    EXPECT_EQ(h.engine().culture->now(), *eng::parseIso8601("9999-12-31T23:59:59.999"));
    // The other end: one second back from 00:00:01 lands exactly on the first moment of year 0000,
    // which is still allowed.
    h.run("setclock 0000-01-01T00:00:01\nadvanceclock -1");
    EXPECT_EQ(h.engine().culture->now(), *eng::parseIso8601("0000-01-01"));
}

TEST(ScriptLimits, AByteOrderMarkIsSkippedBeforeTheFirstLineOnly) {
    test::Harness h({}, app::installDemo);
    h.run("\xEF\xBB\xBFwait 1\nframes 2");
    EXPECT_EQ(h.engine().clock.frame(), 62);
    try {
        // On the second line the mark stays part of the word, so the command is unknown. That is
        // found while reading, so the good first line does not run either and the frame stays at
        // 62.
        h.run("wait 1\n\xEF\xBB\xBFwait 1");
        FAIL() << "a mark inside the script was taken for nothing";
    } catch (const app::ScriptError& e) {
        EXPECT_EQ(std::string(e.what()), "2: unknown command '\xEF\xBB\xBFwait'");
    }
    EXPECT_EQ(h.engine().clock.frame(), 62) << "the script was refused whole";
}

struct FailedWrite {
    const char* command;
    const char* file;  // "{dir}" is a folder that exists
    // The system's own reason, expected in the log only; the script error names just the file.
    const char* why;
};

void PrintTo(const FailedWrite& c, std::ostream* os) {
    *os << c.command << " " << c.file;
}

class FailedWrites : public testing::TestWithParam<FailedWrite> {};

// A device with no space takes the file's opening and refuses its bytes: the write, or the flush when the
// file is closed, fails, and the line with it.
TEST_P(FailedWrites, StopTheRunAtTheirLineAndTheLogSaysWhy) {
    const auto& c = GetParam();
    test::Harness h({}, app::installDemo);
    // The harness makes its folder at run time, after the table is built, so the row holds a
    // placeholder that is swapped here.
    const std::string file = std::string(c.file) == "{dir}" ? h.files().path().string() : c.file;
    try {
        // Half a second is 30 frames. Had the run gone on past the failed write, the last line
        // would have brought the count to 35.
        h.run("wait 0.5\n" + std::string(c.command) + " " + file + "\nframes 5");
        FAIL() << c.command << " " << file << " was taken as written";
    } catch (const app::ScriptError& e) {
        EXPECT_EQ(std::string(e.what()), "2: " + std::string(c.command) + ": cannot write " + file);
    }
    EXPECT_EQ(h.engine().clock.frame(), 30) << "the run stopped at the failed line";
    EXPECT_TRUE(h.logged(std::string(c.command) + " not written (" + file + "): " + c.why));
    EXPECT_FALSE(h.logged("screenshot written to"));
}

// /dev/full is a Linux device that can be opened but answers writes with "No space left on
// device", so these rows rely on that system. A folder already fails when it is opened for
// writing.
INSTANTIATE_TEST_SUITE_P(Table, FailedWrites,
                         testing::Values(FailedWrite{"screenshot", "/dev/full", "No space left on device"},
                                         FailedWrite{"dump", "/dev/full", "No space left on device"},
                                         FailedWrite{"screenshot", "{dir}", "Is a directory"},
                                         FailedWrite{"dump", "{dir}", "Is a directory"}));

}  // namespace
