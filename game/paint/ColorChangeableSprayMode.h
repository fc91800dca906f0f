// The spray painting mode of the colour step: switches the vehicle's paint colliders on, puts the spray
// tool in the scene, offers the vehicle's colourings as spray colours and ends with "Done", handing the
// measured coverage to the level flow as the paint score.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "game/flow/CatalogTypes.h"
#include "game/hud/SprayPaintingState.h"
#include "game/paint/ColorChangeable.h"
#include "game/paint/ColorChangeablePainterMove.h"
#include "platform/core/Component.h"
#include "platform/core/Enum.h"
#include "platform/core/Math.h"
#include "platform/core/SceneObject.h"
#include "platform/physics/MeshCollider.h"

namespace Orin::Velmora {

class CarColoring;

class ColorChangeableSprayMode : public Platform::Behaviour, public SprayPaintingState {
    VELMORA_COMPONENT(ColorChangeableSprayMode, Platform::Behaviour)
public:
    enum class PaintState : std::int32_t { None = 0, PaintingMode = 1, PaintFin = 2 };

    /// The instance of the current world, or null. A second instance destroys itself.
    static ColorChangeableSprayMode* Inst();

    /// The colour last chosen.
    Platform::Color changeColor = Platform::Color::White();
    /// The painted share 0..1, written by the spray HUD while painting.
    float paintRatio = 0;
    /// A second spray tool template; nothing instantiates it.
    Platform::Handle<Platform::SceneObject> pf_spray;
    /// The spray tool template; carries a ColorChangeablePainterMove.
    Platform::Handle<Platform::SceneObject> pf_spray_ToLine;
    /// The spray tool made from the template at Initialize.
    Platform::Handle<ColorChangeablePainterMove> sprayCont_toLine;
    /// Enter PaintingMode as soon as the component starts.
    bool isForceRotatino = false;

    PaintState currentPaintState() const { return mCurrentPaintState; }
    void SetCurrentPaintState(PaintState state) { mCurrentPaintState = state; }
    bool IsSprayPainting() const override { return mCurrentPaintState == PaintState::PaintingMode; }
    void SetPaintRatio(float ratio) override { paintRatio = ratio; }

    void Initialize(std::function<void()> ended_callback);
    void EnableAllPaintColliders();
    void RegisterPaintCollider(Platform::MeshCollider* c);
    void SetupButton(std::int32_t pos, const CarColoring& coloring);
    bool isRewardColorUnlocked() const;
    CarPartPair RewardColorPart() const;

    void OnClickColorCallback(const Platform::Color& color, std::int32_t buttonPos, bool isReward);
    void OnClickRewardColorCallback(const Platform::Color& color, std::int32_t buttonPos);
    void OnClickFreeColorCallback(const Platform::Color& color);
    void OnClickDoneButtonCallback();

    void RegisterColorChangeable(ColorChangeable* inst);
    void SetColor(const Platform::Color& color);

    const std::vector<Platform::Handle<Platform::MeshCollider>>& PaintColliders() const { return mPaintColliderList; }

    void OnCreate() override;
    void OnStart() override;
    void OnDestroy() override;

    void Fields(Platform::FieldVisitor& v) override {
        Behaviour::Fields(v);
        v("mColorCangeableList", mColorCangeableList);
        v("changeColor", changeColor);
        v("mPaintColliderList", mPaintColliderList);
        v("paintRatio", paintRatio);
        v("currentPaintState", mCurrentPaintState);
        v("pf_spray", pf_spray);
        v("pf_spray_ToLine", pf_spray_ToLine);
        v("sprayCont_toLine", sprayCont_toLine);
        v("isForceRotatino", isForceRotatino);
    }

private:
    std::vector<Platform::Handle<ColorChangeable>> mColorCangeableList;
    std::function<void()> mEnded_Callback;
    std::vector<Platform::Handle<Platform::MeshCollider>> mPaintColliderList;
    PaintState mCurrentPaintState = PaintState::None;
};

VELMORA_ENUM_NAMES(ColorChangeableSprayMode::PaintState, {0, "None"}, {1, "PaintingMode"}, {2, "PaintFin"})

} // namespace Orin::Velmora
