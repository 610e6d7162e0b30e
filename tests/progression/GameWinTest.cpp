// The win panel over a won level: the coins by stars and their save, the selected level, the star reveal
// and its sounds, the coin flight, the multiply advertisement, the two exits and when they answer, the back
// key, and the pack or background a win opens.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "board/BoardHarness.h"
#include "board/LoadData.h"
#include "platform/scene/Node.h"
#include "platform/storage/Prefs.h"
#include "platform/ui/Label.h"
#include "profile/ControlPlayerUser.h"
#include "progression/GameWin.h"
#include "services/ServicesHarness.h"
#include "shell/UICanvas.h"
#include "shell/kit/GameUtils.h"

namespace {

using namespace boardtest;

constexpr const char* kPanel = "UICanvas/GameWin";
// Time moves in frames of a sixtieth of a second. The waits below are lengthened or shortened by a
// few of them, so that a check falls clearly before or after the moment it is about.
constexpr double kFrame = 1.0 / 60;
// From filling in to the exits answering: the slide in, then a second.
constexpr double kUsable = GameUtils::kInSeconds + GameWin::kExitsWait + 2 * kFrame;

// A profile past the tutorial at `level` with `coins`, and the results given (JSON array).
std::string PlayerAt(int level, int coins, const std::string& results = "[]") {
    // The level is written both as the highest one unlocked and as the selected one. `results` is
    // spliced in as it stands, so it has to be a complete JSON array.
    const std::string l = std::to_string(level);
    return std::string(R"({"IsFinishTutorial":true,"coint":)" + std::to_string(coins) +
                       R"(,"MaxLevelUnlockted":)" + l + R"(,"LevelSelected":)" + l + R"(,"listResult":)" +
                       results + "}");
}

// `count` results of two stars each, for levels 1 to count.
std::string TwoStarResults(int count) {
    std::string s = "[";
    for (int i = 1; i <= count; ++i) {
        // The comma goes before each entry but the first, so none is left over at the end: a count
        // of 0 gives [] and a count of 2 gives [{"mapID":1,"star":2},{"mapID":2,"star":2}].
        if (i > 1) s += ",";
        s += R"({"mapID":)" + std::to_string(i) + R"(,"star":2})";
    }
    return s + "]";
}

// The dump is taken anew at each call, so a value read before a wait or a press says nothing about
// the state after it.
Json State(test::Harness& h) {
    return h.dump()["panelStates"]["GameWin"];
}

std::vector<std::string> Panels(test::Harness& h) {
    return h.dump()["panels"].get<std::vector<std::string>>();
}

bool Shows(test::Harness& h, const std::string& panel) {
    // Both iterators of the search have to come from one vector; two calls to Panels would give
    // two separate copies.
    const auto shown = Panels(h);
    return std::find(shown.begin(), shown.end(), panel) != shown.end();
}

std::vector<std::string> OneShots(test::Harness& h) {
    return h.dump()["audio"]["oneShots"].get<std::vector<std::string>>();
}

std::size_t Count(const std::vector<std::string>& list, const std::string& item) {
    return static_cast<std::size_t>(std::count(list.begin(), list.end(), item));
}

// The "level_show_Loose" values of the events handed to the service so far (a frame after they are sent).
std::vector<std::string> LooseValues(test::Harness& h) {
    // This frame moves the game on, so a test that measures time to the frame has to count it in
    // its next wait.
    h.frames(1);
    std::vector<std::string> values;
    const Json dump = h.dump();
    for (const Json& e : dump["analytics"])
        if (e["name"] == "amount_user_lv_loose") values.push_back(e["params"]["level_show_Loose"]);
    return values;
}

std::string Text(test::Harness& h, const std::string& path) {
    return h.node(std::string(kPanel) + "/Body/" + path).get<eng::Label>()->text;
}

// Read from the preferences and not from the live player, so comparing the two shows whether a
// change has been saved yet.
PlayerUser Stored(test::Harness& h) {
    return eng::readJson<PlayerUser>(h.engine().prefs->getString("DataPlayer"));
}

int StarsShown(test::Harness& h) {
    int shown = 0;
    for (int i = 0; i < 3; ++i)
        shown += h.node(std::string(kPanel) + "/Body/Stars/Star" + std::to_string(i) + "/On").activeSelf();
    return shown;
}

// Fills in the panel without playing. `level` need not be the one on the play screen, which lets
// one run win several levels in a row.
void Win(int level, int stars) {
    UICanvas::Instance->ShowGameWin({level, stars, 9, 9});
}

// A run on the play screen of `level` (a board of three cards) with the profile given.
struct WinPanel : testing::Test {
    // A stored profile from `profile` (none: a new player's).
    void Open(int level, const std::string& profile = {}) {
        // The level's own map has three cards and the next one's six, so the tile count tells
        // which of the two was loaded. The last level gets no next map.
        assets.map(level, FlatMap(level, 3));
        if (level < LoadData::kMaxLevel) assets.map(level + 1, FlatMap(level + 1, 6));
        h.reset();  // one engine at a time
        std::vector<std::string> args{"--assets", assets.path(), "--level", std::to_string(level)};
        if (!profile.empty()) {
            stored = std::make_unique<Profile>(profile);
            args = args + stored->args();
        }
        h = Start(args);
        h->wait(1);
    }
    int Coins() { return ControlPlayerUser::Instance->player.coint; }

