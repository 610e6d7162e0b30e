// The first level's tutorial as a new player meets it: message 0 typed over a second, the arrow over the
// next of the three cards to take, the triple, message 1 with the tank marked and the board held, and the
// finish button that hands the level back to the player. Boosters, pause and the back key wait for it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "board/LoadData.h"
#include "hub/GameEvent.h"
#include "localisation/MultiLang.h"
#include "platform/render/Camera.h"
#include "platform/render/Canvas.h"
#include "platform/scene/Node.h"
#include "platform/tween/Tween.h"
#include "platform/ui/Label.h"
#include "platform/ui/RichText.h"
#include "profile/ControlPlayerUser.h"
#include "services/AppLovinAdsManager.h"
#include "services/ServicesHarness.h"
#include "shell/Tutorial.h"
#include "shell/UICanvas.h"

namespace {

using servicestest::Json;

constexpr const char* kPanel = "UICanvas/Tutorial";
constexpr double kStartUp = 5.1;
// The controller points the arrow a second after the board is built.
constexpr double kArrowAfter = 1.05;
// Long enough for the third card to reach the tank and its match check to run.
constexpr double kTripleSettles = 0.8;

struct FirstLevel {
    explicit FirstLevel(std::vector<std::string> args = {})
        : run(Json{{"advertising", servicestest::Advertising()}}, std::move(args)) {
        run->wait(kStartUp);
    }
    test::Harness& h() { return *run; }
    void play() { h().click("UICanvas/Home/btnPlay"); }
    void tap(int id) { h().run("tapcard " + std::to_string(id)); }
    Json state() { return h().dump()["panelStates"]["Tutorial"]; }
    bool shown(const std::string& path) {
        eng::Node* n = h().engine().scenes.find(path);
        return n && n->activeInHierarchy();
    }
    Json card(int id) {
        const Json views = h().dump()["game"]["cardViews"];
        for (const Json& v : views)
            if (v["id"] == id) return v;
        ADD_FAILURE() << "no view of card " << id;
        return {};
    }
    Json boardCard(int id) { return h().dump()["game"]["listCard"][id]; }
    // Where the arrow should stand for a card: over the middle of its view, one world unit up.
    eng::Vec2 over(int id) {
        const Json r = card(id)["rect"];
        const float unitsPerWorld =
            eng::canvasSize().y / (2 * LoadData::Instance->MainCamera()->orthographicSize);
        return {r["x"].get<float>() + r["w"].get<float>() / 2,
                r["y"].get<float>() + r["h"].get<float>() / 2 - Tutorial::kArrowRaise * unitsPerWorld};
    }
    void expectArrowOver(int id) {
        const Json arrow = state()["arrow"];
        ASSERT_TRUE(arrow["shown"]) << "card " << id;
        const eng::Vec2 at = over(id);
        EXPECT_NEAR(arrow["x"].get<float>(), at.x, 1) << "card " << id;
        EXPECT_NEAR(arrow["y"].get<float>(), at.y, 1) << "card " << id;
    }
    // Message i in the player's language, as the bubble holds it and as the player reads it.
    std::string text(int i) {
        const std::string& key = h().node(kPanel).get<Tutorial>()->tutorialMessages.at(i);
        return MultiLang::GetString(key, key);
    }
    std::string message(int i) { return eng::stripRichText(text(i)); }
    // The three cards of face 8, last first, as the arrow asks; the match check then runs.
    void takeTheTriple() {
        h().wait(kArrowAfter);
        for (int id : {26, 25, 24}) {
            tap(id);
            h().wait(0.1);
        }
        h().wait(kTripleSettles);
    }

