// The data folder under faults, played through as the player would: damaged files in it, a folder that
// cannot be written, a full disk. Each run is told once, keeps what cannot be read where it can still be
// recovered, plays a level to a win in memory and, once the folder can be written again, saves what it
// earned beside what the store held.
//
// Root writes through permission bits, so the read-only folder is a read-only bind mount and the full disk
// a small tmpfs, both made in a child process's own mount namespace: they go away with it.
#include <gtest/gtest.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <functional>

#include "board/BoardHarness.h"
#include "platform/storage/FileWrite.h"
#include "platform/storage/Prefs.h"
#include "profile/PlayerUser.h"

namespace {

namespace fs = std::filesystem;
using boardtest::Json;

// Level 2 of three free cards, open and selected, with 200 coins: a win brings 30.
constexpr const char* kProfile =
    R"({"IsFinishTutorial":true,"MaxLevelUnlockted":2,"LevelSelected":2,"coint":200})";
constexpr int kCoinsAfterWin = 230;

std::string garbage() {
    std::string junk;
    for (int i = 0; i < 8192; ++i) junk += static_cast<char>((i * 7919) % 251);
    return junk;
}

// A store as an earlier run left it: the profile and a key of its own that must outlive the faults.
void layStore(const fs::path& dir) {
    auto p = eng::Prefs::openFile(dir / "prefs.sqlite");
    p->setString("DataPlayer", kProfile);
    p->setInt("Mark", 7);
}

enum class Mount { None, ReadOnly, Full };

struct Row {
    const char* name;
    const char* file;    // the file at fault, in the data folder
    std::string laid;    // its bytes, laid before the run (when not a store)
    Mount mount;         // how the folder fails, from before the start until repaired
    const char* logged;  // a log line names the file and says this
    const char* told;    // what the player is told (part of the English text), or nothing
    const char* keptAs;  // the start of the name the damaged file is kept under, or nothing
    bool storeKept;      // the store's own key (Mark) is still there at the end
};

const Row kRows[] = {
    {"a store of garbage bytes", "prefs.sqlite", garbage(), Mount::None, "is damaged: file is not a database",
     "save file was damaged", "prefs.sqlite.damaged-", false},
    {"a store of zero bytes", "prefs.sqlite", "", Mount::None, "is damaged: an empty file of zero bytes",
     "save file was damaged", "prefs.sqlite.damaged-", false},
    {"a store in a read-only folder",
     "prefs.sqlite",
     {},
     Mount::ReadOnly,
     "cannot be written",
     "could not be saved",
     nullptr,
     true},
    {"a store on a full disk",
     "prefs.sqlite",
     {},
     Mount::Full,
     "cannot be written",
     "could not be saved",
     nullptr,
     true},
    {"no store yet in a read-only folder",
     nullptr,
     {},
     Mount::ReadOnly,
     "cannot be used",
     "could not be saved",
     nullptr,
     false},
    {"a notification schedule of garbage", "notifications.json", "{\"scheduled\": [1, 2", Mount::None,
     "cannot be read", nullptr, "notifications.json.damaged", true},
    {"a social login of garbage", "social.json", garbage(), Mount::None, "cannot be read", nullptr,
     "social.json.damaged", true},
};

// Runs `body` in a child process and answers what it answered.
Json inChild(const std::function<Json()>& body) {
    int fds[2];
    if (pipe(fds) != 0) return Json{{"error", std::strerror(errno)}};
    const pid_t pid = fork();
    if (pid == 0) {
        close(fds[0]);
        std::string out;
        try {
            out = body().dump(-1, ' ', false, Json::error_handler_t::replace);
        } catch (const std::exception& e) {
            out = Json{{"error", e.what()}}.dump(-1, ' ', false, Json::error_handler_t::replace);
        }
        for (std::size_t done = 0; done < out.size();) {
            const ssize_t n = write(fds[1], out.data() + done, out.size() - done);
            if (n <= 0) break;
            done += static_cast<std::size_t>(n);
        }
        _exit(0);
    }
    close(fds[1]);
    std::string in;
    char buffer[4096];
    for (ssize_t n; (n = read(fds[0], buffer, sizeof buffer)) > 0;)
        in.append(buffer, static_cast<std::size_t>(n));
    close(fds[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    if (in.empty()) return Json{{"error", "the child process ended without an answer"}};
    return Json::parse(in);
}

std::string mountError(const char* what) {
    return std::string(what) + ": " + std::strerror(errno);
}

// The fault laid over the folder in this process's own mount namespace; empty, or why it cannot be.
std::string breakFolder(Mount mount, const fs::path& dir) {
    if (mount == Mount::None) return {};
    if (unshare(CLONE_NEWNS) != 0) return mountError("unshare");
    if (::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0)
        return mountError("private mounts");
    if (mount == Mount::ReadOnly) {
        if (::mount(dir.c_str(), dir.c_str(), nullptr, MS_BIND, nullptr) != 0) return mountError("bind");
        if (::mount(nullptr, dir.c_str(), nullptr, MS_REMOUNT | MS_BIND | MS_RDONLY, nullptr) != 0)
            return mountError("read-only remount");
        return {};
    }
    if (::mount("tmpfs", dir.c_str(), "tmpfs", 0, "size=256k") != 0) return mountError("tmpfs");
    layStore(dir);
    // Every block taken: the store and its journal cannot grow.
    std::ofstream filler(dir / "filler", std::ios::binary);
    const std::string block(4096, 'f');
    while (filler.write(block.data(), block.size())) filler.flush();
    return {};
}

std::string repairFolder(Mount mount, const fs::path& dir) {
    if (mount == Mount::ReadOnly &&
        ::mount(nullptr, dir.c_str(), nullptr, MS_REMOUNT | MS_BIND, nullptr) != 0)
        return mountError("read-write remount");
    if (mount == Mount::Full) fs::remove(dir / "filler");
    return {};
}

std::vector<std::string> names(const fs::path& dir) {
    std::vector<std::string> out;
    for (const auto& e : fs::directory_iterator(dir)) out.push_back(e.path().filename().string());
    std::sort(out.begin(), out.end());
    return out;
}

// Closes every message shown, answering their texts.
std::vector<std::string> closeMessages(test::Harness& h) {
    std::vector<std::string> texts;
    for (int i = 0; i < 4; ++i) {
        const Json d = h.dump();
        const Json& panels = d["panels"];
        if (std::find(panels.begin(), panels.end(), "MessageInfor") == panels.end()) break;
        texts.push_back(d["panelStates"]["MessageInfor"]["text"].get<std::string>());
        h.run("click UICanvas/MessageInfor/Body/btnYes\nwait 0.6");
    }
    return texts;
}

// The whole run of one row: what was laid, the start, a win, the repair, a save; answers what was seen.
Json play(const Row& row, const fs::path& dir, const std::string& assets, const std::string& profile) {
    // What an earlier run left (on a full disk, once the disk is there), then the file at fault over it.
    if (row.file && row.mount != Mount::Full) layStore(dir);
    if (row.mount == Mount::None) std::ofstream(dir / row.file, std::ios::binary) << row.laid;
    if (row.mount == Mount::ReadOnly)
        for (const auto& e : fs::directory_iterator(dir)) fs::permissions(e.path(), fs::perms::owner_read);
    if (const std::string why = breakFolder(row.mount, dir); !why.empty()) return Json{{"skip", why}};

    Json seen;
    auto h = boardtest::Start(
        {"--data-dir", dir.string(), "--assets", assets, "--set-pref-file", "DataPlayer=" + profile});
    std::vector<std::string> told = closeMessages(*h);
    h->run("click UICanvas/Home/btnPlay\nwait 1\ntapcard 0\ntapcard 1\ntapcard 2\nwait 0.6");
    for (const std::string& t : closeMessages(*h)) told.push_back(t);
    seen["told"] = told;
    Json d = h->dump();
    seen["coins"] = d["profile"]["coint"];
    seen["won"] = d["profile"]["listResult"].size() == 1;
    std::string log;
    for (const Json& line : d["log"]) log += line.get<std::string>() + "\n";
    seen["log"] = log;

    if (const std::string why = repairFolder(row.mount, dir); !why.empty()) return Json{{"error", why}};
    h->run("background\nwait 0.1\nforeground\nwait 0.1");
    auto stored = eng::Prefs::openFile(dir / "prefs.sqlite");
    const std::string text = stored->getString("DataPlayer");
    seen["storedCoins"] = text.empty() ? Json() : Json(eng::readJson<PlayerUser>(text).coint);
    seen["mark"] = stored->getInt("Mark");
    seen["names"] = names(dir);
    const auto companion = [](const std::string& name) {
        for (const std::string end : {"-wal", "-shm", "-journal"})
            if (name.size() > end.size() && name.compare(name.size() - end.size(), end.size(), end) == 0)
                return true;
        return false;
    };
    for (const std::string& name : names(dir))
        if (row.keptAs && name.rfind(row.keptAs, 0) == 0 && !companion(name))
            seen["kept"] = eng::readFile(dir / name) == row.laid;
    return seen;
}

struct DataFolder : testing::TestWithParam<Row> {
    void TearDown() override {
        for (const auto& e : fs::recursive_directory_iterator(data.path()))
            fs::permissions(e.path(), fs::perms::owner_all, fs::perm_options::add);
    }
    boardtest::Assets assets;
    test::TempDir data, files;
};

TEST_P(DataFolder, IsToldKeepsWhatItCannotReadPlaysInMemoryAndSavesOnceItCan) {
    const Row& row = GetParam();
    assets.map(2, boardtest::FlatMap(2, 3));
    const fs::path profile = files.write("profile.json", kProfile);
    const auto run = [&] { return play(row, data.path(), assets.path(), profile.string()); };
    const Json seen = row.mount == Mount::None ? run() : inChild(run);
    if (seen.contains("skip")) GTEST_SKIP() << "this machine cannot lay the fault (" << seen["skip"] << ")";
    ASSERT_FALSE(seen.contains("error")) << seen["error"];

    const std::string log = seen["log"];
    const std::string file = row.file ? row.file : "prefs.sqlite";
    // One line names the file and says what is wrong with it.
    bool named = false;
    for (std::size_t at = 0, end; at < log.size(); at = end + 1) {
        end = log.find('\n', at);
        const std::string l = log.substr(at, end - at);
        if (l.find(file) != l.npos && l.find(row.logged) != l.npos) named = true;
    }
    EXPECT_TRUE(named) << "no line names " << file << " and says \"" << row.logged << "\":\n" << log;

    const auto& told = seen["told"];
    if (row.told) {
        ASSERT_EQ(told.size(), 1u) << told;
        EXPECT_NE(told[0].get<std::string>().find(row.told), std::string::npos) << told[0];
    } else {
        EXPECT_TRUE(told.empty()) << told;
    }
    EXPECT_TRUE(seen["won"]);
    EXPECT_EQ(seen["coins"], kCoinsAfterWin);
    EXPECT_EQ(seen["storedCoins"], kCoinsAfterWin) << "what the run earned is saved once it can be";
    EXPECT_EQ(seen["mark"], row.storeKept ? 7 : 0);
    if (row.keptAs) {
        ASSERT_TRUE(seen.contains("kept")) << "nothing kept as " << row.keptAs << " in " << seen["names"];
        EXPECT_TRUE(seen["kept"]) << "the kept file holds what was laid";
    }
}

INSTANTIATE_TEST_SUITE_P(Faults, DataFolder, testing::ValuesIn(kRows), [](const auto& info) {
    std::string name;
    for (const char* c = info.param.name; *c; ++c)
        if (std::isalnum(static_cast<unsigned char>(*c))) name += *c;
    return name;
});

}  // namespace
