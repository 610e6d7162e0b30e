// The card views of every committed level, built as the play screen builds them from the authored layout:
// what a card drawn over another may hide of it, how a stack reads, and the camera each level is given.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "board/BoardFit.h"
#include "board/CardView.h"
#include "board/GameViewAsset.h"
#include "board/ResourceHelper.h"
#include "board/TileSet.h"
#include "board/rules/GameBroad.h"
#include "board/rules/GameModel.h"
#include "lib/MapFiles.h"
#include "platform/core/Engine.h"
#include "platform/render/Camera.h"
#include "platform/render/Canvas.h"
#include "platform/scene/Node.h"
#include "platform/storage/AssetStore.h"

namespace {

namespace fs = std::filesystem;

// A card drawn over one it does not cover hides at most a thin edge of it: the overlap of their bodies is
// at most this share of the card's height or of its width. Shadows do not count: they are translucent.
constexpr float kThinEdge = 0.08f;
// Each layer of a stack stands at least this share of a card's height above the card under it, so the
// edges of the cards below show and the stack reads as one.
constexpr float kLeastStackStep = 0.012f;

struct Body {
    CardData card;
    eng::Rect rect;  // world
};

// An engine of the test's own on the source tree's assets: the authored layout and the first tile set, and
// a scene with a camera to ask the drawing order of.
class Boards {
public:
    Boards() {
        engine_.log.setEcho(false);
        engine_.assets = std::make_shared<eng::AssetStore>(LARKSPIRE_SOURCE_ASSETS, &engine_.log);
        layout_ = GameViewAsset::Load().value();
        const std::optional<std::string> tiles = engine_.assets->readText("tileset/1");
        tiles_ = TileSet::Make(eng::readJson<TileSetData>(tiles.value()), ResourceHelper::kCardPixels);
        scene_ = engine_.scenes.createScene("Boards");
        camera_ = scene_->createChild("Main Camera")->add<eng::Camera>();
    }

    const GameViewAsset& layout() const { return layout_; }

    static MapData Level(int level) {
        return content::LoadMapFile(
            (fs::path(LARKSPIRE_SOURCE_ASSETS) / "mapdata" / ("map_" + std::to_string(level) + ".json"))
                .string());
    }

