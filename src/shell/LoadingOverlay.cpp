/*
 * Puts the spinner 60 units above the overlay's middle and the localised caption 120 below it,
 * then leaves the overlay inactive until something switches its node on.
 */
#include "shell/LoadingOverlay.h"

#include "shell/ObLoading.h"
#include "shell/kit/Look.h"
#include "shell/kit/PanelKit.h"

namespace LoadingOverlay {

using eng::Layout;
using namespace Look;

eng::Node* build(eng::Node& canvas) {
    eng::Node* overlay = PanelKit::Overlay(canvas, "obLoading");
    overlay->add<ObLoading>(ObLoading::BuildSpinner(*overlay, {0, -60}));
    Localised(*overlay, "txtLoading", Layout::centred({900, 100}, {0, 120}), "G_Loading", "Loading...", 56,
              kSoft);
    overlay->setActive(false);
    return overlay;
}

}  // namespace LoadingOverlay
