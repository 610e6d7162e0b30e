#pragma once
#include <functional>
#include <string>

#include "platform/core/Math.h"
#include "profile/PlayerUser.h"

// What the game controller and its cards ask of the screens above the board: the panels, the sounds and
// the effects. The shell's objects fill these slots for as long as they live (UICanvas, AudioManager and
// ControlPartical, in their awake); a slot is empty before that, after they go and in a world built
// without them, and every call checks it.

// The play screen's panels and the tutorial layer.
class PlayScreen {
public:
    inline static PlayScreen* current = nullptr;

    virtual void ShowTutorial() = 0;
    virtual void FinishTutoNoaction() = 0;
    virtual void TutorialNextStep(int step) = 0;
    virtual void MoveToHomeNoSound() = 0;
    virtual void ShowMessage(const std::string& mess, std::function<void()> _OnYes) = 0;
    virtual void ShowGameWin(const ResultPlaying& r) = 0;
    virtual void ShowGameLoose(std::function<void()> onReviveClick, std::function<void()> onReviveMoney,
                               std::function<void()> onReplay, int numberWatchAds) = 0;
    virtual void ShowLoading(bool isActive) = 0;
    // The booster offer: OnBuyPack runs once when it closes, 0 for the advertisement, -1 closed.
    virtual void ShowUIBuyItem(int BuyID, std::function<void(int)> OnBuyPack, std::function<void()> onClose,
                               int numberWatchAds) = 0;
    // The tutorial's arrow over a world position.
    virtual void ShowPosArrow(eng::Vec3 pos) = 0;

protected:
    ~PlayScreen() = default;
};

// The board's sounds.
class PlaySounds {
public:
    inline static PlaySounds* current = nullptr;

    virtual void PlaySoundSelect() = 0;
    virtual void PlaySoundMatch() = 0;
    virtual void PlaySoundWin() = 0;
    virtual void PlaySoundLoose() = 0;
    virtual void PlayShuffle() = 0;
    virtual void PlayFly() = 0;

protected:
    ~PlaySounds() = default;
};

// The glow of a match and the ring of a tap.
class PlayEffects {
public:
    inline static PlayEffects* current = nullptr;

    virtual void ShowParticalClick(eng::Vec3 pos) = 0;
    virtual void ShowFxTouch(eng::Vec3 v) = 0;

protected:
    ~PlayEffects() = default;
};
