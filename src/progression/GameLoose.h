#pragma once
#include <cstdint>
#include <functional>

#include "platform/core/Callbacks.h"
#include "platform/scene/Behaviour.h"
#include "platform/ui/Controls.h"

// The lose panel "GameLoose": the tank is full. It offers a revive for a rewarded advertisement (two a
// game), a revive for coins (reviveMoneyCount x 100, so 100, 200, 300, ... in one game), Replay and Home.
// The canvas shows it and fills it in (InitGameLoose); every way out slides the body away first and runs
// its action once the slide has ended. While one way out is sliding away the others are ignored, so that a
// revive paid for (coins or a watched advertisement) is never thrown away by a second press.
class GameLoose : public eng::Behaviour {
public:
    static constexpr int kRevivePrice = 100;  // times reviveMoneyCount
    static constexpr int kAdRevives = 2;      // advertisement revives a game allows

    eng::NodeRef tranAnim;       // the body
    eng::NodeRef txtMoney;       // the coin balance
    eng::NodeRef txtCoinREvive;  // the price of the next coin revive
    eng::NodeRef btnReviveAds;
    std::function<void()> OnReviveAds, OnReviveMoney, OnReplay;
    // Each button ignores presses while its flag is false: from an accepted press to the end of the slide.
    bool canclickReviveAds = true;
    bool canclickReviveMoney = true;
    bool canclickReplay = true;

    // Fills the panel in; numberLoose is the number of advertisement revives already used in this game.
    void InitGameLoose(std::function<void()> _onReviveAds, std::function<void()> _onReviveMoney,
                       std::function<void()> _onReplay, int numberLoose);
    void OnReviveAdsClick();
    // Short of the price: the coin-shortage notice, nothing paid. Otherwise the coins are taken and the
    // profile saved at once, then the panel slides away and the revive runs.
    void OnReviveMoneyClick();
    void OnReplayClick();
    void OnbtnHomeClick();
    // The back key: Home, unless the message box or the coin-shortage notice lies over the panel (that one
    // takes the press alone).
    void OnBackKey();

    // The coins the next coin revive costs (wide: a damaged profile may hold a huge reviveMoneyCount).
    static std::int64_t RevivePrice();

    // The panel, hidden, on the canvas.
    static GameLoose* build(eng::Node& canvas);

protected:
    void onEnable() override;
    void onDisable() override;

private:
    bool Leaving() const;
    // Slides the body out, then runs `done` (which hides the panel before it runs the action, so an action
    // that opens the panel again keeps it open).
    void SlideOut(std::function<void()> done);
    void SetMoney();

    eng::ActionEvent::Handle back_ = 0, currency_ = 0;
    bool homeLeaving_ = false;
};
