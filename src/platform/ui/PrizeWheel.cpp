#include "platform/ui/PrizeWheel.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <utility>

#include "platform/core/Random.h"
#include "platform/render/Painter.h"
#include "platform/scene/Node.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"

namespace eng {

namespace {

constexpr double kTurn = 360;
// Where in its sector the pointer comes to rest: never closer to an edge than this share of the sector.
constexpr float kLandingMargin = 0.2f;
// The rim's width, as a share of the radius, and the bulbs on it.
constexpr float kRim = 0.075f;
constexpr float kBulb = 0.022f;
// The arc of a wedge is drawn in steps of at most this many degrees.
constexpr float kArcStep = 3;

Color scaled(Color c, float k, float alpha) {
    return {std::min(c.r * k, 1.0f), std::min(c.g * k, 1.0f), std::min(c.b * k, 1.0f), c.a * alpha};
}

double wrapTurn(double degrees) {
    const double w = std::fmod(degrees, kTurn);
    return w < 0 ? w + kTurn : w;
}

// A point at `radius` from the centre, `degrees` clockwise from straight up (the canvas's y runs down).
Vec2 polar(Vec2 centre, float radius, float degrees) {
    const float a = degrees * std::numbers::pi_v<float> / 180.0f;
    return {centre.x + radius * std::sin(a), centre.y - radius * std::cos(a)};
}

// A filled ring between two radii (an inner radius of 0 fills a disc), from one angle to another.
void ring(Painter& painter, const Affine2& toPixels, Vec2 centre, float inner, float outer, float from,
          float to, Color innerColor, Color outerColor) {
    const int steps = std::max(2, static_cast<int>(std::ceil((to - from) / kArcStep)));
    std::vector<Vertex> v;
    std::vector<int> idx;
    if (inner <= 0) {
        // A fan from the centre.
        v.push_back({toPixels.apply(centre), {}, innerColor});
        for (int i = 0; i <= steps; ++i) {
            const float a = from + (to - from) * static_cast<float>(i) / static_cast<float>(steps);
            v.push_back({toPixels.apply(polar(centre, outer, a)), {}, outerColor});
            if (i > 0) idx.insert(idx.end(), {0, i, i + 1});
        }
    } else {
        for (int i = 0; i <= steps; ++i) {
            const float a = from + (to - from) * static_cast<float>(i) / static_cast<float>(steps);
            v.push_back({toPixels.apply(polar(centre, inner, a)), {}, innerColor});
            v.push_back({toPixels.apply(polar(centre, outer, a)), {}, outerColor});
            if (i > 0) {
                const int k = 2 * (i - 1);
                idx.insert(idx.end(), {k, k + 1, k + 3, k, k + 3, k + 2});
            }
        }
    }
    painter.triangles(nullptr, v, idx);
}

// The turning disc: a wedge per piece, lighter towards the hub, inside a rim with a bulb at every seam.
class WheelDisc : public Graphic {
public:
    const PrizeWheel* wheel = nullptr;  // the parent's, which outlives its children

    void draw(Painter& painter, const Affine2& toPixels, Rect rect, float alpha, Color tint) override {
        const Vec2 centre{rect.x + rect.w / 2, rect.y + rect.h / 2};
        const float radius = std::min(rect.w, rect.h) / 2;
        const float inner = radius * (1 - kRim);
        const Color rim = wheel->rimColor;
        ring(painter, toPixels, centre, inner, radius, 0, 360, scaled(rim, tint.r, alpha),
             scaled(rim, 0.8f * tint.r, alpha));
        const auto& pieces = wheel->pieces();
        if (pieces.empty()) return;
        const float sector = 360.0f / static_cast<float>(pieces.size());
        for (const WheelPiece& p : pieces) {
            const float from = sector * static_cast<float>(p.position);
            ring(painter, toPixels, centre, 0, inner, from, from + sector, scaled(p.color, 1.25f, alpha),
                 scaled(p.color, 0.9f, alpha));
            ring(painter, toPixels, polar(centre, (inner + radius) / 2, from), 0, radius * kBulb, 0, 360,
                 scaled(Color::white(), 1, alpha), scaled(rim, 1.1f, alpha));
        }
    }
};

// The pointer over the top of the rim: a dark-edged triangle pointing down at the disc.
class WheelPointer : public Graphic {
public:
    const PrizeWheel* wheel = nullptr;

