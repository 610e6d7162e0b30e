#include "progression/ListPage.h"

#include <utility>

#include "platform/render/Canvas.h"
#include "platform/ui/Build.h"
#include "platform/ui/ScrollView.h"
#include "shell/kit/Glyphs.h"
#include "shell/kit/Look.h"
#include "shell/kit/PanelKit.h"

namespace ListPage {

using eng::Color;
using eng::Layout;

namespace {

constexpr float kTop = 190;  // the title band over the list
const Color kRim = Color::rgba255(196, 160, 110);

}  // namespace

Nodes Build(eng::Node& canvas, std::string name, float contentHeight) {
    eng::Node* panel = PanelKit::Overlay(canvas, std::move(name));
    panel->setActive(false);
    // A panel's plate would draw its rim as thick as the page is tall: a thin rim and a cream face instead.
    eng::Image* rim = eng::ui::image(*panel, "Body", Layout::stretch(24, 60, 24, 60), kRim);
    rim->cornerRadius = 56;
    eng::Node& body = *rim->node();
    eng::ui::image(body, "Face", Layout::stretch(6), Look::kCream)->cornerRadius = 50;
    eng::Node& back =
        *PanelKit::Plate(body, "btnBack", Layout::at({0, 0}, {120, 120}, {36, 36}), Look::kCream,
                         Color::rgba255(238, 222, 196), Color::rgba255(180, 140, 90), 30)
             ->node();
    auto* button = back.add<eng::Button>();
    PanelKit::Picture(back, "Icon", Layout::centred({70, 70}), Glyph::kBack);
    eng::ScrollView* scroll =
        eng::ui::scrollView(body, "Scroll", Layout::stretch(0, kTop, 0, 30), contentHeight);
    return {panel, body, *button, *scroll};
}

Layout TitleLayout() {
    return Layout::at({0.5f, 0}, {700, 120}, {0, 36});
}

}  // namespace ListPage
