#include "platform/services/CloudService.h"

#include "platform/core/Engine.h"
#include "platform/services/HttpCloud.h"
#include "platform/services/LocalCloud.h"
#include "platform/services/ServiceSettings.h"

namespace eng {

namespace {

// A text of the peer's, fit for one log line: control characters become spaces and it stays short.
std::string printable(const std::string& text) {
    constexpr std::size_t kLongest = 200;
    std::string out;
    for (const char c : text.substr(0, kLongest)) out += static_cast<unsigned char>(c) < 0x20 ? ' ' : c;
    if (text.size() > kLongest) out += "...";
    return out;
}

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
        text += printable(error);
    }
    if (errorCode != 0) {
        text += " (";
        text += std::to_string(errorCode);
        text += ")";
    }
    if (!message.empty()) {
        text += ": ";
        text += printable(message);
    }
    return text;
}

std::shared_ptr<CloudService> makeCloudService(Engine& engine, const CloudSettings& settings,
                                               const std::filesystem::path& dataDir) {
    if (settings.service == "http") return std::make_shared<HttpCloud>(engine, settings);
    const std::filesystem::path folder =
        settings.folder.empty() ? dataDir / "cloud" : std::filesystem::path(settings.folder);
    return std::make_shared<LocalCloud>(engine, settings, folder);
}

}  // namespace eng