    void draw(Painter& painter, const Affine2& toPixels, Rect r, float alpha, Color tint) override {
        const auto triangle = [&](Rect box, Color top, Color tip) {
            const Vertex v[3] = {{toPixels.apply({box.x, box.y}), {}, top},
                                 {toPixels.apply({box.x + box.w, box.y}), {}, top},
                                 {toPixels.apply({box.x + box.w / 2, box.y + box.h}), {}, tip}};
            static constexpr int kIdx[3] = {0, 1, 2};
            painter.triangles(nullptr, v, kIdx);
        };
        const Color c = wheel->pointerColor;
        const float edge = r.w * 0.12f;
        triangle(r, scaled(c, 0.45f * tint.r, alpha), scaled(c, 0.45f * tint.r, alpha));
        triangle({r.x + edge, r.y + edge * 0.6f, r.w - 2 * edge, r.h - 2.2f * edge}, scaled(c, 1.2f, alpha),
                 scaled(c, 0.85f, alpha));
    }
};

}  // namespace

int PrizeWheel::choose(std::span<const WheelPiece> pieces, Random& random) {
    if (pieces.empty()) return -1;
    double total = 0;
    for (const WheelPiece& p : pieces) total += std::max(0.0, static_cast<double>(p.chance));
    if (total <= 0) return 0;
    const double r = static_cast<double>(random.value()) * total;
    double running = 0;
    int last = 0;
    for (std::size_t i = 0; i < pieces.size(); ++i) {
        if (pieces[i].chance <= 0) continue;
        running += pieces[i].chance;
        last = static_cast<int>(i);
        if (running >= r) return last;
    }
    // r at the very top of the range, lost to rounding: the last piece that can come up.
    return last;
}

void PrizeWheel::setPieces(std::vector<WheelPiece> pieces) {
    if (spinning_) return;
    double running = 0;
    for (std::size_t i = 0; i < pieces.size(); ++i) {
        pieces[i].position = static_cast<int>(i);
        running += std::max(0.0f, pieces[i].chance);
        pieces[i].runningWeight = running;
    }
    pieces_ = std::move(pieces);
    if (chosen_ >= static_cast<int>(pieces_.size())) chosen_ = -1;
    makePieceNodes();
}

double PrizeWheel::sector() const {
    return pieces_.empty() ? kTurn : kTurn / static_cast<double>(pieces_.size());
}

void PrizeWheel::makePieceNodes() {
    Node* disc = disc_.get();
    if (!disc) return;
    while (disc->childCount() > 0) disc->child(disc->childCount() - 1)->destroy();
    const double s = sector();
    // A piece's contents stand in a strip from the hub to the rim along the middle of its wedge, as wide
    // as the wedge is near the rim (half the wheel at most).
    const float half = std::min(0.25f, 0.42f * static_cast<float>(std::sin(s * std::numbers::pi / kTurn)));
    for (const WheelPiece& p : pieces_) {
        Node* strip = disc->createChild("Piece " + std::to_string(p.position));
        place(*strip, {{0.5f - half, 0}, {0.5f + half, 0.5f}, {0.5f, 1}, {0, 0}, {}});
        strip->setLocalRotation(static_cast<float>(-(p.position + 0.5) * s));
        const auto text = [&](const char* name, float top, float bottom, float widthShare, std::string words,
                              float size, bool bold) {
            Node* n = strip->createChild(name);
            const float side = (1 - widthShare) / 2;
            place(*n, {{side, top}, {1 - side, bottom}, {0.5f, 0.5f}, {0, 0}, {}});
            auto* label = n->add<Label>();
            label->text = std::move(words);
            label->fontSize = size;
            label->bold = bold;
            label->color = textColor;
            label->wordWrap = false;
            label->minFontScale = 0.5f;
        };
        text("Label", 0.09f, 0.2f, 0.78f, p.label, 36, true);
        text("Value", 0.2f, 0.38f, 0.7f, p.value, 62, true);
        Node* icon = strip->createChild("Icon");
        place(*icon, {{0.2f, 0.39f}, {0.8f, 0.63f}, {0.5f, 0.5f}, {0, 0}, {}});
        if (p.icon) {
            auto* image = icon->add<Image>();
            image->texture = p.icon;
            image->preserveAspect = true;
        }
    }
}

bool PrizeWheel::spin(Random& random) {
    Node* disc = disc_.get();
    if (spinning_ || pieces_.empty() || !disc) return false;
    spinning_ = true;
    if (onSpinStart) onSpinStart();
    chosen_ = choose(pieces_, random);
    // The pointer stands over the disc at the angle of the disc's turn; a clockwise spin lowers it.
    const double start = wrapTurn(disc->localRotation());
    disc->setLocalRotation(static_cast<float>(start));
    lastRotation_ = start;
    const double landing = (chosen_ + random.range(kLandingMargin, 1 - kLandingMargin)) * sector();
    const double end = start - fullTurns * kTurn - wrapTurn(start - landing);
    tweens()
        .rotate(*disc, static_cast<float>(end), std::max(0, spinDuration))
        .ease(ease)
        .onUpdate([this] { passPointer(discRotation()); })
        .onComplete([this] { finish(); });
    return true;
}

void PrizeWheel::passPointer(double rotation) {
    if (!onTick) {
        lastRotation_ = rotation;
        return;
    }
    const double s = sector();
    const auto n = static_cast<long long>(pieces_.size());
    // Every seam between the last look and now: the piece beyond it has reached the pointer.
    for (auto k = static_cast<long long>(std::floor(lastRotation_ / s)) - 1;
         k >= static_cast<long long>(std::floor(rotation / s)); --k) {
        onTick(static_cast<int>(((k % n) + n) % n));
    }
    lastRotation_ = rotation;
}

void PrizeWheel::finish() {
    spinning_ = false;
    if (chosen_ < 0 || chosen_ >= static_cast<int>(pieces_.size())) return;
    // A copy: the end callback may lay out new pieces.
    const WheelPiece piece = pieces_[static_cast<std::size_t>(chosen_)];
    if (onSpinEnd) onSpinEnd(piece);
}

int PrizeWheel::pieceAtPointer() const {
    if (pieces_.empty()) return -1;
    const auto at = static_cast<int>(wrapTurn(discRotation()) / sector());
    return std::min(at, static_cast<int>(pieces_.size()) - 1);
}

float PrizeWheel::discRotation() const {
    const Node* disc = disc_.get();
    return disc ? disc->localRotation() : 0;
}

PrizeWheel* PrizeWheel::build(Node& parent, std::string name, const Layout& layout) {
    Node* n = parent.createChild(std::move(name));
    place(*n, layout);
    auto* wheel = n->add<PrizeWheel>();
    // The disc is a square as large as the shorter side, in the middle.
    Node* disc = n->createChild("Disc");
    auto* rt = place(*disc, Layout::stretch());
    const Rect box = n->get<RectTransform>()->rect();
    const float side = std::min(box.w, box.h);
    rt->anchorMin = rt->anchorMax = {0.5f, 0.5f};
    rt->sizeDelta = {side, side};
    disc->add<WheelDisc>()->wheel = wheel;
    wheel->disc_ = disc;
    Node* pointer = n->createChild("Pointer");
    place(*pointer, Layout::at({0.5f, 0.5f}, {side * 0.13f, side * 0.15f}, {0, -side * 0.47f}));
    pointer->add<WheelPointer>()->wheel = wheel;
    return wheel;
}

}  // namespace eng
