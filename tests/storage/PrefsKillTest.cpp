#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include "KillingVfs.h"
#include "platform/storage/Prefs.h"
#include "support/TempDir.h"

namespace {

using test::TempDir;

using eng::Prefs;

std::string key(int i) {
    return std::string("k").append(std::to_string(i));
}

// Every third key holds a string long enough to span many database pages, so a torn write would show as
// a value that is neither the old nor the new one. The new strings are longer than the old ones.
struct Values {
    int keys;
    std::size_t oldLength, newLength;

    std::string oldText(int i) const { return "old" + std::to_string(i) + std::string(oldLength, 'o'); }
    std::string newText(int i) const { return "new" + std::to_string(i) + std::string(newLength, 'n'); }

    void writeOld(Prefs& p, int i) const {
        switch (i % 3) {
            case 0:
                p.setInt(key(i), i);
                break;
            case 1:
                p.setFloat(key(i), i + 0.5);
                break;
            default:
                p.setString(key(i), oldText(i));
        }
    }
    void writeNew(Prefs& p, int i) const {
        switch (i % 3) {
            case 0:
                p.setInt(key(i), 1'000'000 + i);
                break;
            case 1:
                p.setFloat(key(i), -i - 0.25);
                break;
            default:
                p.setString(key(i), newText(i));
        }
    }
    // 1 = old value, 2 = new value, 0 = anything else.
    int state(const Prefs& p, int i) const {
        switch (i % 3) {
            case 0: {
                auto v = p.getInt(key(i), -1);
                return v == i ? 1 : v == 1'000'000 + i ? 2 : 0;
            }
            case 1: {
                auto v = p.getFloat(key(i), 1e9);
                return v == i + 0.5 ? 1 : v == -i - 0.25 ? 2 : 0;
            }
            default: {
                auto v = p.getString(key(i), "absent");
                return v == oldText(i) ? 1 : v == newText(i) ? 2 : 0;
            }
        }
    }
    void populate(const std::filesystem::path& file) const {
        auto p = Prefs::openFile(file);
        for (int i = 0; i < keys; ++i) writeOld(*p, i);
    }
};

std::string integrity(const std::filesystem::path& file) {
    sqlite3* db = nullptr;
    sqlite3_open(file.c_str(), &db);
    sqlite3_stmt* check = nullptr;
    std::string result = "cannot check: ";
    if (sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &check, nullptr) == SQLITE_OK &&
        sqlite3_step(check) == SQLITE_ROW)
        result = reinterpret_cast<const char*>(sqlite3_column_text(check, 0));
    else
        result += sqlite3_errmsg(db);
    sqlite3_finalize(check);
    sqlite3_close(db);
    return result;
}

// After a kill: the file is sound, every key holds its old or its new value, the first `committed` keys
// (whose writes had returned) their new one, and the store takes writes again.
void expectOldOrNew(const Values& v, const std::filesystem::path& file, int committed) {
    ASSERT_EQ(integrity(file), "ok");
    auto p = Prefs::openFile(file);
    for (int i = 0; i < v.keys; ++i) {
        int s = v.state(*p, i);
        EXPECT_NE(s, 0) << key(i) << " holds neither its old nor its new value";
        if (i < committed) {
            EXPECT_EQ(s, 2) << key(i) << " lost a write that had returned";
        }
    }
    EXPECT_EQ(p->entries().size(), static_cast<std::size_t>(v.keys));
    EXPECT_TRUE(p->setInt("after", 1));
}

TEST(PrefsKill, AKillInTheMiddleOfABurstLeavesEveryKeyOldOrNew) {
    const Values v{150, 100'000, 150'000};
    // Writes done when the child tells the parent to kill it. The next write is always a long string,
    // so the kill comes while it is under way.
    for (int signalAfter : {20, 62, 104}) {
        SCOPED_TRACE("killed after " + std::to_string(signalAfter) + " writes");
        TempDir dir;
        const auto file = dir / "prefs.db";
        v.populate(file);

        int ready[2];
        ASSERT_EQ(pipe(ready), 0);
        pid_t child = fork();
        ASSERT_NE(child, -1);
        if (child == 0) {
            close(ready[0]);
            auto p = Prefs::openFile(file);
            // Writes until it is killed; the bound only guards against a parent that died.
            for (int n = 0; n < 100 * v.keys; ++n) {
                v.writeNew(*p, n % v.keys);
                if (n + 1 == signalAfter) {
                    char done = 1;
                    if (write(ready[1], &done, 1) != 1) _exit(3);
                }
            }
            _exit(0);
        }
        close(ready[1]);
        char done = 0;
        ASSERT_EQ(read(ready[0], &done, 1), 1);
        kill(child, SIGKILL);
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        close(ready[0]);
        ASSERT_TRUE(WIFSIGNALED(status)) << "the child finished its burst before it was killed";

        expectOldOrNew(v, file, signalAfter);
    }
}

// The same guarantee at every point of a burst: the child dies just before its n-th file write, for every n
// until the burst completes, so every commit is cut at each of its page writes.
TEST(PrefsKill, AKillBeforeAnyFileWriteLeavesEveryKeyOldOrNew) {
    const Values v{12, 9'000, 12'000};
    TempDir dir;
    const auto before = dir / "before.db";
    v.populate(before);  // closed, so the whole store is in this one file
    const auto file = dir / "prefs.db";
    bool completed = false;
    for (int n = 1; !completed && n < 1000; ++n) {
        SCOPED_TRACE("killed before file write " + std::to_string(n));
        for (const char* extra : {"-wal", "-shm"}) std::filesystem::remove(file.string() + extra);
        std::filesystem::copy_file(before, file, std::filesystem::copy_options::overwrite_existing);

        int progress[2];
        ASSERT_EQ(pipe(progress), 0);
        pid_t child = fork();
        ASSERT_NE(child, -1);
        if (child == 0) {
            close(progress[0]);
            killBeforeWrite(n);
            auto p = Prefs::openFile(file);
            for (int i = 0; i < v.keys; ++i) {
                v.writeNew(*p, i);
                char done = 1;  // one byte per write that has returned
                if (write(progress[1], &done, 1) != 1) _exit(3);
            }
            _exit(0);
        }
        close(progress[1]);
        int committed = 0;
        char byte;
        while (read(progress[0], &byte, 1) == 1) ++committed;
        close(progress[0]);
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        completed = WIFEXITED(status);
        if (completed) {
            ASSERT_EQ(WEXITSTATUS(status), 0);
        } else {
            ASSERT_EQ(WTERMSIG(status), SIGKILL);
        }

        expectOldOrNew(v, file, committed);
        if (HasFailure()) return;
    }
    EXPECT_TRUE(completed) << "the burst never completed";
}

}  // namespace
