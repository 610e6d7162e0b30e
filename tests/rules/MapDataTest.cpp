/*
 * Checks how map data is read from JSON and written back: the exact text of a written map, the
 * values that absent members keep, and the way faulty or oversized text is refused. Good text goes
 * through ParseMapData and the result is compared with a MapData. Bad text must end in a
 * MapParseError whose message holds a given member path or size. The tests share no state and can
 * run in any order.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "board/rules/MapData.h"

namespace {

using rules::MapParseError;
using rules::ParseMapData;
using testing::HasSubstr;

// The text is compared character for character, so a renamed or reordered member fails here even
// if reading and writing still agree with each other.
TEST(MapData, WritesMembersInDeclarationOrder) {
    MapData map;
    map.WinRate = 77;
    map.MapId = 12;
    map.ViewUnlockPercents = {100, 50};
    map.Positions = {{1, 2, 0, 0}, {3, -4, 1, 2}};
    map.dificult = 3;
    EXPECT_EQ(rules::WriteMapData(map),
              R"({"WinRate":77,"MapId":12,"ViewUnlockPercents":[100,50],)"
              R"("Positions":[{"x":1,"y":2,"z":0,"view":0},{"x":3,"y":-4,"z":1,"view":2}],"dificult":3})");
    // The text written with the extra argument 2 is not pinned, only that it reads back to an
    // equal map.
    EXPECT_EQ(ParseMapData(rules::WriteMapData(map, 2)), map);
}

TEST(MapData, MissingMembersKeepDefaultsAndUnknownOnesAreIgnored) {
    const MapData map = ParseMapData(R"({"MapId": 4, "Extra": {"a": [1, 2]},
        "Positions": [{"x": 5, "note": "hi"}, {"y": 2, "z": 1, "view": 3}]})");
    // WinRate is absent from the text, so 90 is the default it must keep, unlike MapId and
    // dificult, which start elsewhere.
    EXPECT_EQ(map.WinRate, 90);
    EXPECT_EQ(map.MapId, 4);
    EXPECT_TRUE(map.ViewUnlockPercents.empty());
    EXPECT_EQ(map.dificult, 0);
    ASSERT_EQ(map.Positions.size(), 2u);
    EXPECT_EQ(map.Positions[0], (MapPosition{5, 0, 0, 0}));
    EXPECT_EQ(map.Positions[1], (MapPosition{0, 2, 1, 3}));
}

TEST(MapData, EmptyObjectIsTheDefaultMap) {
    EXPECT_EQ(ParseMapData("{}"), MapData{});
}

// Only a fragment of the message is compared, so its wording may change as long as the member path
// stays. Array elements in a path count from 0.
struct BadMap {
    const char* text;
    const char* names;  // what the error message must name
};

class MapDataErrors : public testing::TestWithParam<BadMap> {};

// Only MapParseError is caught. An exception of another type, such as one let through from a JSON
// library, leaves the body and fails the test.
TEST_P(MapDataErrors, AreReportedAsMapParseErrorNamingTheMember) {
    try {
        ParseMapData(GetParam().text);
        FAIL() << "parsed " << GetParam().text;
    } catch (const MapParseError& e) {
        EXPECT_THAT(e.what(), HasSubstr(GetParam().names));
    }
}

// The out-of-range rows would catch a reader that narrows without checking: 4294967296 is 2^32 and
// would turn into 0 when cut to 32 bits, and -2147483649 would turn into 2147483647.
INSTANTIATE_TEST_SUITE_P(
    Table, MapDataErrors,
    testing::Values(BadMap{"", "not JSON"}, BadMap{"{\"MapId\": 3", "not JSON"},
                    BadMap{"this is no map", "not JSON"}, BadMap{"[1, 2, 3]", "map"},
                    BadMap{R"({"WinRate": "90"})", "WinRate"}, BadMap{R"({"MapId": 1.5})", "MapId"},
                    BadMap{R"({"MapId": null})", "MapId"}, BadMap{R"({"dificult": true})", "dificult"},
                    BadMap{R"({"MapId": 4294967296})", "MapId"}, BadMap{R"({"MapId": -2147483649})", "MapId"},
                    BadMap{R"({"Positions": {"x": 1}})", "Positions"},
                    BadMap{R"({"Positions": [{"x": 1}, 7]})", "Positions[1]"},
                    BadMap{R"({"Positions": [{}, {}, {"x": 0, "z": "top"}]})", "Positions[2].z"},
                    BadMap{R"({"Positions": [{"view": [0]}]})", "Positions[0].view"},
                    BadMap{R"({"ViewUnlockPercents": [100, false]})", "ViewUnlockPercents[1]"},
                    BadMap{R"({"ViewUnlockPercents": 100})", "ViewUnlockPercents"},
                    // Numbers beyond a double, in any member, and integers beyond an int.
                    BadMap{R"({"Positions": [{"x": 1e400, "y": 0}]})", "Positions[0].x"},
                    BadMap{R"({"Positions": [{}, {"view": -1e999}]})", "Positions[1].view"},
                    BadMap{R"({"WinRate": 1e400})", "WinRate"}, BadMap{R"({"dificult": -1e400})", "dificult"},
                    BadMap{R"({"ViewUnlockPercents": [100, 1e400]})", "ViewUnlockPercents[1]"},
                    BadMap{R"({"Positions": [{"y": 2147483648}]})", "Positions[0].y"},
                    BadMap{R"({"Positions": [{"z": -2147483649}]})", "Positions[0].z"},
                    BadMap{R"({"Positions": [{"x": 99999999999999999999999}]})", "Positions[0].x"}));

// The largest double is about 1.8e308, so 1e400 is refused in a member the map reads but must not
// spoil one it skips. The position that holds only an unknown member still counts as a card, with
// all its values at their defaults.
TEST(MapData, ANumberBeyondADoubleInAMemberTheMapDoesNotUseIsIgnored) {
    const MapData map =
        ParseMapData(R"({"MapId": 6, "Extra": [1e400, -1e400], "Positions": [{"w": 1e999}]})");
    EXPECT_EQ(map.MapId, 6);
    EXPECT_EQ(map.Positions, std::vector<MapPosition>{MapPosition{}});
}

// n positions as the tools write them, after a leading member.
std::string PositionsText(std::size_t n, const std::string& before = "") {
    // The text before the positions has to bring its own trailing comma.
    std::string text = "{" + before + "\"Positions\": [";
    // The first card adds 2 characters and each later one 3, so 400000 cards take 1199999. With 15
    // characters before them and 2 after, that gives the 1200016 bytes expected below.
    for (std::size_t i = 0; i < n; ++i) text += i ? ",{}" : "{}";
    return text + "]}";
}

TEST(MapData, TheCardBoundIsCheckedBeforeAnyMemberIsRead) {
    // A map of exactly the bound is still read; the literal 1200 also pins the constant.
    EXPECT_EQ(ParseMapData(PositionsText(rules::kMaxMapCards)).Positions.size(), 1200u);
    struct Case {
        std::string text;
        const char* names;
    };
    const Case cases[] = {
        {PositionsText(1201), "Positions: 1201 cards, more than the 1200 a map may hold"},
        // A faulty member read before the positions is not what is reported.
        {PositionsText(5000, R"("WinRate": "high", )"), "Positions: 5000 cards"},
        // Too large for the reader: refused before anything is parsed.
        {PositionsText(400000), "map text: text of 1200016 bytes, more than the 1048576 read"},
    };
    for (const Case& c : cases) {
        try {
            ParseMapData(c.text);
            // This failure does not end the test, so the remaining cases still run.
            ADD_FAILURE() << c.names;
        } catch (const MapParseError& e) {
            EXPECT_THAT(e.what(), HasSubstr(c.names));
        }
    }
}

// The text bound (1 MiB) is what holds the other arrays: half a million percentages are read, a million are
// more text than a map may be.
TEST(MapData, OtherArraysAreBoundByTheTextSize) {
    const auto percents = [](std::size_t n) {
        std::string text = R"({"ViewUnlockPercents": [)";
        for (std::size_t i = 0; i < n; ++i) text += i ? ",0" : "0";
        return text + "]}";
    };
    // 24 characters of opening, 999999 of elements and 2 of closing make 1000025 bytes, just under
    // the bound of 1048576.
    EXPECT_EQ(ParseMapData(percents(500000)).ViewUnlockPercents.size(), 500000u);
    try {
        ParseMapData(percents(1000000));
        ADD_FAILURE() << "a million percentages read";
    } catch (const MapParseError& e) {
        EXPECT_THAT(e.what(), HasSubstr("text of 2000025 bytes, more than the 1048576 read"));
    }
}

TEST(MapData, DeepNestingIsAnErrorNotAStackOverflow) {
    // About 400000 bytes, well below the text bound, so it has to be the nesting or the wrong
    // element type that is refused, not the size.
    const std::string deep = "{\"Positions\": " + std::string(200000, '[') + std::string(200000, ']') + "}";
    EXPECT_THROW(ParseMapData(deep), MapParseError);
}

TEST(MapData, IntegerLimitsAreAccepted) {
    const MapData map = ParseMapData(R"({"MapId": 2147483647, "WinRate": -2147483648})");
    EXPECT_EQ(map.MapId, 2147483647);
    // Written as a subtraction because 2147483648 does not fit an int, so the lowest int has no
    // plain literal of that type.
    EXPECT_EQ(map.WinRate, -2147483647 - 1);
}

}  // namespace