    // Members are destroyed in reverse order: the harness goes first, while the profile and the
    // assets it was started with still exist.
    Assets assets;
    std::unique_ptr<Profile> stored;
    std::unique_ptr<test::Harness> h;
};

TEST_F(WinPanel, AFirstTwoStarWinOfLevelSevenGrantsTenCoinsMovesOnAndIsStoredAtOnce) {
    // A new player's profile: --level opens level 7, and a restart finds only what was stored.
    Open(7);
    // A new player's starting coins are not fixed here, so they are noted first and the later sums
    // are taken from them.
    const int coins = Coins();
    // Three cards on a budget of 9 s: two stars once 30 % of it has gone.
    while (Game(*h)["currentPlaytime"].get<float>() < 3.5f) h->frames(1);
    // At least 3.5 s have gone by now, more than the 2.7 s that are 30 % of the budget, so the
    // taps that end the level earn two stars.
    for (int id : {0, 1, 2}) h->run("tapcard " + std::to_string(id));
    h->wait(LoadData::kEndDelay + kFrame);
    ASSERT_EQ(Panels(*h), std::vector<std::string>{"GameWin"});
    EXPECT_EQ(State(*h)["star"], 2);
    EXPECT_EQ(State(*h)["coin"], 10);
    EXPECT_EQ(State(*h)["priviousCoin"], coins);
    EXPECT_EQ(Coins(), coins + 10);
    EXPECT_EQ(ControlPlayerUser::Instance->player.LevelSelected, 8);
    // The profile already holds the new sum, but the label keeps the old one until the coins have
    // flown, so the two differ by 10 here.
    EXPECT_EQ(Text(*h, "Balance/txtPlayerCoin"), std::to_string(coins)) << "the balance before the win";
    EXPECT_EQ(Text(*h, "txtTitle"), "Level 7");
    h->wait(GameWin::kCountSeconds / 2);
    const std::string half = Text(*h, "Coin/txtCoin");
    EXPECT_NE(half, "+0");
    EXPECT_NE(half, "+10") << "still counting";
    h->wait(GameWin::kCountSeconds / 2);
    EXPECT_EQ(Text(*h, "Coin/txtCoin"), "+10");
    h->wait(1);
    // The event has to match as a whole, parameters included, but may stand anywhere among the
    // others in the file.
    const std::vector<Json> events = servicestest::JsonLines(h->dataDir() / "analytics.jsonl");
    EXPECT_NE(std::find(events.begin(), events.end(),
                        Json{{"name", "amount_user_lv_completed"}, {"params", {{"level_complete", "Map7"}}}}),
              events.end());

    h->restart();  // killed: only what was stored is there
    const Json p = h->dump()["profile"];
    EXPECT_EQ(p["coint"], coins + 10);
    EXPECT_EQ(p["LevelSelected"], 8);
    // Comparing the whole array also proves that level 7 was recorded once and that no other level
    // was.
    EXPECT_EQ(p["listResult"], Json::array({{{"mapID", 7}, {"star", 2}, {"timePlay", 9.0}, {"score", 6}}}))
        << p["listResult"].dump();
}

TEST_F(WinPanel, CoinsComeByStarsOnAFirstWinAndFiveForALevelWonBefore) {
    // Level 25 has a stored result of one star. Winning it with three improves on that, yet it
    // pays the 5 coins of a repeated level.
    Open(30, PlayerAt(30, 0, R"([{"mapID":25,"star":1}])"));
    struct Case {
        int level, stars, coins;
    };
    // The order matters, as the cases share one run: the first win of level 20 is what makes the
    // second a repeat. The coins go 30, 35, 40, 45, 55, 85, 90.
    const Case cases[] = {
        {20, 3, 30},                                                    // first win
        {20, 3, 5},                                                     // the same level again
        {21, 0, 5},  {22, 1, 5}, {23, 2, 10}, {24, 3, 30}, {25, 3, 5},  // won in an earlier run
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "level " << c.level << ", " << c.stars << " stars");
        const int before = Coins();
        Win(c.level, c.stars);
        EXPECT_EQ(Coins() - before, c.coins);
        EXPECT_EQ(State(*h)["coin"], c.coins);
        // No wait comes between the win and this check, so the coins have to be saved while the
        // panel is being filled in.
        EXPECT_EQ(Stored(*h).coint, Coins());
        h->wait(kUsable + GameWin::kFlightMax + GameWin::kCountSeconds);
        EXPECT_EQ(Text(*h, "Coin/txtCoin"), std::string("+").append(std::to_string(c.coins)));
        EXPECT_EQ(Text(*h, "Balance/txtPlayerCoin"), std::to_string(Coins()))
            << "the flight counted the balance up";
    }
}

