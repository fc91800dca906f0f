/*
 * Derives the player's garage progress from the saved list of bought parts and flies the main
 * camera between viewpoints. Count, rank and gauge are recomputed on demand, while unlockCountPrev
 * and rankPrev remember what the gauge last showed, so that a purchase can animate from there.
 * StartGarage must come before DOGauge and FinishGarage, because it sets that baseline and saves
 * the camera pose to return to. Flights share the moving flag, raised at the start and dropped
 * when the tween completes.
 */
#include "game/economy/GarageUpgradeManager.h"
#include "game/flow/GameSound.h"

#include <algorithm>
#include <cstddef>

#include "game/build/ChooseCarManager.h"
#include "game/economy/GarageCameraPosFolder.h"
#include "game/economy/GarageParts.h"
#include "game/economy/GaragePartsFolder.h"
#include "game/economy/UIGarageUpgrade.h"
#include "game/flow/Data.h"
#include "game/flow/UserManager.h"
#include "game/hud/InGameUIManager.h"
#include "platform/anim/Animator.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/render/Camera.h"
#include "platform/tween/PlacementTweens.h"
#include "platform/tween/Sequence.h"
#include "platform/tween/TweenEngine.h"

namespace Orin::Velmora {

VELMORA_REGISTER_WITH(GarageUpgradeManager, [](auto& t) {
    t.Operation("StartGarage", &GarageUpgradeManager::StartGarage);
    t.Operation("FinishGarage", &GarageUpgradeManager::FinishGarage);
    t.Operation("GoNext", &GarageUpgradeManager::GoNext);
    t.Operation("GoPrev", &GarageUpgradeManager::GoPrev);
})

namespace {

constexpr float FLIGHT_TIME = 1;

// The list getters return references, so the empty result needs an object that outlives the call;
// a local vector would dangle.
const std::vector<Platform::Handle<Platform::SceneObject>> NO_VIEWPOINTS;
const std::vector<Platform::Handle<GarageParts>> NO_PARTS;

} // namespace

void GarageUpgradeManager::Fields(Platform::FieldVisitor& v) {
    Behaviour::Fields(v);
    v("requireGarageParts", requireGarageParts);
    v("currentCameraPos", currentCameraPos);
    v("unlockCountPrev", unlockCountPrev);
    v("rankPrev", rankPrev);
    v("now", now);
    v("moving", moving);
    v("initCameraPos", initCameraPos);
    v("initCameraRot", initCameraRot);
}

Platform::Camera* GarageUpgradeManager::mainCamera() const {
    return Platform::Camera::Main(const_cast<Platform::World&>(GetWorld()));
}

const std::vector<Platform::Handle<Platform::SceneObject>>& GarageUpgradeManager::cameraPositions() const {
    const GarageCameraPosFolder* folder = GarageCameraPosFolder::Inst();
    return folder ? folder->list : NO_VIEWPOINTS;
}

const std::vector<Platform::Handle<GarageParts>>& GarageUpgradeManager::garagePartsList() const {
    const GaragePartsFolder* folder = GaragePartsFolder::Inst();
    return folder ? folder->list : NO_PARTS;
}

bool GarageUpgradeManager::IsBonus() const { return GetUnlockCount() >= requireGarageParts; }

void GarageUpgradeManager::OnStart() {
    const auto& parts = garagePartsList();
    for (std::size_t i = 0; i < parts.size(); ++i) {
        if (GarageParts* part = parts[i].Get())
            part->Init(static_cast<std::int32_t>(i));
        else
            Platform::LogError("GarageUpgradeManager: garage part {0} is missing from the parts folder", i);
    }
    if (UIGarageUpgrade* screen = UIGarageUpgrade::Inst()) screen->SetCanBuyIconActive(GetCanBuy());
}

std::int32_t GarageUpgradeManager::GetUnlockCount() const {
    const UserManager* users = UserManager::Inst();
    if (!users) return 0;
    const auto& bought = users->UserData().unlockedGarageParts();
    return static_cast<std::int32_t>(std::count(bought.begin(), bought.end(), true));
}

// Walks the running total of the steps and returns the index of the first total the count has not
// reached. With steps 3, 4, 5 a count of 2 gives 0; a count of 3 gives 1, because 3 < 3 fails and
// 3 < 7 holds; 12 passes all three and gives 3. An empty list gives 0.
GarageRank GarageUpgradeManager::GetRank() const {
    const std::int32_t count = GetUnlockCount();
    const auto& steps = Data::LevelDesigns().requireNumList;
    // In 64 bits: the running sum of data-authored steps must not wrap.
    std::int64_t sum = 0;
    for (std::size_t i = 0; i < steps.size(); ++i) {
        sum += steps[i];
        if (count < sum) return static_cast<GarageRank>(i);
    }
    return static_cast<GarageRank>(steps.size());
}

// The share of one step that is done, from 0 to 1: the steps below the rank are subtracted from
// num and the rest is divided by the rank's own step. With steps 3, 4, 5, num 5 at rank 1 leaves 2
// of 4, so 0.5. A rank past the last step has nothing left to fill and gives 1.
float GarageUpgradeManager::GetGaugeValue(std::int32_t num, GarageRank rank) const {
    const auto& steps = Data::LevelDesigns().requireNumList;
    const auto r = static_cast<std::int64_t>(rank);
    if (r < 0) {
        Platform::LogError("GarageUpgradeManager: gauge asked for rank {0}; showing it empty", r);
        return 0;
    }
    if (r >= static_cast<std::int64_t>(steps.size())) return 1;
    std::int64_t rest = num;
    for (std::int64_t i = 0; i < r; ++i) rest -= steps[static_cast<std::size_t>(i)];
    const std::int32_t step = steps[static_cast<std::size_t>(r)];
    if (step <= 0) {
        // A step that asks for nothing is done as soon as it is reached.
        Platform::LogError("GarageUpgradeManager: requireNumList[{0}] is {1}; the gauge shows the step full", r, step);
        return 1;
    }
    // The clamp covers a num that does not belong to the rank: too few parts leave a negative rest
    // and show 0, too many show 1.
    return std::clamp(static_cast<float>(rest) / static_cast<float>(step), 0.0f, 1.0f);
}

bool GarageUpgradeManager::GetCanBuy() const {
    for (const auto& part : garagePartsList())
        if (part && part->CanBuy()) return true;
    return false;
}

void GarageUpgradeManager::SetCameraAnimatorEnabled(bool enabled) {
    Platform::Camera* camera = mainCamera();
    if (!camera) return;
    if (Platform::Animator* animator = camera->Owner().Get<Platform::Animator>()) animator->SetEnabled(enabled);
}

void GarageUpgradeManager::StartGarage() {
    Platform::Camera* camera = mainCamera();
    if (camera) {
        initCameraPos = camera->Owner().Place().Position();
        initCameraRot = camera->Owner().Place().Rotation();
    } else {
        Platform::LogError("GarageUpgradeManager: no main camera; the garage opens without a flight");
    }
    now = true;
    // The flights write the camera's placement themselves, so its animator stays off until the
    // garage has closed.
    SetCameraAnimatorEnabled(false);
    if (InGameUIManager* ui = InGameUIManager::Inst()) {
        ui->HideLegalUI();
        ui->SetScrollViewActive(false);
    }
    unlockCountPrev = GetUnlockCount();
    rankPrev = GetRank();
    if (UIGarageUpgrade* screen = UIGarageUpgrade::Inst()) {
        screen->SetGauge(GetGaugeValue(unlockCountPrev, rankPrev));
        screen->SetGarageRankIcon(rankPrev);
    }
    // currentCameraPos is not reset, so the garage reopens at the viewpoint last visited.
    StartMoveCamera(currentCameraPos);
}

void GarageUpgradeManager::StartMoveCamera(std::int32_t targetIndex) {
    const auto& viewpoints = cameraPositions();
    Platform::Camera* camera = mainCamera();
    // The negative test comes first, since the cast to size_t would turn -1 into a huge index; the
    // handle is looked up only once the index is known to be in range.
    if (targetIndex < 0 || static_cast<std::size_t>(targetIndex) >= viewpoints.size() || !viewpoints[targetIndex] ||
        !camera) {
        Platform::LogError("GarageUpgradeManager: no viewpoint {0} (of {1}) or no main camera; the camera stays",
                           targetIndex, viewpoints.size());
        return;
    }
    moving = true;
    Platform::Placement& place = camera->Owner().Place();
    const Platform::Placement& target = viewpoints[targetIndex]->Place();
    // The tween may finish after this component is gone, so the callback holds a handle and does
    // nothing when it no longer resolves.
    const Platform::Handle<GarageUpgradeManager> self(this);
    Platform::TweenEngine::Of(GetWorld())
        .NewSequence()
        .Append(Platform::TweenPosition(place, target.Position(), FLIGHT_TIME))
        .Join(Platform::TweenRotation(place, target.EulerAngles(), FLIGHT_TIME, Platform::RotateMode::Shortest))
        .OnComplete([self] {
            if (GarageUpgradeManager* m = self.Get()) m->moving = false;
        });
}

void GarageUpgradeManager::GoNext() {
    const auto count = static_cast<std::int32_t>(cameraPositions().size());
    if (count == 0) {
        Platform::LogError("GarageUpgradeManager: the garage has no viewpoints");
        return;
    }
    currentCameraPos += 1;
    // Wraps past the end: with 4 viewpoints, 3 becomes 4 and then 0. GoPrev mirrors this, taking 0
    // to -1 and then to 3.
    if (currentCameraPos >= count) currentCameraPos -= count;
    StartMoveCamera(currentCameraPos);
}

void GarageUpgradeManager::GoPrev() {
    const auto count = static_cast<std::int32_t>(cameraPositions().size());
    if (count == 0) {
        Platform::LogError("GarageUpgradeManager: the garage has no viewpoints");
        return;
    }
    currentCameraPos -= 1;
    if (currentCameraPos < 0) currentCameraPos += count;
    StartMoveCamera(currentCameraPos);
}

void GarageUpgradeManager::FinishGarage() {
    now = false;
    moving = true;
    const Platform::Handle<GarageUpgradeManager> self(this);
    // What the open garage had switched off is restored here, after the flight home rather than at
    // the press. Without a camera it runs at once, so the buttons come back either way.
    auto closed = [self] {
        GarageUpgradeManager* m = self.Get();
        if (!m) return;
        m->moving = false;
        InGameUIManager* ui = InGameUIManager::Inst();
        if (ui) ui->SetScrollViewActive(true);
        if (UIGarageUpgrade* screen = UIGarageUpgrade::Inst()) {
            screen->SetStartButtonActive(true);
            screen->SetCanBuyIconActive(m->GetCanBuy());
        }
        if (ui) {
            ui->SetRetryButtonActive(true);
            ui->SetFreeMoneyButtonActive(true);
        }
        // Money may have been spent: vehicle prices and badges must be redrawn.
        if (ChooseCarManager* choose = ChooseCarManager::Inst()) choose->UpdateButtons();
        m->SetCameraAnimatorEnabled(true);
    };
    Platform::Camera* camera = mainCamera();
    if (!camera) {
        Platform::LogError("GarageUpgradeManager: no main camera; the garage closes without a flight");
        closed();
        return;
    }
    Platform::Placement& place = camera->Owner().Place();
    Platform::TweenEngine::Of(GetWorld())
        .NewSequence()
        .Append(Platform::TweenPosition(place, initCameraPos, FLIGHT_TIME))
        .Join(Platform::TweenRotation(place, Platform::ToEulerDegrees(initCameraRot), FLIGHT_TIME,
                                      Platform::RotateMode::Fast))
        .OnComplete(std::move(closed));
}

void GarageUpgradeManager::DOGauge() {
    // The two ends are read around the update of unlockCountPrev: from uses the old count, to the
    // new one. With steps 3 and 4, buying the third part goes from 2/3 to 1 at rank 0, and only
    // then does rankPrev become 1 and the sound play.
    const float from = GetGaugeValue(unlockCountPrev, rankPrev);
    unlockCountPrev = GetUnlockCount();
    // Against the rank before the purchase: the purchase that completes a step fills the gauge to 1.
    const float to = GetGaugeValue(unlockCountPrev, rankPrev);
    const GarageRank before = rankPrev;
    rankPrev = GetRank();
    if (rankPrev > before) PlaySound("RankUp");
    UIGarageUpgrade* screen = UIGarageUpgrade::Inst();
    if (!screen) return;
    // The new rank goes along with the animation. When nothing was gained, or the last step was
    // already done, from equals to and no animation starts.
    if (from < to) screen->DOGauge(from, to, rankPrev);
    // A completed step leaves the icon alone here, as the gauge is still filling for the rank
    // before.
    if (to < 1) screen->SetGarageRankIcon(rankPrev);
}

void GarageUpgradeManager::SetAllBillboardsActive(bool active, GarageParts* exclude) {
    for (const auto& handle : garagePartsList()) {
        GarageParts* part = handle.Get();
        if (part && part != exclude) part->SetBillboardActive(active);
    }
}

} // namespace Orin::Velmora
