// One item button of the HUD's scroll selector: icon, price text, three badges (store, video, bang) and the
// press surface whose click and drag-began events carry the item callbacks. Callbacks set here are run-time
// listeners: removing them leaves the handlers bound in scene data in place.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "kit/OrinButton.h"
#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/SceneObject.h"
#include "platform/render/Sprite.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace Orin::Velmora {

class UIScrollViewButtonController : public Platform::Behaviour {
    VELMORA_COMPONENT(UIScrollViewButtonController, Platform::Behaviour)
public:
    /// The item icon.
    Platform::Handle<Platform::Image> mImage;
    /// An extra image; the unlock animation makes it transparent.
    Platform::Handle<Platform::Image> mOnImage;
    Platform::Handle<Platform::SceneObject> mVideoOverlay;
    Platform::Handle<Platform::SceneObject> mStoreOverlay;
    /// The holder of the price text; hidden while the unlock animation runs.
    Platform::Handle<Platform::SceneObject> mValue;
    Platform::Handle<OrinButton> mButton;
    Platform::Handle<OrinButton> mVideoButton;
    Platform::Handle<OrinButton> mStoreButton;
    Platform::Handle<OrinButton> mBangButton;
    Platform::Handle<Platform::Text> mText;

    void SetSprite(std::shared_ptr<const Platform::Sprite> sprite);
    void SetColor(const Platform::Color& color);
    void SetText(const std::string& str);
    /// Flashes the text red, then leaves it white.
    void NotEnoughMoney();

    void SetVideoButtonActive(bool is_enable);
    void SetStoreButtonActive(bool is_enable);
    void SetBangButtonActive(bool is_enable);

    // The setters add without clearing earlier listeners; the strip clears first where it must.
    void SetOnClickCallback(std::function<void()> callback);
    void RemoveOnClickCallback();
    void SetOnBeginDragCallback(std::function<void()> callback);
    void RemoveOnBeginDragCallback();
    void SetOnClickVideoButtonCallback(std::function<void()> callback);
    void RemoveOnClickVideoButtonCallback();
    void SetOnClickStoreButtonCallback(std::function<void()> callback);
    void RemoveOnClickStoreButtonCallback();

    void Fields(Platform::FieldVisitor& v) override {
        Behaviour::Fields(v);
        v("mImage", mImage);
        v("mOnImage", mOnImage);
        v("mVideoOverlay", mVideoOverlay);
        v("mStoreOverlay", mStoreOverlay);
        v("mValue", mValue);
        v("mButton", mButton);
        v("mVideoButton", mVideoButton);
        v("mStoreButton", mStoreButton);
        v("mBangButton", mBangButton);
        v("mText", mText);
    }
};

} // namespace Orin::Velmora
