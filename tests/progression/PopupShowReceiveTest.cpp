// The unlock notice: its text and its one picture by kind, the pack card, closing it, and the new pack a
// first win of a pack's last level announces.
#include <gtest/gtest.h>

#include "platform/render/Renderer.h"
#include "platform/ui/Image.h"
#include "progression/PackSupport.h"
#include "progression/PopupShowReceive.h"
#include "shell/UICanvas.h"
#include "shell/kit/GameUtils.h"

namespace {

using namespace packtest;

// Builds the scene path of a node under the notice's Body, so Part("btnClose") is kNotice +
// "/Body/btnClose".
std::string Part(const std::string& part) {
    return std::string(kNotice) + "/Body/" + part;
}

}  // namespace

TEST(UnlockNotice, ShowsTheTextAndOnlyThePictureOfItsKind) {
    Player run(Progress(61));
    // The same texture object is compared by pointer further down, which shows that the notice
    // displays the picture it was given.
    const eng::TexturePtr picture = run.h->engine().renderer->textures().white();
    struct Case {
        int type, pack;
        const char* text;
        const char* picture;  // the one shown, or none
    };
    // The last two rows are the fallbacks: a map notice for pack 10 keeps its text but has no card
    // to show, and type 5 has neither text nor picture.
    const Case cases[] = {
        {0, 0, "Unlock new tile", "imgTiles"},
        {1, 0, "Unlock new background", "imgBackground"},
        {2, 2, "Unlock new map", "imgMap"},
        {2, 10, "Unlock new map", nullptr},  // no such pack
        {5, 0, "", nullptr},
    };
    // One run serves every case, so each pass has to close its notice before the next opens.
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.type) + "/" + std::to_string(c.pack));
        UICanvas::Instance->ShowPopupReceive(picture, c.type, c.pack);
        run.h->wait(0.1);
        const Json state = run.State("PopupShowReceive");
        EXPECT_EQ(state["type"], c.type);
        EXPECT_EQ(run.Text(Part("txtContent")), c.text);
        // All three pictures are checked each time, so one left on by the previous case fails:
        // after the tiles case, the background case needs imgTiles hidden. The null test comes
        // first because a std::string can't be made from a null pointer.
        for (const char* img : {"imgTiles", "imgBackground", "imgMap"})
            EXPECT_EQ(run.Shown(Part(std::string("Stage/") + img)),
                      c.picture && std::string(c.picture) == img)
                << img;
        if (c.picture && c.type < 2) {
            EXPECT_EQ(run.h->node(Part(std::string("Stage/") + c.picture)).get<eng::Image>()->texture,
                      picture);
        }
        // The map kind shows a pack card instead of the passed texture. Pack 2 starts at level
        // 121, and the label's uneven spacing is part of the expected text.
        if (c.picture && c.type == 2) {
            EXPECT_EQ(run.Text(Part("Stage/imgMap/PackUnlock/Frame/Band/txtName")), "Coral Bay");
            EXPECT_EQ(run.Text(Part("Stage/imgMap/PackUnlock/Frame/Band/txtLevel")), "Level : 121- 180");
        }
        // back() is the latest sound, so it is read before the close button is pressed.
        EXPECT_EQ(run.Dump()["audio"]["oneShots"].back(), "audio/audioWin");
        run.h->click(Part("btnClose"));
        run.h->wait(GameUtils::kOutSeconds + 0.05);
        EXPECT_TRUE(run.Panels().empty());
    }
}

TEST(UnlockNotice, ClosesOnceByItsButtonOrTheBackKeyAfterItsSlide) {
    for (const bool byKey : {false, true}) {
        SCOPED_TRACE(byKey ? "back key" : "button");
        Player run(Progress(61));
        UICanvas::Instance->ShowPopupReceive(nullptr, 2, 1);
        run.h->wait(GameUtils::kInSeconds);
        // Counted once the notice is in, so the difference below comes from the two presses alone.
        const std::size_t clicks = run.Clicks();
        // Both presses come with no wait between them, so the second arrives while the notice is
        // already leaving.
        for (int press = 0; press < 2; ++press)
            if (byKey)
                run.h->key("escape");
            else
                run.h->click(Part("btnClose"));
        EXPECT_EQ(run.Clicks(), clicks + 1) << "the second press waits for the slide";
        EXPECT_TRUE(run.State("PopupShowReceive")["leaving"]);
        // The two waits straddle the end of the slide: the notice is still listed 0.05 s before it
        // and gone 0.05 s after.
        run.h->wait(GameUtils::kOutSeconds - 0.05);
        EXPECT_EQ(run.Panels(), std::vector<std::string>{"PopupShowReceive"});
        run.h->wait(0.1);
        EXPECT_TRUE(run.Panels().empty());
        EXPECT_TRUE(run.Shown("UICanvas/Home")) << "the back key was the notice's alone";
    }
}

TEST(UnlockNotice, TheFirstWinOfLevelOneHundredTwentyAnnouncesPackTwo) {
    Player run(Progress(120), {"--level", "120"});
    run.h->wait(1);
    UICanvas::Instance->ShowGameWin({120, 3, 9, 9});
    run.h->wait(1.6);
    // The order matters: the win panel opens first and stays open under the notice.
    EXPECT_EQ(run.Panels(), (std::vector<std::string>{"GameWin", "PopupShowReceive"}));
    EXPECT_EQ(run.State("PopupShowReceive")["pack"], 2);
    EXPECT_EQ(run.Text(Part("Stage/imgMap/PackUnlock/Frame/Band/txtName")), "Coral Bay");
    EXPECT_EQ(run.h->engine().prefs->getInt("UnlockPack2"), 2);
}
