// The booster offer and the coin-shortage notice: what the offer shows for each booster, its video button's
// limit, and the one answer each opening gives its opener after the slide-out; the notice's close callback.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "localisation/MultiLang.h"
#include "platform/scene/Node.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "shell/UICanvas.h"
#include "shell/kit/ImageManager.h"
#include "support/Harness.h"

namespace {

using Json = nlohmann::ordered_json;

constexpr const char* kOffer = "UICanvas/UIShuffle";
constexpr double kSlideIn = 0.6;

struct BoosterOffer : testing::Test {
    test::Harness h{{"--set-pref", R"(DataPlayer="{\"IsFinishTutorial\":true,\"MaxLevelUnlockted\":3}")"}};
    std::vector<int> answers;

    void SetUp() override { h.run("wait 5.1\nclick UICanvas/Home/btnPlay\nwait 1"); }
    void Open(int booster, int watched = 0) {
        UICanvas::Instance->ShowUIBuyItem(
            booster, [this](int choice) { answers.push_back(choice); }, {}, watched);
        h.wait(kSlideIn);
    }
    Json Panels() { return h.dump()["panels"]; }
    Json State() { return h.dump()["panelStates"]["UIShuffle"]; }
    std::string Title() { return h.node(std::string(kOffer) + "/Body/txtTitle").get<eng::Label>()->text; }
    // The pictures of the offer's two images: the big icon and the one on the video button.
    std::vector<const eng::Texture*> Icons() {
        std::vector<const eng::Texture*> icons;
        for (const char* path : {"/Body/Halo/imgItem", "/Body/btnAds/imgItem"})
            icons.push_back(h.node(kOffer + std::string(path)).get<eng::Image>()->texture.get());
        return icons;
    }
    void Close() {
        h.key("escape");
        h.wait(0.3);
    }
};

// Each booster's name in the player's language and its icon in every image; a value that is no booster
// leaves the name and the icons of the offer before.
TEST_F(BoosterOffer, ShowsTheNameAndIconOfEachBoosterAndAnUnknownOneLeavesThem) {
    const auto& icons = ImageManager::Instance->spriteIcon;
    ASSERT_TRUE(icons[1] && icons[2] && icons[3] && icons[1] != icons[2]) << "the icons are pictures";
    const struct {
        const char* language;
        int booster;
        const char* title;
        int icon;
    } kCases[] = {
        {"English", 1, "Hints", 1},       {"English", 2, "Undo", 2},        {"English", 3, "Shuffle", 3},
        {"English", 7, "Shuffle", 3},     {"German", 1, "Tipps", 1},        {"German", 0, "Tipps", 0},
        {"Vietnamese", 3, "Xáo trộn", 3}, {"Vietnamese", 2, "Hoàn tác", 2},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(std::string(c.language) + " " + std::to_string(c.booster));
        MultiLang::SetLanguage(c.language);
        Open(c.booster);
        EXPECT_EQ(Title(), c.title);
        EXPECT_EQ(Icons(), (std::vector<const eng::Texture*>(2, icons[c.icon].get())));
        EXPECT_EQ(State()["buytype"], c.booster);
        EXPECT_EQ(State()["packBuy"], -1);
        Close();
    }
}

// Three videos for a booster in one game, then the button stays in sight but does nothing.
TEST_F(BoosterOffer, TheVideoButtonIsDisabledOnceThreeVideosWereWatched) {
    const struct {
        int watched;
        bool offered;
    } kCases[] = {{0, true}, {2, true}, {3, false}, {5, false}};
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.watched);
        answers.clear();
        Open(2, c.watched);
        const std::string button = std::string(kOffer) + "/Body/btnAds";
        EXPECT_TRUE(h.node(button).activeInHierarchy());
        EXPECT_EQ(State()["btnAdsInteractable"], c.offered);
        if (!c.offered) {
            EXPECT_EQ(h.click(button), eng::PressResult::NotInteractable);
            h.wait(0.3);
            EXPECT_EQ(Panels(), Json::array({"UIShuffle"}));
            EXPECT_TRUE(answers.empty());
        }
        Close();
        EXPECT_EQ(answers, std::vector<int>{-1});
    }
}

// The back key or the close button answers -1, the video button 0; either only once the body has left,
// and once however often it is pressed meanwhile.
TEST_F(BoosterOffer, EachWayOutAnswersOnceAfterTheSlideOut) {
    const struct {
        const char* how;
        int answer;
    } kCases[] = {{"key", -1}, {"btnClose", -1}, {"btnAds", 0}};
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.how);
        answers.clear();
        Open(1);
        const auto press = [&] {
            if (std::string(c.how) == "key")
                h.key("escape");
            else
                h.click(std::string(kOffer) + "/Body/" + c.how);
        };
        press();
        EXPECT_EQ(State()["packBuy"], c.answer);
        h.wait(0.1);
        press();
        h.wait(0.1);
        EXPECT_TRUE(answers.empty()) << "still sliding";
        EXPECT_EQ(Panels(), Json::array({"UIShuffle"}));
        h.wait(0.1);
        EXPECT_EQ(answers, std::vector<int>{c.answer});
        EXPECT_EQ(Panels(), Json::array());
        h.wait(1);
        EXPECT_EQ(answers, std::vector<int>{c.answer});
    }
}

// An offer opened again before the last one answered: the last opener still hears once, the new one after.
TEST_F(BoosterOffer, OpenedAgainDuringItsSlideOutTheFirstOpenerStillHearsOnce) {
    Open(1);
    h.click(std::string(kOffer) + "/Body/btnAds");
    h.wait(0.1);
    std::vector<int> second;
    UICanvas::Instance->ShowUIBuyItem(
        3, [&](int choice) { second.push_back(choice); }, {}, 0);
    EXPECT_EQ(answers, std::vector<int>{0});
    h.wait(kSlideIn);
    EXPECT_EQ(Panels(), Json::array({"UIShuffle"}));
    Close();
    EXPECT_EQ(answers, std::vector<int>{0});
    EXPECT_EQ(second, std::vector<int>{-1});
}

// The coin-shortage notice: its button or the back key closes it, and the opener's callback runs once, after
// the body has left.
TEST_F(BoosterOffer, TheCoinShortageNoticeRunsItsCloseCallbackOnceAfterTheSlideOut) {
    for (bool byKey : {true, false}) {
        SCOPED_TRACE(byKey ? "back key" : "button");
        int closed = 0;
        UICanvas::Instance->ShowNotEnoughCoin([&] { ++closed; });
        h.wait(kSlideIn);
        EXPECT_EQ(Panels(), Json::array({"NotEnoughCoin"}));
        for (int i = 0; i < 2; ++i) {
            if (byKey)
                h.key("escape");
            else
                h.click("UICanvas/NotEnoughCoin/Body/btnClose");
            h.wait(0.1);
        }
        EXPECT_EQ(closed, 0);
        h.wait(0.1);
        EXPECT_EQ(closed, 1);
        EXPECT_EQ(Panels(), Json::array());
        h.wait(1);
        EXPECT_EQ(closed, 1);
    }
}

}  // namespace
