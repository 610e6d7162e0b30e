// The inventory tab of the home page on a catalogue of the test's own: which tile sets and backgrounds are
// open (by level, by stars, by ownership), buying with coins and the coin shortage, selecting and its events,
// the home and play backgrounds following the choice at once, and a purchase and a choice kept over a
// restart, with which the play screen is then drawn.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/Script.h"
#include "board/ResourceHelper.h"
#include "platform/render/Sprite.h"
#include "platform/scene/Node.h"
#include "platform/storage/Prefs.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "profile/ControlPlayerUser.h"
#include "progression/InventoryTilesUIPanel.h"
#include "shell/UICanvas.h"
#include "support/Harness.h"

namespace {

using Json = nlohmann::ordered_json;

constexpr const char* kInventoryButton = "UICanvas/Home/rootParrent/btnButtonFunctions/btnInventory";
constexpr const char* kPage = "UICanvas/Home/rootParrent/InvenUI/Inventory";
// How long a run takes to reach a home page that the tests can press; a restart needs it again.
constexpr double kStartUp = 5.1;

// Tile set 10 opens at level 10 or for 200 coins; 3 is open; 5 only waits for level 400. Background 2 waits
// for 45 stars, 3 for none (so it opens when the tab is shown, whatever its level), 4 is sold for 300 coins
// and 42 has no picture.
constexpr const char* kCatalogue = R"({
  "tileSetPreview": [
    {"id": 1, "levelunlock": 1, "previewSprite": "preview/tileset_1", "prices": 0, "starrequire": 0},
    {"id": 5, "levelunlock": 400, "previewSprite": "preview/tileset_5", "prices": 0, "starrequire": 0},
    {"id": 10, "levelunlock": 10, "previewSprite": "preview/tileset_2", "prices": 200, "starrequire": 0},
    {"id": 3, "levelunlock": 1, "previewSprite": "preview/tileset_3", "prices": 0, "starrequire": 0}
  ],
  "bgPreview": [
    {"id": 0, "levelunlock": 1, "previewSprite": "preview/background_0", "prices": 0, "starrequire": 0},
    {"id": 2, "levelunlock": 500, "previewSprite": "preview/background_2", "prices": 0, "starrequire": 45},
    {"id": 3, "levelunlock": 500, "previewSprite": "preview/background_3", "prices": 0, "starrequire": 0},
    {"id": 4, "levelunlock": 500, "previewSprite": "preview/background_4", "prices": 300, "starrequire": 0},
    {"id": 42, "levelunlock": 1, "previewSprite": "preview/background_5", "prices": 0, "starrequire": 0}
  ]
})";

// The source tree's assets with the catalogue above; tile set 10 is tile set 2's faces.
class Assets {
public:
    Assets() {
        // A link keeps its target as written, so this path has to be absolute: a relative one
        // would be looked up from the temporary directory.
        const std::filesystem::path real = LARKSPIRE_SOURCE_ASSETS;
        for (const auto& entry : std::filesystem::directory_iterator(real)) {
            const std::string name = entry.path().filename().string();
            // These two directories are changed below, so they are made as real ones with links
            // inside. A link to the whole directory would let the changes reach the source tree.
            if (name != "catalogue" && name != "tileset")
                std::filesystem::create_directory_symlink(entry.path(), dir_ / name);
        }
        for (const char* sub : {"catalogue", "tileset"}) {
            std::filesystem::create_directories(dir_ / sub);
            for (const auto& entry : std::filesystem::directory_iterator(real / sub))
                std::filesystem::create_symlink(entry.path(), dir_ / sub / entry.path().filename());
        }
        // This removes the link and not the file it points to. Were the link still there, the
        // write after it could go through to the source tree's catalogue.
        std::filesystem::remove(dir_ / "catalogue" / "themes.json");
        dir_.write("catalogue/themes.json", kCatalogue);
        std::filesystem::create_symlink(real / "tileset" / "2.json", dir_ / "tileset" / "10.json");
    }
    std::string path() const { return dir_.path().string(); }

private:
    test::TempDir dir_;
};

