/*
 * Checks that a preference store gives back what was put in, with its kind, both within one run
 * and after the file is closed and opened again. The reopening tests work on a file in a temporary
 * folder, the others on stores in memory. One table of sample values drives the round trip: `put`
 * picks the setter from the kind a value holds, and `read` picks the matching getter.
 */
#include <gtest/gtest.h>

#include <limits>

#include "platform/core/Log.h"
#include "platform/storage/Prefs.h"
#include "support/TempDir.h"

namespace {

using test::TempDir;

using eng::Prefs;

struct Written {
    std::string key;
    Prefs::Value value;
};

void put(Prefs& p, const Written& w) {
    bool ok = std::visit(
        [&](const auto& v) {
            using V = std::decay_t<decltype(v)>;
            // Each kind returns the same bool, as std::visit needs; a kind without a branch here
            // would return void and not compile.
            if constexpr (std::is_same_v<V, std::int64_t>) return p.setInt(w.key, v);
            if constexpr (std::is_same_v<V, double>) return p.setFloat(w.key, v);
            if constexpr (std::is_same_v<V, std::string>) return p.setString(w.key, v);
        },
        w.value);
    // A failed ASSERT leaves only this function, so the calling test goes on to its next value.
    ASSERT_TRUE(ok) << w.key;
}

// The defaults differ from every sample in `kValues`, so a lost value or one of another kind can't
// pass as the stored one: "Empty" would come back as "<absent>", not "".
Prefs::Value read(const Prefs& p, const Written& w) {
    if (std::holds_alternative<std::int64_t>(w.value)) return p.getInt(w.key, -1);
    if (std::holds_alternative<double>(w.value)) return p.getFloat(w.key, -1);
    return p.getString(w.key, "<absent>");
}

// Keys must stay distinct, since the round trip compares the number of entries with the size of
// this table. "WithNul" gives its length, 3, because the constructor without one would stop at
// "a".
const std::vector<Written> kValues = {
    {"CurrentReward", std::int64_t{3}},
    {"Max", std::numeric_limits<std::int64_t>::max()},
    {"Min", std::numeric_limits<std::int64_t>::min()},
    {"Volume", 0.1},
    {"Tiny", 1e-300},
    {"DataPlayer", std::string(R"({"PlayerName":"Lê Thị \"Hoa\"","coint":100})")},
    {"Empty", std::string()},
    {"WithNul", std::string("a\0b", 3)},
    // Keys are bound, never pasted into the statement.
    {"x'); DROP TABLE prefs; --", std::int64_t{7}},
    {"UnlockPack12", std::int64_t{1}},
};

TEST(Prefs, ValuesOfEveryKindSurviveReopening) {
    TempDir dir;
    {
        // The inner scope destroys this store before the file is opened again.
        auto p = Prefs::openFile(dir / "prefs.db");
        for (const auto& w : kValues) put(*p, w);
    }
    auto p = Prefs::openFile(dir / "prefs.db");
    for (const auto& w : kValues) {
        EXPECT_TRUE(p->hasKey(w.key)) << w.key;
        EXPECT_EQ(read(*p, w), w.value) << w.key;
    }
    EXPECT_EQ(p->entries().size(), kValues.size());
}

TEST(Prefs, AbsentKeysAndKeysOfAnotherKindAnswerTheDefault) {
    auto p = Prefs::openInMemory();
    EXPECT_FALSE(p->hasKey("SetupFirstTime"));
    EXPECT_EQ(p->getInt("CurrentReward", 1), 1);
    EXPECT_EQ(p->getFloat("Volume", 0.5), 0.5);
    EXPECT_EQ(p->getString("DataPlayer"), "");
    EXPECT_EQ(p->getString("LastLoginTime", "now"), "now");

    p->setString("ReviewTime", "3");
    // The text "3" is not parsed as a number: the getter answers its default, though the key
    // exists.
    EXPECT_EQ(p->getInt("ReviewTime", 0), 0);
    EXPECT_EQ(p->getFloat("ReviewTime", 2.5), 2.5);
    EXPECT_TRUE(p->hasKey("ReviewTime"));
}

TEST(Prefs, AWriteOfAnotherKindReplacesTheValueAndItsKind) {
    auto p = Prefs::openInMemory();
    p->setInt("k", 5);
    p->setString("k", "five");
    EXPECT_EQ(p->getInt("k", -1), -1);
    EXPECT_EQ(p->getString("k"), "five");
    ASSERT_EQ(p->entries().size(), 1u);
    EXPECT_EQ(p->entries()[0].value, Prefs::Value(std::string("five")));
}

TEST(Prefs, DeleteRemovesOnlyThatKeyAndSurvivesReopening) {
    TempDir dir;
    {
        auto p = Prefs::openFile(dir / "prefs.db");
        p->setInt("SetupFirstTime", 1);
        p->setInt("ReviewTime", 2);
        EXPECT_TRUE(p->deleteKey("SetupFirstTime"));
        // Deleting a key that was never there counts as success.
        EXPECT_TRUE(p->deleteKey("NeverWritten"));
        EXPECT_FALSE(p->hasKey("SetupFirstTime"));
        EXPECT_EQ(p->getInt("SetupFirstTime", 9), 9);
    }
    auto p = Prefs::openFile(dir / "prefs.db");
    EXPECT_FALSE(p->hasKey("SetupFirstTime"));
    EXPECT_EQ(p->getInt("ReviewTime"), 2);
}

TEST(Prefs, EntriesListEveryKeyInKeyOrderWithItsTypedValue) {
    auto p = Prefs::openInMemory();
    // Written as b, c, a, so that insertion order can't pass for key order.
    p->setString("b", "text");
    p->setFloat("c", 2.0);
    p->setInt("a", 2);
    auto all = p->entries();
    ASSERT_EQ(all.size(), 3u);
    EXPECT_EQ(all[0].key, "a");
    EXPECT_EQ(all[0].value, Prefs::Value(std::int64_t{2}));
    EXPECT_EQ(all[1].key, "b");
    EXPECT_EQ(all[1].value, Prefs::Value(std::string("text")));
    // A float that happens to be whole stays a float.
    EXPECT_EQ(all[2].key, "c");
    // Variants of different alternatives never compare equal, so an integer 2 would fail here.
    EXPECT_EQ(all[2].value, Prefs::Value(2.0));
}

TEST(Prefs, InMemoryStoresAreSeparate) {
    auto a = Prefs::openInMemory();
    auto b = Prefs::openInMemory();
    a->setInt("k", 1);
    EXPECT_FALSE(b->hasKey("k"));
}

}  // namespace
