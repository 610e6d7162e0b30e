/*
 * Exercises the JSON layer through two records, one nested in the other, that cover strings,
 * numbers, booleans, an enum and lists. One sample goes out to exact text and back, and a shared
 * table of faulty members is then read twice: strictly, where the first fault throws, and
 * tolerantly, where faults are collected and defaults kept. The remaining tests feed raw text to
 * the parser to fix its limits on size, depth and number range, and its handling of broken text
 * and bad UTF-8.
 */
#include <gtest/gtest.h>

#include <limits>
#include <vector>

#include "platform/storage/Json.h"

namespace {

// The gap between the values shows that the number itself is written, 2 for Round, and not its
// position in the list.
enum class Shape { Square = 0, Round = 2 };

// The defaults are deliberately distinct from zero and empty, so a member that kept its default
// can be told from one that was cleared.
struct Leaf {
    int n = 7;
    float f = 0.25f;
    bool b = true;
    std::string s = "x";
    bool operator==(const Leaf&) const = default;
};
ENG_JSON_RECORD(Leaf, n, f, b, s)

struct Tree {
    std::string name;
    Leaf leaf;
    std::vector<Leaf> leaves;
    std::vector<int> ids;
    std::int64_t big = 0;
    unsigned count = 0;
    double ratio = 0;
    Shape shape = Shape::Square;
    bool operator==(const Tree&) const = default;
};
// Member order here matters to the tests: it is the order of the written text and also the order
// in which a tolerant read reports its issues.
ENG_JSON_RECORD(Tree, name, leaf, leaves, ids, big, count, ratio, shape)

Tree sample() {
    Tree t;
    t.name = "oak";
    // 0.1f is not exactly 0.1, and widened to a double it would print as 0.10000000149011612. The
    // expected text has the short 0.1.
    t.leaf.f = 0.1f;
    t.leaves = {Leaf{}, Leaf{1, 2.5f, false, "y"}};
    t.ids = {3, 1, 2};
    // 2 to the 40th, 1099511627776, does not fit in 32 bits, and the count below exceeds the
    // largest signed int, so a narrower type on the way would show.
    t.big = 1LL << 40;
    t.count = 4'000'000'000u;
    t.ratio = 1.0 / 3;
    t.shape = Shape::Round;
    return t;
}

TEST(JsonRecord, MembersAreWrittenInDeclarationOrderWithShortFloats) {
    EXPECT_EQ(
        eng::writeJson(sample()),
        R"({"name":"oak","leaf":{"n":7,"f":0.1,"b":true,"s":"x"},)"
        R"("leaves":[{"n":7,"f":0.25,"b":true,"s":"x"},{"n":1,"f":2.5,"b":false,"s":"y"}],)"
        R"("ids":[3,1,2],"big":1099511627776,"count":4000000000,"ratio":0.3333333333333333,"shape":2})");
}

TEST(JsonRecord, WhatIsWrittenReadsBackEqual) {
    EXPECT_EQ(eng::readJson<Tree>(eng::writeJson(sample())), sample());
    EXPECT_EQ(eng::readJson<Tree>(eng::writeJson(sample(), 2)), sample());
}

struct TolerantCase {
    const char* text;
    Tree expected;
};

TEST(JsonRecord, ReadingIsTolerantOfMissingUnknownAndNullMembers) {
    Tree named;
    named.name = "elm";
    Tree leafOnly;
    leafOnly.leaf.n = 9;  // the other members of the nested record keep their defaults
    Tree emptyLists = sample();
    emptyLists.leaves.clear();
    emptyLists.ids.clear();
    // Null counts as missing, unknown members are skipped whatever they hold, and a whole number
    // is accepted for a double.
    const TolerantCase cases[] = {
        {"{}", Tree{}},
        {R"({"name":"elm"})", named},
        {R"({"leaf":{"n":9}})", leafOnly},
        {R"({"name":"elm","height":12,"branches":[{"n":"not ours"}]})", named},
        {R"({"name":null,"leaf":null})", Tree{}},
        {R"({"ratio":3})",
         [] {
             Tree t;
             t.ratio = 3;
             return t;
         }()},
    };
    for (const auto& c : cases) EXPECT_EQ(eng::readJson<Tree>(c.text), c.expected) << c.text;

    // Reading into an existing record keeps what the text does not mention.
    Tree t = sample();
    // A list that is present but empty replaces the old one, so the sample loses both lists and
    // keeps all else.
    eng::fromJson(eng::parseJson(R"({"leaves":[],"ids":[]})"), t);
    EXPECT_EQ(t, emptyLists);
}

struct ErrorCase {
    const char* text;
    const char* path;
    const char* problem;
};

// Paths join members with dots and give list positions from zero. Ranges are those of the member's
// type: 3000000000 exceeds an int, and -1e300 fits a double but not a float. Each text must be a
// non-empty object without a ratio, because the tolerant test inserts one just after the opening
// brace.
const std::vector<ErrorCase> kMemberFaults = {
    {R"({"name":5})", "name", "expected a string, got an integer"},
    {R"({"leaf":{"n":"7"}})", "leaf.n", "expected an integer, got a string"},
    {R"({"leaf":{"n":7.5}})", "leaf.n", "expected an integer, got a fractional number"},
    {R"({"leaf":{"b":1}})", "leaf.b", "expected true or false, got an integer"},
    {R"({"leaf":{"f":"0.5"}})", "leaf.f", "expected a number, got a string"},
    {R"({"leaf":[]})", "leaf", "expected an object, got an array"},
    {R"({"leaves":[{},{"s":false}]})", "leaves[1].s", "expected a string, got a boolean"},
    {R"({"leaves":{}})", "leaves", "expected an array, got an object"},
    {R"({"ids":[1,"2"]})", "ids[1]", "expected an integer, got a string"},
    {R"({"leaf":{"n":3000000000}})", "leaf.n", "integer out of range"},
    {R"({"count":-1})", "count", "integer out of range"},
    {R"({"shape":"Round"})", "shape", "expected an integer, got a string"},
    {R"({"big":1e400})", "big", "integer out of range"},
    {R"({"leaf":{"f":-1e300}})", "leaf.f", "number out of range"},
};

TEST(JsonRecord, WrongTypesAndBadTextAreJsonErrorsNamingTheMember) {
    std::vector<ErrorCase> cases = kMemberFaults;
    // Faults of the whole text have an empty path. They stay out of the shared table because there
    // is no object to insert a second member into.
    cases.push_back({R"([1,2])", "", "expected an object, got an array"});
    cases.push_back({R"("tree")", "", "expected an object, got a string"});
    for (const auto& c : cases) {
        try {
            eng::readJson<Tree>(c.text);
            ADD_FAILURE() << "no error for " << c.text;
        } catch (const eng::JsonError& e) {
            EXPECT_EQ(e.path(), c.path) << c.text;
            EXPECT_EQ(e.problem(), c.problem) << c.text;
        }
    }
}

TEST(JsonRecord, ATolerantReadKeepsTheDefaultOfEachFaultyMemberAndNamesIt) {
    for (const auto& c : kMemberFaults) {
        // The fault beside a member that reads well: that one is kept.
        std::string text = c.text;
        // Position 1 is just past the brace: {"name":5} becomes {"ratio":2,"name":5}.
        text.insert(1, R"("ratio":2,)");
        eng::JsonIssues issues;
        // Passing an issue list is what turns a fault from an exception into an entry, with the
        // rest of the record still read.
        const Tree t = eng::readJson<Tree>(text, &issues);
        EXPECT_EQ(t.ratio, 2) << text;
        // Asserted, not expected, because the lines below index the first entry.
        ASSERT_EQ(issues.list().size(), 1u) << text;
        EXPECT_EQ(issues.list()[0].path(), c.path) << text;
        EXPECT_EQ(issues.list()[0].problem(), c.problem) << text;
    }
    // A faulty list element is left out; a faulty member of an element keeps that member's default.
    eng::JsonIssues issues;
    const Tree t = eng::readJson<Tree>(R"({"ids":[1,"2",3],"leaves":[{"n":"x","s":"kept"},5]})", &issues);
    EXPECT_EQ(t.ids, (std::vector<int>{1, 3}));
    ASSERT_EQ(t.leaves.size(), 1u);
    EXPECT_EQ(t.leaves[0], (Leaf{7, 0.25f, true, "kept"}));
    // Issues follow the record's member order, so leaves come before ids although the text has
    // them the other way round. The indices are positions in the text, counted before faulty
    // elements are left out.
    EXPECT_EQ(
        issues.line("tree"),
        "tree: kept the defaults of leaves[0].n (expected an integer, got a string), leaves[1] (expected an "
        "object, got an integer), ids[1] (expected an integer, got a string)");
}

TEST(JsonRecord, AWholeNumberWrittenWithAFractionIsThatInteger) {
    EXPECT_EQ(eng::readJson<Tree>(R"({"leaf":{"n":100.0},"count":4e9})").leaf.n, 100);
    EXPECT_EQ(eng::readJson<Tree>(R"({"count":4e9})").count, 4'000'000'000u);
}

TEST(JsonText, OutsideTextIsBoundedInSizeAndDepth) {
    base::JsonLimits limits;
    limits.maxBytes = 64;
    limits.maxDepth = 4;
    // The object and its three arrays make exactly the four levels allowed.
    EXPECT_NO_THROW(eng::parseJson(R"({"a":[[["x"]]]})", limits));
    EXPECT_NO_THROW(eng::parseJson(R"({"a":"[[[[[[[[[[[[[[[[[[["})", limits)) << "brackets inside a string";
    // The quote after the escaped backslash ends the string, so the brackets that follow count
    // towards the depth again.
    EXPECT_NO_THROW(eng::parseJson(R"({"a":"\\","b":[[1]]})", limits)) << "an escaped backslash";
    // The first text nests five levels, one too many; the second is flat but 65 + 2 = 67 bytes
    // long, over the limit of 64.
    for (const std::string& text : {std::string(R"({"a":[[[["x"]]]]})"), std::string(65, ' ') + "{}"})
        EXPECT_THROW(eng::parseJson(text, limits), eng::JsonError) << text;
    // The default depth rejects a nesting deep enough to crash a recursive copy, without building it.
    const std::string deep = std::string(200'000, '[') + std::string(200'000, ']');
    EXPECT_THROW(eng::parseJson(deep), eng::JsonError);
}

TEST(JsonText, ANumberBeyondADoubleIsReadAsTheLargestOne) {
    const eng::Json j = eng::parseJson(R"({"a":1e400,"b":[-2E+999],"c":"1e400","d":1e-400,"e":12})");
    EXPECT_EQ(j["a"].get<double>(), std::numeric_limits<double>::max());
    EXPECT_EQ(j["b"][0].get<double>(), -std::numeric_limits<double>::max());
    EXPECT_EQ(j["c"], "1e400") << "strings are left as they are";
    // A number too small for a double becomes zero and is not an error.
    EXPECT_EQ(j["d"].get<double>(), 0.0);
    EXPECT_EQ(j["e"], 12);
}

TEST(JsonRecord, TextThatIsNotJsonIsAJsonError) {
    // The last text is well formed except for the byte 0xFF inside its string, which cannot occur
    // in UTF-8. Reading refuses it, whereas writing such a string replaces the byte.
    for (const char* text :
         {"", "not json", R"({"name":"oak")", R"({"name":"oak"}})", "{\"name\":\"\xff\"}"}) {
        try {
            eng::readJson<Tree>(text);
            ADD_FAILURE() << "no error for " << text;
        } catch (const eng::JsonError& e) {
            EXPECT_EQ(e.path(), "") << text;
            // A prefix check: rfind from position 0 can match only at the very start, so the
            // wording after it is free to vary.
            EXPECT_EQ(e.problem().rfind("not JSON", 0), 0u) << e.what();
        }
    }
}

TEST(JsonRecord, AStringThatIsNotUtf8IsWrittenWithAReplacementCharacter) {
    Tree t;
    t.name = "a\xff";
    std::string text = eng::writeJson(t);
    // These three bytes are U+FFFD in UTF-8, so the written text is valid and can be read again,
    // though the original byte is lost.
    EXPECT_EQ(eng::readJson<Tree>(text).name, "a\xEF\xBF\xBD");
}

}  // namespace
