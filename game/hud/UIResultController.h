// The offer panel: the buyer's remark and portrait, the price (counted up after a haggle) and the accept,
// haggle and next-offer buttons. Two portrait slots take turns so that a new buyer slides in.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Handle.h"
#include "platform/render/Sprite.h"

namespace Platform {
class Text;
class Image;
} // namespace Platform
namespace Orin {
class OrinButton;
}

namespace Orin::Velmora {

class UIResultController : public Platform::Behaviour {
    VELMORA_COMPONENT(UIResultController, Platform::Behaviour)
public:
    static constexpr std::int32_t MOVE_OUT_POS = -600;
    static constexpr std::int32_t MOVE_IN_POS = 600;
    static constexpr float MOVE_TIME = 0.5f;

    void Fields(Platform::FieldVisitor& v) override;
    void OnUpdate() override;

    void Initialize();
    void Setup(const std::string& title, const std::string& value, std::shared_ptr<const Platform::Sprite> sprite,
               std::function<void()> accept_callback, std::function<void()> haggle_callback,
               std::function<void()> next_callback);
    void ReplaceImageAnimation();
    void ChangeValueAnimation(std::int32_t start_value, std::int32_t end_value);
    void SetValueText(const std::string& str);
    void SetValueText(std::int32_t val);
    void SetNextOfferButtonText(const std::string& str);
    void SetNextOfferVideoActive(bool is_active);
    void SetHaggleVideoImageActive(bool is_active);
    void SetHaggleButtonActive(bool is_active);
    void SetNextOfferButtonActive(bool is_active);
    /// False while a portrait slide runs, and until Initialize.
    bool CanExecute() const { return mCanExecute; }
    // The panel's buttons, read by the autoplay bot.
    const Platform::Handle<Orin::OrinButton>& AcceptButton() const { return mAcceptButton; }
    const Platform::Handle<Orin::OrinButton>& HaggleButton() const { return mHaggleButton; }
    const Platform::Handle<Orin::OrinButton>& NextOfferButton() const { return mNextOfferButton; }

private:
    void BindButton(const Platform::Handle<Orin::OrinButton>& button, std::function<void()> callback, const char* what);

    Platform::Handle<Platform::Text> mTitle;
    Platform::Handle<Platform::Text> mValue;
    Platform::Handle<Platform::Text> mNextOfferButtonText;
    std::array<Platform::Handle<Platform::Image>, 2> mImages;
    Platform::Handle<Orin::OrinButton> mAcceptButton;
    Platform::Handle<Orin::OrinButton> mHaggleButton;
    Platform::Handle<Orin::OrinButton> mNextOfferButton;
    Platform::Handle<Platform::Image> mHaggleVideoImage;
    Platform::Handle<Platform::Image> mNextOfferVideoImage;
    bool mHaggleAppeal = false;
    bool mCanExecute = false;
    std::int32_t mStartValue = 0;
    std::int32_t mEndValue = 0;
    float mDeltaTime = 0;
    bool mProcessing = false;
};

} // namespace Orin::Velmora
