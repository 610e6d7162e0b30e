#include "platform/services/CloudService.h"

#include "base/LogText.h"
#include "platform/core/Engine.h"
#include "platform/services/LocalCloud.h"
#include "platform/services/OutsideServices.h"
#include "platform/services/ServiceSettings.h"

namespace eng {

namespace {

// A text of the peer's is kept to a short line.
constexpr std::size_t kLongest = 200;

}  // namespace

std::string CloudError::describe() const {
    // Made only of the error's own members: the ticket and the token are never among them.
    std::string text = kind;
    if (code != 0) {
        text += " ";
        text += std::to_string(code);
    }
    if (!error.empty()) {
        text += " ";
        text += base::LogLine(error, kLongest);
    }
    if (errorCode != 0) {
        text += " (";
        text += std::to_string(errorCode);
        text += ")";
    }
    if (!message.empty()) {
        text += ": ";
        text += base::LogLine(message, kLongest);
    }
    return text;
}

std::shared_ptr<CloudService> makeCloudService(Engine& engine, const CloudSettings& settings,
                                               const std::filesystem::path& dataDir) {
    if (settings.service == "http")
        if (auto http = makeHttpCloud(engine, settings)) return http;
    const std::filesystem::path folder =
        settings.folder.empty() ? dataDir / "cloud" : std::filesystem::path(settings.folder);
    return std::make_shared<LocalCloud>(engine, settings, folder);
}

}  // namespace eng
