// The pictures of the panels: a plate is painted and an emoji picture made when it first shows, and not
// before, so the panels a run never opens hold no pixels.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/render/Sprite.h"
#include "platform/scene/Node.h"
#include "platform/ui/Image.h"
#include "shell/UICanvas.h"
#include "support/Harness.h"

namespace {

struct Case {
    const char* panel;
    eng::Vec2 body;
    const char* emoji;  // an emoji picture of the panel, under its body
    // What opens the panel from the home page.
    std::function<void(test::Harness&)> open;
};

eng::TexturePtr Picture(test::Harness& h, const std::string& path) {
    return h.node(path).get<eng::Image>()->texture;
}

TEST(PanelPictures, APanelsPicturesAreMadeWhenItFirstShowsItsPlatesAtTheirLaidOutSize) {
    const Case cases[] = {
        {"GameSetting",
         {900, 1320},
         "btnClose/Icon",
         [](test::Harness&) { UICanvas::Instance->OnSettingClick(); }},
        {"PlayerInformation",
         {900, 1400},
         "Totals/Coin/Icon",
         [](test::Harness& h) { h.click("UICanvas/Home/rootParrent/TopBar/btnProfile"); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.panel);
        test::Harness h;
        h.wait(5.5);  // the home page
        const std::string body = std::string("UICanvas/") + c.panel + "/Body";
        const std::string emoji = body + "/" + c.emoji;
        EXPECT_FALSE(Picture(h, body)) << "painted while hidden";
        EXPECT_FALSE(Picture(h, emoji)) << "made while hidden";
        // The other panels stay unpainted too while this one shows.
        EXPECT_FALSE(Picture(h, "UICanvas/GamePause/Body"));
        c.open(h);
        h.wait(0.8);
        ASSERT_TRUE(h.node(body).activeInHierarchy());
        const eng::TexturePtr picture = Picture(h, body);
        ASSERT_TRUE(picture);
        EXPECT_FALSE(picture->placeholder());
        EXPECT_EQ(picture->size(), c.body);
        ASSERT_TRUE(Picture(h, emoji));
        EXPECT_TRUE(Picture(h, emoji)->name().starts_with("emoji:")) << Picture(h, emoji)->name();
        EXPECT_FALSE(Picture(h, "UICanvas/GamePause/Body"));
    }
}

// The plates built on a page that is showing are painted with it.
TEST(PanelPictures, TheHomePagesPlatesArePaintedWhileItShows) {
    test::Harness h;
    h.wait(5.5);
    for (const char* plate : {"UICanvas/Home/rootParrent/TopBar/btnProfile", "UICanvas/Home/btnPlay",
                              "UICanvas/Home/rootParrent/homeUI/btnSetting"}) {
        SCOPED_TRACE(plate);
        ASSERT_TRUE(h.node(plate).activeInHierarchy());
        EXPECT_TRUE(Picture(h, plate));
    }
}

// While a level is played the home page holds no pictures of its own; back on it, it shows the same ones.
TEST(PanelPictures, TheHomePageLetsItsPicturesGoWhileALevelIsPlayedAndShowsThemAgainOnItsReturn) {
    test::Harness h({"--set-pref", R"(DataPlayer="{\"IsFinishTutorial\":true,\"backGroundID\":4}")"});
    h.wait(5.5);
    const char* kPictures[] = {"UICanvas/Home/Background", "UICanvas/Home/rootParrent/btnButtonFunctions",
                               "UICanvas/Home/btnPlay"};
    std::vector<std::string> names;
    std::vector<eng::Vec2> sizes;
    for (const char* path : kPictures) {
        const eng::TexturePtr picture = Picture(h, path);
        ASSERT_TRUE(picture) << path;
        names.push_back(picture->name());
        sizes.push_back(picture->size());
    }
    EXPECT_TRUE(names[0].ends_with("BG_4.png")) << names[0];
    std::weak_ptr<const eng::Texture> background = Picture(h, kPictures[0]);

    h.click("UICanvas/Home/btnPlay");
    h.wait(2);
    for (const char* path : kPictures) EXPECT_FALSE(Picture(h, path)) << path;
    // The play screen stands on the same background: one picture for both, held by the play screen alone.
    EXPECT_EQ(background.use_count(), 1) << "the background is kept elsewhere";
    EXPECT_EQ(h.node("Background/Sky").get<eng::Sprite>()->texture, background.lock());

    h.click("UICanvas/GamePlayUI/Hud/btnPause");
    h.wait(1);
    h.click("UICanvas/GamePause/Body/btnHome");
    h.wait(1);
    for (std::size_t i = 0; i < std::size(kPictures); ++i) {
        SCOPED_TRACE(kPictures[i]);
        const eng::TexturePtr picture = Picture(h, kPictures[i]);
        ASSERT_TRUE(picture);
        EXPECT_EQ(picture->name(), names[i]);
        EXPECT_EQ(picture->size(), sizes[i]);
    }
}

}  // namespace