// `count` results of `star` stars, for levels 1 to count, as a JSON array.
std::string Results(int count, int star) {
    // Each inner pair begins with a string, so the JSON library makes an object of them:
    // Results(2, 3) gives [{"mapID":1,"star":3},{"mapID":2,"star":3}], and a count of 0 gives [].
    Json s = Json::array();
    for (int i = 1; i <= count; ++i) s.push_back({{"mapID", i}, {"star", star}});
    return s.dump();
}

// `level` serves both as the highest level unlocked and as the selected one. `results` is pasted
// in unchecked and has to be a complete JSON array.
std::string Profile(int level, int coins, const std::string& results = "[]") {
    return R"({"IsFinishTutorial":true,"coint":)" + std::to_string(coins) + R"(,"MaxLevelUnlockted":)" +
           std::to_string(level) + R"(,"LevelSelected":)" + std::to_string(level) + R"(,"listResult":)" +
           results + "}";
}

struct Inventory : testing::Test {
    // A run on the home page with the stored profile given (none: a new player's), the daily reward claimed.
    void Start(const std::string& profile = {}) {
        std::vector<std::string> args{"--assets", assets.path(), "--set-pref", "LastReceiveReward=1"};
        if (!profile.empty())
            args.insert(args.end(),
                        {"--set-pref-file", "DataPlayer=" + files.write("p.json", profile).string()});
        // The new run is built before the assignment lets go of the old one, so a test that starts
        // several in a loop calls h.reset() at the end of each pass.
        h = std::make_unique<test::Harness>(args);
        h->wait(kStartUp);
    }
    void Open() {
        h->click(kInventoryButton);
        h->frames(1);
    }
    Json State() { return h->dump()["panelStates"]["Inventory"]; }
    // The entries of a list as the dump shows them: "tiles" or "backgrounds".
    Json Entry(const std::string& list, int id) {
        const Json entries = State()[list];
        for (const Json& e : entries)
            if (e["IdBg"] == id) return e;
        // A failure added this way does not end the test: the caller goes on with a null value, so
        // its own checks may fail after this one.
        ADD_FAILURE() << "no entry " << id << " in " << list;
        return {};
    }
    // The position in the list as it stands now, which can change when the list is sorted again.
    // An unknown id gives -1 and so a path ending in Item-1.
    int Index(const std::string& list, int id) {
        const Json entries = State()[list];
        for (std::size_t i = 0; i < entries.size(); ++i)
            if (entries[i]["IdBg"] == id) return static_cast<int>(i);
        ADD_FAILURE() << "no entry " << id << " in " << list;
        return -1;
    }
    std::vector<int> Order(const std::string& list) {
        std::vector<int> ids;
        const Json entries = State()[list];
        for (const Json& e : entries) ids.push_back(e["IdBg"]);
        return ids;
    }
    // The node path of an entry's part ("Card", "Card/objBtnBuy").
    std::string Item(const std::string& list, int id, const std::string& part) {
        // The nodes are numbered by position and not by id, so the path follows the current order:
        // tile set 10 is Item1 in the order 1, 10, 3, 5 but Item3 in 1, 3, 5, 10. A path kept from
        // before a new sorting would name another entry.
        const std::string panel = list == "tiles" ? "objTiles" : "objThemes";
        return std::string(kPage) + "/Content/Lists/" + panel + "/rootContent/Item" +
               std::to_string(Index(list, id)) + "/" + part;
    }
    void Themes() { h->click(std::string(kPage) + "/Tabs/btnThemes"); }
    // The events handed to the analytics service so far, as name and item id (-1 without one).
    std::vector<std::pair<std::string, int>> Events() {
        // The frame lets events just sent reach the service, so a call to this also moves the game
        // on.
        h->frames(1);
        std::vector<std::pair<std::string, int>> events;
        const Json dump = h->dump();
        for (const Json& e : dump["analytics"]) {
            const Json& params = e["params"];
            // The id travels as text, so "10" is turned into 10 here. An event without an item,
            // such as a press on a tab, gets -1.
            events.emplace_back(
                e["name"], params.contains("itemID") ? std::stoi(params["itemID"].get<std::string>()) : -1);
        }
        return events;
    }
    std::vector<std::string> Panels() { return h->dump()["panels"].get<std::vector<std::string>>(); }
    bool Shows(const std::string& panel) {
        const auto shown = Panels();
        return std::find(shown.begin(), shown.end(), panel) != shown.end();
    }
    // A copy parsed from the preferences, for checking what was saved; changes made to it reach
    // nothing.
    PlayerUser Stored() { return eng::readJson<PlayerUser>(h->engine().prefs->getString("DataPlayer")); }
    // A reference to the live player, so a test can also write through it, as the one with the
    // restart does with the coins.
    PlayerUser& Player() { return ControlPlayerUser::Instance->player; }
    std::string Picture(const std::string& path) {
        // The home page's background and the play screen's may be drawn by different components,
        // so both are tried. If a node had both, the sprite's texture would win; with neither, the
        // result is empty.
        eng::Node& n = h->node(path);
        eng::TexturePtr texture;
        if (const auto* img = n.get<eng::Image>()) texture = img->texture;
        if (const auto* sprite = n.get<eng::Sprite>()) texture = sprite->texture;
        return texture ? texture->name() : "";
    }

