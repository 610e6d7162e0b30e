#include <gtest/gtest.h>
#include <sqlite3.h>
#include <unistd.h>

#include <algorithm>
#include <fstream>
#include <map>

#include "platform/core/Log.h"
#include "platform/storage/Prefs.h"
#include "support/FaultyVfs.h"
#include "support/TempDir.h"

namespace {

namespace fs = std::filesystem;
using eng::Prefs;
using test::readFile;
using test::TempDir;

constexpr const char* kKept = "prefs.sqlite.damaged-20261223-211500";

// Opens the store as the game does, on a pinned clock, counting the files set aside.
struct Opener {
    eng::Log log;
    std::vector<fs::path> setAside;
    // Runs when told, as the game shows its message then.
    std::function<void()> whenTold;

    std::unique_ptr<Prefs> open(const fs::path& file) {
        log.setEcho(false);
        Prefs::Recovery recovery;
        recovery.now = [] { return *eng::parseIso8601("2026-12-23T21:15:00"); };
        recovery.onSetAside = [this](const fs::path& kept) {
            setAside.push_back(kept);
            if (whenTold) whenTold();
        };
        return Prefs::openFile(file, &log, recovery);
    }
};

// A store with keys, closed, so that the whole of it is in the one file.
void makeStore(const fs::path& file, int keys = 20, std::size_t length = 100) {
    auto p = Prefs::openFile(file);
    // The key built piece by piece: GCC 12 misreads "k" + to_string(i) as an overlapping copy.
    for (int i = 0; i < keys; ++i)
        p->setString(std::string("k").append(std::to_string(i)), std::string(length, 'a' + i % 26));
    p->setInt("coins", 500);
}

void overwrite(const fs::path& file, std::streamoff at, const std::string& bytes) {
    std::fstream f(file, std::ios::in | std::ios::out | std::ios::binary);
    f.seekp(at);
    f.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// Runs SQL on the file as another program would; `leaveInJournal` closes without copying the write-ahead
// journal into the file, as a program killed after its commit does.
void rawExec(const fs::path& file, const char* sql, bool leaveInJournal = false) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
    if (leaveInJournal) sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    sqlite3_close(db);
}

// The names in a folder, sorted.
std::vector<std::string> names(const fs::path& dir) {
    std::vector<std::string> out;
    for (const auto& e : fs::directory_iterator(dir)) out.push_back(e.path().filename().string());
    std::sort(out.begin(), out.end());
    return out;
}

struct Damage {
    const char* name;
    // Lays the damaged store at that path.
    void (*make)(const fs::path& file);
};

const Damage kDamages[] = {
    {"garbage bytes",
     [](const fs::path& file) {
         std::string junk;
         for (int i = 0; i < 8192; ++i) junk += static_cast<char>((i * 7919) % 251);
         std::ofstream(file, std::ios::binary) << junk;
         std::ofstream(file.string() + "-wal", std::ios::binary) << "not a journal";
     }},
    {"a truncated file",
     [](const fs::path& file) {
         makeStore(file, 200, 400);
         fs::resize_file(file, fs::file_size(file) / 2);
     }},
    {"a truncated header",
     [](const fs::path& file) {
         makeStore(file);
         fs::resize_file(file, 60);
     }},
    {"a damaged header",
     [](const fs::path& file) {
         makeStore(file);
         overwrite(file, 16, std::string(8, '\xff'));  // page size, versions, reserved space
     }},
    {"a damaged index page",
     [](const fs::path& file) {
         makeStore(file);
         sqlite3* db = nullptr;
         sqlite3_open(file.c_str(), &db);
         sqlite3_stmt* stmt = nullptr;
         sqlite3_prepare_v2(db, "SELECT rootpage FROM sqlite_schema WHERE type = 'index'", -1, &stmt,
                            nullptr);
         const int root = sqlite3_step(stmt) == SQLITE_ROW ? sqlite3_column_int(stmt, 0) : 0;
         sqlite3_finalize(stmt);
         sqlite3_close(db);
         ASSERT_GT(root, 1);
         overwrite(file, (root - 1) * 4096, std::string(12, '\x07'));  // its page header
     }},
    {"a prefs table of other columns",
     [](const fs::path& file) {
         rawExec(file, "CREATE TABLE prefs (name TEXT, score REAL); INSERT INTO prefs VALUES ('a', 1.5)");
     }},
    {"values of an unknown kind",
     [](const fs::path& file) {
         makeStore(file);
         rawExec(file, "INSERT INTO prefs VALUES ('odd', 7, x'00')");
     }},
    {"values of an unknown kind still in the journal",
     [](const fs::path& file) {
         makeStore(file);
         rawExec(file, "INSERT INTO prefs VALUES ('odd', 7, x'00')", true);
     }},
    {"another program's database",
     [](const fs::path& file) { rawExec(file, "CREATE TABLE users (id INTEGER PRIMARY KEY, name TEXT)"); }},
    {"our table beside another one",
     [](const fs::path& file) {
         makeStore(file);
         rawExec(file, "CREATE TABLE extra (x)");
     }},
    {"zero bytes", [](const fs::path& file) { std::ofstream(file, std::ios::binary).flush(); }},
    {"a folder in its place",
     [](const fs::path& file) {
         fs::create_directory(file);
         std::ofstream(file / "inside.txt") << "kept";
     }},
};

// The bytes of every file under a path (itself when it is a file), by name.
std::map<std::string, std::string> contents(const fs::path& p) {
    std::map<std::string, std::string> out;
    if (fs::is_directory(p)) {
        for (const auto& e : fs::recursive_directory_iterator(p))
            if (e.is_regular_file()) out[fs::relative(e.path(), p).string()] = readFile(e.path());
    } else {
        out[""] = readFile(p);
    }
    return out;
}

TEST(PrefsRecovery, ADamagedStoreIsSetAsideUnchangedAndANewOneStarts) {
    for (const Damage& damage : kDamages) {
        SCOPED_TRACE(damage.name);
        TempDir dir;
        const fs::path file = dir / "prefs.sqlite";
        damage.make(file);
        const auto before = contents(file);
        const bool withWal = fs::exists(file.string() + "-wal");
        ASSERT_EQ(withWal, std::string(damage.name).find("journal") != std::string::npos ||
                               std::string(damage.name) == "garbage bytes");
        const std::string walBefore = withWal ? readFile(file.string() + "-wal") : "";

        Opener opener;
        {
            auto p = opener.open(file);
            ASSERT_EQ(opener.setAside, std::vector<fs::path>{dir / kKept}) << "at opening";
            EXPECT_EQ(p->access(), Prefs::Access::Writable);
            EXPECT_TRUE(p->entries().empty());
            EXPECT_TRUE(p->setInt("coins", 7));
        }
        ASSERT_EQ(opener.setAside, std::vector<fs::path>{dir / kKept});
        EXPECT_EQ(contents(dir / kKept), before);
        if (withWal) {
            EXPECT_EQ(readFile(dir / (std::string(kKept) + "-wal")), walBefore);
        }
        EXPECT_TRUE(opener.log.contains("is damaged"));

        // The new store is a store like any other.
        Opener again;
        auto p = again.open(file);
        EXPECT_EQ(p->getInt("coins"), 7);
        EXPECT_TRUE(again.setAside.empty());
    }
}

TEST(PrefsRecovery, ASecondDamageInTheSameSecondKeepsTheFirstOne) {
    TempDir dir;
    const fs::path file = dir / "prefs.sqlite";
    Opener opener;
    dir.write("prefs.sqlite", "first damaged store, long enough to be looked at as a database header");
    opener.open(file);
    dir.write("prefs.sqlite", "second damaged store, long enough to be looked at as a database header");
    opener.open(file);
    dir.write("prefs.sqlite", "third damaged store, long enough to be looked at as a database header");
    opener.open(file);
    const std::string kept = kKept;
    ASSERT_EQ(opener.setAside, (std::vector<fs::path>{dir / kept, dir / (kept + "-2"), dir / (kept + "-3")}));
    EXPECT_EQ(readFile(dir / kept).substr(0, 5), "first");
    EXPECT_EQ(readFile(dir / (kept + "-2")).substr(0, 6), "second");
    EXPECT_EQ(readFile(dir / (kept + "-3")).substr(0, 5), "third");
}

// Damage that shows only when a page is read again during the run: the values are long enough for the
// page cache not to hold them all, and the middle of the file is overwritten while the store is open.
struct MidRun {
    const char* name;
    void (*use)(Prefs& p);
};

const MidRun kMidRun[] = {
    {"a read", [](Prefs& p) { EXPECT_TRUE(p.entries().empty()); }},
    {"a write over a damaged value", [](Prefs& p) { EXPECT_TRUE(p.setString("k30", "after the damage")); }},
};

TEST(PrefsRecovery, DamageMetDuringARunSetsTheFileAsideAndTheStoreGoesOnWithANewOne) {
    for (const MidRun& when : kMidRun) {
        SCOPED_TRACE(when.name);
        TempDir dir;
        const fs::path file = dir / "prefs.sqlite";
        makeStore(file, 60, 100'000);
        Opener opener;
        auto p = opener.open(file);
        ASSERT_EQ(p->access(), Prefs::Access::Writable);
        ASSERT_TRUE(opener.setAside.empty());
        const auto size = static_cast<std::streamoff>(fs::file_size(file));
        overwrite(file, size / 3, std::string(static_cast<std::size_t>(size / 3), 'x'));
        const std::string damaged = readFile(file);

        // Whoever is told may use the store at once: it is already on its new file.
        opener.whenTold = [&] { EXPECT_TRUE(p->setInt("told", 1)); };
        when.use(*p);
        ASSERT_EQ(opener.setAside, std::vector<fs::path>{dir / kKept});
        EXPECT_EQ(readFile(dir / kKept), damaged);
        EXPECT_EQ(p->access(), Prefs::Access::Writable);
        // The profile in memory is saved again by the next write.
        EXPECT_TRUE(p->setString("DataPlayer", "{\"coint\":120}"));
        p.reset();
        Opener again;
        auto reopened = again.open(file);
        EXPECT_EQ(reopened->getString("DataPlayer"), "{\"coint\":120}");
        EXPECT_EQ(reopened->getInt("told"), 1);
        EXPECT_TRUE(again.setAside.empty());
    }
}

// Writes that fail as on a full disk: nothing is set aside, the run reads what it wrote, and once the
// disk has room the keys changed meanwhile are written beside those the file held.
TEST(PrefsRecovery, AFailingWriteIsKeptForTheRunAndSavedOnceTheFileCanBeWritten) {
    for (int code : {SQLITE_FULL, SQLITE_IOERR_WRITE, SQLITE_READONLY}) {
        SCOPED_TRACE("write error " + std::to_string(code));
        TempDir dir;
        const fs::path file = dir / "prefs.sqlite";
        test::FaultyVfs vfs;
        Opener opener;
        auto p = opener.open(file);
        ASSERT_TRUE(p->setString("DataPlayer", "level 3"));
        ASSERT_TRUE(p->setString("name", "Lan"));
        ASSERT_TRUE(p->setInt("old", 1));

        vfs.failWrites(code);
        EXPECT_FALSE(p->setString("DataPlayer", "level 4"));
        EXPECT_GT(vfs.failedWrites(), 0);
        EXPECT_EQ(p->access(), Prefs::Access::ReadOnly);
        EXPECT_FALSE(p->setInt("coins", 10));
        EXPECT_FALSE(p->deleteKey("old"));
        EXPECT_FALSE(p->setAll({{"a", std::int64_t{1}}, {"b", 2.5}}));
        EXPECT_EQ(p->getString("DataPlayer"), "level 4");
        EXPECT_EQ(p->getInt("coins"), 10);
        EXPECT_FALSE(p->hasKey("old"));
        EXPECT_EQ(p->getFloat("b"), 2.5);
        EXPECT_EQ(p->getString("name"), "Lan");

        vfs.failWrites(SQLITE_OK);
        EXPECT_TRUE(p->setString("DataPlayer", "level 5"));
        EXPECT_EQ(p->access(), Prefs::Access::Writable);
        p.reset();
        EXPECT_TRUE(opener.setAside.empty());
        EXPECT_EQ(names(dir.path()), std::vector<std::string>{"prefs.sqlite"});
        auto reopened = opener.open(file);
        EXPECT_EQ(reopened->getString("DataPlayer"), "level 5");
        EXPECT_EQ(reopened->getInt("coins"), 10);
        EXPECT_FALSE(reopened->hasKey("old"));
        EXPECT_EQ(reopened->getInt("a"), 1);
        EXPECT_EQ(reopened->getString("name"), "Lan");
    }
}

// A store that cannot be opened for writing is read as it is and left unchanged; once it can be written,
// what the run changed goes to it and everything else it held stays.
TEST(PrefsRecovery, AStoreThatCannotBeWrittenIsReadAsItIsAndLeftUnchanged) {
    TempDir dir;
    const fs::path file = dir / "prefs.sqlite";
    makeStore(file);
    const std::string before = readFile(file);
    test::FaultyVfs vfs;
    vfs.readOnly(true);
    Opener opener;
    auto p = opener.open(file);
    EXPECT_EQ(p->access(), Prefs::Access::ReadOnly);
    EXPECT_EQ(p->getInt("coins"), 500);
    EXPECT_EQ(p->entries().size(), 21u);
    EXPECT_FALSE(p->setInt("coins", 900));
    EXPECT_FALSE(p->deleteKey("k2"));
    EXPECT_EQ(p->getInt("coins"), 900);
    EXPECT_FALSE(p->hasKey("k2"));
    EXPECT_EQ(readFile(file), before);
    EXPECT_TRUE(opener.setAside.empty());

    vfs.readOnly(false);
    EXPECT_TRUE(p->setInt("stars", 3));
    EXPECT_EQ(p->access(), Prefs::Access::Writable);
    EXPECT_EQ(p->getString("k1"), std::string(100, 'b'));
    p.reset();
    auto reopened = opener.open(file);
    EXPECT_EQ(reopened->getInt("coins"), 900);
    EXPECT_EQ(reopened->getInt("stars"), 3);
    EXPECT_FALSE(reopened->hasKey("k2"));
    EXPECT_EQ(reopened->getString("k1"), std::string(100, 'b'));
    EXPECT_EQ(reopened->entries().size(), 21u);
}

// No store can be made at all (a read-only folder, a full disk on a first start): the run's values live
// in memory, each write answers that it was not saved, and once the file can be made they all go to it.
TEST(PrefsRecovery, WithoutAFileTheRunGoesOnInMemoryAndSavesItAllOnceItCan) {
    for (bool full : {false, true}) {
        SCOPED_TRACE(full ? "full disk" : "read-only folder");
        TempDir dir;
        const fs::path file = dir / "prefs.sqlite";
        test::FaultyVfs vfs;
        if (full)
            vfs.failWrites(SQLITE_FULL);
        else
            vfs.readOnly(true);
        Opener opener;
        auto p = opener.open(file);
        EXPECT_EQ(p->access(), Prefs::Access::Detached);
        EXPECT_FALSE(p->setString("DataPlayer", "level 2"));
        EXPECT_FALSE(p->setFloat("volume", 0.25));
        EXPECT_EQ(p->getString("DataPlayer"), "level 2");
        EXPECT_EQ(p->getFloat("volume"), 0.25);

        vfs.readOnly(false);
        vfs.failWrites(SQLITE_OK);
        EXPECT_TRUE(p->setString("DataPlayer", "level 3"));
        EXPECT_EQ(p->access(), Prefs::Access::Writable);
        p.reset();
        auto reopened = opener.open(file);
        EXPECT_EQ(reopened->getString("DataPlayer"), "level 3");
        EXPECT_EQ(reopened->getFloat("volume"), 0.25);
        EXPECT_TRUE(opener.setAside.empty());
    }
}

TEST(PrefsRecovery, AStoreInAMissingFolderLivesInMemory) {
    TempDir dir;
    Opener opener;
    auto p = opener.open(dir / "missing-folder" / "prefs.sqlite");
    EXPECT_EQ(p->access(), Prefs::Access::Detached);
    EXPECT_FALSE(p->setInt("coins", 3));
    EXPECT_EQ(p->getInt("coins"), 3);
    EXPECT_FALSE(fs::exists(dir / "missing-folder"));
}

// The same with a real read-only folder, which only a user other than root sees as one.
TEST(PrefsRecovery, ARealReadOnlyFolderIsReadAndNothingInItChanges) {
    if (geteuid() == 0) GTEST_SKIP() << "root writes into read-only folders";
    TempDir dir;
    const fs::path folder = dir / "data";
    fs::create_directory(folder);
    makeStore(folder / "prefs.sqlite");
    std::ofstream(folder / "other.sqlite", std::ios::binary) << std::string(4096, 'x');
    const auto before = names(folder);
    fs::permissions(folder, fs::perms::owner_read | fs::perms::owner_exec);
    {
        Opener opener;
        auto p = opener.open(folder / "prefs.sqlite");
        EXPECT_EQ(p->access(), Prefs::Access::ReadOnly);
        EXPECT_EQ(p->getInt("coins"), 500);
        EXPECT_FALSE(p->setInt("coins", 1));
        // A damaged store that cannot be set aside is left where it is.
        auto damaged = opener.open(folder / "other.sqlite");
        EXPECT_EQ(damaged->access(), Prefs::Access::Detached);
        EXPECT_TRUE(opener.setAside.empty());
    }
    EXPECT_EQ(names(folder), before);
    fs::permissions(folder, fs::perms::owner_all);
}

}  // namespace
