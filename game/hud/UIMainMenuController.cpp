/*
 * Fills a dialog panel and rewires its two buttons. Each setter looks up its scene handle when
 * called; if that handle is not set, the setter logs and changes nothing, so one absent part does
 * not stop the other setters from working. Both click setters go through ReplaceClick, which holds
 * the rule for swapping handlers.
 */
#include "game/hud/UIMainMenuController.h"

#include "platform/core/Log.h"

namespace Orin::Velmora {

VELMORA_REGISTER_WITH(UIMainMenuController, [](auto& t) { t.Operation("SetText", &UIMainMenuController::SetText); })

void UIMainMenuController::SetImage(std::shared_ptr<const Platform::Sprite> sprite) {
    if (Platform::Image* image = mImage.Get()) {
        image->SetSprite(std::move(sprite));
        return;
    }
    Platform::LogError("UIMainMenuController on {0}: mImage is not set; the image is not shown", Owner().Path());
}

void UIMainMenuController::SetText(const std::string& str) {
    if (Platform::Text* text = mText.Get()) {
        text->SetText(str);
        return;
    }
    Platform::LogError("UIMainMenuController on {0}: mText is not set; '{1}' is not shown", Owner().Path(), str);
}

void UIMainMenuController::SetOnClickRejectCallback(std::function<void()> callback) {
    ReplaceClick(mRejectButton, "mRejectButton", std::move(callback));
}

void UIMainMenuController::SetOnClickAcceptCallback(std::function<void()> callback) {
    ReplaceClick(mAcceptButton, "mAcceptButton", std::move(callback));
}

void UIMainMenuController::ReplaceClick(const Platform::Handle<OrinButton>& button, const char* name,
                                        std::function<void()> callback) {
    OrinButton* target = button.Get();
    if (!target) {
        Platform::LogError("UIMainMenuController on {0}: {1} is not set; its handler is not replaced", Owner().Path(),
                           name);
        return;
    }
    // Clearing first keeps a reused panel from also running an earlier caller's handler: after
    // setting A and then B, a click runs B but not A.
    target->onClick.RemoveAllListeners();
    // No callback means the button keeps only its scene-bound handlers.
    if (callback) target->onClick.AddListener(std::move(callback));
}

} // namespace Orin::Velmora
