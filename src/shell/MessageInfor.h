#pragma once
#include <functional>
#include <string>

#include "platform/core/Callbacks.h"
#include "platform/scene/Behaviour.h"
#include "platform/ui/Controls.h"

namespace eng {
class OpacityGroup;
}  // namespace eng

// The message box: a text and OK. It fades in over 0.5 s while its body slides in; OK (or the back key)
// slides the body out, runs the caller's OnYes once the body has left, fades the box out over 0.3 s and
// hides it. The player's next notice waits until the box is hidden.
class MessageInfor : public eng::Behaviour {
public:
    static constexpr float kFontSize = 56;
    static constexpr double kFadeInSeconds = 0.5;
    static constexpr double kFadeOutSeconds = 0.3;

    eng::NodeRef txtContent;
    eng::OpacityGroup* group = nullptr;
    std::function<void()> OnYes;
    eng::NodeRef tranAnim;  // the body

    // The text wraps in the box, its font stepping down from kFontSize as far as it must to fit (the label's
    // own fit).
    void Showmessage(const std::string& message, std::function<void()> _OnYes);
    // OK and the back key; a press while the box is already leaving is ignored.
    void Yes_Click();

    // The box "MessageInfor", hidden, on the canvas.
    static MessageInfor* build(eng::Node& canvas);

protected:
    void onEnable() override;
    void onDisable() override;

private:
    void Fade(float to, double seconds, std::function<void()> onDone = {});
    std::string ContentText() const;

    eng::ActionEvent::Handle back_ = 0;
    bool leaving_ = false;
};