    // Members are destroyed in reverse order, so the run ends before the directories it was
    // started with are let go.
    Assets assets;
    test::TempDir files;
    std::unique_ptr<test::Harness> h;
};

TEST_F(Inventory, ATileSetOfLevelTenOpensFromStartUpOnceLevelTenIsReached) {
    struct Case {
        int level;
        bool unlocked;
    };
    // Levels 9, 10 and 11 lie on both sides of the limit and on it. With no coins the set cannot
    // have been bought, so only the level can open it.
    for (const Case c : {Case{9, false}, Case{10, true}, Case{11, true}}) {
        SCOPED_TRACE(c.level);
        Start(Profile(c.level, 0));
        Open();
        EXPECT_EQ(Entry("tiles", 10)["IsUnlocked"], c.unlocked);
        EXPECT_EQ(h->node(Item("tiles", 10, "Card/objLock")).activeSelf(), !c.unlocked);
        EXPECT_EQ(h->node(Item("tiles", 10, "Card/objBtnBuy")).activeSelf(), !c.unlocked);
        // Open entries come first, each group in catalogue order.
        EXPECT_EQ(Order("tiles"),
                  c.unlocked ? (std::vector<int>{1, 10, 3, 5}) : (std::vector<int>{1, 3, 5, 10}));
        // A tile set that only waits for its level offers nothing to buy.
        EXPECT_FALSE(h->node(Item("tiles", 5, "Card/objBtnBuy")).activeSelf());
        h.reset();
    }
}

TEST_F(Inventory, BackgroundsOpenByStarsWhenTheirTabShows) {
    struct Case {
        std::string results;
        bool unlocked;
    };
    // 44 stars: fourteen levels of three and one of two; 45: fifteen of three.
    const std::string fortyFour =
        Results(14, 3).substr(0, Results(14, 3).size() - 1) + R"(,{"mapID":15,"star":2}])";
    for (const Case& c : {Case{fortyFour, false}, Case{Results(15, 3), true}}) {
        SCOPED_TRACE(c.unlocked ? "45 stars" : "44 stars");
        Start(Profile(16, 0, c.results));
        // Makes sure the stored results add up as meant before anything rests on them: 14 * 3 + 2
        // = 44 is one short of what background 2 asks, 15 * 3 = 45 is just enough.
        ASSERT_EQ(ControlPlayerUser::Instance->GetAllStartArchieve(), c.unlocked ? 45 : 44);
        const auto& list = ResourceHelper::Instance->listDataBg;
        const auto three =
            std::find_if(list.begin(), list.end(), [](const DataBg& b) { return b.IdBg == 3; });
        ASSERT_NE(three, list.end());
        EXPECT_FALSE(three->IsUnlocked) << "level 500 is not reached: locked until the tab counts the stars";
        Open();
        // Showing this tab is what compares the stars, so the entries are read only after the
        // press.
        Themes();
        EXPECT_EQ(Entry("backgrounds", 2)["IsUnlocked"], c.unlocked);
        EXPECT_TRUE(Entry("backgrounds", 3)["IsUnlocked"]) << "no stars asked";
        // Background 2 has no price, yet its buy button shows while it is locked, as it carries
        // the number of stars asked. Tile set 5, which waits for a level alone, shows none.
        EXPECT_EQ(h->node(Item("backgrounds", 2, "Card/objBtnBuy")).activeSelf(), !c.unlocked);
        if (!c.unlocked) {
            // The stars asked are shown on a button that cannot be pressed.
            EXPECT_FALSE(h->node(Item("backgrounds", 2, "Card/objBtnBuy")).get<eng::Button>()->interactable);
            EXPECT_EQ(h->node(Item("backgrounds", 2, "Card/objBtnBuy/txtValueBuy")).get<eng::Label>()->text,
                      "45");
            EXPECT_EQ(h->click(Item("backgrounds", 2, "Card/objBtnBuy")), eng::PressResult::NotInteractable);
        }
        h.reset();
    }
}

