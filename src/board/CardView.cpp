/*
 * Builds the on-screen card out of child sprites, stacks them and passes taps on to the game
 * controller. Create makes the nodes and resolves the template's part names into sprite pointers,
 * so it must run before SetData, whose ResetLayer walks that list. From then on a card's place in
 * the picture is a sorting order, a band per layer or tank slot plus the part's own order. Tints
 * tell free cards from covered ones, and several methods write the same two colours, so the last
 * call wins. A tap travels from the body's CardTap to the CardView on its parent node, and from
 * there to LoadData by card id.
 */
#include "board/CardView.h"

#include <algorithm>
#include <string>

#include "board/LoadData.h"
#include "board/PlayScreen.h"
#include "board/TileSet.h"
#include "platform/scene/Node.h"
#include "profile/ControlPlayerUser.h"

namespace {

// The new sprite belongs to the child node made here; callers keep a plain pointer that lasts as
// long as that node does.
eng::Sprite* AddPart(eng::Node& card, const char* name, eng::Vec2 size, eng::Vec2 offset) {
    eng::Node* n = card.createChild(name);
    n->setLocalPosition({offset.x, offset.y, 0});
    auto* sprite = n->add<eng::Sprite>();
    sprite->size = size;
    return sprite;
}

// The last card ids of the first level, the ones its tutorial has the player tap.
constexpr int kTutorialCardsFrom = 24;

// The children of a card: shadow, baseView, view, fade, hint, minPos, maxPos.
constexpr std::size_t kParts = 7;

}  // namespace

CardView* CardView::Create(eng::Node& parent, const CardViewTemplate& tpl, int uniqueId) {
    eng::Node* n = parent.createChild("CardView_" + std::to_string(uniqueId));
    n->reserveChildren(kParts);
    auto* v = n->add<CardView>();
    v->id = uniqueId;
    v->faceSize = tpl.faceSize;
    const eng::Vec2 size = tpl.size.vec();
    v->shadow = AddPart(*n, "shadow", tpl.shadowSize.vec(), tpl.shadowOffset.vec());
    v->baseView = AddPart(*n, "baseView", size, {0, 0});
    // The tap area is centred on the body: a 0.58 wide card takes taps from -0.29 to 0.29.
    v->baseView->tapArea = eng::Rect{-size.x / 2, -size.y / 2, size.x, size.y};
    // CardTap looks for the CardView on the direct parent, so the body node must stay an immediate
    // child of the card.
    v->baseView->node()->add<CardTap>();
    v->view = AddPart(*n, "view", {tpl.faceSize, tpl.faceSize}, tpl.faceOffset.vec());
    v->fade = AddPart(*n, "fade", size, {0, 0});
    v->fade->color = eng::Color{1, 1, 1, 0.35f};
    v->fade->node()->setActive(false);
    eng::Node* marker = n->createChild("hint");
    marker->setActive(false);
    v->hint = marker;
    eng::Node* lo = n->createChild("minPos");
    // The two markers are opposite corners of the body, (-0.29, -0.29) and (0.29, 0.29) for a 0.58
    // card, and follow the card when it moves.
    lo->setLocalPosition({-size.x / 2, -size.y / 2, 0});
    eng::Node* hi = n->createChild("maxPos");
    hi->setLocalPosition({size.x / 2, size.y / 2, 0});
    v->minPos = lo;
    v->maxPos = hi;
    const auto orders = [v](const std::vector<CardPartData>& parts) {
        std::vector<SpriteOrderData> entries;
        entries.reserve(parts.size());
        for (const CardPartData& part : parts) {
            eng::Sprite* sprite = part.part == "shadow"     ? v->shadow
                                  : part.part == "baseView" ? v->baseView
                                  : part.part == "view"     ? v->view
                                  : part.part == "fade"     ? v->fade
                                                            : nullptr;
            // A part name outside the four above is dropped without a message, and that entry then
            // takes no part in sorting.
            if (sprite) entries.push_back({sprite, nullptr, part.zOrder, part.order});
        }
        return entries;
    };
    v->spriteOrder = orders(tpl.spriteOrder);
    v->hint0 = orders(tpl.hint0);
    return v;
}

// A null texture leaves the present picture in place here, unlike in UpdateView, where null clears
// it.
void CardView::SetData(const CardData& data, eng::TexturePtr sprt, eng::TexturePtr baseSprite) {
    id = data.uniqueId;
    pos = {static_cast<float>(data.position.x), static_cast<float>(data.position.y),
           static_cast<float>(data.layer)};
    cacheLayer = data.layer;
    dt = data;
    // The grid position goes in here, not the world position: ResetLayer derives the depth from
    // grid x and y.
    ResetLayer(data.layer, {pos.x, pos.y});
    if (sprt) SetFace(std::move(sprt));
    if (baseSprite) baseView->texture = std::move(baseSprite);
    setCanClick(data.canClick);
}

void CardView::UpdateView(eng::TexturePtr sprt, eng::TexturePtr baseSprite) {
    SetFace(std::move(sprt));
    baseView->texture = std::move(baseSprite);
}

void CardView::SetArt(eng::TexturePtr shadowSprite, eng::TexturePtr fadeSprite) {
    shadow->texture = std::move(shadowSprite);
    fade->texture = std::move(fadeSprite);
}

