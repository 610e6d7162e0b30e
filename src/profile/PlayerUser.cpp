#include "profile/PlayerUser.h"

#include <algorithm>

namespace {
bool inPack(const ResultPlaying& r, int packID) {
    int first = packID * PlayerUser::kLevelsPerPack + 1;
    return r.mapID >= first && r.mapID < first + PlayerUser::kLevelsPerPack;
}
}  // namespace

void PlayerUser::AddResult(const ResultPlaying& p) {
    // LevelSelected, not p.mapID: replaying an old level never opens a new one.
    if (LevelSelected >= MaxLevelUnlockted) ++MaxLevelUnlockted;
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
    coint = std::max(coint, cloud.coint);
    hintCount = std::max(hintCount, cloud.hintCount);
    shufflecount = std::max(shufflecount, cloud.shufflecount);
    undoCount = std::max(undoCount, cloud.undoCount);
    if (cloud.MaxLevelUnlockted >= MaxLevelUnlockted && listResult.size() < cloud.listResult.size()) {
        MaxLevelUnlockted = cloud.MaxLevelUnlockted;
        listResult = cloud.listResult;
        LevelSelected = cloud.LevelSelected;
    }
    auto extend = [](std::vector<int>& local, const std::vector<int>& more,
                     const std::function<void(int)>& tell) {
        for (int id : more) {
            if (std::find(local.begin(), local.end(), id) != local.end()) continue;
            local.push_back(id);
            if (tell) tell(id);
        }
    };
    extend(listTileUnlock, cloud.listTileUnlock, tileUnlocked);
    extend(listbackgroundUnlock, cloud.listbackgroundUnlock, backgroundUnlocked);
}
