#include "shell/kit/FPSDisplay.h"

#include <cstdio>

#include "platform/core/Engine.h"
#include "platform/scene/Node.h"
#include "platform/ui/Build.h"

namespace {

// Over every canvas, the house advertisements' included.
constexpr int kSortOrder = 32000;

}  // namespace

FPSDisplay* FPSDisplay::Show() {
    eng::Node& kept = *eng::Engine::current().scenes.keptScene();
    if (eng::Node* shown = kept.find(kName)) return shown->get<FPSDisplay>();
    eng::Node& root = *eng::ui::canvas(kept, kName, kSortOrder)->node();
    return root.add<FPSDisplay>();
}

std::string FPSDisplay::Text(float seconds) {
    const double fps = seconds > 0 ? 1.0 / seconds : 0.0;
    char text[64];
    std::snprintf(text, sizeof text, "%.1f ms (%.0f fps)", seconds * 1000.0, fps);
    return text;
}

void FPSDisplay::awake() {
    // The band's height is a share of the screen's, so anchors place it on any screen.
    label_ = eng::ui::label(*node(), "txtFPS", {{0, 0}, {1, kHeightShare}, {0, 0}, {0, 0}, {0, 0}}, "", 0,
                            eng::Color::white(), eng::HAlign::Left);
    label_->vAlign = eng::VAlign::Top;
    label_->wordWrap = false;
    label_->richText = false;
    label_->minFontScale = 1;
}

void FPSDisplay::update(float) {
    deltaTime += (eng::Engine::current().clock.unscaledDeltaTime() - deltaTime) * kSmoothing;
    // The font is 2 % of the screen's height in whole pixels, in canvas units for the label.
    const int pixels = static_cast<int>(eng::screenSize().y) * 2 / 100;
    label_->fontSize = static_cast<float>(pixels) / eng::canvasScale();
    label_->text = Text(deltaTime);
}
