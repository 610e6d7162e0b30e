#pragma once
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "platform/storage/Json.h"
#include "profile/PlayerUser.h"

// A profile downloaded from the cloud, read before it may be merged: it comes from outside, so it is held to
// what a profile of this game can be. A profile is a few kilobytes; a text beyond kMaxBytes is refused
// unread. The rest is read as a stored profile is (tolerant, held within the playable ranges), and then the
// lists are made honest: a level's results count once (its best stars), and the unlocked ids are kept once
// each, never negative, at most kMaxUnlocks of them.
struct CloudCopy {
    static constexpr std::size_t kMaxBytes = 1u << 20;
    static constexpr std::size_t kMaxUnlocks = 1000;

    std::optional<PlayerUser> player;  // none when nothing of it can be merged
    std::string refused;               // why, when there is none
    eng::JsonIssues issues;            // what was repaired or left out
};

CloudCopy ReadCloudCopy(std::string_view text);
