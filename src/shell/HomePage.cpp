#include "shell/HomePage.h"

#include <string>

#include "board/CardArt.h"
#include "board/TileSet.h"
#include "platform/ui/Build.h"
#include "platform/ui/SafeArea.h"
#include "progression/ChangeBackGround.h"
#include "progression/Inventory.h"
#include "shell/ButtonSwitch.h"
#include "shell/GameCanvas.h"
#include "shell/HomePlageScript.h"
#include "shell/UICanvas.h"
#include "shell/kit/Glyphs.h"
#include "shell/kit/ImageManager.h"
#include "shell/kit/Look.h"
#include "shell/kit/PanelKit.h"
#include "shell/kit/PanelPress.h"
#include "shell/kit/ShakeEffect.h"

namespace HomePage {

namespace {

using eng::Color;
using eng::Layout;
using eng::Vec2;
using namespace Look;
using namespace PanelKit;

// The chips, tags and bars of the page: light plates with deep ink over the light backgrounds, dark tags
// with white ink where a caption must read over any background.
const Color kChipTop = Color::rgba255(255, 255, 255, 240);
const Color kChipBottom = Color::rgba255(240, 232, 255, 240);
const Color kChipRim = Color::rgba255(150, 120, 210, 210);
const Color kTag = Color::rgba255(46, 30, 92, 215);
const Color kBarTop = Color::rgba255(104, 76, 196);
const Color kBarBottom = Color::rgba255(70, 46, 150);
const Color kMarker = Color::rgba255(236, 64, 84);
constexpr Vec2 kTabSize{340, 190};
// The tab bar's height over the page's bottom edge.
constexpr float kBarHeight = 220;

// Centred across the page at a fraction of the height above the tab bar, moved by `dy`.
Layout AboveBar(float fraction, Vec2 size, float dy = 0) {
    return {{0.5f, fraction}, {0.5f, fraction}, {0.5f, 0.5f}, size, {0, dy - fraction * kBarHeight}};
}
constexpr float kPlayAt = 0.89f;
constexpr Vec2 kPlaySize{600, 190};

// The player's background over the whole screen, past the safe area the page keeps to, its picture cut to
// cover the screen whatever its shape; laid out again when the screen or its safe area changes.
class CoverBackground : public eng::Behaviour {
protected:
    void update(float) override { Fit(); }
    void onEnable() override { Fit(); }

private:
    void Fit() {
        auto* img = node()->get<eng::Image>();
        const Vec2 canvas = eng::canvasSize();
        const eng::Rect safe = eng::safeArea();
        const float scale = eng::canvasScale();
        if (!img || canvas.y <= 0 || scale <= 0) return;
        // The picture is let go while the page is hidden, and the one it shows again may be another.
        const Vec2 picture = img->texture ? img->texture->size() : Vec2{};
        if (canvas == fittedTo_ && safe == safeOf_ && picture == pictureSize_) return;
        fittedTo_ = canvas;
        safeOf_ = safe;
        pictureSize_ = picture;
        // The page's rectangle is the safe area: the picture's centre is the screen's, seen from there.
        const Vec2 safeCentre{(safe.x + safe.w / 2) / scale, (safe.y + safe.h / 2) / scale};
        eng::place(*node(),
                   Layout::centred(canvas, {canvas.x / 2 - safeCentre.x, canvas.y / 2 - safeCentre.y}));
        if (!img->texture) return;
        const Vec2 size = img->texture->size();
        const float aspect = canvas.x / canvas.y;
        if (size.x / size.y > aspect) {
            const float w = size.y * aspect;
            img->source = {(size.x - w) / 2, 0, w, size.y};
        } else {
            const float h = size.x / aspect;
            img->source = {0, (size.y - h) / 2, size.x, h};
        }
    }
    Vec2 fittedTo_{};
    eng::Rect safeOf_{};
    Vec2 pictureSize_{};
};

// Three tiles leaning on each other, drawn with the card art of the game.
void TileStack(eng::Node& home) {
    const CardBodyStyle style;
    const eng::TexturePtr body = CardArt::Body(style, 220);
    const eng::TexturePtr shadow = CardArt::Shadow(style, 220);
    struct Tile {
        const char* face;
        Vec2 at;
        float angle;
    };
    const Tile tiles[] = {
        {Glyph::kGrapes, {-190, 40}, 12}, {Glyph::kLemon, {190, 40}, -12}, {Glyph::kApple, {0, -10}, 0}};
    int i = 0;
    for (const Tile& t : tiles) {
        eng::Node* n =
            eng::ui::element(home, "Tile" + std::to_string(i++), Layout::centred({220, 220}, t.at));
        n->setLocalRotation(t.angle);
        eng::ui::image(*n, "Shadow", Layout::centred({220 * 1.24f, 220 * 1.24f}, {8, 16}), Color::white(),
                       shadow);
        eng::ui::image(*n, "Body", Layout::stretch(), Color::white(), body);
        Picture(*n, "Face", Layout::centred({150, 150}, {0, -8}), t.face);
    }
}

// A dark tag under a side button with its localised caption.
eng::Node* Tag(eng::Node& button, std::string name, std::string key, std::string english) {
    eng::Node* tag =
        Plate(button, std::move(name), Layout::at({0.5f, 1}, {230, 56}, {0, 34}), kTag, kTag, kTag, 28)
            ->node();
    Localised(*tag, "Caption", Layout::stretch(8, 0, 8, 4), std::move(key), std::move(english), 32, kInk,
              true);
    return tag;
}

// A side button of the home tab: a cream plate with its emoji, its caption on a tag beneath.
eng::Button* SideButton(eng::Node& parent, std::string name, const Layout& layout, const char* glyph,
                        std::string key, std::string english, std::function<void()> onClick) {
    eng::Node& n = *Plate(parent, std::move(name), layout, kCream, Color::rgba255(238, 222, 196),
                          Color::rgba255(180, 140, 90), 40)
                        ->node();
    auto* button = n.add<eng::Button>();
    button->onClick.add(std::move(onClick));
    Picture(n, "Icon", Layout::centred({96, 96}, {0, -8}), glyph);
    Tag(n, "Tag", std::move(key), std::move(english));
    return button;
}

// The top bar: the player's avatar and name (a tap opens the player panel) and the coin balance.
void TopBar(eng::Node& root, UICanvas& ui, HomePlageScript& page, GameCanvas& screen) {
    eng::Node* bar = eng::ui::element(root, "TopBar", Layout::top(150, 36));
    eng::Node& profile = *Plate(*bar, "btnProfile", Layout::at({0, 0.5f}, {500, 120}, {110, 0}), kChipTop,
                                kChipBottom, kChipRim, 60)
                              ->node();
    profile.add<eng::Button>()->onClick.add([&screen] { screen.OnShowPlayerInfor(); });
    eng::Node& ring =
        *eng::ui::image(profile, "Ring", Layout::at({0, 0.5f}, {156, 156}, {-80, 0}), kCream)->node();
    ring.get<eng::Image>()->cornerRadius = 78;
    ui.imgAvartar = eng::ui::image(ring, "imgAvartar", Layout::centred({140, 140}), Color::white())->node();
    eng::Label* name = Text(profile, "txtName", Layout::stretch(96, 8, 28, 12), "", 42, kDeep, true);
    name->hAlign = eng::HAlign::Left;
    name->wordWrap = false;
    ui.txtName = name->node();

    eng::Node& coins = *Plate(*bar, "Coins", Layout::at({1, 0.5f}, {380, 110}, {-40, 0}), kChipTop,
                              kChipBottom, kChipRim, 55)
                            ->node();
    eng::Image* icon = eng::ui::image(coins, "Icon", Layout::at({0, 0.5f}, {96, 96}, {12, 0}), Color::white(),
                                      ImageManager::Instance ? ImageManager::Instance->coin : nullptr);
    icon->preserveAspect = true;
    eng::Label* coin = Text(coins, "txtCoin", Layout::stretch(112, 0, 26, 6), "0", 46, kDeep, true);
    coin->hAlign = eng::HAlign::Right;
    coin->wordWrap = false;
    page.txtCoin = coin->node();
}

// The home tab: the title, the tiles, the daily gift and the settings on the left, the wheel and the free
// coins on the right, the selected level (Play under it is the page's own child, see build).
eng::Node* HomeTab(eng::Node& root, UICanvas& ui, HomePlageScript& page, GameCanvas& screen) {
    eng::Node* tab = eng::ui::element(root, "homeUI", Layout::stretch());

    eng::Node* title = eng::ui::element(*tab, "Title", AboveBar(0.2f, {1000, 340}, 44));
    Text(*title, "Shadow", Layout::centred({1000, 200}, {0, -62}), "Larkspire", 150,
         Color::rgba255(60, 36, 120, 150), true);
    GameTitle(*title, -70);

    eng::Node* stack = eng::ui::element(*tab, "Stack", AboveBar(0.52f, {700, 360}));
    stack->setLocalScale(0.85f);
    TileStack(*stack);

    constexpr float kSideAt = 0.32f;
    const Layout left{{0, kSideAt}, {0, kSideAt}, {0, 0.5f}, {170, 170}, {40, -kSideAt * kBarHeight}};
    eng::Button* daily = SideButton(*tab, "btnDaily", left, Glyph::kGift, "HM_Gift", "Gift", [] {
        if (UICanvas::Instance) UICanvas::Instance->OnDailyRewardClick();
    });
    screen.efectDaily = daily->node()->add<ShakeEffect>();
    Layout underDaily = left;
    underDaily.position.y += 260;
    SideButton(*tab, "btnSetting", underDaily, Glyph::kSettings, "ST_Settings", "Settings", [] {
        if (UICanvas::Instance) UICanvas::Instance->OnSettingClick();
    });

    const Layout right{{1, kSideAt}, {1, kSideAt}, {1, 0.5f}, {170, 170}, {-40, -kSideAt * kBarHeight}};
    eng::Node& spin = *SideButton(*tab, "btnSpin", right, Glyph::kSpin, "HM_Spin", "Spin", [&page] {
                           page.OnSpinClick();
                       })->node();
    eng::Node* timer = Plate(spin, "objTime", Layout::at({0.5f, 1}, {230, 56}, {0, 34}), kTag, kTag,
                             Color::rgba255(255, 201, 77), 28)
                           ->node();
    screen.objTime = timer;
    screen.txtTime = Text(*timer, "txtTime", Layout::stretch(4, 0, 4, 4), "", 32, kGold, true)->node();
    eng::Image* marker = eng::ui::image(spin, "iConred", Layout::at({1, 0}, {52, 52}, {14, -14}), kCream);
    marker->cornerRadius = 26;
    eng::ui::image(*marker->node(), "Dot", Layout::centred({38, 38}), kMarker)->cornerRadius = 19;
    screen.iConred = marker->node();

    Layout below = right;
    below.position.y += 260;
    eng::Node& ads = *SideButton(*tab, "objAds", below, Glyph::kAds, "HM_Free", "Free", [&page] {
                          page.OnWatchAdsClick();
                      })->node();
    eng::Image* badge = eng::ui::image(ads, "Badge", Layout::at({1, 0}, {100, 52}, {22, -16}), kMarker);
    badge->cornerRadius = 26;
    Text(*badge->node(), "Amount", Layout::stretch(0, 0, 0, 4), "+100", 30, kInk, true);
    page.objAds = &ads;
    if (openEditor) {
        below.position.y += 260;
        SideButton(*tab, "btnEditor", below, Glyph::kEditor, "HM_Editor", "Editor", [] {
            PanelPress::Click();
            if (openEditor) openEditor();
        });
    }

    eng::Node& level =
        *Plate(*tab, "Level", AboveBar(kPlayAt, {440, 100}, -190), kChipTop, kChipBottom, kChipRim, 50)
             ->node();
    // A tap on the level opens the pack list, to choose another.
    level.add<eng::Button>()->onClick.add(OnCanvas(&UICanvas::OnPackClick));
    Picture(level, "Icon", Layout::at({0, 0.5f}, {72, 72}, {22, 0}), Glyph::kMap);
    ui.txtHomeLevel =
        Text(level, "txtLevel", Layout::stretch(100, 0, 34, 6), "Level 1", 58, kDeep, true)->node();
    return tab;
}

// The inventory tab: the tile sets and the backgrounds to choose and to buy.
eng::Node* InventoryTab(eng::Node& root) {
    eng::Node* tab = eng::ui::element(root, "InvenUI", Layout::stretch(0, 0, 0, kBarHeight));
    // Hidden before its page is filled, so that the lists are made only if the tab is ever opened.
    tab->setActive(false);
    Inventory::build(*tab);
    return tab;
}

// One tab of the bar: its highlight, icon and caption; answers its node.
eng::Node* Tab(eng::Node& bar, std::string name, float x, const char* glyph, std::string key,
               std::string english, std::function<void()> onClick) {
    eng::Node* tab = eng::ui::element(bar, std::move(name), {{x, 0}, {x, 0}, {0.5f, 0}, kTabSize, {0, 12}});
    tab->add<eng::Button>()->onClick.add(std::move(onClick));
    auto* button = tab->add<ButtonSwitch>();
    button->imgStage = Plate(*tab, "imgStage", Layout::centred(kTabSize), Color::rgba255(255, 216, 110),
                             Color::rgba255(243, 166, 38), Color::rgba255(255, 240, 190), 44)
                           ->node();
    Picture(*tab, "Icon", Layout::at({0.5f, 0}, {96, 96}, {0, 16}), glyph);
    Localised(*tab, "Caption", Layout::at({0.5f, 1}, {320, 60}, {0, -14}), std::move(key), std::move(english),
              38, kInk, true);
    return tab;
}

// The bar runs past the screen's sides and, by more than any system bar, below the safe area, so that only
// its golden top edge shows and nothing of the page shows under it.
void TabBar(eng::Node& root, HomePlageScript& page) {
    constexpr float kOverhang = 300;
    const Layout band =
        Layout::at({0.5f, 1}, {eng::canvasSize().x + 200, kBarHeight - 6 + kOverhang}, {0, kOverhang});
    eng::Node& bar =
        *Plate(root, "btnButtonFunctions", band, kBarTop, kBarBottom, Color::rgba255(255, 201, 77), 60)
             ->node();
    page.btnButtonFunctions = {
        Tab(bar, "btnInventory", 0.28f, Glyph::kInventory, "HM_Inventory", "Inventory",
            [&page] { page.OnInventoryClick(); }),
        Tab(bar, "btnHome", 0.72f, Glyph::kHome, "G_Home", "Home", [&page] { page.OnHomeClick(); }),
    };
}

}  // namespace

eng::Node* build(eng::Node& canvas, UICanvas& ui) {
    eng::Node* home = eng::ui::element(canvas, "Home", Layout::stretch());
    home->add<eng::SafeArea>();
    auto* page = home->add<HomePlageScript>();
    auto* screen = home->add<GameCanvas>();

    eng::Image* background = eng::ui::image(*home, "Background", Layout::stretch(), Color::white());
    auto* view = background->node()->add<ChangeBackGround>();
    view->imgBackGround = background->node();
    view->letGoWhileHidden = true;
    background->node()->add<CoverBackground>();

    eng::Node* root = eng::ui::element(*home, "rootParrent", Layout::stretch());
    page->rootParrent = root;
    TopBar(*root, ui, *page, *screen);
    page->homeUI = HomeTab(*root, ui, *page, *screen);
    page->InvenUI = InventoryTab(*root);
    TabBar(*root, *page);
    // Play belongs to the home tab; it is a child of the page itself so that it is found as Home/btnPlay.
    page->btnPlay = PillButton(*home, "btnPlay", AboveBar(kPlayAt, kPlaySize), "G_Play", "Play", true,
                               OnCanvas(&UICanvas::OnPlayClick))
                        ->node();
    // The page is hidden while a level is played: its background and plates, about 9 MB, go meanwhile.
    LetPicturesGoWhileHidden(*home);
    return home;
}

}  // namespace HomePage
