/*
 * Fills and animates an offer panel whose two portrait slots swap roles. Setup puts the new
 * portrait into the slot that waits off to the side and rebinds the buttons; ReplaceImageAnimation
 * then slides that slot in and the other out. Both depend on one gate, mCanExecute, which the
 * slide closes and its completion reopens, so Setup has to come before the slide it prepares. The
 * price count is separate: it ignores the gate and is advanced by the frame update.
 */
#include "game/hud/UIResultController.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "game/flow/Data.h"
#include "game/hud/InGameUIManager.h"
#include "kit/OrinButton.h"
#include "platform/core/Format.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/tween/PlacementTweens.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace Orin::Velmora {

VELMORA_REGISTER_WITH(UIResultController, [](auto& t) {
    t.Operation("Initialize", &UIResultController::Initialize);
    t.Operation("ReplaceImageAnimation", &UIResultController::ReplaceImageAnimation);
})

namespace {

// Keeps y and z, so a portrait is only ever moved sideways.
void SetLocalX(Platform::Placement& place, float x) {
    Platform::Vec3 p = place.LocalPosition();
    p.x = x;
    place.SetLocalPosition(p);
}

void SetText(const Platform::Handle<Platform::Text>& label, std::string value) {
    if (Platform::Text* text = label.Get()) text->SetText(std::move(value));
}

} // namespace

void UIResultController::Fields(Platform::FieldVisitor& v) {
    Behaviour::Fields(v);
    v("mTitle", mTitle);
    v("mValue", mValue);
    v("mNextOfferButtonText", mNextOfferButtonText);
    v("mImages", mImages);
    v("mAcceptButton", mAcceptButton);
    v("mHaggleButton", mHaggleButton);
    v("mNextOfferButton", mNextOfferButton);
    v("mHaggleVideoImage", mHaggleVideoImage);
    v("mNextOfferVideoImage", mNextOfferVideoImage);
    v("mHaggleAppeal", mHaggleAppeal);
    v("mStartValue", mStartValue);
    v("mEndValue", mEndValue);
    v("mDeltaTime", mDeltaTime);
    v("mProcessing", mProcessing);
}

// Opens the gate; before this call Setup and ReplaceImageAnimation return without effect.
void UIResultController::Initialize() { mCanExecute = true; }

// With the gate closed the whole call is dropped, new callbacks included, and the buttons keep
// their earlier ones; callers can test CanExecute first. Missing portrait slots only cost the
// portrait: the texts and buttons are still set.
void UIResultController::Setup(const std::string& title, const std::string& value,
                               std::shared_ptr<const Platform::Sprite> sprite, std::function<void()> accept_callback,
                               std::function<void()> haggle_callback, std::function<void()> next_callback) {
    if (!mCanExecute) return;
    SetText(mTitle, title);
    SetText(mValue, value);

    Platform::Image* slot0 = mImages[0].Get();
    Platform::Image* slot1 = mImages[1].Get();
    if (!slot0 || !slot1) {
        Platform::LogError("UIResultController on {0}: both portrait slots must be set; the buyer is not shown",
                           Owner().Path());
    } else {
        Platform::Placement& place0 = slot0->Owner().Place();
        // The x of slot 0 alone tells the roles: exactly 0 means it is on show and slot 1 waits,
        // above 0 means it waits at the right, below 0 means no slide has been prepared yet.
        const float x0 = place0.LocalPosition().x;
        if (x0 < 0) {
            // The starting layout: slot 1 is on show, slot 0 goes to wait at the right.
            slot1->SetSprite(std::move(sprite));
            // Once parked at 600, slot 0 counts as waiting, so the next Setup gives it the
            // following portrait and the next slide brings it in.
            SetLocalX(place0, static_cast<float>(MOVE_IN_POS));
        } else if (x0 == 0) {
            slot1->SetSprite(std::move(sprite));
        } else {
            slot0->SetSprite(std::move(sprite));
        }
    }

    BindButton(mAcceptButton, std::move(accept_callback), "mAcceptButton");
    BindButton(mHaggleButton, std::move(haggle_callback), "mHaggleButton");
    // The flag lets the appeal start once, on the first Setup that finds the button, and not again
    // for each new offer.
    if (!mHaggleAppeal && mHaggleButton) {
        InGameUIManager::Appeal(*mHaggleButton, true);
        mHaggleAppeal = true;
    }
    BindButton(mNextOfferButton, std::move(next_callback), "mNextOfferButton");
}