// The longer side of the picture fills the face box: with a faceSize of 0.42 a 100 x 50 glyph
// becomes 0.42 x 0.21. A null picture hides the face node and leaves its size as it was.
void CardView::SetFace(eng::TexturePtr sprt) {
    // Emoji glyphs are not all square: fit the glyph in the face box, keeping its proportions.
    if (sprt && sprt->width() > 0 && sprt->height() > 0) {
        const float w = static_cast<float>(sprt->width()), h = static_cast<float>(sprt->height());
        const float k = faceSize / std::max(w, h);
        view->size = {w * k, h * k};
    }
    view->texture = std::move(sprt);
    view->node()->setActive(view->texture != nullptr);
}

void CardView::ResetLayer(int layer, eng::Vec2 position) {
    for (const SpriteOrderData& entry : spriteOrder) {
        // Part order 3 on layer 2 gives 20 * 2 + 3 = 43. Part orders have to stay below 20, or a
        // part would reach into the next layer's band.
        const int order = kLayerBand * layer + entry.order;
        if (entry.sprite) {
            entry.sprite->sortingOrder = order;
            eng::Node* n = entry.sprite->node();
            eng::Vec3 world = n->worldPosition();
            // Only the depth is replaced, so the part keeps its offset within the card. A card at
            // grid (4, 6) gets its zOrder minus 1.0, which separates cards that share a layer.
            world.z = entry.zOrder - 0.1f * (position.x + position.y);
            n->setWorldPosition(world);
        }
        if (entry.spriteMask) {
            entry.spriteMask->frontSortingOrder = order + 1;
            entry.spriteMask->backSortingOrder = order - 1;
        }
    }
}

// The slot number takes the place of the layer: part order 3 in slot 2 sorts at 43 + 50 = 93.
// Depth is left alone.
void CardView::SortInTank(int tank) {
    for (const SpriteOrderData& entry : spriteOrder) {
        const int order = kLayerBand * tank + entry.order;
        if (entry.sprite) entry.sprite->sortingOrder = order + kTankBase;
        if (entry.spriteMask) {
            entry.spriteMask->frontSortingOrder = order + 1;
            entry.spriteMask->backSortingOrder = order - 1;
        }
    }
}

void CardView::setCanClick(bool canClick) {
    const eng::Color tint = canClick ? eng::Color::white() : greyColor;
    baseView->color = tint;
    view->color = tint;
}

// Both values of isClick turn the tint white, so a card that should look covered needs
// setCanClick(false) after this call.
void CardView::setClick(bool isClick) {
    fade->node()->setActive(isClick);
    baseView->color = eng::Color::white();
    view->color = eng::Color::white();
}

void CardView::ShowHint(bool isShow, int, float) {
    if (!isShow)
        for (const SpriteOrderData& entry : hint0) {
            // The orders come from cacheLayer, which SetData stores and ResetLayer does not
            // update.
            const int order = entry.order + kLayerBand * cacheLayer;
            if (entry.sprite) entry.sprite->sortingOrder = order;
            if (entry.spriteMask) {
                entry.spriteMask->frontSortingOrder = order + 1;
                entry.spriteMask->backSortingOrder = order - 1;
            }
        }
    hint.setActive(isShow);
}

void CardView::SortByTuto(bool isActive) {
    isShowBytuto = isActive;
    const eng::Color tint = isActive ? eng::Color::white() : greyColor;
    baseView->color = tint;
    view->color = tint;
}

void CardView::OnClick() {
    LoadData* controller = LoadData::Instance;
    if (!controller) return;
    controller->OnCardClick(id);
    // The card is looked up after the controller has handled the tap, so canClick is read as the
    // tap left it, and the card may be gone from the model.
    const CardData* card = controller->gameModel.gameBroad.GetCardData(id);
    const bool tutorialDone =
        ControlPlayerUser::Instance && ControlPlayerUser::Instance->player.IsFinishTutorial;
    // Until the tutorial is finished, a tap on id 23 shows no effect and one on id 24 can.
    if (card && card->canClick && (tutorialDone || id >= kTutorialCardsFrom))
        if (PlayEffects::current) PlayEffects::current->ShowFxTouch(node()->worldPosition());
}

std::map<int, CardView*> BuildCardViews(eng::Node& parent, const std::vector<CardData>& cards,
                                        const GameViewAsset& asset, const TileSet& tileSet) {
    std::map<int, CardView*> views;
    for (const CardData& card : cards) {
        const eng::Vec3 local = LoadData::GetCardPos(card, asset.offset.vec(), asset.layerOffset);
        CardView* view = CardView::Create(parent, asset.cardView, card.uniqueId);
        view->SetArt(tileSet.shadow, tileSet.fade);
        view->SetData(card, tileSet.Face(card.index), tileSet.Base);
        // The card moves after SetData has set the depths of its parts; as child nodes they shift
        // along with it.
        view->node()->setLocalPosition(local);
        // The ids must be unique: a repeated one would replace the earlier pointer here while the
        // earlier node stayed under parent.
        views[card.uniqueId] = view;
    }
    return views;
}

void CardTap::onTap() {
    if (eng::Node* parent = node()->parent())
        if (auto* card = parent->get<CardView>()) card->OnClick();
}
