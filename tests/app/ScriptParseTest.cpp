/*
 * Checks how script text becomes a list of lines with typed arguments, without running them.
 * app::parseScript takes the text and a set of commands, either app::builtinCommands() or
 * app::allCommands(registry) with a game's own added. It returns the lines that hold a command, or
 * throws an app::ScriptError that carries the line number. The registered commands have empty
 * handlers, because only their argument kinds and checks matter here.
 */
#include <gtest/gtest.h>

#include "app/Commands.h"
#include "app/Registry.h"
#include "app/Script.h"

namespace {

struct BadScript {
    const char* text;
    int line;
    // A fragment of the error text; the line number in front of it is checked separately.
    const char* message;
};

class ScriptParseErrors : public testing::TestWithParam<BadScript> {};

TEST_P(ScriptParseErrors, NameTheLineAndTheProblem) {
    const auto& c = GetParam();
    try {
        app::parseScript(c.text, app::builtinCommands());
        FAIL() << "no error for: " << c.text;
    } catch (const app::ScriptError& e) {
        EXPECT_EQ(e.line(), c.line);
        EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
        // rfind with position 0 can match only at the very start, so this tests that the text
        // begins with the line number, such as "2: ".
        EXPECT_EQ(std::string(e.what()).rfind(std::to_string(c.line) + ": ", 0), 0u) << e.what();
        EXPECT_EQ(std::string(e.what()).find('\n'), std::string::npos) << "one line: " << e.what();
    }
}

INSTANTIATE_TEST_SUITE_P(
    Table, ScriptParseErrors,
    testing::Values(
        BadScript{"wait 1\njump 3\n", 2, "unknown command 'jump'"},
        BadScript{"wait abc", 1, "'abc' is not a number >= 0 (usage: wait SECONDS)"},
        BadScript{"wait -1", 1, "'-1' is not a number >= 0"}, BadScript{"wait nan", 1, "is not a number"},
        BadScript{"wait inf", 1, "is not a number"}, BadScript{"wait 1x", 1, "'1x' is not a number"},
        BadScript{"\n\nwait", 3, "missing argument"},
        BadScript{"wait 1 # fine\nwait 1 2", 2, "too many arguments"},
        BadScript{"frames 1.5", 1, "whole number"}, BadScript{"frames -2", 1, "whole number >= 0"},
        BadScript{"# a comment\n  \n\twait 1\nsetclock 2023-02-29", 4, "not a local date"},
        BadScript{"advanceclock soon", 1, "not a number"},
        BadScript{"dump \"unterminated", 1, "unterminated"}, BadScript{"dump \"a\"b", 1, "must end its word"},
        BadScript{"dump \"\\q\"", 1, "bad quoted string"}, BadScript{"quit now", 1, "too many arguments"},
        BadScript{"Wait 1", 1, "unknown command 'Wait'"}));

TEST(ScriptParse, ReadsArgumentsQuotesAndComments) {
    const auto lines = app::parseScript(
        "# start\n"
        "wait 0.5   # let it settle\n"
        "\n"
        "frames 12\r\n"
        "dump \"out dir/state #1.json\"\n"
        "advanceclock -86400\n",
        app::builtinCommands());
    // Six lines of text give four entries: the comment and the blank line are dropped, yet each
    // entry keeps its line number in the text.
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[0].line, 2);
    EXPECT_DOUBLE_EQ(lines[0].number(0), 0.5);
    EXPECT_EQ(lines[1].line, 4);
    // The line ends in "\r\n", and the carriage return must not become part of the number.
    EXPECT_EQ(lines[1].integer(0), 12);
    // Inside quotes a # is plain text and the space does not split the argument.
    EXPECT_EQ(lines[2].text(0), "out dir/state #1.json");
    EXPECT_DOUBLE_EQ(lines[3].number(0), -86400);
}

// The rest-of-line and on/off kinds, and the game's own checks, through a registered command.
TEST(ScriptParse, GameCommandsAreCheckedLikeTheApplicationsOwn) {
    app::Registry registry;
    registry.addCommand({"say",
                         "say TARGET on|off TEXT",
                         {app::Arg::Word, app::Arg::OnOff, app::Arg::Rest},
                         [](app::Driver&, const app::ScriptLine&) {}});
    registry.addCommand({"pick",
                         "pick ID",
                         {app::Arg::Integer},
                         [](app::Driver&, const app::ScriptLine&) {},
                         [](const app::ScriptLine& l) {
                             // The check runs while the script is read, after the argument is
                             // known to be an integer. An empty string accepts the line; for 150
                             // the text "no card 150" is wrapped into "2: pick: no card 150
                             // (usage: pick ID)".
                             return l.integer(0) < 100 ? std::string()
                                                       : "no card " + std::to_string(l.integer(0));
                         }});
    const auto commands = app::allCommands(registry);

    const auto lines =
        app::parseScript("say a/b on Player 1 wins  # note\nsay x off \" #1 padded \"\npick -3", commands);
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_TRUE(lines[0].on(1));
    // The rest of the line keeps its inner spaces but loses the comment and the spaces before it.
    // Quotes, as on the next line, keep both the outer spaces and the #.
    EXPECT_EQ(lines[0].text(2), "Player 1 wins");
    EXPECT_FALSE(lines[1].on(1));
    EXPECT_EQ(lines[1].text(2), " #1 padded ");
    EXPECT_EQ(lines[2].integer(0), -3);

    EXPECT_THROW(app::parseScript("say a maybe hi", commands), app::ScriptError);
    try {
        app::parseScript("wait 1\npick 150", commands);
        FAIL();
    } catch (const app::ScriptError& e) {
        EXPECT_STREQ(e.what(), "2: pick: no card 150 (usage: pick ID)");
    }
}

TEST(ScriptParse, ACommandRegisteredTwiceIsRefused) {
    app::Registry registry;
    registry.addCommand({"wait", "wait X", {}, [](app::Driver&, const app::ScriptLine&) {}});
    // The registry took a command named like a built-in one without complaint; the clash shows
    // when the two sets are joined.
    EXPECT_THROW(app::allCommands(registry), std::logic_error);
    // A second command of the same name within one registry is refused at once.
    EXPECT_THROW(registry.addCommand({"wait", "wait X", {}, {}}), std::logic_error);
}

}  // namespace
