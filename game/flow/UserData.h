// The player profile in memory: money, stage, unlocks, counters and settings. Changed only through the
// operations below; stored by UserManager at the game's save points.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "game/flow/CatalogTypes.h"

namespace Orin::Velmora {

// A plain value: UserManager copies it whole to keep an unsaved profile and to take it back in the
// next level. The setters here store what they are given without a range check, so a figure from
// the save file arrives unchanged.
class UserData {
public:
    using UnlockMap = std::map<std::string, bool, std::less<>>;

    std::int32_t Money() const { return mMoney; }
    // Has no key in the profile table, so it is not saved; a load starts it again from the loaded
    // balance.
    std::int32_t totalGetMoney() const { return mTotalGetMoney; }
    const UnlockMap& IsUnlockedPart() const { return mIsUnlockedPart; }
    std::int32_t Stage() const { return mStage; }
    float totalPlayTime() const { return mTotalPlayTime; }
    float nowCarPlayTime() const { return mNowCarPlayTime; }
    float adTimer() const { return mAdTimer; }
    std::int32_t seenInterstitialAdCount() const { return mSeenInterstitialAdCount; }
    std::int32_t seenRewardAdCount() const { return mSeenRewardAdCount; }
    std::int32_t unlockedWCoinCount() const { return mUnlockedWCoinCount; }
    std::int32_t unlockedWAdCount() const { return mUnlockedWAdCount; }
    std::int32_t unlockedCount() const;
    std::int32_t gaugeProgress() const { return mGaugeProgress; }
    const std::vector<bool>& unlockedGarageParts() const { return mUnlockedGarageParts; }
    bool vibrationEnabled() const { return mVibrationEnabled; }
    bool soundEnabled() const { return mSoundEnabled; }

    /// Signed: spending passes the negative price. Saturates at the 32-bit limits.
    void AddMoney(std::int32_t value);
    // Replaces the whole map rather than merging into it, so parts unlocked before the call are
    // forgotten unless `dict` holds them.
    void InitUnlocks(UnlockMap dict) { mIsUnlockedPart = std::move(dict); }
    bool IsUnlocked(const CarPartPair& p) const;
    void Unlock(const CarPartPair& p);
    void SetStage(std::int32_t value) { mStage = value; }
    void SetVibrationEnabled(bool enabled) { mVibrationEnabled = enabled; }
    void SetSoundEnabled(bool enabled) { mSoundEnabled = enabled; }
    void addPlayTime(float time) { mTotalPlayTime += time; }
    void SetTotalPlayTime(float time) { mTotalPlayTime = time; }
    void SetTotalGetMoney(std::int32_t val) { mTotalGetMoney = val; }
    void AddCarPlayTime(float time) { mNowCarPlayTime += time; }
    void SetCarPlayTime(float val) { mNowCarPlayTime = val; }
    void AddAdTimer(float time) { mAdTimer += time; }
    void SetAdTimer(float val) { mAdTimer = val; }
    void AddSeenInterstitialAdCount();
    void AddSeenRewardAdCount();
    // Takes both counters, so a loader that knows one passes the current value of the other:
    // stored counts 4 and 2 arrive as (4, 0), then (4, 2).
    void SetSeenAdCounts(std::int32_t inters, std::int32_t reward);
    void AddUnlockCountWCoin();
    void AddUnlockCountWAd();
    // Works as SetSeenAdCounts does: the loader of each key hands back the other counter as it
    // stands.
    void SetUnlockCounts(std::int32_t wCoin, std::int32_t wAd);
    void SetGaugeProgress(std::int32_t val) { mGaugeProgress = val; }
    void SetIsUnlockedGarageParts(std::vector<bool> list) { mUnlockedGarageParts = std::move(list); }
    bool IsUnlockedGarageParts(std::int32_t index) const;
    /// Sets entry `index`, growing the list with false entries up to it.
    void UnlockGarageParts(std::int32_t index);

private:
    // Must start at 0, not at the new player's money: a load adds the stored balance to it, and
    // any other start would be counted on top.
    std::int32_t mMoney = 0;
    std::int32_t mTotalGetMoney = 0;
    UnlockMap mIsUnlockedPart;
    // The same value a load uses for an absent "Stage" key, so a fresh profile and an empty store
    // agree.
    std::int32_t mStage = 1;
    float mTotalPlayTime = 0;
    float mNowCarPlayTime = 0;
    float mAdTimer = 0;
    std::int32_t mSeenInterstitialAdCount = 0;
    std::int32_t mSeenRewardAdCount = 0;
    std::int32_t mUnlockedWCoinCount = 0;
    std::int32_t mUnlockedWAdCount = 0;
    std::int32_t mGaugeProgress = 0;
    std::vector<bool> mUnlockedGarageParts;
    bool mVibrationEnabled = true;
    bool mSoundEnabled = true;
};

/// a + b, held at the 32-bit limits instead of overflowing.
std::int32_t SaturatingAdd(std::int32_t a, std::int32_t b);

} // namespace Orin::Velmora