TEST_F(WinPanel, TheSelectedLevelMovesOnUpToSixHundredAndNextPlaysIt) {
    struct Case {
        int level, next, tiles;
    };
    // Level 7 moves on to 8, whose map has six cards; level 600 stays selected, and Next plays it
    // again with its three.
    for (const Case c : {Case{7, 8, 6}, Case{600, 600, 3}}) {
        SCOPED_TRACE(c.level);
        Open(c.level, PlayerAt(c.level, 0));
        Win(c.level, 3);
        EXPECT_EQ(ControlPlayerUser::Instance->player.LevelSelected, c.next);
        h->wait(kUsable);
        h->click(std::string(kPanel) + "/Body/btnNext");
        EXPECT_EQ(LooseValues(*h), std::vector<std::string>{"gamewin_next_click"});
        // LooseValues has used up one frame, so this stops a frame short of the end of the slide;
        // the three frames after it reach two beyond.
        h->wait(GameUtils::kOutSeconds - 2 * kFrame);
        EXPECT_TRUE(Shows(*h, "GameWin")) << "sliding out";
        h->wait(3 * kFrame);
        EXPECT_FALSE(Shows(*h, "GameWin"));
        EXPECT_EQ(h->dump()["screen"], "play");
        EXPECT_EQ(Game(*h)["numberTiles"], c.tiles);
        EXPECT_EQ(h->node("UICanvas/GamePlayUI/Hud/LevelPlate/txtLevel").get<eng::Label>()->text,
                  std::to_string(c.next));
    }
}

