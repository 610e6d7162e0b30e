/*
 * Builds the nodes and behaviours of panels while putting off their pictures until a node shows.
 * Picture and Plate make a white image without a texture and hand PaintOnShow a function;
 * PictureOnShow stores it on the image's node and calls it from onEnable. Buttons, star places and
 * panel bodies are composed from these two, so they share the delay. Pictures stay through a hide
 * unless LetPicturesGoWhileHidden has marked their subtree.
 */
#include "shell/kit/PanelKit.h"

#include <algorithm>
#include <cmath>

#include "board/CardArt.h"
#include "platform/ui/Build.h"
#include "shell/kit/Look.h"

namespace PanelKit {

using eng::Color;
using eng::Layout;
using namespace Look;

eng::Label* Text(eng::Node& parent, std::string name, const Layout& layout, std::string text, float size,
                 Color color, bool bold) {
    eng::Label* l = eng::ui::label(parent, std::move(name), layout, std::move(text), size, color);
    l->bold = bold;
    return l;
}

namespace {

// Gives an image its picture the first time it shows, unless it has one by then: most panels are never
// opened in a run, and a panel's body alone is a few megabytes.
class PictureOnShow : public eng::Behaviour {
public:
    explicit PictureOnShow(std::function<eng::TexturePtr()> make) : make_(std::move(make)) {}
    bool letGoWhenHidden = false;

protected:
    void onEnable() override {
        auto* img = node()->get<eng::Image>();
        // A picture set from elsewhere wins; made_ then stays null, so onDisable won't take that
        // picture for its own.
        if (!img || img->texture) return;
        img->texture = make_();
        // Kept for comparison alone: the image's texture pointer does the owning.
        made_ = img->texture.get();
    }
    void onDisable() override {
        auto* img = node()->get<eng::Image>();
        // Resets the texture only while it is still the one made here, so a picture assigned since
        // then stays. The empty texture is what lets the next onEnable make it again.
        if (letGoWhenHidden && img && img->texture.get() == made_) img->texture.reset();
        // A picture kept through a hide no longer counts as made here, and the next onEnable
        // returns early because it is there. letGoWhenHidden therefore has to be set before that
        // first hide.
        made_ = nullptr;
    }

private:
    std::function<eng::TexturePtr()> make_;
    const eng::Texture* made_ = nullptr;
};

// Marks the nodes that exist at the call, the root included; elements added under it later keep
// their pictures, so call this once the page is built.
void LetGo(eng::Node& node) {
    if (auto* picture = node.get<PictureOnShow>()) picture->letGoWhenHidden = true;
    for (const auto& child : node.children()) LetGo(*child);
}

}  // namespace

void PaintOnShow(eng::Image& img, std::function<eng::TexturePtr()> make) {
    img.node()->add<PictureOnShow>(std::move(make));
}

void LetPicturesGoWhileHidden(eng::Node& root) {
    LetGo(root);
}

eng::Image* Picture(eng::Node& parent, std::string name, const Layout& layout, const char* glyph) {
    eng::Image* img = eng::ui::image(parent, std::move(name), layout, Color::white());
    img->preserveAspect = true;
    // The glyph is copied into the function, which may run long after the caller's pointer has
    // gone.
    PaintOnShow(*img, [glyph = std::string(glyph)] { return Emoji(glyph.c_str()); });
    return img;
}

void GameTitle(eng::Node& parent, float y) {
    Text(parent, "Title", Layout::centred({1000, 200}, {0, y}), "Larkspire", 150, kInk, true);
    Text(parent, "Subtitle", Layout::centred({1000, 80}, {0, y + 140}), "✦  ✦  ✦", 48, kGold);
}

eng::Image* Plate(eng::Node& parent, std::string name, const Layout& layout, Color top, Color bottom,
                  Color rim, float radius) {
    eng::Image* img = eng::ui::image(parent, std::move(name), layout, Color::white());
    // Painted at the size the plate is laid out at when it first shows, so a stretched one gets its picture
    // too.
    PaintOnShow(*img, [=] {
        const eng::Vec2 size = img->node()->get<eng::RectTransform>()->size();
        // The rim is 3.5 % of the height but at least 3: a plate 200 high gets 7, one 60 high
        // would get 2.1 and so gets 3.
        const float rimWidth = std::max(3.0f, size.y * 0.035f);
        return CardArt::Panel(static_cast<int>(std::lround(size.x)), static_cast<int>(std::lround(size.y)),
                              radius, top, bottom, rim, rimWidth);
    });
    return img;
}

eng::Image* Track(eng::Node& parent, std::string name, const Layout& layout, Color track, Color fill) {
    // Half the height makes the ends round. It is read from the layout, so the track needs its
    // height given there and not by stretched anchors.
    const float radius = layout.size.y / 2;
    eng::Image* bar = eng::ui::image(parent, std::move(name), layout, track);
    bar->cornerRadius = radius;
    // Both horizontal anchors start at 0, so the fill has no width until its right anchor moves;
    // at 0.25 it covers a quarter of the track.
    eng::Image* f = eng::ui::image(*bar->node(), "Fill", {{0, 0}, {0, 1}, {0, 0.5f}, {0, 0}, {}}, fill);
    f->cornerRadius = radius;
    return f;
}

eng::Image* Star(eng::Node& parent, std::string name, const Layout& layout, Color offTint) {
    eng::Node* holder = eng::ui::element(parent, std::move(name), layout);
    // Made before "On" so that it lies beneath; both fill the holder, and hiding the lit star
    // uncovers the dimmed one.
    Picture(*holder, "Off", Layout::stretch(), kStar)->color = offTint;
    return Picture(*holder, "On", Layout::stretch(), kStar);
}

eng::Label* Headline(eng::Node& body, std::string key, std::string english, float size) {
    return Localised(body, "Headline", Layout::at({0.5f, 0}, {800, 120}, {0, 60}), std::move(key),
                     std::move(english), size, kDeep, true);
}

eng::Button* PillButton(eng::Node& parent, std::string name, const Layout& layout, std::string key,
                        std::string english, bool primary, std::function<void()> onClick) {
    const Color top = primary ? Color::rgba255(255, 216, 110) : Color::rgba255(150, 118, 230);
    const Color bottom = primary ? Color::rgba255(243, 166, 38) : Color::rgba255(104, 72, 190);
    const Color rim = primary ? Color::rgba255(176, 104, 18) : Color::rgba255(62, 40, 130);
    // Corners and caption both follow the layout's height: a 120 high button gets a radius of 60,
    // hence the pill shape, and text of size 50.4.
    eng::Node& n = *Plate(parent, std::move(name), layout, top, bottom, rim, layout.size.y / 2)->node();
    auto* button = n.add<eng::Button>();
    button->onClick.add(std::move(onClick));
    Localised(n, "Text", Layout::stretch(10, 0, 10, 8), std::move(key), std::move(english),
              layout.size.y * 0.42f, primary ? Color::rgba255(92, 48, 6) : kInk, true);
    return button;
}

eng::Button* IconButton(eng::Node& parent, std::string name, const Layout& layout, const char* glyph,
                        std::string key, std::string english, std::function<void()> onClick) {
    const float h = layout.size.y;
    eng::Node& n = *Plate(parent, std::move(name), layout, kCream, Color::rgba255(238, 222, 196),
                          Color::rgba255(180, 140, 90), h / 5)
                        ->node();
    auto* button = n.add<eng::Button>();
    // onClick is empty by default, so it is added only when there is something to call; a caller
    // can still add a handler to the returned button.
    if (onClick) button->onClick.add(std::move(onClick));
    // On a 200 high button the icon is 110 high with its centre 24 above the middle, so it spans
    // 21 to 131 from the top. The caption spans 136 to 188, which leaves 5 between them; change
    // either share and check the other.
    Picture(n, "Icon", Layout::centred({h * 0.55f, h * 0.55f}, {0, -h * 0.12f}), glyph);
    Localised(n, "Caption", {{0, 1}, {1, 1}, {0.5f, 1}, {-h * 0.12f, h * 0.26f}, {0, -h * 0.06f}},
              std::move(key), std::move(english), h * 0.16f, kDeep, true);
    return button;
}

eng::Node* Overlay(eng::Node& parent, std::string name) {
    eng::Node* overlay = eng::ui::element(parent, std::move(name), Layout::stretch());
    // The backdrop is the overlay's first child, so whatever is added afterwards lies above it.
    eng::ui::backdrop(*overlay, "Backdrop", kDim);
    return overlay;
}

PanelNodes Panel(eng::Node& parent, std::string name, eng::Vec2 bodySize) {
    eng::Node* panel = Overlay(parent, std::move(name));
    // Hidden before its body is made, so that nothing of it is painted before it first shows.
    panel->setActive(false);
    eng::Image* body = Plate(*panel, "Body", Layout::centred(bodySize), kCream, Color::rgba255(244, 232, 212),
                             Color::rgba255(196, 160, 110), 56);
    return {panel, *body->node()};
}

}  // namespace PanelKit
