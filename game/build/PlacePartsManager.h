// Runs the three placement sections of a level: sets up the selector with the section's sets, spawns the
// open parts of a set under the finger, counts placements, flashes the misses and hands the section score
// to the level flow. Also owns the per-frame snap cache shared by all parts dragged together.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "game/build/PartTarget.h"
#include "kit/SceneSingleton.h"
#include "platform/core/Math.h"
#include "platform/core/Routine.h"
#include "platform/tween/Ease.h"
#include "platform/tween/Tween.h"

namespace Orin::Velmora {

class SectionRecipe;
class PlaceablePartSet;
class PlaceablePart;

class PlacePartsManager : public Orin::SceneSingleton<PlacePartsManager> {
    VELMORA_COMPONENT(PlacePartsManager, Orin::SceneSingleton<PlacePartsManager>)
public:
    static constexpr const char* EmissionKeyword = "_EMISSION";
    static constexpr const char* EmissionColorKeyword = "_EmissionColor";
    static constexpr const char* RadarRimColorKeyword = "_RimColor";

    std::vector<Platform::Handle<SectionRecipe>> listOfRequiredSets;
    Platform::Color missColor{1, 0, 0, 1};
    Platform::Ease missEase = Platform::Ease::InOutBounce;
    float missAnimDuration = 0.25f;
    std::int32_t missAnimLoops = 2;
    Platform::LoopType missAnimLoopType = Platform::LoopType::Yoyo;
    std::vector<Platform::Handle<PlaceablePartSet>> currentRequiredSets;
    std::int32_t currentSectionNum = -1;
    std::int32_t currentSetNum = -1;
    std::int32_t currentTargetNum = -1;
    std::function<void()> mEnded_Callback;
    std::int32_t totalTargets = 0;
    std::int32_t completedTargets = 0;
    bool completedFlag = false;
    std::int32_t cachedFrameCount = -1;
    std::optional<PartTarget> cachedTarget;

    void Fields(Platform::FieldVisitor& v) override;

    void Initialize(std::function<void()> ended_callback);
    void StartSection(std::int32_t sectionNum);
    void ActivateAllTargets();
    void DragCallback(std::int32_t i);
    void SpawnPart(PlaceablePartSet& spawnedPartSet);
    void SpawnSinglePart(PlaceablePartSet& spawnedPartSet, PlaceablePart& originalPart, std::int32_t mIndex,
                         bool setVisible);
    void CompletePart(PlaceablePartSet& targetSet, std::int32_t index);
    float GetSectionPctCompleted() const;
    void UpdateSubProgressBar();
    void CheckIfSectionComplete();
    void AdvanceToNextSection();
    void MissAnim(Platform::SceneObject& g, Platform::Color color);
    void ShowNextSection();
    bool checkActivateRadar() const;
    std::int32_t calcTargetNum(const PlaceablePartSet& set) const;

    bool isFrameCacheValid() const;
    std::optional<PartTarget> getCachedTarget() const { return cachedTarget; }
    void updateCachedTarget(std::optional<PartTarget> target, std::int32_t frameCount);

    static void SetRenderersEnabled(Platform::SceneObject& g, bool enabled);

protected:
    void OnSingletonAwake() override {}

private:
    Platform::Routine Co_EndSection();
};

} // namespace Orin::Velmora