TEST_F(WinPanel, TheExitsAnswerOnlyOnceTheyAreEnabledASecondAfterTheSlideIn) {
    // The back key reaches Home whatever the buttons show: the panel's own flag holds it back.
    struct Case {
        double after;  // seconds from filling in
        bool leaves;
    };
    // The first case falls inside the slide in, the second just after it, the third two frames
    // before the exits open and the last two frames after. Each starts a new run, so an exit taken
    // earlier does not carry over.
    const Case cases[] = {
        {0.2, false}, {GameUtils::kInSeconds + 0.1, false}, {kUsable - 4 * kFrame, false}, {kUsable, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.after);
        Open(7, PlayerAt(7, 0));
        Win(7, 3);
        h->wait(c.after);
        const bool enabled = c.after >= kUsable;
        EXPECT_EQ(State(*h)["caninterac"], enabled);
        EXPECT_EQ(h->click(std::string(kPanel) + "/Body/btnNext") == eng::PressResult::Pressed, enabled);
        // When Next was taken, this second exit must add nothing, so one event is expected and not
        // two. When Next was refused, the key tries the panel's flag on its own.
        h->key("escape");
        EXPECT_EQ(State(*h)["isReceive"], c.leaves);
        // In the third case the exits open during this half second. The panel staying up shows
        // that the early presses were dropped and not kept for later.
        h->wait(0.5);
        EXPECT_EQ(Shows(*h, "GameWin"), !c.leaves);
        EXPECT_EQ(LooseValues(*h).size(), c.leaves ? 1u : 0u) << "Next, pressed first, is the one taken";
    }
}

TEST_F(WinPanel, HomeSlidesOutGoesHomeToTheMenuMusicAndActsOnceForTwoPresses) {
    Open(7, PlayerAt(7, 0));
    Win(7, 3);
    // The extra second lets the star reveal finish, so that there are three stars for the hiding
    // at the end to clear.
    h->wait(kUsable + 1);
    ASSERT_EQ(StarsShown(*h), 3);
    // The list holds the sounds played so far, so the count before the presses is the base: two
    // clicks and the key may add just one.
    const std::size_t clicks = Count(OneShots(*h), "audio/audioSelect");
    h->click(std::string(kPanel) + "/Body/btnHome");
    h->click(std::string(kPanel) + "/Body/btnHome");
    h->key("escape");
    EXPECT_EQ(Count(OneShots(*h), "audio/audioSelect"), clicks + 1);
    EXPECT_EQ(LooseValues(*h), std::vector<std::string>{"gamewin_home_click"});
    const auto state = [&](const std::string& source) {
        const Json dump = h->dump();
        for (const Json& s : dump["audio"]["sources"])
            if (s["name"] == source) return s["state"].get<std::string>();
        return std::string("none");
    };
    EXPECT_EQ(state("adioMenu"), "playing");
    EXPECT_EQ(state("adioBackground"), "stopped");
    h->wait(GameWin::kHomeOutSeconds - 4 * kFrame);  // two frames went to the back key and the events
    EXPECT_EQ(h->dump()["screen"], "play") << "still sliding out";
    // With the two frames already spent, the check above stood two frames before the end of the
    // slide out; three more go one past it.
    h->wait(3 * kFrame);
    EXPECT_FALSE(Shows(*h, "GameWin"));
    EXPECT_EQ(h->dump()["screen"], "home");
    EXPECT_EQ(StarsShown(*h), 0) << "hiding the panel hides its stars";
}

TEST_F(WinPanel, TheRevealShowsAndSoundsAsManyStarsAsWonAFrameLaterForTheSecond) {
    struct Case {
        int stars;
        std::vector<std::string> sounds;
    };
    const Case cases[] = {{0, {}},
                          {1, {"audio/star1"}},
                          {2, {"audio/star1", "audio/star2"}},
                          {3, {"audio/star1", "audio/star2", "audio/star3"}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stars);
        Open(7, PlayerAt(7, 0));
        Win(7, c.stars);
        EXPECT_EQ(StarsShown(*h), 0);
        // The frame each star sound is first heard in, counted from filling in.
        std::vector<int> heard;
        for (int frame = 1; frame <= 150; ++frame) {
            h->frames(1);
            const auto shots = OneShots(*h);
            // The size of `heard` is the index of the sound awaited next, and checking it first
            // keeps that index in range. A loop and not a single test, so two sounds in one frame
            // would both be recorded.
            while (heard.size() < c.sounds.size() && Count(shots, c.sounds[heard.size()]) > 0)
                heard.push_back(frame);
            // Frame 59 is the last one before a full second has passed.
            if (frame == 59) {
                EXPECT_EQ(StarsShown(*h), 0) << "nothing before a second";
            }
        }
        std::vector<std::string> stars;
        // Picked by prefix, so a star sound beyond those expected, or one played twice, makes the
        // two lists differ.
        for (const std::string& s : OneShots(*h))
            if (s.starts_with("audio/star")) stars.push_back(s);
        EXPECT_EQ(stars, c.sounds);
        EXPECT_EQ(StarsShown(*h), c.stars);
        EXPECT_TRUE(h->logged("start" + std::to_string(c.stars)));
        if (c.stars == 3) {
            ASSERT_EQ(heard.size(), 3u);
            // If the third star sounds 20 frames after the second, the second must have sounded 21
            // frames after the first.
            EXPECT_EQ(heard[1] - heard[0], heard[2] - heard[1] + 1) << "one frame more between the first two";
        }
        if (c.stars == 0) {
            EXPECT_EQ(State(*h)["coin"], 5);
        }
    }
}

