// The second phase of a level: the selector offers the chosen vehicle's stretch lengths; the chosen one is
// cut and pulled back in a short cinematic before placement starts.
#pragma once

#include <cstdint>
#include <functional>

#include "game/flow/CatalogTypes.h"
#include "kit/SceneSingleton.h"
#include "platform/anim/Animator.h"
#include "platform/core/Math.h"
#include "platform/core/Routine.h"

namespace Platform {
class ParticleEmitter;
}

namespace Orin::Velmora {

class Car;

class MoveRearManager : public Orin::SceneSingleton<MoveRearManager> {
    VELMORA_COMPONENT(MoveRearManager, Orin::SceneSingleton<MoveRearManager>)
public:
    /// One stretch button: selector position, recipe and parts-icon number.
    struct StretchButton {
        std::int32_t index;
        RecipeType recipe;
        std::int32_t sprite;
    };

    void Fields(Platform::FieldVisitor& v) override;

    void Initialize(std::function<void()> ended_callback);
    std::int32_t GetUnlockStretchPrice(CarType carType, RecipeType recipeType) const;
    Platform::Routine MoveRearProcess();
    void MoveBackHead();

    /// The cutter's parent move for a vehicle (zero for those that need none).
    static Platform::Vec3 CutterOffset(CarType type);
    /// The stretch buttons a vehicle offers at a stage, in position order.
    static std::vector<StretchButton> StretchButtons(CarType type, std::int32_t stage);

    bool CanProcess() const { return mCanProvess; }

protected:
    void OnSingletonAwake() override {}

private:
    static constexpr std::int32_t LIMO_REAR_RECEDE = Platform::Animator::StringToHash("recede");
    static constexpr std::int32_t LIMO_REAR_RECEDE_050 = Platform::Animator::StringToHash("recede_050");
    static constexpr std::int32_t LIMO_REAR_RECEDE_075 = Platform::Animator::StringToHash("recede_075");
    static constexpr std::int32_t CUTTER_ANIM = Platform::Animator::StringToHash("cutter_21slide");
    static constexpr std::int32_t CAMERA_APPROACH_ANIM = Platform::Animator::StringToHash("camera_99frame");
    static constexpr std::int32_t CAMERA_LEAVE_ANIM = Platform::Animator::StringToHash("camera_01widen");
    static constexpr std::int32_t CAMERA_LEAVE_SHORT_ANIM = Platform::Animator::StringToHash("camera_01widen_short");
    static constexpr std::int32_t CAMERA_LEAVE_LOW_ANIM = Platform::Animator::StringToHash("camera_01widen_low");
    static constexpr std::int32_t CAMERA_START_POS_ANIM = Platform::Animator::StringToHash("camera_cs_lf_pan");
    static constexpr std::int32_t CAMERA_START_POS_SHORT_ANIM =
        Platform::Animator::StringToHash("camera_cs_lf_pan_short");
    static constexpr std::int32_t CAMERA_START_POS_LOW_ANIM = Platform::Animator::StringToHash("camera_cs_lf_pan_low");
    static constexpr std::int32_t CAMERA_START_POS_SHORT_LOW_ANIM =
        Platform::Animator::StringToHash("camera_cs_lf_pan_short_low");

    void SetupButton(std::int32_t index, RecipeType recipeType, std::int32_t sprite);
    void OnClickCallback(RecipeType rType, std::int32_t index);
    void MoveRear();
    Platform::Routine UnlockAndMoveRear(RecipeType rType, std::int32_t price, float seconds);

    Platform::Handle<Platform::Animator> mCameraAnimator;
    Platform::Handle<Platform::Animator> mLimoAnimator;
    Platform::Handle<Platform::Animator> mHeadPartsAnimator;
    Platform::Handle<Platform::SceneObject> mCutterObj;
    Platform::Handle<Platform::Animator> mCutterAnimator;
    Platform::Handle<Platform::ParticleEmitter> mSparkEffect;
    bool mCanProvess = false;
    Platform::Handle<Car> chosenCar;
    std::function<void()> mEnded_Callback;
    bool CompleteUnlockAnimation = false;
};

} // namespace Orin::Velmora
