#pragma once
#include <functional>
#include <string>
#include <vector>

#include "platform/core/Callbacks.h"
#include "platform/scene/Behaviour.h"
#include "platform/storage/Json.h"
#include "platform/ui/Controls.h"
#include "progression/RewardGame.h"

namespace eng {
class PrizeWheel;
struct WheelPiece;
}  // namespace eng

// One piece of the wheel as authored: the key of its word, its weight and what it gives.
struct LuckyWheelPiece {
    std::string label;
    float chance = 1;
    RewardGame reward;
};
// The wheel's catalogue, catalogue/wheel.json: the spin's seconds and the pieces, clockwise from the top.
struct LuckyWheelData {
    int spinDuration = 8;
    std::vector<LuckyWheelPiece> pieces;

    // The catalogue, or no pieces (and one log line) when it is missing or cannot be read.
    static LuckyWheelData Load();
};
ENG_JSON_RECORD(LuckyWheelPiece, label, chance, reward)
ENG_JSON_RECORD(LuckyWheelData, spinDuration, pieces)

// The lucky wheel "LuckyWheel": a wheel of reward pieces the player spins once every two hours of time on
// the home screen. The piece it stops on hands its reward to the reward popup (which offers to double it),
// and the wheel rests: the profile's timeCountDownLuckywheel, counted down by the home screen alone, shown
// here while it runs. The opener's close action runs when the wheel is closed, or once the reward it gave is
// collected.
class LuckyWheel : public eng::Behaviour {
public:
    eng::PrizeWheel* wheel = nullptr;
    eng::NodeRef tranAnim;  // the body, which slides
    eng::NodeRef btnSpin, btnClose;
    eng::NodeRef effectXoay;       // the light turning behind the wheel, once the body is in
    eng::NodeRef objCountDown;     // the rest's countdown
    eng::NodeRef txtTimeCounDown;  // its time
    bool isSpinning = false;
    std::function<void()> OnSpinClose;

    // The rest after a spin, in seconds of the home screen's time; a longer one (a damaged or edited
    // profile) counts down from this.
    static constexpr float kRestSeconds = 7200;
    // "HH:MM:SS" of whole hours, minutes and seconds (fractions dropped); a rest longer than the wheel's
    // reads as its two hours, and one that is not above zero (or not a number) as 00:00:00.
    static std::string CountdownText(float seconds);

    // Opens the wheel; _OnClose (may be empty) runs when it is left.
    void OnShowSpin(std::function<void()> _OnClose);
    // The spin button: while the wheel rests, only its countdown shows.
    void OnSpinClick();
    // The close button and the back key (not during a spin, nor under the message box).
    void CloseLuckySpinClick();
    // The wheel has stopped on a piece: the rest starts, the piece's reward goes to the reward popup and the
    // wheel hides under it.
    void OnSpinFinish(const eng::WheelPiece& piece);

    // The panel, hidden, on the canvas, with the catalogue's pieces.
    static LuckyWheel* build(eng::Node& canvas, const LuckyWheelData& data = LuckyWheelData::Load());

protected:
    void onEnable() override;
    void onDisable() override;
    void update(float dt) override;

private:
    // The pieces in the player's language.
    void FillPieces();
    void ShowCountdown(float rest);
    float Rest() const;
    void OnBackClick();

    std::vector<LuckyWheelPiece> pieces_;
    eng::ActionEvent::Handle back_ = 0;
    bool sliding_ = false;  // in or out: the buttons wait
};
