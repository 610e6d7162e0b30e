#pragma once
#include <string>
#include <utility>
#include <vector>

#include "platform/scene/Behaviour.h"

// The game's gateway to the analytics service. Until the service is wired, every event handed over is kept
// in order (the dump shows them) and written to the log. A newer object replaces the first and takes over
// what was handed over so far.
class Analytics : public eng::Behaviour {
public:
    inline static Analytics* Instance = nullptr;

    struct SentEvent {
        std::string name;
        std::vector<std::pair<std::string, std::string>> params;
    };
    std::vector<SentEvent> sent;

    // `param` holds name/value pairs one after the other; an odd last element is ignored.
    static void SendEvent(const std::string& evt, const std::vector<std::string>& param);
    static void SendCompleteMapEvent(const std::string& mapName);
    static void SendGameLoose(const std::string& mapName);

protected:
    void awake() override;
    void onDestroy() override;
};
