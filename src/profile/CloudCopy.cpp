/*
 * Reads a downloaded profile text into a result that holds either a player or the reason for
 * refusal. The size is checked before parsing, then repeated levels and ids are removed from the
 * parsed lists, with each repair noted in the issues.
 */
#include "profile/CloudCopy.h"

#include <algorithm>
#include <set>

#include "base/LogText.h"

namespace {

void KeepBestResultPerLevel(std::vector<ResultPlaying>& results, eng::JsonIssues& issues) {
    std::vector<ResultPlaying> kept;
    for (const ResultPlaying& r : results) {
        auto same = std::find_if(kept.begin(), kept.end(), [&](const auto& k) { return k.mapID == r.mapID; });
        if (same == kept.end()) {
            kept.push_back(r);
            continue;
        }
        // The first entry keeps its place and only its stars can rise: level 4 listed with 1 and
        // then 3 stars stays once, with 3.
        same->star = std::max(same->star, r.star);
        issues.add("listResult", "level " + std::to_string(r.mapID) + " listed again, counted once");
    }
    results = std::move(kept);
}

void KeepDistinctIds(std::vector<int>& ids, const char* name, eng::JsonIssues& issues) {
    std::set<int> seen;
    std::vector<int> kept;
    std::size_t dropped = 0;
    for (int id : ids) {
        // Once the list is full, every later id counts as dropped, even a new one.
        if (id < 0 || kept.size() == CloudCopy::kMaxUnlocks || !seen.insert(id).second) {
            ++dropped;
            continue;
        }
        kept.push_back(id);
    }
    if (dropped) issues.add(name, std::to_string(dropped) + " ids repeated, negative or too many, left out");
    ids = std::move(kept);
}

// The reader's reason may quote the text it stopped at: kept to a short line for the log.
constexpr std::size_t kLongestReason = 160;

}  // namespace

CloudCopy ReadCloudCopy(std::string_view text) {
    CloudCopy copy;
    if (text.size() > CloudCopy::kMaxBytes) {
        copy.refused = std::to_string(text.size()) + " bytes, more than a profile can be";
        return copy;
    }
    try {
        PlayerUser player = ReadPlayerUser(text, copy.issues);
        // At most 600 distinct levels: the list stays short enough to compare.
        KeepBestResultPerLevel(player.listResult, copy.issues);
        KeepDistinctIds(player.listTileUnlock, "listTileUnlock", copy.issues);
        KeepDistinctIds(player.listbackgroundUnlock, "listbackgroundUnlock", copy.issues);
        // Set only after every step has passed, so a JsonError leaves the player empty and only
        // the reason filled in.
        copy.player = std::move(player);
    } catch (const eng::JsonError& e) {
        copy.refused = base::LogLine(e.what(), kLongestReason);
    }
    return copy;
}
