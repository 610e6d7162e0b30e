// The prize wheel: the weighted choice, a spin that comes to rest on the piece it chose, the ticks of the
// pieces that pass the pointer, and the callbacks that stay set from one spin to the next.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "platform/core/Random.h"
#include "platform/tween/Tween.h"
#include "platform/ui/PrizeWheel.h"
#include "render/Stage.h"

using namespace eng;

namespace {

// Makes one piece for each chance, in the given order. The other fields keep their defaults, so a
// test that needs colours or positions sets them afterwards.
std::vector<WheelPiece> Pieces(std::vector<float> chances) {
    std::vector<WheelPiece> out;
    for (float c : chances) {
        WheelPiece p;
        p.chance = c;
        out.push_back(p);
    }
    return out;
}

// The shares run parallel to the chances, one for each piece. A share of exactly 0 or 1 is checked
// as an exact count, the others within a tolerance.
struct ChoiceCase {
    const char* name;
    std::vector<float> chances;
    std::vector<double> shares;  // how often each piece comes up
};

class WheelChoice : public ::testing::TestWithParam<ChoiceCase> {};

TEST_P(WheelChoice, ComesUpInProportionToTheChances) {
    const ChoiceCase& c = GetParam();
    std::vector<WheelPiece> pieces = Pieces(c.chances);
    // The fixed seed gives the same draws on each run, so the tolerance below can't make the test
    // fail now and then.
    Random random(20240301);
    constexpr int kSpins = 10000;
    std::vector<int> count(pieces.size(), 0);
    for (int i = 0; i < kSpins; ++i) {
        const int at = PrizeWheel::choose(pieces, random);
        ASSERT_GE(at, 0);
        ASSERT_LT(at, static_cast<int>(pieces.size()));
        ++count[static_cast<std::size_t>(at)];
    }
    for (std::size_t i = 0; i < pieces.size(); ++i) {
        SCOPED_TRACE("piece " + std::to_string(i));
        // A piece that can't come up must have no draws at all, and a piece that is the only
        // choice must have all 10,000; a tolerance would hide a single wrong draw.
        if (c.shares[i] == 0 || c.shares[i] == 1) {
            EXPECT_EQ(count[i], static_cast<int>(c.shares[i] * kSpins));
        } else {
            // Four standard deviations of 10,000 draws at most.
            const double sd = std::sqrt(c.shares[i] * (1 - c.shares[i]) / kSpins);
            // For a share of 0.25 the deviation is sqrt(0.25 * 0.75 / 10000), about 0.0043, so the
            // measured share may be off by about 0.017.
            EXPECT_NEAR(count[i] / static_cast<double>(kSpins), c.shares[i], 4 * sd);
        }
    }
}

// A zero chance is tried at the start, in the middle and at the end, where a search through
// running sums could go wrong by one. When nothing has weight, the first piece is still chosen, so
// only an empty list gives -1.
INSTANTIATE_TEST_SUITE_P(Chances, WheelChoice,
                         ::testing::Values(ChoiceCase{"OneOneTwo", {1, 1, 2}, {0.25, 0.25, 0.5}},
                                           ChoiceCase{"ZeroFirst", {0, 1, 1}, {0, 0.5, 0.5}},
                                           ChoiceCase{"ZeroBetween", {1, 0, 3}, {0.25, 0, 0.75}},
                                           ChoiceCase{"ZeroLast", {3, 1, 0}, {0.75, 0.25, 0}},
                                           ChoiceCase{"OnlyOneCanComeUp", {0, 0, 5, 0}, {0, 0, 1, 0}},
                                           ChoiceCase{"NegativeIsZero", {-4, 1}, {0, 1}},
                                           ChoiceCase{"AllZeroGivesTheFirst", {0, 0, 0}, {1, 0, 0}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(WheelChoice, NoPiecesNoChoice) {
    Random random(1);
    EXPECT_EQ(PrizeWheel::choose({}, random), -1);
}

TEST(WheelPieces, PlacesAndRunningWeightsAreSetByTheWheel) {
    Stage stage(1080, 1920, Stage::Back::Null);
    PrizeWheel* wheel = PrizeWheel::build(stage.canvas(), "Wheel", Layout::centred({800, 800}));
    std::vector<WheelPiece> pieces = Pieces({2, 0, 1.5f});
    // A position set by the caller is overwritten: setPieces numbers the pieces by their place in
    // the list, so this 7 becomes 0.
    pieces[0].position = 7;
    wheel->setPieces(pieces);
    ASSERT_EQ(wheel->pieces().size(), 3u);
    // Sums of the chances so far: 2, then 2 + 0 = 2, then 2 + 1.5 = 3.5. The piece with no chance
    // adds nothing to the sum before it. These values are exact in binary.
    const double running[3] = {2, 2, 3.5};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(wheel->pieces()[static_cast<std::size_t>(i)].position, i);
        EXPECT_DOUBLE_EQ(wheel->pieces()[static_cast<std::size_t>(i)].runningWeight, running[i]);
        EXPECT_TRUE(stage.canvas().find("Wheel/Disc/Piece " + std::to_string(i) + "/Icon"));
    }
}

// A wheel of four pieces in plain colours, one per channel mix, so the pixel under the pointer names the
// piece it lies in.
struct SpinStage {
    // Drawn offscreen, unlike the Null back of other tests, because pieceUnderPointer reads
    // pixels.
    Stage stage{1080, 1920, Stage::Back::Offscreen};
    PrizeWheel* wheel = nullptr;
    std::vector<int> ticks;
    std::vector<int> ended;
    int started = 0;

    // Each colour has its own pattern of full and empty channels, which pieceUnderPointer turns
    // back into the index; a change here must be made there too.
    static constexpr Color kColors[4] = {{1, 0, 0, 1}, {0, 1, 0, 1}, {0, 0, 1, 1}, {1, 0, 1, 1}};

    SpinStage() {
        installTweens(stage.engine);
        wheel = PrizeWheel::build(stage.canvas(), "Wheel", Layout::centred({800, 800}));
        std::vector<WheelPiece> pieces = Pieces({1, 1, 1, 1});
        for (std::size_t i = 0; i < pieces.size(); ++i) pieces[i].color = kColors[i];
        wheel->setPieces(pieces);
        wheel->spinDuration = 3;
        wheel->fullTurns = 4;
        // The callbacks capture this, so a SpinStage has to stay where it was built and must not
        // be copied or moved.
        wheel->onSpinStart = [this] { ++started; };
        wheel->onTick = [this](int at) { ticks.push_back(at); };
        wheel->onSpinEnd = [this](const WheelPiece& p) { ended.push_back(p.position); };
    }

    // Counts 60 frames to a second and rounds to the nearest whole frame, so 2.9 seconds are 174
    // frames and 0.2 seconds are 12.
    void seconds(double s) {
        for (int i = 0; i < static_cast<int>(std::lround(s * 60)); ++i) stage.frame();
    }

    // The piece whose colour lies just under the pointer's tip.
    int pieceUnderPointer() {
        const auto shot = stage.shot();
        if (!shot) return -1;
        // The wheel's top edge is at 560; the pointer's tip reaches 120 below it; look a little further.
        const SDL_Color c = Stage::pixel(shot, 540, 560 + 160);
        const bool r = c.r > 128, g = c.g > 128, b = c.b > 128;
        if (r && !g && !b) return 0;
        if (!r && g && !b) return 1;
        if (!r && !g && b) return 2;
        if (r && !g && b) return 3;
        // A mix that matches no piece, such as black or white, gives -1. A chosen piece is 0 or
        // more, so the comparison then fails instead of matching by accident.
        return -1;
    }
};

class WheelSpin : public ::testing::TestWithParam<std::uint32_t> {};

TEST_P(WheelSpin, ComesToRestOnTheChosenPieceAfterItsTimeWithATickForEveryPiecePassed) {
    SpinStage s;
    Random random(GetParam());
    // Read before the spin, since the expected order of the ticks is counted from the piece the
    // wheel starts on.
    const int before = s.wheel->pieceAtPointer();
    ASSERT_TRUE(s.wheel->spin(random));
    EXPECT_TRUE(s.wheel->spinning());
    EXPECT_EQ(s.started, 1);
    // The choice is made when the spin starts, not when it stops; the turning only has to end
    // there.
    const int chosen = s.wheel->chosen();
    ASSERT_GE(chosen, 0);

    // Just short of the 3 seconds the spin lasts; the 0.2 seconds that follow bring it to 3.1,
    // past the end.
    s.seconds(2.9);
    EXPECT_TRUE(s.ended.empty()) << "the spin takes its whole time";
    s.seconds(0.2);
    EXPECT_FALSE(s.wheel->spinning());
    ASSERT_EQ(s.ended, std::vector<int>{chosen});
    EXPECT_EQ(s.wheel->pieceAtPointer(), chosen);
    // Checks the drawn picture as well: pieceAtPointer is the wheel's own answer, while this reads
    // the colour on screen.
    EXPECT_EQ(s.pieceUnderPointer(), chosen);

    // Clockwise, the pieces reach the pointer in falling order, one tick each, the chosen one last.
    ASSERT_FALSE(s.ticks.empty());
    EXPECT_EQ(s.ticks.back(), chosen);
    int expect = before;
    for (std::size_t i = 0; i < s.ticks.size(); ++i) {
        // Adding 3 modulo 4 is one step back without going below zero: from 0 the order is 3, 2,
        // 1, 0.
        expect = (expect + 3) % 4;
        ASSERT_EQ(s.ticks[i], expect) << "tick " << i;
    }
    // Four whole turns and the part of one to the chosen piece.
    EXPECT_GE(s.ticks.size(), 16u);
    // Four turns of four pieces give 16 ticks, and the last part of a turn adds at most 4.
    // Starting on piece 0 and choosing 1 passes 3, 2 and 1 on top, which makes 19.
    EXPECT_LE(s.ticks.size(), 20u);
}

INSTANTIATE_TEST_SUITE_P(Seeds, WheelSpin, ::testing::Values(1u, 2u, 3u, 4u, 5u, 6u, 7u, 8u));

TEST(WheelSpin, EachSpinLandsWhereItChoseAndEveryPieceComesUpOverSeveralSpins) {
    SpinStage s;
    Random random(99);
    std::vector<int> seen(4, 0);
    // Twelve spins of at least four turns would add up to -17280 degrees or beyond, while the
    // bound checked at the end is -(4 + 2) * 360 = -2160.
    for (int spin = 0; spin < 12; ++spin) {
        ASSERT_TRUE(s.wheel->spin(random)) << "spin " << spin;
        // Longer than the spin's 3 seconds, because a new spin is refused while the last one is
        // still turning.
        s.seconds(3.1);
        ASSERT_EQ(s.ended.size(), static_cast<std::size_t>(spin + 1));
        EXPECT_EQ(s.ended.back(), s.wheel->chosen());
        EXPECT_EQ(s.wheel->pieceAtPointer(), s.wheel->chosen()) << "spin " << spin;
        ++seen[static_cast<std::size_t>(s.wheel->chosen())];
    }
    EXPECT_EQ(s.started, 12) << "the start callback stays set";
    for (int i = 0; i < 4; ++i) EXPECT_GT(seen[static_cast<std::size_t>(i)], 0) << "piece " << i;
    // The disc's turn is brought back into one turn at each start, so it never grows without bound.
    EXPECT_GT(s.wheel->discRotation(), -(s.wheel->fullTurns + 2) * 360.0f);
}

TEST(WheelSpin, ASpinDuringASpinDoesNothing) {
    SpinStage s;
    Random random(5);
    ASSERT_TRUE(s.wheel->spin(random));
    const int chosen = s.wheel->chosen();
    s.seconds(1);
    // The refused call returns false before it touches anything: no second start callback, and the
    // first choice stays.
    EXPECT_FALSE(s.wheel->spin(random));
    EXPECT_EQ(s.started, 1);
    EXPECT_EQ(s.wheel->chosen(), chosen);
    // Together with the second above this makes 3.1 seconds, so the first spin has ended, and it
    // must have ended just once.
    s.seconds(2.1);
    EXPECT_EQ(s.ended, std::vector<int>{chosen});
    EXPECT_EQ(s.wheel->pieceAtPointer(), chosen);
}

TEST(WheelSpin, SlowsDownOntoThePiece) {
    SpinStage s;
    Random random(11);
    ASSERT_TRUE(s.wheel->spin(random));
    // Samples the rotation after one, two and three seconds. Clockwise means a falling angle, so a
    // - b and b - c are the degrees turned in the second and the third second.
    s.seconds(1);
    const float a = s.wheel->discRotation();
    s.seconds(1);
    const float b = s.wheel->discRotation();
    s.seconds(1);
    const float c = s.wheel->discRotation();
    EXPECT_LT(b, a);
    EXPECT_LT(c, b) << "clockwise all the way";
    EXPECT_LT(b - c, a - b) << "the last second turns less than the one before";
}

TEST(WheelSpin, AFastWheelTicksForEveryPiecePassedEvenWhenSeveralPassInOneFrame) {
    Stage stage(1080, 1920, Stage::Back::Null);
    installTweens(stage.engine);
    PrizeWheel* wheel = PrizeWheel::build(stage.canvas(), "Wheel", Layout::centred({800, 800}));
    constexpr int kPieces = 24;
    // Round brackets matter here: they make 24 pieces of chance 1, where braces would make two
    // pieces with the chances 24 and 1.
    wheel->setPieces(Pieces(std::vector<float>(kPieces, 1)));
    wheel->spinDuration = 1;
    // Six turns in one second are 2160 degrees over 60 frames, 36 on average for each frame. A
    // piece is 15 degrees wide, so about 2.4 pieces pass in a frame and one tick per frame would
    // be too few.
    wheel->fullTurns = 6;
    std::vector<int> ticks;
    wheel->onTick = [&](int at) { ticks.push_back(at); };
    Random random(42);
    const int before = wheel->pieceAtPointer();
    ASSERT_TRUE(wheel->spin(random));
    // Ten frames more than the spin's 60, so that it has surely come to rest.
    for (int i = 0; i < 70; ++i) stage.frame();
    ASSERT_FALSE(wheel->spinning());
    EXPECT_GE(ticks.size(), static_cast<std::size_t>(6 * kPieces));
    // Between 6 * 24 = 144 and 7 * 24 = 168 ticks: the whole turns, and at most one more to reach
    // the chosen piece.
    EXPECT_LE(ticks.size(), static_cast<std::size_t>(7 * kPieces));
    int expect = before;
    for (std::size_t i = 0; i < ticks.size(); ++i) {
        // One step back around 24 pieces. A piece skipped or told twice within a frame breaks the
        // sequence at that tick.
        expect = (expect + kPieces - 1) % kPieces;
        ASSERT_EQ(ticks[i], expect) << "tick " << i;
    }
    EXPECT_EQ(ticks.back(), wheel->chosen());
}

TEST(WheelSpin, NoPiecesNoSpin) {
    Stage stage(1080, 1920, Stage::Back::Null);
    installTweens(stage.engine);
    PrizeWheel* wheel = PrizeWheel::build(stage.canvas(), "Wheel", Layout::centred({800, 800}));
    int started = 0;
    wheel->onSpinStart = [&] { ++started; };
    Random random(3);
    // setPieces was not called, so there is nothing to choose from: spin returns false, the start
    // callback stays silent and chosen keeps -1.
    EXPECT_FALSE(wheel->spin(random));
    EXPECT_FALSE(wheel->spinning());
    EXPECT_EQ(started, 0);
    EXPECT_EQ(wheel->chosen(), -1);
}

}  // namespace
