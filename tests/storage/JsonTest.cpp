#include <gtest/gtest.h>

#include "platform/storage/Json.h"

namespace {

enum class Shape { Square = 0, Round = 2 };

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
ENG_JSON_RECORD(Tree, name, leaf, leaves, ids, big, count, ratio, shape)

Tree sample() {
    Tree t;
    t.name = "oak";
    t.leaf.f = 0.1f;
    t.leaves = {Leaf{}, Leaf{1, 2.5f, false, "y"}};
    t.ids = {3, 1, 2};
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
    eng::fromJson(eng::parseJson(R"({"leaves":[],"ids":[]})"), t);
    EXPECT_EQ(t, emptyLists);
}

struct ErrorCase {
    const char* text;
    const char* path;
    const char* problem;
};

TEST(JsonRecord, WrongTypesAndBadTextAreJsonErrorsNamingTheMember) {
    const ErrorCase cases[] = {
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
        {R"([1,2])", "", "expected an object, got an array"},
        {R"("tree")", "", "expected an object, got a string"},
    };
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

TEST(JsonRecord, TextThatIsNotJsonIsAJsonError) {
    for (const char* text :
         {"", "not json", R"({"name":"oak")", R"({"name":"oak"}})", "{\"name\":\"\xff\"}"}) {
        try {
            eng::readJson<Tree>(text);
            ADD_FAILURE() << "no error for " << text;
        } catch (const eng::JsonError& e) {
            EXPECT_EQ(e.path(), "") << text;
            EXPECT_EQ(e.problem().rfind("not JSON", 0), 0u) << e.what();
        }
    }
}

TEST(JsonRecord, AStringThatIsNotUtf8IsWrittenWithAReplacementCharacter) {
    Tree t;
    t.name = "a\xff";
    std::string text = eng::writeJson(t);
    EXPECT_EQ(eng::readJson<Tree>(text).name, "a\xEF\xBF\xBD");
}

}  // namespace
