/*
 * Runs placement one section at a time: Initialize takes the section list from the chosen car's
 * recipe, and StartSection loads one section and binds its sets to selector buttons. A drag spawns
 * parts for the set's unfilled targets, and CompletePart marks a slot and raises the counter
 * behind the progress bar, the completion check and the score. Both the done button and
 * CheckIfSectionComplete end a section through AdvanceToNextSection. Co_EndSection then flashes
 * targets, stores the score and asks LevelState to move on. Initialize has to come before
 * StartSection, which otherwise finds an empty list.
 */
#include "game/build/PlacePartsManager.h"

#include "game/build/Car.h"
#include "game/build/LimoRecipe.h"
#include "game/build/PlaceablePart.h"
#include "game/build/PlaceablePartSet.h"
#include "game/build/SectionRecipe.h"
#include "game/flow/LevelState.h"
#include "game/hud/InGameUIManager.h"
#include "kit/HandTutorial.h"
#include "platform/core/Clock.h"
#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"
#include "platform/core/World.h"
#include "platform/render/RenderTweens.h"
#include "platform/render/Renderer.h"
#include "platform/tween/TweenEngine.h"
#include "platform/ui/Slider.h"

namespace Orin::Velmora {

namespace {

void StopTutorialHand() {
    if (HandTutorial* hand = HandTutorial::Inst()) hand->Stop();
}

} // namespace

void PlacePartsManager::Fields(Platform::FieldVisitor& v) {
    SceneSingleton::Fields(v);
    v("listOfRequiredSets", listOfRequiredSets);
    v("missColor", missColor);
    v("missEase", missEase);
    v("missAnimDuration", missAnimDuration);
    v("missAnimLoops", missAnimLoops);
    v("missAnimLoopType", missAnimLoopType);
    v("currentRequiredSets", currentRequiredSets);
    v("currentSectionNum", currentSectionNum);
    v("currentSetNum", currentSetNum);
    v("currentTargetNum", currentTargetNum);
    v("totalTargets", totalTargets);
    v("completedTargets", completedTargets);
    v("completedFlag", completedFlag);
}

// LevelState must already hold both the car and the recipe type. If either look-up fails,
// listOfRequiredSets keeps its earlier content.
void PlacePartsManager::Initialize(std::function<void()> ended_callback) {
    mEnded_Callback = std::move(ended_callback);
    LevelState* loop = LevelState::Current();
    Car* car = loop ? loop->chosenCar.Get() : nullptr;
    if (!car) {
        Platform::LogError("PlacePartsManager.Initialize: no chosen car");
        return;
    }
    LimoRecipe* recipe = car->GetRecipe(loop->chosenRecipeType);
    if (!recipe) {
        Platform::LogError("PlacePartsManager.Initialize: {0} has no recipe {1}", car->type(), loop->chosenRecipeType);
        return;
    }
    listOfRequiredSets = recipe->sectionRecipes;
    if (car->autoInitEnabled()) {
        // Shown first, so that the mesh-collider look-up of the preparation reaches the parts too.
        if (car->carParts) car->carParts->SetActive(true);
        car->InitializeSetsForRecipe(*recipe);
    }
}

void PlacePartsManager::StartSection(std::int32_t sectionNum) {
    Platform::LogInfo("PlacePartsManager.StartSection sectionNum={0}", sectionNum);
    // Cleared for each section, or AdvanceToNextSection would ignore this section's end.
    completedFlag = false;
    currentSectionNum = sectionNum;
    currentSetNum = -1;
    currentTargetNum = -1;
    currentRequiredSets.clear();
    // A number out of range or a null entry leaves the section without sets: the total stays 0 and
    // the loop below hides all buttons.
    if (sectionNum >= 0 && sectionNum < static_cast<std::int32_t>(listOfRequiredSets.size()) &&
        listOfRequiredSets[sectionNum])
        currentRequiredSets = listOfRequiredSets[sectionNum]->sets;
    else
        Platform::LogError("PlacePartsManager.StartSection: no section {0} (of {1})", sectionNum,
                           listOfRequiredSets.size());

    ActivateAllTargets();

    InGameUIManager* hud = InGameUIManager::Inst();
    if (!hud) return;
    if (Platform::Slider* bar = hud->subProgressBar.Get()) {
        bar->SetValue(0);
        bar->Owner().SetActive(true);
    }
    hud->SetOnClickDoneButtonCallback([this] { AdvanceToNextSection(); });
    const std::int32_t setCount = static_cast<std::int32_t>(currentRequiredSets.size());
    // Goes through all buttons, not just the sets, to hide leftovers. With 3 sets and 8 buttons, 0
    // to 2 are bound and 3 to 7 switched off; sets beyond maxButtons get no button.
    for (std::int32_t index = 0; index < hud->maxButtons(); ++index) {
        if (index >= setCount) {
            hud->SetButtonActive(index, false);
            continue;
        }
        hud->SetButtonActive(index, true);
        PlaceablePartSet* set = currentRequiredSets[index].Get();
        // No click callback is given, only a drag one. The button index doubles as the set's index
        // in currentRequiredSets.
        hud->SetupScrollViewButton(index, set ? set->Icon() : nullptr, nullptr, [this, index] { DragCallback(index); });
        // The stretch phase uses the same selector buttons, so its marks and price text are
        // cleared here.
        hud->SetVideoButtonActive(index, false);
        hud->SetStoreButtonActive(index, false);
        hud->SetBangButtonActive(index, false);
        hud->SetButtonText(index, "");
    }
}

// Needs currentRequiredSets to be filled first. A null target still counts towards the total,
// which therefore follows the length of each targets list.
void PlacePartsManager::ActivateAllTargets() {
    totalTargets = 0;
    completedTargets = 0;
    for (const auto& set : currentRequiredSets) {
        if (!set) continue;
        for (const auto& target : set->targets) {
            totalTargets += 1;
            if (target) target->SetActive(true);
        }
    }
}

void PlacePartsManager::DragCallback(std::int32_t i) {
    // StartSection gives even a null set a button, so the entry is tested as well as the range.
    if (i < 0 || i >= static_cast<std::int32_t>(currentRequiredSets.size()) || !currentRequiredSets[i]) {
        Platform::LogError("PlacePartsManager.DragCallback: no set {0}", i);
        return;
    }
    SpawnPart(*currentRequiredSets[i]);
}

// Spawns one part for each unfilled target that has a source, and only the first is visible. With
// flags {true, false, false}, target 1 gets the visible part and target 2 a hidden one.
void PlacePartsManager::SpawnPart(PlaceablePartSet& spawnedPartSet) {
    if (spawnedPartSet.CollisionForDrag) spawnedPartSet.CollisionForDrag->SetActive(true);
    bool first = true;
    // A copy: spawning may create a spare part but never changes the flags.
    const std::vector<bool> flags = spawnedPartSet.completedTargets;
    for (std::size_t k = 0; k < flags.size(); ++k) {
        if (flags[k]) continue;
        // Part k belongs to target k; if the list is too short or the entry is null, the archetype
        // stands in.
        PlaceablePart* source = k < spawnedPartSet.sequentialMovableParts.size()
                                    ? spawnedPartSet.sequentialMovableParts[k].Get()
                                    : spawnedPartSet.MovableArchtype.Get();
        if (!source) source = spawnedPartSet.MovableArchtype.Get();
        if (!source) {
            Platform::LogError("PlacePartsManager.SpawnPart: set {0} has no part for target {1}",
                               spawnedPartSet.Owner().Name(), k);
            continue;
        }
        SpawnSinglePart(spawnedPartSet, *source, static_cast<std::int32_t>(k), first);
        first = false;
    }
    // Nothing was spawned, for instance because all targets are filled. The archetype is then
    // dragged with index -1, which belongs to no slot.
    if (!first) return;
    Platform::LogInfo("Spawning movableArchtype");
    if (PlaceablePart* archetype = spawnedPartSet.MovableArchtype.Get())
        SpawnSinglePart(spawnedPartSet, *archetype, -1, true);
    else
        Platform::LogError("PlacePartsManager.SpawnPart: set {0} has no MovableArchtype",
                           spawnedPartSet.Owner().Name());
}

void PlacePartsManager::SpawnSinglePart(PlaceablePartSet& spawnedPartSet, PlaceablePart& originalPart,
                                        std::int32_t mIndex, bool setVisible) {
    PlaceablePart* part = &originalPart;
    // A part already set in place is not picked up again. The first drag uses the original; once
    // that is set, the next one clones it as the spare, and a new clone is made only after that
    // spare is set too.
    if (originalPart.isSet) {
        PlaceablePart* spare = spawnedPartSet.sparePartForSpawn.Get();
        if (spare && !spare->isSet) {
            part = spare;
        } else {
            Platform::SceneObject& source = originalPart.Owner();
            Platform::SceneObject* clone = GetWorld().Instantiate(source, source.Parent());
            part = clone->Get<PlaceablePart>();
            spawnedPartSet.sparePartForSpawn = part;
        }
    }
    Platform::SceneObject& object = part->Owner();
    if (!object.ActiveSelf()) object.SetActive(true);
    // World space keeps this shift straight down however the parent is turned.
    object.Place().Translate({0, -10, 0}, Platform::Space::World);

    part->SetVisible(setVisible);
    part->movableIndex = mIndex;

    const bool radar = checkActivateRadar();
    Platform::LogInfo("Check activate radar: {0} ", radar);
    if (radar) part->SetRadar(true);

    part->StartDrag();

    Platform::Handle<PlaceablePartSet> setHandle(&spawnedPartSet);
    // Undoes the collision switch made in SpawnPart. The set is held by handle because it may be
    // gone when the drag stops.
    part->onStopDrag.push_back([setHandle] {
        if (PlaceablePartSet* s = setHandle.Get())
            if (s->CollisionForDrag) s->CollisionForDrag->SetActive(false);
    });

    // Offers all open targets, not just slot mIndex. With flags {true, false, false} the part
    // receives indices 1 and 2; an index without a matching target object is added with a null
    // one.
    for (std::size_t k = 0; k < spawnedPartSet.completedTargets.size(); ++k) {
        if (spawnedPartSet.completedTargets[k]) continue;
        Platform::SceneObject* target = k < spawnedPartSet.targets.size() ? spawnedPartSet.targets[k].Get() : nullptr;
        part->targetObjects.emplace_back(static_cast<std::int32_t>(k), target);
        part->targetSet = &spawnedPartSet;
    }
}

// True only in section 0, and only once the second set has at least one filled target.
bool PlacePartsManager::checkActivateRadar() const {
    if (currentSectionNum != 0 || currentRequiredSets.size() < 2) return false;
    const PlaceablePartSet* second = currentRequiredSets[1].Get();
    if (!second) return false;
    for (bool filled : second->completedTargets)
        if (filled) return true;
    return false;
}

// Gives the first open slot, or -1 when none is left: {true, false, true} yields 1.
std::int32_t PlacePartsManager::calcTargetNum(const PlaceablePartSet& set) const {
    for (std::size_t k = 0; k < set.completedTargets.size(); ++k)
        if (!set.completedTargets[k]) return static_cast<std::int32_t>(k);
    return -1;
}

void PlacePartsManager::CompletePart(PlaceablePartSet& targetSet, std::int32_t index) {
    // The flag is tested before counting, so reporting a slot twice raises the counter once. The
    // -1 of an archetype spawn fails the range test and counts nothing.
    if (index >= 0 && index < static_cast<std::int32_t>(targetSet.completedTargets.size()) &&
        !targetSet.completedTargets[index]) {
        targetSet.completedTargets[index] = true;
        completedTargets += 1;
    }
    StopTutorialHand();
}

// The casts matter: 3 of 4 gives 0.75, where integer division would give 0. Co_EndSection checks
// for a zero total before calling this.
float PlacePartsManager::GetSectionPctCompleted() const {
    return static_cast<float>(completedTargets) / static_cast<float>(totalTargets);
}

// Call after CompletePart so that the new count is included; the bar glides from its present value
// in 0.2 seconds.
void PlacePartsManager::UpdateSubProgressBar() {
    InGameUIManager* hud = InGameUIManager::Inst();
    Platform::Slider* bar = hud ? hud->subProgressBar.Get() : nullptr;
    if (!bar) return;
    const float end = GetSectionPctCompleted();
    Platform::TweenEngine::Of(GetWorld())
        .To(
            bar, [bar] { return bar->Value(); }, [bar](float v) { bar->SetValue(v); }, end, 0.2f)
        .SetEase(Platform::Ease::InCubic);
}

// Advancing takes both a full ratio and every flag set. The done callback is removed as soon as
// the ratio is full, before the flags are looked at.
void PlacePartsManager::CheckIfSectionComplete() {
    const bool complete = GetSectionPctCompleted() >= 1.0f;
    if (complete)
        if (InGameUIManager* hud = InGameUIManager::Inst()) hud->RemoveOnClickDoneButtonCallback();
    for (const auto& set : currentRequiredSets) {
        if (!set) continue;
        for (bool filled : set->completedTargets)
            if (!filled) return;
    }
    Platform::LogInfo("All Sets Done!!!");
    if (complete) AdvanceToNextSection();
}

void PlacePartsManager::AdvanceToNextSection() {
    // Stays set until the next StartSection, so the done button and automatic completion together
    // end a section only once.
    if (completedFlag) return;
    completedFlag = true;
    StartRoutine(Co_EndSection());
}

Platform::Routine PlacePartsManager::Co_EndSection() {
    for (const auto& set : currentRequiredSets) {
        if (!set) continue;
        // Completed flags are not consulted here. Renderers are switched on first, because a
        // colour flash on a disabled renderer would not show.
        for (const auto& target : set->targets) {
            if (!target) continue;
            Platform::LogInfo("{0}", target->Path());
            SetRenderersEnabled(*target, true);
            MissAnim(*target, missColor);
        }
    }
    StopTutorialHand();

    const float score = totalTargets > 0 ? GetSectionPctCompleted() : 0.0f;
    // Stored before ShowNextSection, since the next StartSection overwrites currentSectionNum and
    // the counters.
    if (LevelState* loop = LevelState::Current()) loop->SetPlaceSectionScore(currentSectionNum, score);

    // Leaves time for the flash to finish: with the default values, 0.25 * 2 + 0.25 = 0.75
    // seconds. A full section waits a flat second.
    if (score < 0.999f)
        co_await Platform::WaitSeconds{missAnimDuration * static_cast<float>(missAnimLoops) + 0.25f};
    else
        co_await Platform::WaitSeconds{1.0f};
    ShowNextSection();
}

void PlacePartsManager::MissAnim(Platform::SceneObject& g, Platform::Color color) {
    Platform::Handle<Platform::SceneObject> target(&g);
    for (Platform::Renderer* r : g.GetAllInChildren<Platform::Renderer>()) {
        for (std::size_t i = 0; i < r->MaterialCount(); ++i) {
            std::shared_ptr<Platform::Material> m = r->MaterialInstance(i);
            if (!m) continue;
            // The rim colour is tweened only where the material has one; the emission tween below
            // runs on every material.
            if (m->HasColor(RadarRimColorKeyword))
                Platform::TweenMaterialColor(*r, m, RadarRimColorKeyword, color, missAnimDuration)
                    .SetLoops(missAnimLoops, missAnimLoopType)
                    .SetEase(missEase);
            // Emission shows only with its keyword on. The earlier state is kept so that the end
            // of the tween turns off only what was turned on here.
            const bool wasEmissive = m->IsKeywordEnabled(EmissionKeyword);
            m->EnableKeyword(EmissionKeyword);
            // With Yoyo, two loops run to the miss colour and back, so the material ends as it
            // began; an odd loop count would leave it in the miss colour.
            Platform::TweenMaterialColor(*r, m, EmissionColorKeyword, color, missAnimDuration)
                .SetLoops(missAnimLoops, missAnimLoopType)
                .SetEase(missEase)
                .OnComplete([m, wasEmissive, target] {
                    if (!wasEmissive) m->DisableKeyword(EmissionKeyword);
                    // Hides the target again after the flash, undoing the switch-on in
                    // Co_EndSection. The handle is tested because the object may be gone by then.
                    if (Platform::SceneObject* o = target.Get()) SetRenderersEnabled(*o, false);
                });
        }
    }
}

// The bar is hidden only between sections; StartSection resets it to 0 and shows it again.
void PlacePartsManager::ShowNextSection() {
    if (InGameUIManager* hud = InGameUIManager::Inst())
        if (Platform::Slider* bar = hud->subProgressBar.Get()) bar->Owner().SetActive(false);
    if (LevelState* loop = LevelState::Current()) loop->PlayNextSection(true, true);
}

// The cache counts only in the frame it was stored in; the starting value of -1 marks it as not
// yet filled.
bool PlacePartsManager::isFrameCacheValid() const {
    return static_cast<std::int32_t>(Platform::Time::FrameCount()) == cachedFrameCount;
}

// An empty target can be stored too, so a valid cache may still hold no target and callers have to
// test for that.
void PlacePartsManager::updateCachedTarget(std::optional<PartTarget> target, std::int32_t frameCount) {
    cachedTarget = std::move(target);
    cachedFrameCount = frameCount;
}

void PlacePartsManager::SetRenderersEnabled(Platform::SceneObject& g, bool enabled) {
    for (Platform::Renderer* r : g.GetAllInChildren<Platform::Renderer>()) r->SetEnabled(enabled);
}

VELMORA_REGISTER_WITH(PlacePartsManager,
                      [](auto& t) { t.Operation("AdvanceToNextSection", &PlacePartsManager::AdvanceToNextSection); })

} // namespace Orin::Velmora
