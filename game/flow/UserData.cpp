/*
 * Changes and queries the in-memory profile where a plain assignment is not enough. Money and
 * counter increments go through SaturatingAdd, while the paired setters store their values as
 * given. Part unlocks are found by the pair's text and garage unlocks by list position; in both, a
 * missing entry reads as locked.
 */
#include "game/flow/UserData.h"

#include <limits>

#include "platform/core/Log.h"

namespace Orin::Velmora {

std::int32_t SaturatingAdd(std::int32_t a, std::int32_t b) {
    // Widened first, because a 32-bit sum would overflow before it could be tested: 2147483647 + 1
    // gives 2147483648 here and is then held at 2147483647.
    const std::int64_t sum = static_cast<std::int64_t>(a) + b;
    if (sum > std::numeric_limits<std::int32_t>::max()) return std::numeric_limits<std::int32_t>::max();
    if (sum < std::numeric_limits<std::int32_t>::min()) return std::numeric_limits<std::int32_t>::min();
    return static_cast<std::int32_t>(sum);
}

std::int32_t UserData::unlockedCount() const { return SaturatingAdd(mUnlockedWCoinCount, mUnlockedWAdCount); }

void UserData::AddMoney(std::int32_t value) {
    mMoney = SaturatingAdd(mMoney, value);
    mTotalGetMoney = SaturatingAdd(mTotalGetMoney, value);
}

bool UserData::IsUnlocked(const CarPartPair& p) const {
    // find, unlike operator[], adds no entry for a part that was merely asked about; a stored
    // false also counts as locked.
    auto it = mIsUnlockedPart.find(p.ToString());
    return it != mIsUnlockedPart.end() && it->second;
}

void UserData::Unlock(const CarPartPair& p) { mIsUnlockedPart[p.ToString()] = true; }

void UserData::AddSeenInterstitialAdCount() {
    mSeenInterstitialAdCount = SaturatingAdd(mSeenInterstitialAdCount, 1);
    Platform::LogInfo("seenInterstitialAdCount = {0}", mSeenInterstitialAdCount);
}

void UserData::AddSeenRewardAdCount() {
    mSeenRewardAdCount = SaturatingAdd(mSeenRewardAdCount, 1);
    Platform::LogInfo("seenRewardAdCount = {0}", mSeenRewardAdCount);
}

void UserData::SetSeenAdCounts(std::int32_t inters, std::int32_t reward) {
    mSeenInterstitialAdCount = inters;
    mSeenRewardAdCount = reward;
}

void UserData::AddUnlockCountWCoin() { mUnlockedWCoinCount = SaturatingAdd(mUnlockedWCoinCount, 1); }
void UserData::AddUnlockCountWAd() { mUnlockedWAdCount = SaturatingAdd(mUnlockedWAdCount, 1); }

void UserData::SetUnlockCounts(std::int32_t wCoin, std::int32_t wAd) {
    mUnlockedWCoinCount = wCoin;
    mUnlockedWAdCount = wAd;
}

bool UserData::IsUnlockedGarageParts(std::int32_t index) const {
    return index >= 0 && static_cast<std::size_t>(index) < mUnlockedGarageParts.size() &&
           mUnlockedGarageParts[static_cast<std::size_t>(index)];
}

void UserData::UnlockGarageParts(std::int32_t index) {
    // A negative index from broken data is ignored rather than growing the list without end.
    if (index < 0) return;
    const auto i = static_cast<std::size_t>(index);
    if (i < mUnlockedGarageParts.size()) {
        mUnlockedGarageParts[i] = true;
        return;
    }
    // Fills the gap before the new entry: with 2 entries and index 4, resize leaves 4 and
    // push_back makes entry 4 true, 5 in total.
    mUnlockedGarageParts.resize(i, false);
    mUnlockedGarageParts.push_back(true);
}

} // namespace Orin::Velmora