    servicestest::ServicesRun run;
};

TEST(FirstLevelTutorial, AFreshPlayerSeesMessageZeroTypedOverASecondAndTheArrowOverTheCardToTake) {
    FirstLevel r;
    r.play();
    ASSERT_EQ(r.h().dump()["panels"], Json::array({"Tutorial"}));
    EXPECT_TRUE(r.shown("camTuto"));
    EXPECT_EQ(r.state()["step"], 0);
    EXPECT_FALSE(r.state()["catchTaps"]) << "step 0 lets taps through to the board";
    EXPECT_FALSE(r.shown(std::string(kPanel) + "/btnFinish"));
    EXPECT_FALSE(r.shown(std::string(kPanel) + "/objTank"));

    const std::string full = r.message(0);
    const auto letters = static_cast<double>(eng::utf8Length(full));
    r.h().wait(Tutorial::kTypeSeconds / 2);
    const std::string half = r.state()["message"];
    EXPECT_NEAR(static_cast<double>(eng::utf8Length(half)), letters / 2, 2) << half;
    EXPECT_EQ(full.rfind(half, 0), 0u) << "the start of the message: " << half;
    EXPECT_FALSE(r.state()["arrow"]["shown"]) << "not before the board has settled";

    r.h().wait(Tutorial::kTypeSeconds / 2 + 0.05);
    EXPECT_EQ(r.state()["message"], full);
    r.expectArrowOver(26);

    // The arrow follows the cards through the taps (it moves with the redraw after the tank's match check),
    // and through a move of the camera.
    r.tap(26);
    r.h().wait(LoadData::kMatchDelay + 0.05);
    r.expectArrowOver(25);
    r.tap(25);
    r.h().wait(LoadData::kMatchDelay + 0.05);
    r.expectArrowOver(24);
    eng::Camera& camera = *LoadData::Instance->MainCamera();
    camera.orthographicSize += 1;
    camera.node()->setWorldPosition(camera.node()->worldPosition() + eng::Vec3{0.5f, -0.25f, 0});
    r.h().frames(1);
    r.expectArrowOver(24);
}

// The label holds the whole text, tags and all, from the first frame: only the count of letters shown
// grows, so a tag never shows in part and a letter written in several bytes (ệ, ü, ł) comes whole.
TEST(FirstLevelTutorial, TypingNeverCutsALetterOrATagInAnyLanguage) {
    for (const char* language : {"Vietnamese", "German", "Polish"}) {
        SCOPED_TRACE(language);
        FirstLevel r({"--language", language});
        r.play();
        const eng::Label& label = *r.h().node(std::string(kPanel) + "/Body/txtTuto").get<eng::Label>();
        const std::string text = r.text(0);
        ASSERT_NE(eng::stripRichText(text), r.h().node(kPanel).get<Tutorial>()->tutorialMessages[0])
            << "translated";
        ASSERT_NE(text.find("<b>"), std::string::npos) << "the message has a tag to keep whole";
        const std::string full = eng::stripRichText(text);
        std::size_t before = 0;
        for (int frame = 0; frame < 70; ++frame) {
            EXPECT_EQ(label.text, text);
            const std::string shown = r.state()["message"];  // the dump refuses text that is not UTF-8
            EXPECT_EQ(full.rfind(shown, 0), 0u) << "frame " << frame << ": " << shown;
            EXPECT_GE(eng::utf8Length(shown), before);
            before = eng::utf8Length(shown);
            r.h().frames(1);
        }
        EXPECT_EQ(r.state()["message"], full);
    }
}

TEST(FirstLevelTutorial, BoostersPauseAndTheBackKeyDoNothingBeforeTheFinish) {
    FirstLevel r;
    r.play();
    const Json before = r.h().dump();
    const auto steps = [&](FirstLevel& run) {
        for (const char* booster : {"btnUndo", "btnHint", "btnShuffle"})
            run.h().click(std::string("UICanvas/GamePlayUI/Boosters/") + booster);
        run.h().click("UICanvas/GamePlayUI/Hud/btnPause");
        run.h().key("escape");
        run.h().wait(2.5);  // past a hint's and a shuffle's delays
    };
    steps(r);
    Json after = r.h().dump();
    EXPECT_EQ(after["panels"], Json::array({"Tutorial"}));
    EXPECT_FALSE(after["game"]["isPauseRuntime"]);
    EXPECT_EQ(after["game"]["collectionTank"], before["game"]["collectionTank"]);
    EXPECT_EQ(after["game"]["listCard"], before["game"]["listCard"]);
    for (const char* count : {"hintCount", "undoCount", "shufflecount"})
        EXPECT_EQ(after["profile"][count], before["profile"][count]) << count;

    // Still nothing at step 1, where the panel holds the board.
    r.takeTheTriple();
    ASSERT_EQ(r.state()["step"], 1);
    const Json held = r.h().dump();
    steps(r);
    after = r.h().dump();
    EXPECT_EQ(after["panels"], Json::array({"Tutorial"}));
    EXPECT_EQ(after["game"]["listCard"], held["game"]["listCard"]);
    EXPECT_FALSE(after["game"]["isPauseRuntime"]);
}

TEST(FirstLevelTutorial, AfterTheTripleMessageOneMarksTheTankAndTheBoardIsHeldUntilTheFinishButton) {
    FirstLevel r;
    r.play();
    int finished = 0;
    const auto handle = GameEvent::Instance()->OnFinishTutorial.add([&] { ++finished; });
    r.takeTheTriple();
    EXPECT_EQ(r.h().dump()["game"]["collectionTank"]["listOrder"], Json::array()) << "the triple matched";
    EXPECT_EQ(r.state()["step"], 1);
    r.h().wait(Tutorial::kTypeSeconds);
    EXPECT_EQ(r.state()["message"], r.message(1));
    EXPECT_TRUE(r.state()["catchTaps"]);
    EXPECT_TRUE(r.shown(std::string(kPanel) + "/objTank"));
    EXPECT_TRUE(r.shown(std::string(kPanel) + "/btnFinish"));

    // A free card of the board: the tap lands on the panel.
    ASSERT_TRUE(r.boardCard(0)["canClick"]);
    r.tap(0);
    r.h().wait(0.5);
    EXPECT_FALSE(r.boardCard(0)["isRemoved"]);
    EXPECT_EQ(r.h().dump()["game"]["collectionTank"]["listOrder"], Json::array());
    EXPECT_FALSE(ControlPlayerUser::Instance->player.IsFinishTutorial);
    EXPECT_EQ(finished, 0);

    // The banner went with the play screen's start; it is hidden here to see the finish show it.
    eng::Node& bouncing = r.h().node(std::string(kPanel) + "/objPosArrow/Icon");
    ASSERT_TRUE(r.h().engine().tweens->isTweening(&bouncing));
    AppLovinAdsManager::Instance()->HideBanner();
    ASSERT_FALSE(r.h().dump()["ads"]["banner"]["shown"]);
    r.h().click(std::string(kPanel) + "/btnFinish");
    EXPECT_TRUE(ControlPlayerUser::Instance->player.IsFinishTutorial);
    EXPECT_EQ(finished, 1);
    EXPECT_TRUE(r.h().dump()["ads"]["banner"]["shown"]);
    EXPECT_FALSE(r.shown(kPanel));
    EXPECT_FALSE(r.shown("camTuto"));
    EXPECT_EQ(r.h().dump()["panels"], Json::array());
    EXPECT_FALSE(r.h().engine().tweens->isTweening(&bouncing)) << "the arrow's bounce ends with the tutorial";
    GameEvent::Instance()->OnFinishTutorial.remove(handle);

    // The level goes on as any other.
    r.tap(0);
    r.h().wait(0.5);
    EXPECT_TRUE(r.boardCard(0)["isRemoved"]);
    EXPECT_EQ(r.h().dump()["game"]["collectionTank"]["listOrder"], Json::array({0}));
}

TEST(FirstLevelTutorial, OnlyAFreshPlayersFirstLevelShowsIt) {
    struct Case {
        const char* profile;
        bool tutorial;
    };
    const Case cases[] = {
        {nullptr, true},
        {R"({"IsFinishTutorial":false,"MaxLevelUnlockted":2,"LevelSelected":2})", false},
        {R"({"IsFinishTutorial":false,"MaxLevelUnlockted":2,"LevelSelected":1})", false},
        {R"({"IsFinishTutorial":true,"MaxLevelUnlockted":1,"LevelSelected":1})", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.profile ? c.profile : "fresh");
        const test::TempDir dir;
        std::vector<std::string> args;
        if (c.profile)
            args = {"--set-pref-file", "DataPlayer=" + dir.write("profile.json", c.profile).string()};
        FirstLevel r(args);
        r.play();
        r.h().wait(kArrowAfter);
        EXPECT_EQ(r.shown(kPanel), c.tutorial);
        EXPECT_EQ(r.shown("camTuto"), c.tutorial);
        EXPECT_EQ(ControlPlayerUser::Instance->player.IsFinishTutorial, !c.tutorial);
    }
}

TEST(FirstLevelTutorial, ClosingTheAppDuringTheTutorialStartsItAgainNextTime) {
    FirstLevel r;
    r.play();
    r.takeTheTriple();
    ASSERT_EQ(r.state()["step"], 1);
    r.h().restart();
    r.h().wait(kStartUp);
    r.play();
    EXPECT_EQ(r.h().dump()["panels"], Json::array({"Tutorial"}));
    EXPECT_EQ(r.state()["step"], 0);
    EXPECT_EQ(r.h().dump()["game"]["listCard"][26]["index"], 8) << "level 1 with its fixed faces";
}

// A level that leaves the play screen (one that cannot be loaded goes home) takes the tutorial along; the
// next start on level 1 shows it from its first step, letting taps through again.
TEST(FirstLevelTutorial, LeavingThePlayScreenHidesItAndTheNextStartBeginsAtStepZero) {
    FirstLevel r;
    r.play();
    r.takeTheTriple();
    ASSERT_TRUE(r.state()["catchTaps"]);
    UICanvas::Instance->MoveToHomeNoSound();
    r.h().frames(2);
    EXPECT_FALSE(r.shown(kPanel));
    EXPECT_FALSE(r.shown("camTuto"));
    EXPECT_FALSE(ControlPlayerUser::Instance->player.IsFinishTutorial);

    r.h().wait(1);
    r.play();
    EXPECT_EQ(r.state()["step"], 0);
    EXPECT_FALSE(r.state()["catchTaps"]);
    EXPECT_FALSE(r.state()["arrow"]["shown"]);
    EXPECT_FALSE(r.shown(std::string(kPanel) + "/objTank"));
    EXPECT_FALSE(r.shown(std::string(kPanel) + "/btnFinish"));
}

}  // namespace
