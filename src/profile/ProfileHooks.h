#pragma once

// What the profile owner asks of the objects above the profile. Each slot is filled by the object that
// answers it, in its awake and for as long as it lives (the board's ResourceHelper, the shell's
// AudioManager); an empty slot is skipped, as in a world built without that object.

// The catalogues whose unlock lists follow the profile.
class ProfileCatalogue {
public:
    inline static ProfileCatalogue* current = nullptr;

    // The unlock lists rebuilt from the profile: the owner's first start-up step once the profile is read.
    virtual void InitGamePlay() = 0;
    // An id a cloud copy brings unlocks its catalogue entry too.
    virtual void UnlockTile(int tileID) = 0;
    virtual void UnlockBackground(int bgID) = 0;

protected:
    ~ProfileCatalogue() = default;
};

// The sound that takes its volumes from the profile: the owner's second start-up step.
class ProfileSound {
public:
    inline static ProfileSound* current = nullptr;

    virtual void InitMusic() = 0;

protected:
    ~ProfileSound() = default;
};
