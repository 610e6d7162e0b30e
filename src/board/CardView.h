#pragma once
#include <map>
#include <vector>

#include "board/GameViewAsset.h"
#include "board/rules/CardData.h"
#include "platform/core/Math.h"
#include "platform/render/Sprite.h"
#include "platform/render/Texture.h"
#include "platform/ui/Controls.h"

class TileSet;

// One sprite (or mask) of a card with its place in the card's drawing order.
struct SpriteOrderData {
    eng::Sprite* sprite = nullptr;
    eng::SpriteMask* spriteMask = nullptr;
    float zOrder = 0;
    int order = 0;
};

// A card on screen: a shadow, the body (baseView), the face (view) and a highlight (fade), stacked by
// drawing order. A tap on the body goes to the game controller.
class CardView : public eng::Behaviour {
public:
    inline static const eng::Color greyColor = eng::Color::rgba255(152, 152, 152, 255);
    // Every layer owns a band of this many sorting orders; tank slots sit above the board's first bands.
    static constexpr int kLayerBand = 20;
    static constexpr int kTankBase = 50;

    eng::NodeRef minPos, maxPos;
    eng::Sprite* baseView = nullptr;
    eng::Sprite* view = nullptr;
    eng::Sprite* fade = nullptr;
    eng::Sprite* shadow = nullptr;
    std::vector<SpriteOrderData> spriteOrder;
    // The orders the card's sprites take back when the hint marker hides.
    std::vector<SpriteOrderData> hint0;
    eng::NodeRef hint;  // the hint marker, hidden
    CardData dt;        // the card as last set
    // One of the cards the first level's tutorial has the player tap.
    bool isShowBytuto = false;
    int id = 0;
    eng::Vec3 pos;  // grid x, grid y, layer
    int cacheLayer = 0;
    float faceSize = 0;  // world size of the face box

    // Makes a card view named "CardView_<uniqueId>" under parent, built from the template.
    static CardView* Create(eng::Node& parent, const CardViewTemplate& tpl, int uniqueId);

    void SetData(const CardData& data, eng::TexturePtr sprt, eng::TexturePtr baseSprite);
    void UpdateView(eng::TexturePtr sprt, eng::TexturePtr baseSprite);
    void ResetLayer(int layer, eng::Vec2 position);
    void SortInTank(int tank);
    void setCanClick(bool canClick);
    void setClick(bool isClick);
    // Shows or hides the hint marker; hiding it gives the sprites their board orders back (hint0). The game
    // only ever hides it, as ShowHint(false, 0, 0): index and delay are not used.
    void ShowHint(bool isShow, int index, float delay);
    // The tutorial's tint: white for the cards to tap, grey for the others.
    void SortByTuto(bool isActive);
    // A tap on the card: to the controller, then the touch effect when the card was free.
    void OnClick();

    // The tile set's shadow and highlight pictures.
    void SetArt(eng::TexturePtr shadowSprite, eng::TexturePtr fadeSprite);

private:
    void SetFace(eng::TexturePtr sprt);
};

// The views of a board's cards under parent, in list order, each set up from its card and the tile set and
// placed where the layout puts it (LoadData::GetCardPos); by uniqueId. The play screen's board and the
// level icons are both made this way.
std::map<int, CardView*> BuildCardViews(eng::Node& parent, const std::vector<CardData>& cards,
                                        const GameViewAsset& asset, const TileSet& tileSet);

// Hands a tap on the card's body to its CardView (the parent node).
class CardTap : public eng::Tappable {
public:
    void onTap() override;
};
