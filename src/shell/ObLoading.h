#pragma once
#include "platform/core/Math.h"
#include "platform/scene/Behaviour.h"
#include "platform/ui/Controls.h"

// A loading overlay: its spinner turns 180 degrees a second for as long as it exists, and the overlay
// closes when the cloud login ends, whether it succeeded or failed.
class ObLoading : public eng::Behaviour {
public:
    explicit ObLoading(eng::Node* spinner = nullptr) : objRotate(spinner) {}

    eng::NodeRef objRotate;

    void CloseLoading();

    // The spinner every loading page shows: eight dots round a circle, fading behind the leading one,
    // centred at an offset from the middle of its parent.
    static eng::Node* BuildSpinner(eng::Node& parent, eng::Vec2 offset);

protected:
    // The first time the overlay is shown, at once, it listens for the login's end (a login that ends in
    // the frame the overlay opens still closes it); hiding and showing it again adds nothing.
    void awake() override;
    // The spinner starts turning with the overlay's first frame.
    void start() override;
};