TEST_F(Inventory, BuyingATileSetPaysItsPriceOrTellsTheCoinsAreShort) {
    struct Case {
        int coins;
        bool bought;
    };
    // The price is 200, and level 5 is too low to open the set by itself. 199 is the last sum that
    // falls short; 200 is enough and leaves 0.
    for (const Case c : {Case{150, false}, Case{199, false}, Case{200, true}, Case{250, true}}) {
        SCOPED_TRACE(c.coins);
        Start(Profile(5, c.coins));
        Open();
        const auto before = Order("tiles");
        // What was sent before the purchase is taken as the base, so that only the purchase's own
        // event has to be named below.
        std::vector<std::pair<std::string, int>> expected = Events();
        h->click(Item("tiles", 10, "Card/objBtnBuy"));
        // Gives the shortage box or the notice time to come up before the checks.
        h->wait(0.6);
        EXPECT_EQ(Player().coint, c.bought ? c.coins - 200 : c.coins);
        EXPECT_EQ(Entry("tiles", 10)["IsUnlocked"], c.bought);
        EXPECT_EQ(h->node(Item("tiles", 10, "Card/objBtnBuy")).activeSelf(), !c.bought);
        EXPECT_EQ(h->node(Item("tiles", 10, "Card/objLock")).activeSelf(), !c.bought);
        EXPECT_EQ(Shows("NotEnoughCoin"), !c.bought);
        EXPECT_EQ(h->logged("Buy failed"), !c.bought);
        EXPECT_EQ(Shows("PopupShowReceive"), c.bought) << "the new tile set announced with its picture";
        EXPECT_EQ(h->node("UICanvas/Home/rootParrent/TopBar/Coins/txtCoin").get<eng::Label>()->text,
                  std::to_string(Player().coint));
        if (c.bought) expected.emplace_back("inventory_tiles_buyitem", 10);
        EXPECT_EQ(Events(), expected);
        // Bought, not chosen; and not moved until the list is shown again.
        EXPECT_EQ(Player().tilesID, 1);
        // Still 1, 3, 5, 10 although set 10 is now open: open entries are moved to the front when
        // the list is shown, not when one is bought.
        EXPECT_EQ(Order("tiles"), before);
        const PlayerUser stored = Stored();
        EXPECT_EQ(stored.coint, Player().coint) << "saved at once";
        // A purchase that failed has to leave the stored list empty, just as it leaves the coins
        // alone.
        EXPECT_EQ(stored.listTileUnlock, c.bought ? std::vector<int>{10} : std::vector<int>{});
        h.reset();
    }
}

