/*
 * Checks how ReadPlayerUser turns stored text into a profile that can be played. A fault inside
 * one member costs that member alone: it is replaced, clamped or dropped, and its path is noted in
 * the issue list. Text that as a whole is no readable profile throws instead. Further tests hold
 * the counters and the open level to their limits when values are added during play.
 */
#include <gtest/gtest.h>

#include <climits>
#include <functional>
#include <string>

#include "profile/PlayerUser.h"

namespace {

// Every member path the read replaced, in order.
std::vector<std::string> Paths(const eng::JsonIssues& issues) {
    std::vector<std::string> paths;
    for (const eng::JsonError& e : issues.list()) paths.push_back(e.path());
    return paths;
}

// The description doubles as the test's name, with other characters turned into underscores, so
// two cases must still differ after that.
struct Case {
    const char* what;
    std::string text;
    std::function<void(PlayerUser&)> expected;  // applied to a profile read from the same text minus faults
    std::vector<std::string> replaced;
};

// A stored profile with a name and some progress, around the one member each case damages.
std::string Around(const std::string& member) {
    // The booster count and the result follow the damaged member, so a read that gave up at the
    // fault would lose them.
    return R"({"PlayerName":"Hoa",)" + member + R"(,"undoCount":4,"listResult":[{"mapID":1,"star":2}]})";
}

// The undo count of 4 differs from its default of 99, so it can only come from the text.
PlayerUser Good() {
    PlayerUser p;
    p.PlayerName = "Hoa";
    p.undoCount = 4;
    p.listResult = {{1, 2, 0, 0}};
    return p;
}

class ReadStoredProfile : public testing::TestWithParam<Case> {};

TEST_P(ReadStoredProfile, KeepsEverythingButTheFaultyMemberAndNamesIt) {
    const Case& c = GetParam();
    eng::JsonIssues issues;
    const PlayerUser read = ReadPlayerUser(c.text, issues);
    PlayerUser expected = Good();
    // Cases without a function expect the plain good profile, where the damaged member has its
    // default value.
    if (c.expected) c.expected(expected);
    EXPECT_EQ(read, expected) << eng::writeJson(read);
    EXPECT_EQ(Paths(issues), c.replaced) << issues.line("DataPlayer");
}

// Faults fall into two groups. A value of the wrong kind or beyond any number gives the default,
// so "lots" for coint leaves 100. A readable value outside its range mostly moves to the nearest
// limit: -3 hints become 0, 7 stars become 3, a volume of 4 becomes 1. The highest open level is
// settled before the selected one, which it then limits: 12 selected with 9 open becomes 9. A
// whole number written as 250.0 is no fault.
INSTANTIATE_TEST_SUITE_P(
    Faults, ReadStoredProfile,
    testing::Values(
        Case{"a number beyond a double", Around(R"("coint":1e400)"), {}, {"coint"}},
        Case{"a negative one in a float",
             Around(R"("playerSetting":{"fxVolume":-1e400,"isMuteFx":true})"),
             [](PlayerUser& p) { p.playerSetting.isMuteFx = true; },
             {"playerSetting.fxVolume"}},
        Case{"an integer written with a fraction",
             Around(R"("coint":250.0)"),
             [](PlayerUser& p) { p.coint = 250; },
             {}},
        Case{"a fraction where an integer belongs", Around(R"("coint":2.5)"), {}, {"coint"}},
        Case{"a string where a number belongs", Around(R"("coint":"lots")"), {}, {"coint"}},
        Case{"a list of the wrong kind", Around(R"("listTileUnlock":{"a":1})"), {}, {"listTileUnlock"}},
        Case{"a list element of the wrong kind",
             Around(R"("listTileUnlock":[2,"x",3])"),
             [](PlayerUser& p) {
                 // The bad element is dropped and its neighbours close up, while the reported
                 // index 1 counts its place in the stored list.
                 p.listTileUnlock = {2, 3};
             },
             {"listTileUnlock[1]"}},
        Case{"a result element that is no record",
             R"({"PlayerName":"Hoa","undoCount":4,"listResult":[7,{"mapID":1,"star":2}]})",
             {},
             {"listResult[0]"}},
        Case{"the largest coin count",
             Around(R"("coint":2147483647)"),
             [](PlayerUser& p) { p.coint = PlayerUser::kCountMax; },
             {"coint"}},
        Case{"a negative booster count",
             Around(R"("hintCount":-3)"),
             [](PlayerUser& p) { p.hintCount = 0; },
             {"hintCount"}},
        Case{"the largest start count",
             Around(R"("showadsTime":2147483647)"),
             [](PlayerUser& p) { p.showadsTime = PlayerUser::kCountMax; },
             {"showadsTime"}},
        Case{"levels past the last",
             Around(R"("LevelSelected":99999,"MaxLevelUnlockted":99999)"),
             [](PlayerUser& p) { p.LevelSelected = p.MaxLevelUnlockted = 600; },
             {"MaxLevelUnlockted", "LevelSelected"}},
        Case{"a level below the first",
             Around(R"("LevelSelected":-5,"MaxLevelUnlockted":9)"),
             [](PlayerUser& p) { p.MaxLevelUnlockted = 9; },
             {"LevelSelected"}},
        Case{"a selected level not yet open",
             Around(R"("LevelSelected":12,"MaxLevelUnlockted":9)"),
             [](PlayerUser& p) { p.LevelSelected = p.MaxLevelUnlockted = 9; },
             {"LevelSelected"}},
        Case{
            "a result of a level that does not exist",
            R"({"PlayerName":"Hoa","undoCount":4,"listResult":[{"mapID":99999,"star":3},{"mapID":1,"star":2}]})",
            {},
            {"listResult[0]"}},
        Case{"a result with too many stars",
             R"({"PlayerName":"Hoa","undoCount":4,"listResult":[{"mapID":1,"star":7}]})",
             [](PlayerUser& p) { p.listResult[0].star = 3; },
             {"listResult[0].star"}},
        Case{"a volume above full",
             Around(R"("playerSetting":{"soundMusicVolum":4})"),
             [](PlayerUser& p) { p.playerSetting.soundMusicVolum = 1; },
             {"playerSetting.soundMusicVolum"}}),
    [](const testing::TestParamInfo<Case>& info) {
        // Test names may hold letters, digits and underscores, so the spaces of the description
        // are replaced. The cast matters because isalnum is undefined for negative char values.
        std::string name;
        for (const char* c = info.param.what; *c; ++c)
            name += std::isalnum(static_cast<unsigned char>(*c)) ? *c : '_';
        return name;
    });

TEST(ReadStoredProfile, TextThatIsNoProfileAtAllThrows) {
    const std::string nested =
        R"({"PlayerName":)" + std::string(200'000, '[') + std::string(200'000, ']') + "}";
    // A list at the top, a text cut short, nesting too deep and a bare string: none of them offers
    // a record whose other members could be kept.
    for (const std::string& text :
         {std::string("[]"), std::string("{\"coint\":"), nested, std::string("\"Hoa\"")}) {
        eng::JsonIssues issues;
        // The message shows the first 40 characters, since the nested text is over 400,000 long.
        EXPECT_THROW(ReadPlayerUser(text, issues), eng::JsonError) << text.substr(0, 40);
    }
}

TEST(ProfileCounters, AddingStopsAtTheLargestCountInsteadOfOverflowing) {
    PlayerUser p;
    // Of the 30 coins added, 10 fit and the rest are lost.
    p.coint = PlayerUser::kCountMax - 10;
    p.AddCoin(30);
    EXPECT_EQ(p.coint, PlayerUser::kCountMax);
    // The lower limit mirrors the upper one and is not zero, because coins may go negative.
    p.AddCoin(INT_MIN);
    EXPECT_EQ(p.coint, -PlayerUser::kCountMax);
    p.AddCoin(-50);
    EXPECT_EQ(p.coint, -PlayerUser::kCountMax);
    p.hintCount = PlayerUser::kCountMax;
    // A plain int sum of these two would overflow, which is undefined behaviour, so the limit has
    // to be applied without forming it in an int.
    p.AddHint(INT_MAX);
    EXPECT_EQ(p.hintCount, PlayerUser::kCountMax);
}

TEST(ProfileCounters, WinningTheLastLevelOpensNoLevelPastIt) {
    PlayerUser p;
    // Selected and highest open level are equal, which would normally open one more, but level 600
    // is the last and 601 must not appear.
    p.LevelSelected = p.MaxLevelUnlockted = 600;
    p.AddResult({600, 3, 10, 10});
    EXPECT_EQ(p.MaxLevelUnlockted, 600);
}

}  // namespace
