/*
 * Keeps the player's progress consistent as it grows, is merged and is loaded. AddResult holds
 * listResult to one entry per level, which FinishPack's count relies on, and the star and pack
 * queries scan that list afresh on each call. MergeCloud joins a cloud copy into this profile,
 * while ReadPlayerUser parses stored text and passes it through ClampToRanges before a caller sees
 * it.
 */
#include "profile/PlayerUser.h"

#include <algorithm>
#include <limits>

namespace {
bool inPack(const ResultPlaying& r, int packID) {
    // Packs count from 0 and levels from 1: pack 1 starts at 1 * 60 + 1 = 61 and ends at 120.
    int first = packID * PlayerUser::kLevelsPerPack + 1;
    return r.mapID >= first && r.mapID < first + PlayerUser::kLevelsPerPack;
}
}  // namespace

// The selection itself does not move: with level 5 selected and highest, a win opens 6, and
// recording again with 5 still selected opens nothing more.
void PlayerUser::AddResult(const ResultPlaying& p) {
    // LevelSelected, not p.mapID: replaying an old level never opens a new one.
    if (LevelSelected >= MaxLevelUnlockted && MaxLevelUnlockted < rules::kLevelCount) ++MaxLevelUnlockted;
    auto it =
        std::find_if(listResult.begin(), listResult.end(), [&](const auto& r) { return r.mapID == p.mapID; });
    if (it == listResult.end())
        listResult.push_back(p);
    else
        it->star = std::max(it->star, p.star);
}

bool PlayerUser::CheckHaveResult(int mapID) const {
    return std::any_of(listResult.begin(), listResult.end(), [&](const auto& r) { return r.mapID == mapID; });
}

int PlayerUser::GetStartByLevel(int level) const {
    for (const auto& r : listResult)
        if (r.mapID == level) return r.star;
    return 0;
}

int PlayerUser::GetTotalStartInpack(int packID) const {
    int total = 0;
    for (const auto& r : listResult)
        if (inPack(r, packID)) total += r.star;
    return total;
}

bool PlayerUser::FinishPack(int packID) const {
    return std::count_if(listResult.begin(), listResult.end(),
                         [&](const auto& r) { return inPack(r, packID); }) == kLevelsPerPack;
}

int PlayerUser::GetAllStartArchieve() const {
    int total = 0;
    for (const auto& r : listResult) total += r.star;
    return total;
}

void PlayerUser::MergeCloud(const PlayerUser& cloud, const std::function<void(int)>& tileUnlocked,
                            const std::function<void(int)>& backgroundUnlocked) {
    if (cloud.IsFinishTutorial) IsFinishTutorial = true;
    // The larger count wins instead of the sum, so merging the same copy again adds nothing: 120
    // coins here and 100 in the cloud stay 120.
    coint = std::max(coint, cloud.coint);
    hintCount = std::max(hintCount, cloud.hintCount);
    shufflecount = std::max(shufflecount, cloud.shufflecount);
    undoCount = std::max(undoCount, cloud.undoCount);
    // Both conditions must hold. A cloud copy at level 10 with 9 results replaces progress at
    // level 10 with 8, but one with an equal number of results leaves levels, selection and stars
    // here untouched.
    if (cloud.MaxLevelUnlockted >= MaxLevelUnlockted && listResult.size() < cloud.listResult.size()) {
        MaxLevelUnlockted = cloud.MaxLevelUnlockted;
        LevelSelected = cloud.LevelSelected;
        // The cloud's results, with every level won here kept at its best: a copy ahead in levels may still
        // lack a level won on this device, or hold fewer stars for it.
        std::vector<ResultPlaying> merged = cloud.listResult;
        // For a level on both sides the cloud's entry stays, with its time and score, and only the
        // stars are raised: 3 here against 2 there gives 3.
        for (const ResultPlaying& mine : listResult) {
            auto same = std::find_if(merged.begin(), merged.end(),
                                     [&](const auto& r) { return r.mapID == mine.mapID; });
            if (same == merged.end())
                merged.push_back(mine);
            else
                same->star = std::max(same->star, mine.star);
        }
        listResult = std::move(merged);
    }
    auto extend = [](std::vector<int>& local, const std::vector<int>& more,
                     const std::function<void(int)>& tell) {
        // The search runs over the list as it grows, so an id repeated in the cloud copy is added
        // and told once: local {1} with cloud {1, 4, 4} gains a single 4.
        for (int id : more) {
            if (std::find(local.begin(), local.end(), id) != local.end()) continue;
            local.push_back(id);
            if (tell) tell(id);
        }
    };
    extend(listTileUnlock, cloud.listTileUnlock, tileUnlocked);
    extend(listbackgroundUnlock, cloud.listbackgroundUnlock, backgroundUnlocked);
}