// Old listeners are removed first because Setup runs for offer after offer; without that, one
// press on the third offer would also run the callbacks of the first two. An empty callback leaves
// the button with no listener added here.
void UIResultController::BindButton(const Platform::Handle<Orin::OrinButton>& button, std::function<void()> callback,
                                    const char* what) {
    Orin::OrinButton* b = button.Get();
    if (!b) {
        Platform::LogError("UIResultController on {0}: {1} is not set; its press does nothing", Owner().Path(), what);
        return;
    }
    b->onClick.RemoveAllListeners();
    if (callback) b->onClick.AddListener(std::move(callback));
}

void UIResultController::ReplaceImageAnimation() {
    if (!mCanExecute) return;
    Platform::Image* slot0 = mImages[0].Get();
    Platform::Image* slot1 = mImages[1].Get();
    if (!slot0 || !slot1) {
        Platform::LogError("UIResultController on {0}: both portrait slots must be set; no slide", Owner().Path());
        return;
    }
    // Closed for the length of the slide, so that a second slide or a Setup cannot read the slot
    // positions while they are between their resting places.
    mCanExecute = false;
    // With slot 0 at 600 and slot 1 at 0 this is false: slot 1 leaves and slot 0 arrives. After
    // that slide slot 0 rests at 0 and the roles are reversed.
    const bool zeroOnShow = slot0->Owner().Place().LocalPosition().x == 0;
    Platform::Placement& leaving = (zeroOnShow ? slot0 : slot1)->Owner().Place();
    Platform::Placement& arriving = (zeroOnShow ? slot1 : slot0)->Owner().Place();
    // The completion may run after the panel or the portrait is gone, so both are held by handle
    // and checked separately; either step works without the other.
    const Platform::Handle<UIResultController> self(this);
    const Platform::Handle<Platform::SceneObject> leavingObject(&leaving.Owner());
    Platform::TweenLocalX(leaving, static_cast<float>(MOVE_OUT_POS), MOVE_TIME).OnComplete([self, leavingObject] {
        // From -600 the portrait jumps to 600, ready to enter from the right next time.
        if (Platform::SceneObject* o = leavingObject.Get()) SetLocalX(o->Place(), static_cast<float>(MOVE_IN_POS));
        if (UIResultController* panel = self.Get()) panel->mCanExecute = true;
    });
    // Takes the same MOVE_TIME as the leaving slide, whose completion reopens the gate for both.
    Platform::TweenLocalX(arriving, 0, MOVE_TIME);
}

// Shows nothing itself; the next update writes the first price. A call during a count replaces it
// and starts the time again.
void UIResultController::ChangeValueAnimation(std::int32_t start_value, std::int32_t end_value) {
    mStartValue = start_value;
    mEndValue = end_value;
    mDeltaTime = 0;
    mProcessing = true;
}

// While a price count runs, its next update overwrites this text.
void UIResultController::SetValueText(const std::string& str) { SetText(mValue, str); }

void UIResultController::SetValueText(std::int32_t val) { SetText(mValue, Platform::Format("${0}", val)); }

void UIResultController::SetNextOfferButtonText(const std::string& str) { SetText(mNextOfferButtonText, str); }

// Turning the mark on also starts the button's appeal; turning it off only hides the mark.
void UIResultController::SetNextOfferVideoActive(bool is_active) {
    if (Platform::Image* mark = mNextOfferVideoImage.Get()) mark->SetEnabled(is_active);
    if (is_active && mNextOfferButton) InGameUIManager::Appeal(*mNextOfferButton, true);
}

void UIResultController::SetHaggleVideoImageActive(bool is_active) {
    if (Platform::Image* mark = mHaggleVideoImage.Get()) mark->SetEnabled(is_active);
}

void UIResultController::SetHaggleButtonActive(bool is_active) {
    if (Orin::OrinButton* b = mHaggleButton.Get()) b->Owner().SetActive(is_active);
}

void UIResultController::SetNextOfferButtonActive(bool is_active) {
    if (Orin::OrinButton* b = mNextOfferButton.Get()) b->Owner().SetActive(is_active);
}

void UIResultController::OnUpdate() {
    if (!mProcessing) return;
    mDeltaTime += GetWorld().GetClock().deltaTime;
    // The price moves over one second whatever the count time; the count time only decides when it ends.
    const double t = std::clamp(static_cast<double>(mDeltaTime), 0.0, 1.0);
    // In double, so that the widest span of two int32 prices cannot overflow.
    const double shown = mStartValue + (static_cast<double>(mEndValue) - mStartValue) * t;
    // From 100 to 150, 0.5 s gives 125. Fractions are dropped towards zero, so 125.9 shows as 125.
    SetValueText(static_cast<std::int32_t>(std::trunc(shown)));
    if (mDeltaTime >= Data::LevelDesigns().moneyCountTime) {
        // Writes the exact end price, since a count time under one second stops before the moving
        // price arrives.
        SetValueText(mEndValue);
        mProcessing = false;
    }
}

} // namespace Orin::Velmora
