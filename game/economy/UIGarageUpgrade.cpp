/*
 * Shows the garage's screens and passes their button presses to GarageUpgradeManager, which holds
 * the garage's state; the in-garage view is switched from that state on each update. The rank
 * gauge and the introduction run as tweens whose callbacks hold handles and look the objects up
 * again, since a callback fires a second or more after its start. The confirm dialog is a two-step
 * exchange: OpenConfirmScreen stores the part in `current`, and OnClickConfirm unlocks it and
 * closes. Missing scene references are skipped, some with a log line, so one unset field does not
 * stop the rest.
 */
#include "game/economy/UIGarageUpgrade.h"

#include <algorithm>
#include <cstddef>

#include "game/economy/GarageParts.h"
#include "game/economy/GarageUpgradeManager.h"
#include "game/flow/Data.h"
#include "game/hud/InGameUIManager.h"
#include "platform/core/Format.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/render/Camera.h"
#include "platform/render/ParticleEmitter.h"
#include "platform/tween/Ease.h"
#include "platform/tween/PlacementTweens.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiTweens.h"

namespace Orin::Velmora {

VELMORA_REGISTER_WITH(UIGarageUpgrade, [](auto& t) {
    t.Operation("OnClickOpen", &UIGarageUpgrade::OnClickOpen);
    t.Operation("OnClickClose", &UIGarageUpgrade::OnClickClose);
    t.Operation("OnClickRight", &UIGarageUpgrade::OnClickRight);
    t.Operation("OnClickLeft", &UIGarageUpgrade::OnClickLeft);
    t.Operation("OnClickConfirm", &UIGarageUpgrade::OnClickConfirm);
    t.Operation("CloseConfirmScreen", &UIGarageUpgrade::CloseConfirmScreen);
    t.Operation("ShowBlackoutAnim", &UIGarageUpgrade::ShowBlackoutAnim);
    t.Operation("PlayEffect", &UIGarageUpgrade::PlayEffect);
})

namespace {

constexpr float GAUGE_TIME = 1;
constexpr float RANK_UP_DROP = 50;
constexpr float RANK_UP_DROP_TIME = 0.3f;
constexpr float INTRO_OFFSET = 300;
constexpr float INTRO_FADE_ALPHA = 0.8f;
constexpr float INTRO_TIME = 1;

// An empty handle is skipped without a log line, so callers need not check whether the object is
// set.
void SetShown(const Platform::Handle<Platform::SceneObject>& object, bool shown) {
    if (Platform::SceneObject* o = object.Get()) o->SetActive(shown);
}

} // namespace

void UIGarageUpgrade::Fields(Platform::FieldVisitor& v) {
    Behaviour::Fields(v);
    v("viewStartButton", viewStartButton);
    v("canBuyIcon", canBuyIcon);
    v("view", view);
    v("gauge", gauge);
    v("effect", effect);
    v("confirmScreen", confirmScreen);
    v("rtfConfirmWindow", rtfConfirmWindow);
    v("priceText", priceText);
    v("rankUpText", rankUpText);
    v("rankUpTextInitialLocalPos", rankUpTextInitialLocalPos);
    v("rankIcons", rankIcons);
    v("blackoutBG", blackoutBG);
    v("blackoutExtra", blackoutExtra);
    v("current", current);
}

// This position is the baseline to which OnClickOpen and DOGauge return the rank-up label, so it
// has to be taken before the first drop moves the label.
void UIGarageUpgrade::OnStart() {
    if (Platform::Text* text = rankUpText.Get()) rankUpTextInitialLocalPos = text->Owner().Place().LocalPosition();
}

// The view is decided anew on each update from the manager's `now` and `moving`, so it disappears
// while the garage is moving and comes back afterwards. Switching `view` anywhere else lasts only
// until the next update.
void UIGarageUpgrade::OnUpdate() {
    const GarageUpgradeManager* manager = GarageUpgradeManager::Inst();
    SetShown(view, manager && manager->now && !manager->moving);
}

void UIGarageUpgrade::OnClickOpen() {
    // Within this class the open button comes back only through SetStartButtonActive; closing the
    // garage here does not show it.
    SetShown(viewStartButton, false);
    if (GarageUpgradeManager* manager = GarageUpgradeManager::Inst())
        manager->StartGarage();
    else
        Platform::LogError("UIGarageUpgrade: no GarageUpgradeManager in the scene; the garage does not open");
    // A rank-up in an earlier visit leaves the label 50 units lower, so each visit starts by
    // putting it back.
    if (Platform::Text* text = rankUpText.Get()) text->Owner().Place().SetLocalPosition(rankUpTextInitialLocalPos);
    if (InGameUIManager* ui = InGameUIManager::Inst()) {
        ui->SetRetryButtonActive(false);
        ui->SetFreeMoneyButtonActive(false);
    }
    // The introduction leaves its overlay active at 0.8 alpha; opening the garage is what takes it
    // away.
    if (Platform::Image* overlay = blackoutBG.Get()) overlay->Owner().SetActive(false);
}

void UIGarageUpgrade::OnClickClose() {
    if (GarageUpgradeManager* manager = GarageUpgradeManager::Inst()) manager->FinishGarage();
}

void UIGarageUpgrade::OnClickRight() {
    if (GarageUpgradeManager* manager = GarageUpgradeManager::Inst()) manager->GoNext();
}

void UIGarageUpgrade::OnClickLeft() {
    if (GarageUpgradeManager* manager = GarageUpgradeManager::Inst()) manager->GoPrev();
}

void UIGarageUpgrade::SetStartButtonActive(bool flg) { SetShown(viewStartButton, flg); }

void UIGarageUpgrade::SetCanBuyIconActive(bool flg) { SetShown(canBuyIcon, flg); }

// Jumps to the value with no animation and no rank-up; 1.3 shows as a full gauge and -0.2 as an
// empty one.
void UIGarageUpgrade::SetGauge(float val) {
    if (Platform::Image* fill = gauge.Get()) fill->SetFillAmount(std::clamp(val, 0.0f, 1.0f));
}

// Animates the fill over one second, with 1 meaning full. From 0.4 to 0.7 it just stops at 0.7;
// from 0.4 to 1 it ends with the effect and the bonus label for `rank`. Unlike SetGauge, it passes
// both values on unclamped.
void UIGarageUpgrade::DOGauge(float start, float end, GarageRank rank) {
    Platform::Text* text = rankUpText.Get();
    // The drop at the end is measured from where the label stands, so without this reset a second
    // rank-up would land 100 units below the start instead of 50.
    if (text) text->Owner().Place().SetLocalPosition(rankUpTextInitialLocalPos);
    Platform::Image* fill = gauge.Get();
    if (!fill) {
        Platform::LogError("UIGarageUpgrade: gauge is not set; no fill animation");
        return;
    }
    fill->SetFillAmount(start);
    const Platform::Handle<UIGarageUpgrade> self(this);
    Platform::TweenFillAmount(*fill, end, GAUGE_TIME).OnComplete([self, end, rank] {
        UIGarageUpgrade* screen = self.Get();
        // Only a full gauge counts as a rank-up; a smaller `end` leaves the label and the effect
        // alone.
        if (!screen || end < 1) return;
        screen->PlayEffect();
        Platform::Text* label = screen->rankUpText.Get();
        if (!label) return;
        const auto& bonus = Data::LevelDesigns().bonusPercent;
        const auto r = static_cast<std::size_t>(rank);
        // A negative rank turns into a huge unsigned number, so this one test catches both ends of
        // the range.
        if (r >= bonus.size()) {
            Platform::LogError("UIGarageUpgrade: bonusPercent has no entry for rank {0}; showing +0%", r);
        }
        label->SetText(Platform::Format("SALE BONUS +{0}%", r < bonus.size() ? bonus[r] : 0));
        Platform::Placement& place = label->Owner().Place();
        // With y at 120 the label bounces down to 70 and stays there until the next reset.
        Platform::TweenLocalY(place, place.LocalPosition().y - RANK_UP_DROP, RANK_UP_DROP_TIME)
            .SetEase(Platform::Ease::InOutBounce);
    });
}

// Rank 2 shows icon 2 and hides the others; a rank with no icon hides them all.
void UIGarageUpgrade::SetGarageRankIcon(GarageRank rank) {
    const auto r = static_cast<std::int64_t>(rank);
    for (std::size_t i = 0; i < rankIcons.size(); ++i) SetShown(rankIcons[i], static_cast<std::int64_t>(i) == r);
}

// Plays in sequence for about two seconds: the overlay fades in, the open button slides back from
// the left, then the extra object appears.
void UIGarageUpgrade::ShowBlackoutAnim() {
    Platform::SceneObject* button = viewStartButton.Get();
    Platform::Image* overlay = blackoutBG.Get();
    if (!button || !overlay) {
        Platform::LogError("UIGarageUpgrade: the introduction needs viewStartButton and blackoutBG; skipped");
        return;
    }
    Platform::Placement& place = button->Place();
    // Read before the shift below, because this is where the slide has to bring the button back
    // to.
    const float x = place.LocalPosition().x;
    Platform::Vec3 p = place.LocalPosition();
    p.x = x - INTRO_OFFSET;
    place.SetLocalPosition(p);
    SetShown(blackoutExtra, false);
    // Cleared before the overlay is activated, so that the 0.8 alpha left by an earlier run does
    // not flash up.
    overlay->color.a = 0;
    overlay->Owner().SetActive(true);
    const Platform::Handle<UIGarageUpgrade> self(this);
    const Platform::Handle<Platform::SceneObject> buttonHandle(button);
    Platform::TweenAlpha(*overlay, INTRO_FADE_ALPHA, INTRO_TIME).OnComplete([self, buttonHandle, x] {
        Platform::SceneObject* b = buttonHandle.Get();
        // If the button is gone by now the sequence ends here and blackoutExtra stays hidden.
        if (!b) return;
        Platform::TweenLocalX(b->Place(), x, INTRO_TIME).SetEase(Platform::Ease::OutBack).OnComplete([self] {
            if (UIGarageUpgrade* screen = self.Get()) SetShown(screen->blackoutExtra, true);
        });
    });
}

void UIGarageUpgrade::PlayEffect() {
    if (Platform::ParticleEmitter* emitter = effect.Get()) emitter->Play();
}

void UIGarageUpgrade::OpenConfirmScreen(GarageParts* garageParts) {
    if (!garageParts) {
        Platform::LogError("UIGarageUpgrade: the confirm dialog was asked for no part; it stays closed");
        return;
    }
    // The confirm buys without asking again, so the dialog is only for a part that can be bought.
    if (!garageParts->CanBuy()) {
        Platform::LogInfo("UIGarageUpgrade: part {0} is bought or not affordable; no confirm dialog",
                          garageParts->index);
        return;
    }
    current = Platform::Handle<GarageParts>(garageParts);
    SetShown(confirmScreen, true);
    if (Platform::Text* text = priceText.Get()) text->SetText(Platform::Format("{0}", garageParts->price));
    if (GarageUpgradeManager* manager = GarageUpgradeManager::Inst())
        manager->SetAllBillboardsActive(false, garageParts);
    Platform::SceneObject* window = rtfConfirmWindow.Get();
    Platform::Camera* camera = Platform::Camera::Main(GetWorld());
    // Only x and y of the part's screen point are used. Without a window or a main camera the
    // dialog still opens, just not moved over the part.
    if (window && camera) {
        const Platform::Vec3 screen = camera->WorldToScreenPoint(garageParts->Owner().Place().Position());
        window->Place().SetPosition({screen.x, screen.y, 0});
    }
}

void UIGarageUpgrade::OnClickConfirm() {
    // The part must be read before the close, which empties `current`. If the part no longer
    // exists, the press only closes the dialog.
    if (GarageParts* part = current.Get()) part->OnClickUnlockButton();
    CloseConfirmScreen();
}

// Also the way out without buying: it undoes the billboard call of OpenConfirmScreen and forgets
// the part, so a later confirm cannot act on it.
void UIGarageUpgrade::CloseConfirmScreen() {
    if (GarageUpgradeManager* manager = GarageUpgradeManager::Inst()) manager->SetAllBillboardsActive(true, nullptr);
    current = Platform::Handle<GarageParts>();
    SetShown(confirmScreen, false);
}

} // namespace Orin::Velmora