TEST_F(WinPanel, TheCoinsFlyIntoTheBalanceOnCurvesAndTheGroupHidesAfterTheFirstLands) {
    Open(7, PlayerAt(7, 40));
    Win(7, 3);
    eng::Node& flight = h->node(std::string(kPanel) + "/Body/CoinFlight");
    // The flight starts when the exits open: this stops two frames before that moment, and the
    // next wait ends one frame after it.
    h->wait(GameUtils::kInSeconds + GameWin::kExitsWait - 2 * kFrame);
    EXPECT_FALSE(flight.activeSelf());
    h->wait(3 * kFrame);
    ASSERT_TRUE(flight.activeSelf());
    const eng::Vec2 from = flight.get<eng::RectTransform>()->canvasPosition();
    const eng::Vec2 to =
        h->node(std::string(kPanel) + "/Body/Balance/posCoin").get<eng::RectTransform>()->canvasPosition();
    // Each child of the group is a holder with the coin as its own child, so the coin is two steps
    // down. Canvas positions put it in the same space as both ends.
    const auto coinAt = [&](std::size_t i) {
        return flight.child(i)->child(0)->get<eng::RectTransform>()->canvasPosition();
    };
    const auto near = [](eng::Vec2 a, eng::Vec2 b) { return std::abs(a.x - b.x) + std::abs(a.y - b.y) < 2; };
    // Every coin sets off from the coins line, the far end of the panel from the balance.
    for (std::size_t i = 0; i < flight.childCount(); ++i) {
        const eng::Vec2 p = coinAt(i);
        // On a straight way this holds for a coin that has gone less than a fifth of it: at 60 of
        // 400, 60 is below 340 / 4 = 85.
        EXPECT_LT(std::hypot(p.x - from.x, p.y - from.y), std::hypot(p.x - to.x, p.y - to.y) / 4) << i;
    }
    // Half way a coin has left the straight line between the two ends: the holder's turn bends its way.
    h->wait(0.25);
    bool bent = false;
    for (std::size_t i = 0; i < flight.childCount(); ++i) {
        const eng::Vec2 p = coinAt(i), d = to - from;
        // The distance of the coin from the straight line, as cross product over length. With d =
        // (0, 100) and a coin 8 to the side it is 8 * 100 / 100 = 8, over the 5 asked below.
        const float off = std::abs((p.x - from.x) * d.y - (p.y - from.y) * d.x) / std::hypot(d.x, d.y);
        bent = bent || off > 5;
    }
    EXPECT_TRUE(bent);
    EXPECT_EQ(Text(*h, "Balance/txtPlayerCoin"), "40") << "the balance counts once the first coin is in";
    h->wait(GameWin::kFlightMax + GameWin::kFlightEnd + kFrame);
    EXPECT_FALSE(flight.activeSelf());
    for (std::size_t i = 0; i < flight.childCount(); ++i) EXPECT_TRUE(near(coinAt(i), to)) << i;
    EXPECT_GE(Count(OneShots(*h), "audio/money"), 1u);
    // The balance starts at 40, and three stars on a first win pay 30.
    h->wait(GameWin::kCountSeconds);
    EXPECT_EQ(Text(*h, "Balance/txtPlayerCoin"), "70");
}