int PlayerUser::AddCapped(int value, int amount) {
    // Widened before adding, because the sum may not fit an int: 999,999,999 + 2,000,000,000 is
    // about 3 billion and comes back as 999,999,999.
    const long long sum = static_cast<long long>(value) + amount;
    return static_cast<int>(std::clamp<long long>(sum, -kCountMax, kCountMax));
}

namespace {

// Holds one member within lo..hi, noting the change under its name.
template <class T>
void Clamp(T& member, T lo, T hi, const std::string& name, eng::JsonIssues& issues) {
    if (member >= lo && member <= hi) return;
    // Kept because the note quotes it after the member has changed: a star count of 7 reads "out
    // of range, 7 set to 3".
    const T was = member;
    member = std::clamp(member, lo, hi);
    std::string problem = "out of range, ";
    if constexpr (std::is_floating_point_v<T>)
        problem += "set to " + std::to_string(member);
    else
        problem += std::to_string(was) + " set to " + std::to_string(member);
    issues.add(name, problem);
}

void ClampCount(int& member, const char* name, eng::JsonIssues& issues) {
    Clamp(member, 0, PlayerUser::kCountMax, name, issues);
}

}  // namespace

void PlayerUser::ClampToRanges(eng::JsonIssues& issues) {
    constexpr float kForever = std::numeric_limits<float>::max();
    Clamp(avartarID, 0, kCountMax, "avartarID", issues);
    Clamp(tilesID, 0, kCountMax, "tilesID", issues);
    Clamp(backGroundID, 0, kCountMax, "backGroundID", issues);
    for (auto [member, name] : {std::pair{&coint, "coint"},
                                {&hintCount, "hintCount"},
                                {&shufflecount, "shufflecount"},
                                {&undoCount, "undoCount"},
                                {&ads_inter_delay, "ads_inter_delay"},
                                {&showadsTime, "showadsTime"}})
        ClampCount(*member, name, issues);
    Clamp(reviveMoneyCount, 1, kCountMax, "reviveMoneyCount", issues);
    // Held first because the next clamp uses it as its upper limit; being at least 1, it keeps
    // that limit from falling below the lower one, which std::clamp requires. A stored 0 with
    // level 7 selected becomes 1 and 1.
    Clamp(MaxLevelUnlockted, 1, rules::kLevelCount, "MaxLevelUnlockted", issues);
    // Only an open level can be selected.
    Clamp(LevelSelected, 1, MaxLevelUnlockted, "LevelSelected", issues);
    Clamp(Packselected, 0, rules::kLevelCount / kLevelsPerPack - 1, "Packselected", issues);

    std::vector<ResultPlaying> kept;
    kept.reserve(listResult.size());
    // The index is the place in the stored list, not in kept: after entry 1 is left out, a bad
    // star in the next is still reported as listResult[2].star.
    for (std::size_t i = 0; i < listResult.size(); ++i) {
        ResultPlaying r = listResult[i];
        const std::string name = "listResult[" + std::to_string(i) + "]";
        if (r.mapID < 1 || r.mapID > rules::kLevelCount) {
            issues.add(name, "level " + std::to_string(r.mapID) + " does not exist, left out");
            continue;
        }
        Clamp(r.star, 0, 3, name + ".star", issues);
        Clamp(r.timePlay, 0.0f, kForever, name + ".timePlay", issues);
        Clamp(r.score, 0, kCountMax, name + ".score", issues);
        kept.push_back(r);
    }
    listResult = std::move(kept);

    Clamp(playerSetting.fxVolume, 0.0f, 1.0f, "playerSetting.fxVolume", issues);
    Clamp(playerSetting.soundMusicVolum, 0.0f, 1.0f, "playerSetting.soundMusicVolum", issues);
    for (auto [member, name] : {std::pair{&statictics.gamePlayed, "statictics.gamePlayed"},
                                {&statictics.gameWon, "statictics.gameWon"},
                                {&statictics.winningStreak, "statictics.winningStreak"},
                                {&statictics.bestMoves, "statictics.bestMoves"},
                                {&statictics.bestScore, "statictics.bestScore"},
                                {&statictics.cumulativeScore, "statictics.cumulativeScore"},
                                {&statictics.totalScore, "statictics.totalScore"},
                                {&statictics.lastGamewinstreak, "statictics.lastGamewinstreak"}})
        ClampCount(*member, name, issues);
    Clamp(statictics.bestTimes, 0.0f, kForever, "statictics.bestTimes", issues);
}

PlayerUser ReadPlayerUser(std::string_view text, eng::JsonIssues& issues) {
    PlayerUser player = eng::readJson<PlayerUser>(text, &issues);
    // Runs once the defaults are in place: if MaxLevelUnlockted could not be read and fell back to
    // 1, a stored selection of 7 is brought down to 1.
    player.ClampToRanges(issues);
    return player;
}