    // The card bodies of the map in drawing order, back to front, and the box the play screen fits its
    // camera to (the bodies' corners).
    struct Board {
        std::vector<Body> bodies;
        eng::Vec2 lo{1e9f, 1e9f}, hi{-1e9f, -1e9f};
    };
    Board Build(const MapData& map) {
        const std::vector<CardData> cards = rules::CardsFromMap(map);
        eng::Node* parent = scene_->createChild("cardParent");
        const std::map<int, CardView*> views = BuildCardViews(*parent, cards, layout_, *tiles_);
        Board board;
        std::unordered_map<const eng::Sprite*, const CardData*> bodyOf;
        for (const CardData& card : cards) {
            const CardView* view = views.at(card.uniqueId);
            bodyOf[view->baseView] = &card;
            for (const eng::NodeRef& corner : {view->minPos, view->maxPos}) {
                const eng::Vec3 p = corner->worldPosition();
                board.lo = {std::min(board.lo.x, p.x), std::min(board.lo.y, p.y)};
                board.hi = {std::max(board.hi.x, p.x), std::max(board.hi.y, p.y)};
            }
        }
        for (const eng::Sprite* sprite : eng::spritesInOrder(engine_.scenes, *camera_)) {
            const auto it = bodyOf.find(sprite);
            if (it == bodyOf.end()) continue;
            const eng::Node& n = *sprite->node();
            const eng::Rect r = sprite->localRect();
            const eng::Vec3 a = n.transformPoint({r.x, r.y, 0}),
                            b = n.transformPoint({r.x + r.w, r.y + r.h, 0});
            board.bodies.push_back(
                {*it->second,
                 {std::min(a.x, b.x), std::min(a.y, b.y), std::abs(b.x - a.x), std::abs(b.y - a.y)}});
        }
        parent->destroy();
        engine_.scenes.endFrame();
        return board;
    }

private:
    eng::Engine engine_;
    GameViewAsset layout_;
    std::shared_ptr<const TileSet> tiles_;
    eng::Node* scene_ = nullptr;
    eng::Camera* camera_ = nullptr;
};

bool Covers(const CardData& over, const CardData& under) {
    return GameBroad::checkCannotActive({over}, under);
}

// How much of `under` the body `over` hides: the smaller side of their overlap, as a share of under's width
// or height; 0 when they do not overlap.
float Hidden(const eng::Rect& over, const eng::Rect& under) {
    const float w = std::min(over.x + over.w, under.x + under.w) - std::max(over.x, under.x);
    const float h = std::min(over.y + over.h, under.y + under.h) - std::max(over.y, under.y);
    if (w <= 0 || h <= 0) return 0;
    return std::min(w / under.w, h / under.h);
}

// Every pair (under, over) of bodies where over is drawn later and its rectangle reaches into under's, found
// by a sweep over the bodies sorted by their left edge.
template <typename Visit>
void OverlappingPairs(const std::vector<Body>& inDrawingOrder, Visit visit) {
    std::vector<std::size_t> byLeft(inDrawingOrder.size());
    for (std::size_t i = 0; i < byLeft.size(); ++i) byLeft[i] = i;
    std::sort(byLeft.begin(), byLeft.end(), [&](std::size_t a, std::size_t b) {
        return inDrawingOrder[a].rect.x < inDrawingOrder[b].rect.x;
    });
    for (std::size_t i = 0; i < byLeft.size(); ++i) {
        const Body& a = inDrawingOrder[byLeft[i]];
        for (std::size_t j = i + 1; j < byLeft.size(); ++j) {
            const Body& b = inDrawingOrder[byLeft[j]];
            if (b.rect.x >= a.rect.x + a.rect.w) break;
            if (Hidden(a.rect, b.rect) <= 0) continue;
            if (byLeft[i] < byLeft[j])
                visit(a, b);
            else
                visit(b, a);
        }
    }
}

// The worst the layout lets happen: a top-layer card in the row below a free bottom-layer card, and a stack
// of all eight layers beside it.
MapData TallestStackBelowALoneCard() {
    MapData map;
    map.Positions.push_back({0, 0, 0, 0});
    for (int z = 0; z < content::kLayerCount; ++z) map.Positions.push_back({0, 2, z, 0});
    return map;
}

TEST(CardLayout, ACardDrawnOverOneItDoesNotCoverHidesAtMostAThinEdgeOfIt) {
    Boards boards;
    const auto check = [&](const std::string& name, const MapData& map) {
        int pairs = 0;
        OverlappingPairs(boards.Build(map).bodies, [&](const Body& under, const Body& over) {
            if (Covers(over.card, under.card)) return;
            ++pairs;
            EXPECT_LE(Hidden(over.rect, under.rect), kThinEdge)
                << name << ": card " << over.card.uniqueId << " (x " << over.card.position.x << ", y "
                << over.card.position.y << ", layer " << over.card.layer << ") over card "
                << under.card.uniqueId << " (x " << under.card.position.x << ", y " << under.card.position.y
                << ", layer " << under.card.layer << ")";
        });
        return pairs;
    };
    EXPECT_GT(check("the tallest stack", TallestStackBelowALoneCard()), 0)
        << "the top card reaches the lone one";
    for (int level = 1; level <= 600; ++level) check("level " + std::to_string(level), Boards::Level(level));
}

TEST(CardLayout, EachLayerOfAStackShowsTheEdgeOfTheCardUnderIt) {
    Boards boards;
    std::vector<Body> stack;
    for (const Body& body : boards.Build(TallestStackBelowALoneCard()).bodies)
        if (body.card.position.y == 2) stack.push_back(body);
    ASSERT_EQ(stack.size(), static_cast<std::size_t>(content::kLayerCount));
    for (std::size_t i = 1; i < stack.size(); ++i) {
        ASSERT_EQ(stack[i].card.layer, static_cast<int>(i)) << "drawn bottom first";
        const eng::Rect &under = stack[i - 1].rect, &over = stack[i].rect;
        EXPECT_GE((over.y - under.y) / under.h, kLeastStackStep) << "layer " << i;
    }
}

TEST(CardLayout, TheGamesOwnLevelsKeepTheSmallestCameraOnEveryScreen) {
    // The size every committed level has always been given: its board with the margins fits in 5, and its
    // bodies in the band between the top bar and the tank.
    Boards boards;
    const eng::Vec2 screens[] = {{1080, 1920}, {1080, 2400}, {1080, 1440}};
    for (int level = 1; level <= 600; ++level) {
        const Boards::Board board = boards.Build(Boards::Level(level));
        for (const eng::Vec2 screen : screens) {
            const float ratio = screen.x / screen.y;
            const BoardFit::Margins m = BoardFit::MarginsFor(ratio);
            const BoardFit::Fit fit = BoardFit::SizeFor(
                {board.hi.x - board.lo.x + m.Margin.x, board.hi.y - board.lo.y + m.Margin.y}, ratio);
            const float share =
                BoardFit::BoardHeightShare(eng::canvasSizeFor(screen).y, boards.layout().tank.TrayTop());
            EXPECT_EQ(BoardFit::OrthographicSize(fit.Size, board.hi.y - board.lo.y, share),
                      BoardFit::kMinOrthographicSize)
                << "level " << level << " at " << ratio;
        }
    }
}

}  // namespace
