#pragma once
#include <nlohmann/json.hpp>

#include "platform/core/Callbacks.h"
#include "shell/SoundPanel.h"

class FaceBookScripts;

// The settings panel: volumes and mutes, the language, the reminders switch and the social login buttons.
// It slides in each time it is shown, with its back handler in the canvas's chain while shown.
class GameSetting : public SoundPanel {
public:
    FaceBookScripts* fb = nullptr;  // the social login, found at the first start
    eng::NodeRef tranAnim;          // the sliding body
    eng::NodeRef dropLanguage;      // the languages, by name
    eng::NodeRef txtLanguage;       // the shown language's name
    eng::NodeRef objFBLogin;        // shown while logged out
    eng::NodeRef objFBNotLogin;     // shown while logged in
    eng::NodeRef notiOn, notiOff;   // the two states of the reminders switch
    int d = 0;                      // walks the languages once, at the first start
    int idDropDown = 0;             // the shown language in MultiLang::Languages

    void LoadLanguage();
    void OnMuteFxClick();
    void OnMuteMusicClick();
    void OnCloseClick();
    void Close();
    void LoginFaceBook();
    void LoginSuccess();
    void LogOutFaceBook();
    void ShowLoginFacebookButton();
    void OnPreviousLanguage();
    void OnNextlanguage();
    void OnChooseLanguage(int opID);
    void OnNotificationClick();
    void UpdateNOtiState();

    // The panel as the state dump shows it.
    nlohmann::ordered_json State() const;

    // The panel "GameSetting", hidden, on the canvas.
    static GameSetting* build(eng::Node& canvas);

protected:
    void onEnable() override;
    void start() override;
    void onDisable() override;

private:
    void ShowLanguage();
    void ShowLoginButtons(bool loggedIn);

    eng::ActionEvent::Handle back_ = 0;
    bool closing_ = false;  // the close slide runs: presses of close wait for its end
};
