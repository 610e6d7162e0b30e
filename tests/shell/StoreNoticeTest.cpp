// A damaged or unwritable preference store never stops the game, and the player hears of it.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <fstream>

#include "localisation/MultiLang.h"
#include "platform/render/Canvas.h"
#include "platform/scene/Node.h"
#include "platform/ui/Label.h"
#include "profile/ControlPlayerUser.h"
#include "shell/MessageInfor.h"
#include "shell/UICanvas.h"
#include "support/FaultyVfs.h"
#include "support/Harness.h"

namespace {

namespace fs = std::filesystem;
using Json = nlohmann::ordered_json;

constexpr const char* kMessage = "UICanvas/MessageInfor/Body/txtContent";
const std::string kStoreDamaged =
    "Your save file was damaged. It has been set aside and the game starts with a new one.";
const std::string kSaveFailed =
    "Your progress could not be saved. Free some space on the device; the game will try again.";

struct StoreNotice : testing::Test {
    test::TempDir data;

    std::unique_ptr<test::Harness> start(std::vector<std::string> args = {}) {
        args.insert(args.begin(), {"--data-dir", data.path().string()});
        return std::make_unique<test::Harness>(std::move(args));
    }
    static std::string message(test::Harness& h) { return h.node(kMessage).get<eng::Label>()->text; }
    // What the file holds, as the next run reads it: the run's own store also holds what it could not save.
    int storedCoins(test::Harness&) const {
        sqlite3* db = nullptr;
        sqlite3_open_v2((data / "prefs.sqlite").c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
        sqlite3_stmt* stmt = nullptr;
        sqlite3_prepare_v2(db, "SELECT value FROM prefs WHERE key = 'DataPlayer'", -1, &stmt, nullptr);
        std::string text;
        if (sqlite3_step(stmt) == SQLITE_ROW)
            text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
        sqlite3_finalize(stmt);
        sqlite3_close(db);
        return Json::parse(text)["coint"].get<int>();
    }
    std::vector<std::string> setAside() const {
        std::vector<std::string> out;
        for (const auto& e : fs::directory_iterator(data.path()))
            if (e.path().filename().string().find(".damaged-") != std::string::npos)
                out.push_back(e.path().filename().string());
        std::sort(out.begin(), out.end());
        return out;
    }
};

TEST_F(StoreNotice, AStartOnAGarbageStoreReachesHomeTellsThePlayerAndKeepsTheFileAside) {
    const struct {
        const char* language;
        std::string text;
    } kCases[] = {
        {"English", kStoreDamaged},
        {"German", "Dein Spielstand war beschädigt. Er wurde aufbewahrt, das Spiel beginnt mit einem neuen."},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.language);
        for (const auto& e : fs::directory_iterator(data.path())) fs::remove_all(e.path());
        const std::string garbage(5000, '\x5a');
        data.write("prefs.sqlite", garbage);

        auto h = start({"--language", c.language});
        h->wait(4.9);
        EXPECT_EQ(h->dump()["panels"], Json::array()) << "the loading screen shows no message";
        h->wait(0.2);
        Json d = h->dump();
        EXPECT_EQ(d["screen"], "home");
        EXPECT_EQ(d["panels"], Json::array({"MessageInfor"}));
        EXPECT_EQ(message(*h), c.text);
        EXPECT_EQ(setAside(), std::vector<std::string>{"prefs.sqlite.damaged-20240101-090000"});
        EXPECT_EQ(test::readFile(data / "prefs.sqlite.damaged-20240101-090000"), garbage);
        EXPECT_TRUE(d["prefs"].contains("DataPlayer")) << "the new store holds the new profile";

        h->click("UICanvas/MessageInfor/Body/btnYes");
        h->wait(0.6);
        EXPECT_EQ(h->dump()["panels"], Json::array());
        h->restart();
        h->wait(5.1);
        EXPECT_EQ(h->dump()["panels"], Json::array()) << "the new store is sound: nothing to tell";
        EXPECT_EQ(setAside().size(), 1u);
    }
}

// Damage that shows in the middle of a run (another program wrote over the file): the store moves to a new
// file at once, the player is told, and the next save writes the profile kept in memory.
TEST_F(StoreNotice, DamageFoundDuringARunMovesToANewStoreAndTheNextSaveKeepsTheProgress) {
    {
        // Long values, so that the page cache cannot hold the store and its pages are read again.
        auto prefs = eng::Prefs::openFile(data / "prefs.sqlite");
        for (int i = 0; i < 60; ++i)
            prefs->setString("Padding" + std::to_string(i), std::string(100'000, 'p'));
    }
    auto h = start();
    h->wait(5.1);
    ASSERT_EQ(h->dump()["panels"], Json::array());
    ControlPlayerUser::Instance->AddCoin(75);
    const int coins = ControlPlayerUser::Instance->player.coint;
    const auto size = fs::file_size(data / "prefs.sqlite");
    {
        std::fstream f(data / "prefs.sqlite", std::ios::in | std::ios::out | std::ios::binary);
        f.seekp(static_cast<std::streamoff>(size / 3));
        f << std::string(size / 3, 'x');
    }
    const std::string damaged = test::readFile(data / "prefs.sqlite");

    h->dump();  // lists every key, and meets the damage
    EXPECT_EQ(h->dump()["panels"], Json::array({"MessageInfor"}));
    EXPECT_EQ(message(*h), kStoreDamaged);
    // Stamped with the game's local time five seconds in, its journal files beside it.
    const std::string kept = "prefs.sqlite.damaged-20240101-090005";
    EXPECT_EQ(setAside(), (std::vector<std::string>{kept, kept + "-shm", kept + "-wal"}));
    EXPECT_EQ(test::readFile(data / kept), damaged);

    h->driver().background();
    h->restart();
    h->wait(5.1);
    EXPECT_EQ(ControlPlayerUser::Instance->player.coint, coins);
    EXPECT_EQ(h->dump()["panels"], Json::array());
}

// Saves fail (a full disk) in the middle of a run: the player is told at the first failure, once, play goes
// on, and the save that succeeds later writes everything earned meanwhile.
TEST_F(StoreNotice, FailingSavesTellThePlayerOnceAndALaterSaveLosesNothing) {
    test::FaultyVfs vfs;  // outlives the harness
    auto h = start();
    h->wait(5.1);
    h->driver().background();
    h->driver().foreground();
    const int before = storedCoins(*h);

    vfs.failWrites(SQLITE_FULL);
    ControlPlayerUser::Instance->AddCoin(250);
    h->driver().background();
    EXPECT_EQ(h->dump()["panels"], Json::array({"MessageInfor"}));
    EXPECT_EQ(message(*h), kSaveFailed);
    EXPECT_EQ(storedCoins(*h), before);
    h->click("UICanvas/MessageInfor/Body/btnYes");
    h->wait(0.6);
    h->driver().foreground();
    ControlPlayerUser::Instance->AddCoin(50);
    h->driver().background();
    EXPECT_EQ(h->dump()["panels"], Json::array()) << "told once a run";
    h->driver().foreground();

    vfs.failWrites(SQLITE_OK);
    h->driver().background();
    EXPECT_EQ(storedCoins(*h), before + 300);
    h->restart();
    h->wait(5.1);
    EXPECT_EQ(ControlPlayerUser::Instance->player.coint, before + 300);
    EXPECT_EQ(h->dump()["panels"], Json::array());
    EXPECT_TRUE(setAside().empty()) << "a store that cannot be written is not damaged";
}

// A first start on a full disk: no store can be made, play starts in memory, the first save tells the
// player, and once there is room the whole run goes to a new store.
TEST_F(StoreNotice, AFirstStartOnAFullDiskPlaysInMemoryAndSavesOnceThereIsRoom) {
    test::FaultyVfs vfs;
    vfs.failWrites(SQLITE_FULL);
    auto h = start();
    h->wait(5.1);
    EXPECT_EQ(h->dump()["screen"], "home");
    ControlPlayerUser::Instance->AddCoin(40);
    h->driver().background();
    EXPECT_EQ(h->dump()["panels"], Json::array({"MessageInfor"}));
    EXPECT_EQ(message(*h), kSaveFailed);
    const int coins = ControlPlayerUser::Instance->player.coint;

    vfs.failWrites(SQLITE_OK);
    h->driver().foreground();
    h->restart();
    h->wait(5.1);
    EXPECT_EQ(ControlPlayerUser::Instance->player.coint, coins);
    EXPECT_EQ(h->dump()["prefs"]["SetupFirstTime"], 1) << "what start-up wrote went to the new store too";
    EXPECT_TRUE(setAside().empty());
}

// The store set aside at start-up, and saves failing as well: the two messages come one after the other.
TEST_F(StoreNotice, NoticesComeOneAfterAnother) {
    data.write("prefs.sqlite", std::string(5000, '\x5a'));
    test::FaultyVfs vfs;
    vfs.failWrites(SQLITE_FULL);
    auto h = start();
    h->wait(5.1);
    EXPECT_EQ(message(*h), kStoreDamaged);
    h->driver().background();
    EXPECT_EQ(message(*h), kStoreDamaged) << "the open message stays until it is closed";
    h->click("UICanvas/MessageInfor/Body/btnYes");
    h->wait(0.6);
    EXPECT_EQ(h->dump()["panels"], Json::array({"MessageInfor"}));
    EXPECT_EQ(message(*h), kSaveFailed);
    h->click("UICanvas/MessageInfor/Body/btnYes");
    h->wait(0.6);
    EXPECT_EQ(h->dump()["panels"], Json::array());
    EXPECT_EQ(setAside(), std::vector<std::string>{"prefs.sqlite.damaged-20240101-090000"});
}

// Every language's text of the store's notices fits the message box, and a short message keeps the
// box's full size.
TEST_F(StoreNotice, TheNoticesFitTheMessageBoxInEveryLanguage) {
    auto h = start();
    h->wait(5.1);
    eng::Node& node = h->node(kMessage);
    const auto* label = node.get<eng::Label>();
    const eng::Rect box = node.get<eng::RectTransform>()->rect();
    for (const std::string key : {"G_StoreDamaged", "G_SaveFailed", "G_ProfileDamaged"})
        for (const LangInfo& language : MultiLang::Languages) {
            MultiLang::SetLanguage(language.Code);
            UICanvas::Instance->ShowMessage(MultiLang::GetString(key, ""), {});
            ASSERT_FALSE(label->text.empty()) << key << " in " << language.Code;
            const eng::Rect lines = label->textRect();
            EXPECT_TRUE(lines.x >= box.x && lines.x + lines.w <= box.x + box.w && lines.y >= box.y &&
                        lines.y + lines.h <= box.y + box.h)
                << key << " in " << language.Code;
        }
    UICanvas::Instance->ShowMessage("Saved.", {});
    EXPECT_EQ(label->fittedSize(), MessageInfor::kFontSize);
}

}  // namespace
