#pragma once
#include <vector>

#include "platform/scene/Behaviour.h"
#include "platform/ui/Controls.h"

// The home page's own controls: the tab bar and its two tabs, the coin balance, the lucky-wheel button and
// the button that gives coins for watching an advertisement.
class HomePlageScript : public eng::Behaviour {
public:
    eng::NodeRef rootParrent;  // the page's content, hidden while the lucky wheel is open
    // The tab bar's buttons, each with a ButtonSwitch: 0 the inventory, 1 the home tab.
    std::vector<eng::NodeRef> btnButtonFunctions;
    eng::NodeRef homeUI, InvenUI;  // the two tabs' panels
    eng::NodeRef txtCoin;          // the coin balance
    eng::NodeRef objAds;           // coins for an advertisement
    eng::NodeRef btnPlay;          // Play: shown with the home tab and the page's content

    static constexpr int kInventoryTab = 0;
    static constexpr int kHomeTab = 1;
    // The wait before the advertisement button returns after none could be shown.
    static constexpr double kAdRetryDelay = 0.1;

    // Lights the highlight of button btnID and darkens the others, at once.
    void SetActiveButton(int btnID);
    // The balance in plain decimal digits.
    void UpdateCoin();
    void OnHomeClick();
    void OnInventoryClick();
    void OnSpinClick();
    void CloseSpin();
    void OnWatchAdsClick();
    void OnFailedWatchAds();

protected:
    void start() override;

private:
    void ShowTab(const eng::NodeRef& tab, int btnID);
    void ShowContent(bool shown);
};
