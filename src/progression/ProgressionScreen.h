#pragma once
#include <functional>
#include <string>
#include <vector>

#include "platform/render/Texture.h"
#include "platform/storage/Prefs.h"
#include "progression/RewardGame.h"

// What the economy's panels ask of the main canvas: the shared panels it opens on their behalf and the way to
// the play screen. The canvas fills the slot for as long as it lives (UICanvas, in its awake); it is empty
// before that, after it goes and in a world built without it, and every call checks it. The message box, the
// way home and the loading overlay are the board's PlayScreen.
class ProgressionScreen {
public:
    inline static ProgressionScreen* current = nullptr;

    // The reward popup, which credits the reward and saves the profile with `alongside` (the opener's keys
    // of the same decision) in one transaction; oncollect runs once the reward is collected.
    virtual void ShowReward(const RewardGame& r, std::function<void()> oncollect, bool isShowMulti,
                            const std::vector<eng::Prefs::Entry>& alongside = {}) = 0;
    // The coin-shortage notice; onClose runs when it closes.
    virtual void ShowNotEnoughCoin(std::function<void()> onClose) = 0;
    // The unlock notice: 0 a tile set, 1 a background (with its picture), 2 a pack (with its index).
    virtual void ShowPopupReceive(eng::TexturePtr img, int type, int pack) = 0;
    virtual void ShowToast(const std::string& message) = 0;
    // A tenth of a second later, the message that no advertisement is ready.
    virtual void OnNotLoadAds() = 0;
    // The Play action, as from the home page: an interstitial, the click, the in-game music and the play
    // screen with the selected level.
    virtual void OnPlayClick() = 0;
    // The pack and level lists closed, the home page back.
    virtual void ClosePack() = 0;
    // The play object's node, for a panel that shows the board again.
    virtual void ShowBoard() = 0;

protected:
    ~ProgressionScreen() = default;
};
