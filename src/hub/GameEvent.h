#pragma once
#include "platform/core/Callbacks.h"
#include "platform/scene/Instance.h"

using eng::ActionEvent;

// The event hub through which screens learn that shared state changed, and through which a lower game
// folder tells the higher ones. Reached through GameEvent::Instance().
class GameEvent : public eng::SceneSingleton<GameEvent> {
public:
    ActionEvent OnBackGroundChange;
    ActionEvent UpdateUICurrency;
    ActionEvent OnAvatarChange;
    ActionEvent OnPlayerNameChange;
    ActionEvent FacebookLoginSuccess;
    ActionEvent FacebookLogoutuccess;
    ActionEvent LoginPlayfabsAndGetUserSuccess;
    ActionEvent LoginPlayfabsFailed;
    ActionEvent ReloadAllUI;
    ActionEvent OnFinishTutorial;
    ActionEvent ClickClaimReward;
    ActionEvent ACHideLoading;
};
