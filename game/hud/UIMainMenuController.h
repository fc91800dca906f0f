// A dialog panel of the HUD: an image, a text, and reject and accept buttons whose run-time handlers the
// caller replaces.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "kit/OrinButton.h"
#include "platform/core/Component.h"
#include "platform/render/Sprite.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace Orin::Velmora {

class UIMainMenuController : public Platform::Behaviour {
    VELMORA_COMPONENT(UIMainMenuController, Platform::Behaviour)
public:
    void SetImage(std::shared_ptr<const Platform::Sprite> sprite);
    void SetText(const std::string& str);
    /// Replaces the button's run-time click listeners by `callback`; handlers bound in the scene stay.
    void SetOnClickRejectCallback(std::function<void()> callback);
    void SetOnClickAcceptCallback(std::function<void()> callback);

    void Fields(Platform::FieldVisitor& v) override {
        Behaviour::Fields(v);
        v("mImage", mImage);
        v("mText", mText);
        v("mRejectButton", mRejectButton);
        v("mAcceptButton", mAcceptButton);
    }

private:
    void ReplaceClick(const Platform::Handle<OrinButton>& button, const char* name, std::function<void()> callback);

    Platform::Handle<Platform::Image> mImage;
    Platform::Handle<Platform::Text> mText;
    Platform::Handle<OrinButton> mRejectButton;
    Platform::Handle<OrinButton> mAcceptButton;
};

} // namespace Orin::Velmora