TEST_F(WinPanel, AFillingInTakesOverFromOneStillUnderWay) {
    Open(7, PlayerAt(7, 0));
    Win(7, 3);
    h->wait(0.8);
    Win(8, 1);
    h->wait(0.3);  // the first filling's reveal and slide would be due now
    EXPECT_EQ(StarsShown(*h), 0);
    EXPECT_EQ(State(*h)["level"], 8);
    // This ends two frames before the second filling's exits open. Those of the first would have
    // opened 0.8 s earlier, so a timer left running would show here.
    h->wait(kUsable - 0.3 - 4 * kFrame);
    EXPECT_FALSE(State(*h)["caninterac"]) << "the first filling does not open the exits of the second";
    h->wait(1);
    EXPECT_TRUE(State(*h)["caninterac"]);
    EXPECT_EQ(StarsShown(*h), 1);
}

TEST_F(WinPanel, TheBackKeyLeavesTheMessageBoxOrTheUnlockNoticeOverThePanelAlone) {
    for (const bool notice : {false, true}) {
        SCOPED_TRACE(notice ? "unlock notice" : "message box");
        Open(7, PlayerAt(7, 0));
        Win(7, 3);
        h->wait(kUsable);
        if (notice)
            UICanvas::Instance->ShowPopupReceive(nullptr, 2, 1);
        else
            UICanvas::Instance->ShowMessage("hello", {});
        h->wait(0.6);
        h->key("escape");
        h->wait(1);
        // The panel's own exits answer by now, so its staying up shows that the key went to what
        // lies above it and was not passed on.
        EXPECT_TRUE(Shows(*h, "GameWin"));
        EXPECT_FALSE(State(*h)["isReceive"]);
        EXPECT_TRUE(LooseValues(*h).empty());
        EXPECT_FALSE(Shows(*h, notice ? "PopupShowReceive" : "MessageInfor")) << "the press was its own";
    }
}

TEST_F(WinPanel, TheLastLevelOfAPackAnnouncesTheNextPackOnceAndLevelSixHundredNone) {
    Open(60, PlayerAt(60, 0));
    Win(60, 3);
    // Two frames short of the notice; the next wait ends one frame past it. The key is checked at
    // both points, as it is written with the notice and not with the win.
    h->wait(GameWin::kUnlockWait + GameWin::kNoticeWait - 2 * kFrame);
    EXPECT_FALSE(Shows(*h, "PopupShowReceive"));
    EXPECT_FALSE(h->engine().prefs->hasKey("UnlockPack1"));
    h->wait(3 * kFrame);
    EXPECT_TRUE(Shows(*h, "PopupShowReceive"));
    EXPECT_EQ(h->engine().prefs->getInt("UnlockPack1"), 1);
    EXPECT_TRUE(h->logged("ShowPopupReceive: kind 2, pack 1"));
    // Closed first, so that a notice seen after the second win could only be a new one.
    h->click("UICanvas/PopupShowReceive/Body/btnClose");
    Win(60, 3);
    h->wait(3);
    EXPECT_FALSE(Shows(*h, "PopupShowReceive")) << "won again: no second notice";

    Open(600, PlayerAt(600, 0));
    Win(600, 3);
    h->wait(3);
    EXPECT_FALSE(Shows(*h, "PopupShowReceive")) << "no pack follows the last one";
    // Level 60 opens pack 1, so by the same count level 600 would open pack 10; no key may be left
    // for it.
    EXPECT_FALSE(h->engine().prefs->hasKey("UnlockPack10"));
}

