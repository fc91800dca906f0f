/*
 * Carries a draggable part from pick-up to placement. While a drag runs, each update moves the
 * part to the point under the pointer and then pulls it onto the nearest target in range; on
 * release the part is placed, shrunk away or switched off, depending on the target it is near. The
 * nearest-target answer is shared through the manager, so parts dragged together act on the same
 * one. Placing reports the target's index to the manager, and the end of the flash tweens asks it,
 * once per part, whether the section is complete.
 */
#include "game/build/PlaceablePart.h"
#include "game/flow/GameSound.h"

#include <limits>

#include "game/build/PlacePartsManager.h"
#include "game/build/PlaceablePartSet.h"
#include "game/flow/LevelState.h"
#include "game/hud/InGameUIManager.h"
#include "game/paint/PaintCountSetter.h"
#include "platform/core/Clock.h"
#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"
#include "platform/core/World.h"
#include "platform/input/Input.h"
#include "platform/physics/Physics.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/ParticleEmitter.h"
#include "platform/render/RenderTweens.h"
#include "platform/render/Renderer.h"
#include "platform/sdk/Services.h"
#include "platform/tween/PlacementTweens.h"

namespace Orin::Velmora {

namespace {

constexpr const char* SPARKLE_NAME = "PlaceSparkle";
const Platform::Color SPARKLE_COLOR{1.0f, 0.93f, 0.55f, 1.0f};

Platform::Color Scaled(const Platform::Color& c, float k) { return {c.r * k, c.g * k, c.b * k, c.a * k}; }

// Leaves out the square root, so the result may only be compared with a squared limit: a limit of
// 0.8 reaches about 0.89 units.
float SqrDistance(const Platform::Vec3& a, const Platform::Vec3& b) {
    const Platform::Vec3 d = a - b;
    return d.x * d.x + d.y * d.y + d.z * d.z;
}

} // namespace

// Runs its body on the first enabling only. A part is switched off while shrunk to a hundredth of
// its size, so reading defaultScale again on a later enabling would record that tiny scale as the
// full one.
void PlaceablePart::OnEnable() {
    if (mFirstEnabled) return;
    mFirstEnabled = true;
    onStopDrag.clear();
    defaultScale = Place().LocalScale();
    targetObjects.clear();
    isSet = false;
}

void PlaceablePart::OnUpdate() {
    if (!isDragging) return;
    const Platform::Input& input = Platform::Input::Get();
    if (input.PointerHeld()) {
        UpdatePosition();
        return;
    }
    // A frame in which the pointer is neither held nor released leaves the drag running.
    if (!input.PointerReleased()) return;

    // Cleared before the handlers run, so that they already see the drag as ended.
    isDragging = false;
    // Handlers may add or remove handlers of their own; raise a copy.
    const auto handlers = onStopDrag;
    for (const auto& handler : handlers)
        if (handler) handler();

    // The part is not moved on the release frame, so the search uses the place the last drag
    // update left it in. A snapped part sits exactly on its target and is found at distance 0.
    const std::optional<PartTarget> target = targetInSnapDistance();
    if (!target) {
        PlaySound("Miss");
        UnspawnAnim();
    } else if (target->index == movableIndex) {
        Place(*target);
    } else {
        // The sibling spawned for that target takes it.
        Deactivate();
    }
}

void PlaceablePart::UpdatePosition() {
    Platform::Camera* camera = Platform::Camera::Main();
    if (!camera) {
        Platform::LogError("PlaceablePart: no main camera to drag {0}", Owner().Name());
        return;
    }
    const Platform::Ray ray = camera->ScreenPointToRay(Platform::Input::Get().PointerPosition());
    Platform::RaycastHit hit;
    // A ray that hits nothing leaves the position and the snap state as they were.
    if (!Platform::Physics::Raycast(ray, hit)) return;
    // The part goes back under the pointer before the search, which measures from the part's
    // position. Searching from the snapped position would give distance 0 every frame, and the
    // part could not be pulled off its target.
    Place().SetPosition(hit.point);

    const std::optional<PartTarget> target = targetInSnapDistance();
    if (!target || !target->targetObject) {
        // Forgetting the snap makes a return to the same target count as a new one, with its sound
        // and vibration.
        isSnap = false;
        return;
    }
    Place().SetPosition(target->targetObject->Place().Position());
    // Parts dragged together all jump to the shared target, and only the one whose index matches
    // stays visible. With parts 0 and 1 near target 1, part 0 is hidden and part 1 is shown.
    const bool visible = movableIndex == target->index;
    SetVisible(visible);

    // Resting on the same target from frame to frame must not repeat the vibration and the sound.
    if (isSnap && prevSnappedTarget && prevSnappedTarget->index == target->index &&
        prevSnappedTarget->targetObject == target->targetObject)
        return;
    isSnap = true;
    prevSnappedTarget = target;
    LevelState* loop = LevelState::Current();
    if (visible && loop && loop->vibrationEnabled)
        Platform::Services::Of(GetWorld()).Haptics().PlayConstant(1.0f, 1.0f, 0.01f);
    if (visible) PlaySound("Snap");
}

// Does not fill targetObjects, which Deactivate empties; the caller has to supply the open targets
// for each drag.
void PlaceablePart::StartDrag() {
    isDragging = true;
    PlaySound("PickUp");
    SpawnAnim();
}

void PlaceablePart::SpawnAnim() {
    // Two running tweens would both write the scale, so the older one is stopped first.
    if (mScaleTween.IsActive()) mScaleTween.Kill();
    Place().SetLocalScale(defaultScale * 0.01f);
    mScaleTween = Platform::TweenLocalScale(Place(), defaultScale, 0.5f);
}

void PlaceablePart::SnapAnim() {
    if (mScaleTween.IsActive()) mScaleTween.Kill();
    Place().SetLocalScale(defaultScale * SnapStartScale);
    mScaleTween = Platform::TweenLocalScale(Place(), defaultScale, SnapDuration).SetEase(Platform::Ease::OutBack);

    // One small burst of sparks, made on the first landing and replayed on any later one.
    Platform::SceneObject* sparkle = Owner().FindChild(SPARKLE_NAME);
    if (!sparkle) {
        sparkle = GetWorld().CreateObject(SPARKLE_NAME, &Owner());
        auto* sparks = sparkle->Add<Platform::ParticleEmitter>();
        // Keeps the burst tied to the Play call below instead of to the object becoming active.
        sparks->playOnActivation = false;
        sparks->looping = false;
        sparks->duration = 0.1f;
        // With no continuous rate, all 28 particles come from the single burst.
        sparks->rate = 0;
        sparks->burst = 28;
        sparks->lifetime = 0.55f;
        sparks->speed = 2.2f;
        sparks->size = 0.09f;
        sparks->spread = 180;
        sparks->startColor = SPARKLE_COLOR;
    }
    if (auto* sparks = sparkle->Get<Platform::ParticleEmitter>()) sparks->Play();
}

// Switches renderers and lights, not the object itself, so a hidden part still gets its updates
// and goes on following the pointer.
void PlaceablePart::SetVisible(bool visible) {
    for (Platform::Renderer* r : Owner().GetAllInChildren<Platform::Renderer>()) r->SetEnabled(visible);
    for (Platform::Light* light : Owner().GetAllInChildren<Platform::Light>()) {
        Platform::LogInfo("Light {0}", Platform::Format("{0} (Light)", light->Owner().Path()));
        light->SetEnabled(visible);
    }
}

void PlaceablePart::SetRadar(bool enabled) {
    for (Platform::Renderer* r : Owner().GetAllInChildren<Platform::Renderer>()) {
        for (std::size_t i = 0; i < r->MaterialCount(); ++i) {
            std::shared_ptr<Platform::Material> m = r->MaterialInstance(i);
            // Materials without this property are passed over, so a part may mix materials that
            // have the rim switch with ones that lack it.
            if (m && m->HasFloat(UseRadarKeyword)) m->SetFloat(UseRadarKeyword, enabled ? 1.0f : 0.0f);
        }
    }
}

void PlaceablePart::UnspawnAnim() {
    // The tween can outlive the part, so the callback holds a handle and checks it instead of
    // capturing a raw pointer.
    Platform::Handle<PlaceablePart> self(this);
    Platform::TweenLocalScale(Place(), defaultScale * 0.01f, 0.01f).OnComplete([self] {
        if (PlaceablePart* p = self.Get()) p->Deactivate();
    });
}

void PlaceablePart::Deactivate() {
    targetObjects.clear();
    if (Owner().ActiveSelf()) Owner().SetActive(false);
}

void PlaceablePart::PlaceAnim() {
    for (Platform::Renderer* r : Owner().GetAllInChildren<Platform::Renderer>()) FlashAnim(*r);
    for (Platform::Light* light : Owner().GetAllInChildren<Platform::Light>())
        Platform::TweenLightColor(*light, flashColor, FlashAnimDuration)
            .SetLoops(2, Platform::LoopType::Yoyo)
            .SetEase(Platform::Ease::InOutBounce);
}

// Starts one or two tweens per material: a rim flash where the material has that colour, and an
// emission flash in every case. Each one ends in TriggerNextTarget, which lets only the first
// through.
void PlaceablePart::FlashAnim(Platform::Renderer& renderer) {
    Platform::Handle<PlaceablePart> self(this);
    for (std::size_t i = 0; i < renderer.MaterialCount(); ++i) {
        std::shared_ptr<Platform::Material> m = renderer.MaterialInstance(i);
        if (!m) continue;
        if (m->HasColor(PlacePartsManager::RadarRimColorKeyword)) {
            Platform::LogInfo("FlashAnim: material {0} has {1}", m->Name(), PlacePartsManager::RadarRimColorKeyword);
            Platform::TweenMaterialColor(renderer, m, PlacePartsManager::RadarRimColorKeyword, Scaled(flashColor, 3.0f),
                                         FlashAnimDuration)
                .SetLoops(2, Platform::LoopType::Yoyo)
                .SetEase(Platform::Ease::InOutBounce)
                .OnComplete([self, m] {
                    // The callback shares ownership of the material, so the rim can be switched
                    // off even when the part is already gone.
                    m->SetFloat(UseRadarKeyword, 0.0f);
                    if (PlaceablePart* p = self.Get()) p->TriggerNextTarget();
                });
        }
        // Read before the keyword is enabled, so that the end of the flash switches emission off
        // only where it was off before.
        const bool wasEmissive = m->IsKeywordEnabled(EmissionKeyword);
        m->EnableKeyword(EmissionKeyword);
        Platform::TweenMaterialColor(renderer, m, PlacePartsManager::EmissionColorKeyword, flashColor,
                                     FlashAnimDuration)
            .SetLoops(2, Platform::LoopType::Yoyo)
            .SetEase(Platform::Ease::InOutBounce)
            .OnComplete([self, m, wasEmissive] {
                if (!wasEmissive) m->DisableKeyword(EmissionKeyword);
                if (PlaceablePart* p = self.Get()) p->TriggerNextTarget();
            });
    }
}

void PlaceablePart::TriggerNextTarget() {
    if (triggeredNext) return;
    // Set before the manager is called, so later tween completions, or a call back into this
    // method, do nothing.
    triggeredNext = true;
    if (PlacePartsManager* manager = PlacePartsManager::Inst()) manager->CheckIfSectionComplete();
}

// While the manager's cache is valid, its answer is returned whichever part computed it. An empty
// answer is cached too, so a miss is not searched again.
std::optional<PartTarget> PlaceablePart::targetInSnapDistance() {
    PlacePartsManager* manager = PlacePartsManager::Inst();
    if (!manager) return calcTargetInSnapDistance();
    if (manager->isFrameCacheValid()) return manager->cachedTarget;
    std::optional<PartTarget> best = calcTargetInSnapDistance();
    manager->updateCachedTarget(best, static_cast<std::int32_t>(Platform::Time::FrameCount()));
    return best;
}

// Picks the nearest living target, limit included. With a limit of 0.8 and squared distances of
// 0.9, 0.5 and 0.3, the third wins; on a tie the earlier entry stays. Whether a target is still
// open is not tested here, so the list must hold open ones only.
std::optional<PartTarget> PlaceablePart::calcTargetInSnapDistance() {
    std::optional<PartTarget> best;
    float bestD = std::numeric_limits<float>::max();
    for (const PartTarget& entry : targetObjects) {
        Platform::SceneObject* o = entry.targetObject.Get();
        if (!o) continue;
        const float d = sqrDistToTarget(*o);
        if (d <= sqrDistToSnap && d < bestD) {
            best = entry;
            bestD = d;
        }
    }
    return best;
}

float PlaceablePart::sqrDistToTarget(const Platform::SceneObject& o) const {
    return SqrDistance(o.Place().Position(), Place().Position());
}

bool PlaceablePart::isInSnapDistance(const Platform::SceneObject& o) const {
    return sqrDistToTarget(o) <= sqrDistToSnap;
}

void PlaceablePart::Place(const PartTarget& snappedTarget) {
    if (Platform::SceneObject* t = snappedTarget.targetObject.Get()) t->SetActive(false);
    PlacePartsManager* manager = PlacePartsManager::Inst();
    // Reported before the praise and the progress bar below, so that both count this part.
    if (manager && targetSet) manager->CompletePart(*targetSet, snappedTarget.index);
    isSet = true;
    for (PaintCountSetter* counter : Owner().GetAllInChildren<PaintCountSetter>()) counter->CounterAdd();
    PlaceAnim();
    SnapAnim();
    if (InGameUIManager* hud = InGameUIManager::Inst())
        hud->PopPraise(Place().Position(), manager && manager->GetSectionPctCompleted() >= 0.99f);
    if (manager) manager->UpdateSubProgressBar();
}

VELMORA_REGISTER(PlaceablePart)

} // namespace Orin::Velmora
