#pragma once
#include <functional>
#include <span>
#include <string>
#include <vector>

#include "platform/core/Math.h"
#include "platform/render/Canvas.h"
#include "platform/render/Texture.h"
#include "platform/scene/Behaviour.h"
#include "platform/tween/Tween.h"
#include "platform/ui/Controls.h"

namespace eng {

class Random;

// One sector of a prize wheel: what it shows and how likely it comes up.
struct WheelPiece {
    std::string label;  // a word under the icon
    std::string value;  // a number over the icon, in bigger type
    TexturePtr icon;
    float chance = 1;  // weight in the choice; 0 (or less) never comes up while another piece has a chance
    Color color = Color::white();
    // Set by the wheel: the place from 0, clockwise from the pointer at rest, and the sum of the chances up
    // to and including this piece.
    int position = 0;
    double runningWeight = 0;
};

// A prize wheel on a canvas: the pieces drawn as wedges of a disc inside a rim, with a pointer fixed at the
// top. A spin picks a piece by the pieces' chances from the random source the caller hands in, turns the
// disc clockwise through whole turns over a set time on an easing curve, so that it comes to rest with the
// pointer inside the chosen piece, tells every piece that passes the pointer on the way (a tick sound), and
// then hands the chosen piece to its end callback. The callbacks stay set across spins.
//
// The node's rectangle holds the wheel (a circle as large as its shorter side); it gets the children
// "Disc" (which turns; a child "Piece i" per piece with its "Value", "Icon" and "Label") and "Pointer".
class PrizeWheel : public Behaviour {
public:
    int spinDuration = 8;  // seconds
    int fullTurns = 6;     // whole turns before the last part of a turn to the chosen piece
    Ease ease = Ease::InOutQuart;
    Color rimColor = Color::rgba255(255, 201, 77);
    Color textColor = Color::white();
    Color pointerColor = Color::rgba255(230, 60, 80);

    std::function<void()> onSpinStart;
    std::function<void(int)> onTick;  // the position of a piece that reaches the pointer during a spin
    std::function<void(const WheelPiece&)> onSpinEnd;

    // Lays the pieces round the disc in the order given (their places and running weights are set here),
    // and makes their icons and texts. Ignored during a spin.
    void setPieces(std::vector<WheelPiece> pieces);
    const std::vector<WheelPiece>& pieces() const { return pieces_; }

    // The first piece, in wheel order, of a chance above 0 whose running weight is at least r, for r drawn
    // uniformly from 0 to the sum of the chances; the first piece when none has a chance; -1 without
    // pieces.
    static int choose(std::span<const WheelPiece> pieces, Random& random);

    // Starts a spin: nothing (false) during another spin or without pieces. The start callback runs at once.
    bool spin(Random& random);
    bool spinning() const { return spinning_; }
    // The piece of the last spin (during a spin: the one it will stop on); -1 before the first.
    int chosen() const { return chosen_; }
    // The piece under the pointer now.
    int pieceAtPointer() const;
    // The disc's turn in degrees, counterclockwise as node rotations go.
    float discRotation() const;

    // The control, with its disc and pointer, as a child of `parent`.
    static PrizeWheel* build(Node& parent, std::string name, const Layout& layout);

private:
    void makePieceNodes();
    void passPointer(double rotation);
    void finish();
    double sector() const;

    std::vector<WheelPiece> pieces_;
    NodeRef disc_;
    bool spinning_ = false;
    int chosen_ = -1;
    double lastRotation_ = 0;  // the disc's turn at the last look during a spin
};

}  // namespace eng
