#pragma once
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/services/CloudService.h"

namespace eng {

// The readers of the cloud player service's answers (docs/cloud-protocol.md), apart from the transfer: each
// answers a value or a CloudError of kind "session", "service", "http" or "malformed", never a throw. The
// peer's words kept in an error are printable, bounded and carry none of the call's secrets.

// A call's answer once the envelope is read: the error it carries, or its data (an object).
struct CloudReply {
    std::optional<CloudError> error;
    Json data;
};

// An error of ours, of that kind.
CloudError cloudFailure(std::string kind, std::string message, int code = 0);

// The envelope of an answer of HTTP status `status`; `secrets` are the texts never to be repeated.
CloudReply readCloudEnvelope(long status, const std::string& body, const std::vector<std::string>& secrets);

// The data of each operation's answer. The login's session ticket is handed over as a Secret.
std::optional<CloudError> readLoginReply(const Json& data, CloudLogin& login, Secret& ticket);
std::optional<CloudError> readUserDataReply(const Json& data, std::map<std::string, std::string>& values);
std::optional<CloudError> readUpdateUserDataReply(const Json& data);
// At most maxCount entries (none for a count below one), whatever the peer sends.
std::optional<CloudError> readLeaderboardReply(const Json& data, int maxCount,
                                               std::vector<LeaderboardEntry>& entries);

}  // namespace eng
