#include "services/Analytics.h"

#include "platform/core/Engine.h"
#include "platform/scene/Instance.h"
#include "platform/scene/Node.h"

void Analytics::awake() {
    Analytics* previous = Instance;
    eng::claimInstance(Instance, this, eng::SecondInstance::Replaces, true);
    if (previous && previous != this) sent = std::move(previous->sent);
}

void Analytics::onDestroy() {
    eng::releaseInstance(Instance, this);
}

void Analytics::SendEvent(const std::string& evt, const std::vector<std::string>& param) {
    eng::Log& log = eng::Engine::current().log;
    if (!Instance) {
        log.warning("Analytics: no analytics object, event " + evt + " dropped");
        return;
    }
    SentEvent e{evt, {}};
    std::string text = evt;
    for (std::size_t i = 0; i + 1 < param.size(); i += 2) {
        e.params.emplace_back(param[i], param[i + 1]);
        text += " " + param[i] + "=" + param[i + 1];
    }
    Instance->sent.push_back(std::move(e));
    log.info("Analytics: " + text + " (no analytics service yet)");
}

void Analytics::SendCompleteMapEvent(const std::string& mapName) {
    SendEvent("amount_user_lv_completed", {"level_complete", mapName});
}

void Analytics::SendGameLoose(const std::string& mapName) {
    SendEvent("amount_user_lv_loose", {"level_show_Loose", mapName});
}
