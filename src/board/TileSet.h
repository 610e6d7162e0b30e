#pragma once
#include <memory>
#include <string>
#include <vector>

#include "platform/render/Texture.h"
#include "platform/storage/Json.h"

// How the card body of a tile set looks: colours as "#RRGGBB" or "#RRGGBBAA".
struct CardBodyStyle {
    std::string face = "#FFF9EE";       // top of the face
    std::string faceShade = "#F1E3CA";  // bottom of the face
    std::string edge = "#D8B888";       // the lower edge that gives the card its thickness
    std::string outline = "#9A774B";
    std::string shadow = "#2A1C0E";
    float shadowAlpha = 0.38f;
    float cornerRadius = 0.16f;  // share of the side
    float edgeDepth = 0.1f;      // share of the height
};
ENG_JSON_RECORD(CardBodyStyle, face, faceShade, edge, outline, shadow, shadowAlpha, cornerRadius, edgeDepth)

// The tile set as authored (tileset/<id>): its faces are colour emoji.
struct TileSetData {
    int Id = 0;
    std::string name;
    CardBodyStyle Base;
    std::vector<std::string> cards;
};
ENG_JSON_RECORD(TileSetData, Id, name, Base, cards)

// A tile set ready to draw: the card body under every face, the faces (a card's `index` selects one), and
// the body's shadow and highlight. Made once per load; textures never change afterwards.
class TileSet {
public:
    int Id = 0;
    std::string name;
    eng::TexturePtr Base;
    std::vector<eng::TexturePtr> cards;
    eng::TexturePtr shadow;
    eng::TexturePtr fade;

    // Draws the body, shadow and highlight at that many pixels a side, and the faces through the running
    // renderer's emoji glyphs (none without a renderer).
    static std::shared_ptr<const TileSet> Make(const TileSetData& data, int pixels);
    // The face image of a card, or null when the index lies outside the set.
    eng::TexturePtr Face(int index) const;
};