TEST_F(Inventory, ABackgroundBoughtBeforeItsTabOpensItCostsItsPriceAndBringsNoNotice) {
    Start(Profile(5, 350));
    Open();
    // Background 4 asks no stars: the tab, once shown, opens it. Bought before, through the list's own
    // operation, it costs its price.
    TilesUIPanel& themes = *h->node(std::string(kPage) + "/Content/Lists/objThemes").get<TilesUIPanel>();
    const auto& list = ResourceHelper::Instance->listDataBg;
    const auto four = std::find_if(list.begin(), list.end(), [](const DataBg& b) { return b.IdBg == 4; });
    // The search may end without a match, so this has to come before the iterator is followed.
    ASSERT_NE(four, list.end());
    ASSERT_FALSE(four->IsUnlocked);
    std::vector<std::pair<std::string, int>> expected = Events();
    // Passes the shared list's own entry, which the check above found locked. The price of 300
    // leaves 50 of the 350 coins.
    themes.OnBuyItem(*four);
    EXPECT_EQ(Player().coint, 50);
    EXPECT_EQ(Player().listbackgroundUnlock, std::vector<int>{4});
    EXPECT_EQ(Stored().listbackgroundUnlock, std::vector<int>{4});
    h->wait(0.6);
    // After the same wait a bought tile set has its notice on screen; a bought background must
    // not.
    EXPECT_FALSE(Shows("PopupShowReceive"));
    expected.emplace_back("inventory_background_buyitem", 4);
    EXPECT_EQ(Events(), expected);
    EXPECT_EQ(Player().backGroundID, 0);
}

TEST_F(Inventory, ABoughtEntryIsNotPaidForAgain) {
    Start(Profile(5, 1000));
    Open();
    // One path serves both presses: it names a position, and a purchase does not sort the list
    // again.
    const std::string buy = Item("tiles", 10, "Card/objBtnBuy");
    h->click(buy);
    EXPECT_EQ(Player().coint, 800);
    EXPECT_THROW(h->click(buy), app::CommandError) << "the button goes with the lock";
    // A press the entry's copy still takes for a locked one (an entry not yet redrawn) pays nothing either.
    DataBg stale = ResourceHelper::Instance->listTiles.back();
    ASSERT_EQ(stale.IdBg, 10);
    stale.IsUnlocked = false;
    // The copy claims to be locked, so the refusal cannot rest on the flag handed in; it has to
    // come from what is already owned.
    h->node(std::string(kPage) + "/Content/Lists/objTiles").get<TilesUIPanel>()->OnBuyItem(stale);
    EXPECT_EQ(Player().coint, 800);
    // One entry and not two: the refused purchase must not add the id a second time.
    EXPECT_EQ(Player().listTileUnlock, std::vector<int>{10});
}

TEST_F(Inventory, SelectingSendsItsEventsInOrderAndTheBackgroundChangesAtOnce) {
    Start(Profile(5, 0));
    Open();
    const auto start = Events();
    h->click(Item("tiles", 3, "Card"));
    EXPECT_EQ(Player().tilesID, 3);
    EXPECT_TRUE(Entry("tiles", 3)["selected"]);
    EXPECT_FALSE(Entry("tiles", 1)["selected"]);
    // A locked entry: nothing chosen, nothing sent.
    h->click(Item("tiles", 10, "Card"));
    EXPECT_EQ(Player().tilesID, 3);
    EXPECT_TRUE(h->logged("show popup not unlock"));

    Themes();
    const std::string home = "UICanvas/Home/Background";
    // The picture is told by a part of its texture's name, so the rest of the name does not
    // matter.
    EXPECT_NE(Picture(home).find("BG_0"), std::string::npos);
    h->click(Item("backgrounds", 3, "Card"));
    EXPECT_EQ(Player().backGroundID, 3);
    EXPECT_NE(Picture(home).find("BG_3"), std::string::npos) << "the home page's background, at once";
    EXPECT_NE(Picture("Background/Sky").find("BG_3"), std::string::npos) << "the play screen's";

    std::vector<std::pair<std::string, int>> expected = start;
    // The first two events both come from the one press on tile set 3 and carry its id. Then
    // follow the press on the tab, which has no item, and the choice of background 3. An event
    // from the locked set 10 would stand between the second and the third.
    expected.insert(expected.end(), {{"current_select_tiles", 3},
                                     {"current_select_background", 3},
                                     {"inventory_them_click", -1},
                                     {"current_select_background", 3}});
    EXPECT_EQ(Events(), expected);
    EXPECT_EQ(Stored().tilesID, 3);
    EXPECT_EQ(Stored().backGroundID, 3);

    // A background without a picture is chosen, but the picture shown stays.
    h->click(Item("backgrounds", 42, "Card"));
    // The choice and the picture are checked apart: the player's id becomes 42 while both screens
    // keep showing background 3.
    EXPECT_EQ(Player().backGroundID, 42);
    EXPECT_TRUE(h->logged("null"));
    EXPECT_NE(Picture(home).find("BG_3"), std::string::npos);
    EXPECT_NE(Picture("Background/Sky").find("BG_3"), std::string::npos);
}

