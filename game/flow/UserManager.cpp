#include "game/flow/UserManager.h"

#include <optional>

#include "game/flow/LevelState.h"
#include "game/flow/ProfileHud.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/store/SaveStore.h"

namespace Orin::Velmora {

VELMORA_REGISTER_WITH(UserManager, [](auto& t) {
    t.Operation("Save", &UserManager::Save);
    t.Operation("DeleteAll", &UserManager::DeleteAll);
})

namespace {

/// The profile of the last save point whose save failed (a full disk, a read-only folder). The world keeps
/// it across scene loads: the next level starts from what the player earned rather than from the older file,
/// and its next save point writes it. Gone once a save succeeds.
struct UnsavedProfile {
    explicit UnsavedProfile(Platform::World&) {}
    std::optional<Orin::Velmora::UserData> profile;
};

} // namespace

void UserManager::OnSingletonAwake() {
    mUserData = Orin::Velmora::UserData();
    Load();
}

void UserManager::Load() {
    Platform::SaveStore* store = GetWorld().Service<Platform::SaveStore>();
    if (!store) {
        Platform::LogInfo("UserManager: no save store in this world; starting from a new player's profile");
        mUserData = DefaultProfile();
        mLoadedFromStore = false;
        return;
    }
    if (UnsavedProfile* unsaved = GetWorld().Service<UnsavedProfile>(); unsaved && unsaved->profile) {
        mUserData = *unsaved->profile;
        mUserData.SetCarPlayTime(0);
        mLoadedFromStore = true;
        Platform::LogInfo("UserManager: the last save point was not written; going on from its profile");
        return;
    }
    mUserData = LoadProfile(*store);
    // Asked after the loads: they are what opens the file.
    mLoadedFromStore = store->IsReadable();
    if (!mLoadedFromStore)
        Platform::LogError("UserManager: the save store {0} could not be read; playing from a new player's profile "
                           "and leaving the file untouched",
                           store->FilePath().string());
}

bool UserManager::Save() {
    Platform::SaveStore* store = GetWorld().Service<Platform::SaveStore>();
    bool saved = false;
    if (!store) {
        Platform::LogError("UserManager: no save store in this world; the profile is not saved");
    } else if (!mLoadedFromStore) {
        Platform::LogError("UserManager: not saving: {0} could not be read when this level started, and saving "
                           "would replace the player's progress with a new profile",
                           store->FilePath().string());
    } else {
        // A failed commit is logged once by the store and leaves the last saved profile in the file; the
        // next save point writes everything again.
        saved = SaveProfile(*store, mUserData);
        if (!saved)
            GetWorld().Ensure<UnsavedProfile>().profile = mUserData;
        else if (UnsavedProfile* unsaved = GetWorld().Service<UnsavedProfile>())
            unsaved->profile.reset();
    }
    SavePointCount& count = GetWorld().Ensure<SavePointCount>();
    ++(saved ? count.written : count.failed);
    ShowMoney();
    return saved;
}

void UserManager::DeleteAll() {
    Platform::SaveStore* store = GetWorld().Service<Platform::SaveStore>();
    if (!store) {
        Platform::LogError("UserManager: no save store in this world; nothing to delete");
        return;
    }
    if (UnsavedProfile* unsaved = GetWorld().Service<UnsavedProfile>()) unsaved->profile.reset();
    if (!DeleteProfile(*store)) Platform::LogError("UserManager: the profile keys were not deleted");
}

void UserManager::ShowMoney() const {
    if (ProfileHud* ui = ProfileHud::Current()) ui->SetMoneyText(mUserData.Money());
}

void UserManager::OnStart() {
    if (ProfileHud* ui = ProfileHud::Current()) {
        ui->SetMoneyText(mUserData.Money());
        ui->SetStageValue(mUserData.Stage());
        ui->SetVibrationButtonText(mUserData.vibrationEnabled());
        ui->SetSoundButtonText(mUserData.soundEnabled());
    } else {
        Platform::LogError("UserManager: no InGameUIManager in the scene; money, stage and vibration are not shown");
    }
    if (LevelState* flow = LevelState::Current()) {
        flow->UpdateVibrationEnabled(mUserData.vibrationEnabled());
        flow->UpdateSoundEnabled(mUserData.soundEnabled());
    }
}

void UserManager::OnUpdate() {
    const float dt = GetWorld().GetClock().deltaTime;
    mUserData.addPlayTime(dt);
    mUserData.AddCarPlayTime(dt);
}

} // namespace Orin::Velmora
