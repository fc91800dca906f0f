// A movable part: follows the pointer over its set's drag surface, snaps to the nearest open target and is
// placed when released over its own target.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "game/build/PartTarget.h"
#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/tween/Tween.h"

namespace Platform {
class Renderer;
}

namespace Orin::Velmora {

class PlaceablePartSet;

class PlaceablePart : public Platform::Behaviour {
    VELMORA_COMPONENT(PlaceablePart, Platform::Behaviour)
public:
    static constexpr const char* UseRadarKeyword = "_UseRim";
    static constexpr const char* EmissionKeyword = "_EMISSION";
    static constexpr float FlashAnimDuration = 0.25f;
    /// The snap home: the part lands a little small and springs to its size with an overshoot.
    static constexpr float SnapStartScale = 0.7f;
    static constexpr float SnapDuration = 0.4f;

    float sqrDistToSnap = 0.8f;
    Platform::Color flashColor{0.24f, 0.24f, 0.031f, 1.0f};
    /// Raised once when a drag ends. Created when the component is first enabled.
    std::vector<std::function<void()>> onStopDrag;
    std::vector<PartTarget> targetObjects;
    Platform::Handle<PlaceablePartSet> targetSet;
    std::int32_t movableIndex = -1;
    bool isSet = false;
    bool isDragging = false;
    Platform::Vec3 defaultScale{1, 1, 1};
    bool isSnap = false;
    bool triggeredNext = false;
    std::optional<PartTarget> prevSnappedTarget;

    void Fields(Platform::FieldVisitor& v) override {
        Behaviour::Fields(v);
        v("sqrDistToSnap", sqrDistToSnap);
        v("flashColor", flashColor);
        v("movableIndex", movableIndex);
        v("isSet", isSet);
    }

    void OnEnable() override;
    void OnUpdate() override;

    void StartDrag();
    void SpawnAnim();
    void SetVisible(bool visible);
    void SetRadar(bool enabled);
    void UnspawnAnim();
    void Deactivate();
    void PlaceAnim();
    /// The bounce and the sparkle of a part that lands on its target; decoration that nothing waits for.
    void SnapAnim();
    void FlashAnim(Platform::Renderer& renderer);
    void TriggerNextTarget();
    void UpdatePosition();

    std::optional<PartTarget> targetInSnapDistance();
    std::optional<PartTarget> calcTargetInSnapDistance();
    float sqrDistToTarget(const Platform::SceneObject& o) const;
    bool isInSnapDistance(const Platform::SceneObject& o) const;

    /// The component's own transform stays reachable next to the placement operation.
    using Behaviour::Place;
    void Place(const PartTarget& snappedTarget);

private:
    bool mFirstEnabled = false;
    /// The running scale effect (grow on spawn, bounce on snap): one replaces the other.
    Platform::Tween mScaleTween;
};

} // namespace Orin::Velmora