TEST_F(Inventory, TheTabsShowOneListAtATimeTheTileSetsFirst) {
    Start(Profile(5, 0));
    Open();
    const auto shown = [&](const char* list) {
        return h->node(std::string(kPage) + "/Content/Lists/" + list).activeSelf();
    };
    const auto lit = [&](const char* button) {
        return h->node(std::string(kPage) + "/Tabs/" + button + "/objectActive").activeSelf();
    };
    // No tab has been pressed yet, so this is the state in which the page opens.
    EXPECT_EQ(State()["tab"], 0);
    EXPECT_TRUE(shown("objTiles"));
    EXPECT_FALSE(shown("objThemes"));
    EXPECT_TRUE(lit("btnTiles"));
    EXPECT_FALSE(lit("btnThemes"));
    Themes();
    EXPECT_EQ(State()["tab"], 1);
    EXPECT_FALSE(shown("objTiles"));
    EXPECT_TRUE(shown("objThemes"));
    EXPECT_FALSE(lit("btnTiles"));
    EXPECT_TRUE(lit("btnThemes"));
    h->click(std::string(kPage) + "/Tabs/btnTiles");
    EXPECT_EQ(State()["tab"], 0);
    const auto events = Events();
    // Without this check a list shorter than two would make size() - 2 wrap round to a huge index.
    ASSERT_GE(events.size(), 2u);
    EXPECT_EQ(events[events.size() - 2].first, "inventory_them_click");
    EXPECT_EQ(events.back().first, "inventory_tiles_click");
}

TEST_F(Inventory, APurchaseAndAChoiceOutliveARestartAndThePlayScreenIsDrawnWithThem) {
    // No profile is handed in, so what is found after the restart can come only from what the run
    // stored itself.
    Start();
    // Set on the live player, before the page opens, so that the price of 200 can be paid.
    Player().coint = 250;
    Open();
    h->click(Item("tiles", 10, "Card/objBtnBuy"));
    h->click(Item("tiles", 10, "Card"));
    Themes();
    h->click(Item("backgrounds", 3, "Card"));
    h->restart();
    h->wait(kStartUp);
    // 250 less the price of 200, read from the player the new run has loaded.
    EXPECT_EQ(Player().coint, 50);
    EXPECT_EQ(Player().listTileUnlock, std::vector<int>{10});
    EXPECT_EQ(Player().tilesID, 10);
    EXPECT_EQ(Player().backGroundID, 3);
    EXPECT_NE(Picture("UICanvas/Home/Background").find("BG_3"), std::string::npos);
    Open();
    EXPECT_TRUE(Entry("tiles", 10)["IsUnlocked"]);
    EXPECT_TRUE(Entry("tiles", 10)["selected"]);

    h->click("UICanvas/Home/rootParrent/btnButtonFunctions/btnHome");
    h->click("UICanvas/Home/btnPlay");
    h->wait(1);
    ASSERT_TRUE(ResourceHelper::Instance->curTileSet);
    // The set is told by its id, as its faces are those of set 2 and would not tell the two apart.
    EXPECT_EQ(ResourceHelper::Instance->curTileSet->Id, 10);
    EXPECT_NE(Picture("Background/Sky").find("BG_3"), std::string::npos);
}

}  // namespace
