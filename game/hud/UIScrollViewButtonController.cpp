/*
 * Applies looks and listeners to the parts of one item button. Every part is optional: a method
 * tests the handle it uses and does nothing when it is empty, so a button without a store badge
 * takes the same calls as one that has it. The press surface, the video badge and the store badge
 * keep separate click listeners, and whoever drives the button decides when to clear them before
 * adding new ones.
 */
#include "game/hud/UIScrollViewButtonController.h"

#include "game/flow/Data.h"
#include "platform/core/Log.h"
#include "platform/tween/Tween.h"
#include "platform/ui/UiTweens.h"

namespace Orin::Velmora {

VELMORA_REGISTER(UIScrollViewButtonController)

namespace {

// Switches the object only when its own active flag differs, so repeating the current state causes
// no further activation.
void SetBadge(const Platform::Handle<OrinButton>& badge, bool is_enable) {
    if (!badge) return;
    Platform::SceneObject& object = badge->Owner();
    if (object.ActiveSelf() != is_enable) object.SetActive(is_enable);
}

} // namespace

void UIScrollViewButtonController::SetSprite(std::shared_ptr<const Platform::Sprite> sprite) {
    if (mImage) mImage->SetSprite(std::move(sprite));
}

void UIScrollViewButtonController::SetColor(const Platform::Color& color) {
    if (mImage) mImage->SetColor(color);
}

void UIScrollViewButtonController::SetText(const std::string& str) {
    if (mText) mText->SetText(str);
}

void UIScrollViewButtonController::NotEnoughMoney() {
    if (!mText) return;
    // The time covers one half of the flash: with 0.2 the text is fully red after 0.2 seconds and
    // white after about 0.4.
    const float time = Data::LevelDesigns().moneyUIScalingTime;
    // The handle may be empty by the time the first half ends (the button destroyed with its scene).
    Platform::Handle<Platform::Text> text = mText;
    // The way back starts from the completion of the way to red, because two tweens running
    // together would both write the same colour. The end is a fixed white, whatever colour the
    // text had before.
    Platform::TweenTextColor(*mText, Platform::Color{1, 0, 0, 1}, time).OnComplete([text, time] {
        if (text) Platform::TweenTextColor(*text, Platform::Color{1, 1, 1, 1}, time);
    });
}

void UIScrollViewButtonController::SetVideoButtonActive(bool is_enable) { SetBadge(mVideoButton, is_enable); }
void UIScrollViewButtonController::SetStoreButtonActive(bool is_enable) { SetBadge(mStoreButton, is_enable); }
void UIScrollViewButtonController::SetBangButtonActive(bool is_enable) { SetBadge(mBangButton, is_enable); }

void UIScrollViewButtonController::SetOnClickCallback(std::function<void()> callback) {
    if (mButton) mButton->onClick.AddListener(std::move(callback));
}
void UIScrollViewButtonController::RemoveOnClickCallback() {
    if (mButton) mButton->onClick.RemoveAllListeners();
}
void UIScrollViewButtonController::SetOnBeginDragCallback(std::function<void()> callback) {
    if (mButton) mButton->onBeginDragEvent.AddListener(std::move(callback));
}
void UIScrollViewButtonController::RemoveOnBeginDragCallback() {
    if (mButton) mButton->onBeginDragEvent.RemoveAllListeners();
}
void UIScrollViewButtonController::SetOnClickVideoButtonCallback(std::function<void()> callback) {
    if (mVideoButton) mVideoButton->onClick.AddListener(std::move(callback));
}
void UIScrollViewButtonController::RemoveOnClickVideoButtonCallback() {
    if (mVideoButton) mVideoButton->onClick.RemoveAllListeners();
}
void UIScrollViewButtonController::SetOnClickStoreButtonCallback(std::function<void()> callback) {
    if (mStoreButton) mStoreButton->onClick.AddListener(std::move(callback));
}
void UIScrollViewButtonController::RemoveOnClickStoreButtonCallback() {
    if (mStoreButton) mStoreButton->onClick.RemoveAllListeners();
}

} // namespace Orin::Velmora
