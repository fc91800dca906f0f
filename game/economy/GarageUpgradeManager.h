// The garage: rank and gauge from the parts bought, the camera flights between viewpoints while it is
// open, and the set-up of the parts.
#pragma once

#include <cstdint>
#include <vector>

#include "game/economy/GarageRank.h"
#include "kit/SceneSingleton.h"
#include "platform/core/Handle.h"
#include "platform/core/Math.h"
#include "platform/core/SceneObject.h"

namespace Platform {
class Camera;
}

namespace Orin::Velmora {

class GarageParts;

class GarageUpgradeManager : public Orin::SceneSingleton<GarageUpgradeManager> {
    VELMORA_COMPONENT(GarageUpgradeManager, Orin::SceneSingleton<GarageUpgradeManager>)
public:
    std::int32_t requireGarageParts = 5;
    std::int32_t currentCameraPos = 0;
    std::int32_t unlockCountPrev = 0;
    GarageRank rankPrev = GarageRank::None;
    bool now = false;
    bool moving = false;
    Platform::Vec3 initCameraPos{0, 0, 0};
    Platform::Quat initCameraRot{};

    void Fields(Platform::FieldVisitor& v) override;
    void OnStart() override;

    Platform::Camera* mainCamera() const;
    /// Empty when the scene has no viewpoint folder.
    const std::vector<Platform::Handle<Platform::SceneObject>>& cameraPositions() const;
    /// Empty when the scene has no parts folder.
    const std::vector<Platform::Handle<GarageParts>>& garagePartsList() const;
    bool IsBonus() const;

    std::int32_t GetUnlockCount() const;
    GarageRank GetRank() const;
    float GetGaugeValue(std::int32_t num, GarageRank rank) const;
    bool GetCanBuy() const;
    void StartGarage();
    void FinishGarage();
    void GoNext();
    void GoPrev();
    void StartMoveCamera(std::int32_t targetIndex);
    void DOGauge();
    void SetAllBillboardsActive(bool active, GarageParts* exclude);

protected:
    void OnSingletonAwake() override {}

private:
    void SetCameraAnimatorEnabled(bool enabled);
};

} // namespace Orin::Velmora
