// Owner of the player profile: loads it from the save store when the level scene creates it, shows it on
// the HUD when the scene starts, counts play time every frame, and writes it back at the game's save points.
//
// A store that could not be read at load time leaves the profile at its defaults; saving that profile
// would replace the player's progress with a new player's, so such a scene never saves. A save that fails
// (full disk, read-only folder) keeps the file as it was; the profile it held is what the next level loads,
// until a save point writes it.
#pragma once

#include <cstdint>

#include "game/flow/ProfileStore.h"
#include "game/flow/UserData.h"
#include "kit/SceneSingleton.h"

namespace Orin::Velmora {

/// The save points of a world's life, kept across scene loads: how many wrote the profile and how many did
/// not (a failed commit, or a store that could not be read). What a headless run reports at its end.
struct SavePointCount {
    explicit SavePointCount(Platform::World&) {}
    int written = 0;
    int failed = 0;
};

class UserManager : public SceneSingleton<UserManager> {
    VELMORA_COMPONENT(UserManager, SceneSingleton<UserManager>)
public:
    /// Money of a new player.
    static constexpr std::int32_t DEFAULT_MONEY = Orin::Velmora::DEFAULT_MONEY;

    /// The profile of this scene.
    Orin::Velmora::UserData& UserData() { return mUserData; }
    const Orin::Velmora::UserData& UserData() const { return mUserData; }
    /// The profile of the scene's UserManager, or null when the scene has none.
    static Orin::Velmora::UserData* Current() {
        UserManager* users = Inst();
        return users ? &users->mUserData : nullptr;
    }

    /// Writes the thirteen keys in one transaction, then shows the money on the HUD. False (one error line)
    /// when nothing was written: no store, a store unreadable at load time, or a failed commit.
    bool Save();
    /// Removes the thirteen keys from the store; the profile in memory stays as it is.
    void DeleteAll();

    /// Whether the profile was read from a store (false: defaults, and saves are refused).
    bool LoadedFromStore() const { return mLoadedFromStore; }

    void OnStart() override;
    void OnUpdate() override;

protected:
    void OnSingletonAwake() override;

private:
    void Load();
    void ShowMoney() const;

    Orin::Velmora::UserData mUserData;
    bool mLoadedFromStore = false;
};

} // namespace Orin::Velmora