TEST_F(WinPanel, ABackgroundTheStarsNowReachIsGrantedOneAWinInCatalogueOrder) {
    std::filesystem::create_directories(std::filesystem::path(assets.path()) / "catalogue");
    // Backgrounds 2, 3 and 4 wait for level 200, so at level 59 only stars can open them. The one
    // asking 40 stands before the two asking 30, which shows that an entry out of reach does not
    // stop the search.
    assets.text("catalogue/themes.json", R"({"tileSetPreview": [{"id": 1, "levelunlock": 1}],
        "bgPreview": [{"id": 0, "levelunlock": 1, "previewSprite": "preview/background_0"},
                      {"id": 4, "levelunlock": 200, "previewSprite": "preview/background_4", "starrequire": 40},
                      {"id": 2, "levelunlock": 200, "previewSprite": "preview/background_2", "starrequire": 30},
                      {"id": 3, "levelunlock": 200, "previewSprite": "preview/background_3", "starrequire": 30}]})");
    Open(59, PlayerAt(59, 0, TwoStarResults(14)));  // 28 stars
    // Returned by value, so `before` keeps the list as it was at the start while the player's own
    // grows.
    const auto owned = [&] { return ControlPlayerUser::Instance->player.listbackgroundUnlock; };
    const std::vector<int> before = owned();
    struct Case {
        int level, stars;
        std::vector<int> added;  // since the start
    };
    // The stars add up over one run, as none of these levels is among the fourteen stored. None is
    // the last of a pack either, which would bring a notice of its own.
    const Case cases[] = {
        {50, 1, {}},      // 29 stars: none reached
        {59, 1, {2}},     // 30: 2 and 3 reached, 2 comes first in the catalogue
        {58, 1, {2, 3}},  // 31: then 3
        {57, 3, {2, 3}},  // 34: 4 needs 40
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.level);
        const std::size_t had = owned().size();
        Win(c.level, c.stars);
        h->wait(GameWin::kUnlockWait + GameWin::kNoticeWait + kFrame);
        std::vector<int> expected = before;
        expected.insert(expected.end(), c.added.begin(), c.added.end());
        EXPECT_EQ(owned(), expected);
        EXPECT_EQ(Stored(*h).listbackgroundUnlock, expected) << "saved with the grant";
        const bool granted = owned().size() > had;
        EXPECT_EQ(Shows(*h, "PopupShowReceive"), granted);
        // Closed here so that the next case sees only a notice of its own.
        if (granted) h->click("UICanvas/PopupShowReceive/Body/btnClose");
    }
    EXPECT_EQ(CountLogged(*h, "ShowPopupReceive: kind 1"), 2u);
}

// The multiply button: a watched advertisement brings the coins once more (and they are stored); one
// closed early brings nothing; either way the button stays off for the rest of the panel.
TEST(WinPanelMultiply, AWatchedAdvertisementDoublesTheCoinsAndOneClosedEarlyPaysNothing) {
    struct Case {
        double watch;
        int coins;
    };
    // Two stars on a first win pay 10, so 100 becomes 110; the watched advertisement adds another
    // 10.
    for (const Case c : {Case{16, 120}, Case{3, 110}}) {
        SCOPED_TRACE(c.watch);
        Assets assets;
        assets.map(7, FlatMap(7, 3));
        const Profile profile(PlayerAt(7, 100));
        servicestest::ServicesRun run(
            Json{{"advertising", servicestest::Advertising()}},
            std::vector<std::string>{"--assets", assets.path(), "--level", "7"} + profile.args());
        run->wait(kStartUp + 1);
        Win(7, 2);
        run->wait(kUsable + 2);
        const std::string button = std::string(kPanel) + "/Body/objReward";
        EXPECT_TRUE(State(*run)["objRewardInteractable"]);
        run->click(button);
        EXPECT_FALSE(State(*run)["objRewardInteractable"]);
        EXPECT_EQ(LooseValues(*run), std::vector<std::string>{"gamewin_multiple_reward_click"});
        ASSERT_TRUE(run.covered("Rewarded"));
        run->wait(c.watch);
        run->click("HouseAds/Rewarded/Card/btnClose");
        run->frames(2);
        EXPECT_EQ(ControlPlayerUser::Instance->player.coint, c.coins);
        EXPECT_EQ(Stored(*run).coint, c.coins);
        EXPECT_EQ(run->click(button), eng::PressResult::NotInteractable);
        // This stays the balance from before the win, even after the advertisement has paid.
        EXPECT_EQ(State(*run)["priviousCoin"], 100);
        // Long enough for the label to catch up with the coins, and for a second payment to show
        // if there were one.
        run->wait(3);
        EXPECT_EQ(Text(*run, "Balance/txtPlayerCoin"), std::to_string(c.coins));
        EXPECT_EQ(ControlPlayerUser::Instance->player.coint, c.coins) << "paid once";
    }
}

}  // namespace
