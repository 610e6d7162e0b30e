// Fuzz target of the readers of the cloud service's answers (platform/services/CloudReplies.h), as the HTTP
// client runs them: the envelope of an answer of some HTTP status, then the reader of one operation on its
// data. The input is: a byte choosing the operation, a byte choosing the status, a byte for the leaderboard's
// count, the call's secrets up to the first newline (separated by tabs), then the body. Every answer ends in
// a value or an error of a known kind; the peer's words in an error are printable, bounded and hold no
// secret; a leaderboard holds at most the count asked for.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/services/CloudReplies.h"

namespace {

void check(bool ok, const char* what, const std::string& detail = {}) {
    if (ok) return;
    std::fprintf(stderr, "cloud reply: %s\n%s\n", what, detail.c_str());
    std::abort();
}

constexpr long kStatuses[] = {200, 200, 200, 401, 400, 500, 404, 302, 0, 999};

std::vector<std::string> secretsOf(std::string_view line) {
    std::vector<std::string> secrets;
    for (std::size_t from = 0; from <= line.size();) {
        const std::size_t tab = std::min(line.find('\t', from), line.size());
        if (tab > from) secrets.emplace_back(line.substr(from, tab - from));
        from = tab + 1;
    }
    return secrets;
}

// The words of an error: its kind one of the protocol's, the texts printable and bounded, the peer's words
// free of secrets.
void checkError(const eng::CloudError& e, const std::vector<std::string>& secrets, bool fromEnvelope) {
    const std::string described = e.kind + " " + e.error + " " + e.message;
    const bool known = e.kind == "malformed" ||
                       (fromEnvelope && (e.kind == "session" || e.kind == "service" || e.kind == "http"));
    check(known, "an error of an unknown kind", described);
    for (const std::string* text : {&e.error, &e.message}) {
        check(text->size() <= 320, "an error text beyond its bound", described);
        for (char c : *text)
            check(static_cast<unsigned char>(c) >= 0x20 && c != 0x7f, "a control character in an error",
                  described);
        // The service's own error carries the peer's words; the other kinds carry ours alone.
        if (e.kind != "service" && e.kind != "session") continue;
        for (const std::string& secret : secrets)
            check(text->find(secret) == std::string::npos, "a secret in an error", secret + "\n" + described);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 3) return 0;
    const int operation = data[0] % 5;
    const long status = kStatuses[data[1] % std::size(kStatuses)];
    const int maxCount = static_cast<int>(data[2]) - 16;
    const std::string_view rest(reinterpret_cast<const char*>(data + 3), size - 3);
    const std::size_t newline = rest.find('\n');
    const std::vector<std::string> secrets = secretsOf(rest.substr(0, newline));
    const std::string body(newline == std::string_view::npos ? std::string_view() : rest.substr(newline + 1));

    const eng::CloudReply reply = eng::readCloudEnvelope(status, body, secrets);
    if (reply.error) {
        checkError(*reply.error, secrets, true);
        return 0;
    }
    check(status == 200 && reply.data.is_object(), "an answer taken without its data");
    std::optional<eng::CloudError> fault;
    switch (operation) {
        case 0: {
            eng::CloudLogin login;
            eng::Secret ticket;
            fault = eng::readLoginReply(reply.data, login, ticket);
            if (!fault)
                check(!ticket.empty() && !login.playerId.empty(), "a login without its ticket or player");
            break;
        }
        case 1: {
            std::map<std::string, std::string> values;
            fault = eng::readUserDataReply(reply.data, values);
            break;
        }
        case 2:
            fault = eng::readUpdateUserDataReply(reply.data);
            break;
        default: {
            std::vector<eng::LeaderboardEntry> entries;
            fault = eng::readLeaderboardReply(reply.data, maxCount, entries);
            if (fault) break;
            check(entries.size() <= static_cast<std::size_t>(std::max(maxCount, 0)),
                  "a leaderboard too long");
            for (const eng::LeaderboardEntry& entry : entries)
                check(entry.position >= 0 && !entry.playerId.empty(), "a leaderboard entry out of range");
        }
    }
    if (fault) checkError(*fault, {}, false);
    return 0;
}
