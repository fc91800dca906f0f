// The single entry point to a level's heads-up display. Game controllers never hold widget references: they
// reach the HUD through InGameUIManager::Inst() and call one small operation per thing to show or hide.
// Most operations forward to one widget; the attention pulse, the praise pop-ups, the rank bonus banner,
// the vibration toggle, the free-money rule and the legal links live here.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "game/flow/ProfileHud.h"
#include "kit/SceneSingleton.h"
#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/SceneObject.h"
#include "platform/render/Sprite.h"
#include "platform/tween/Sequence.h"

namespace Platform {
class Image;
class Text;
class Slider;
class ChannelCounter;
} // namespace Platform

namespace Orin {
class OrinButton;
}

namespace Orin::Velmora {

class UIScrollViewController;
class UIProgressController;
class UIResultController;
class UIColorSliderController;
class UIMainMenuController;
class UIMoneyController;
class UIStageController;
class UISprayController;

class InGameUIManager : public Orin::SceneSingleton<InGameUIManager>, public ProfileHud {
    VELMORA_COMPONENT(InGameUIManager, Orin::SceneSingleton<InGameUIManager>)
public:
    static constexpr const char* PRIVACY_POLICY_PATH = "/en/privacy/index.html";
    static constexpr const char* TERMS_OF_USE_PATH = "/en/terms/index.html";

    Platform::Handle<UIScrollViewController> mScrollView;
    Platform::Handle<UIProgressController> mProgress;
    Platform::Handle<UIResultController> mResult;
    Platform::Handle<UIColorSliderController> mColorSlider;
    Platform::Handle<UIMainMenuController> mMainMenu;
    Platform::Handle<UIMoneyController> mMoney;
    Platform::Handle<Platform::SceneObject> mNextButton;
    /// Hidden when the HUD starts and never shown by the game.
    Platform::Handle<Platform::SceneObject> mStartButton;
    Platform::Handle<Platform::SceneObject> mRetryButton;
    Platform::Handle<Platform::SceneObject> mBonus;
    Platform::Handle<Platform::Text> mBonusPercentText;
    Platform::Handle<Platform::Text> mBonusRankText;
    /// One background per garage rank, indexed by the rank number.
    std::vector<Platform::Handle<Platform::Image>> mBonusBackImages;
    Platform::Handle<UIStageController> mStage;
    Platform::Handle<Platform::SceneObject> mLegalUI;
    Platform::Handle<Platform::Text> vibrationButtonText;
    Platform::Handle<Platform::Text> soundButtonText;
    /// The toggle's look beside its text, each optional: the plate tinted by the setting, and one mark shown
    /// per state, so that on and off read at a glance.
    Platform::Handle<Platform::Image> vibrationButtonImage;
    Platform::Color vibrationOnColor{0.22f, 0.52f, 0.93f, 1};
    Platform::Color vibrationOffColor{0.55f, 0.57f, 0.62f, 1};
    Platform::Handle<Platform::SceneObject> vibrationOnMark;
    Platform::Handle<Platform::SceneObject> vibrationOffMark;
    Platform::Handle<UISprayController> mSprayRate;
    Platform::Handle<Platform::SceneObject> mFreeMoneyButton;
    /// Driven directly by part placement.
    Platform::Handle<Platform::Slider> subProgressBar;
    /// Kept hidden; copied for every praise pop-up.
    Platform::Handle<Platform::Text> praiseText;

    // Scroll selector
    std::int32_t maxButtons() const;
    void SetScrollViewActive(bool is_active);
    void SetScrollViewScrolling(bool allow_scroll);
    void ResetScrollView();
    void ResetScrollViewButton(std::int32_t i);
    void SetupScrollViewButton(std::int32_t index, std::shared_ptr<const Platform::Sprite> sprite,
                               std::function<void()> on_click_callback, std::function<void()> begin_drag_callback);
    void SetButtonActive(std::int32_t index, bool is_active);
    void SetButtonText(std::int32_t index, const std::string& str);
    void SetButtonColor(std::int32_t index, const Platform::Color& color);
    void SetVideoButtonActive(std::int32_t index, bool is_enable);
    void SetStoreButtonActive(std::int32_t index, bool is_enable);
    void SetBangButtonActive(std::int32_t index, bool is_enable);
    void SetOnClickVideoButtonCallback(std::int32_t index, std::function<void()> callback);
    void SetOnClickStoreButtonCallback(std::int32_t index, std::function<void()> callback);
    void RemoveVideoButtonCallback(std::int32_t index);
    void RemoveStoreButtonCallback(std::int32_t index);
    /// Runs the selector's unlock routine on this object, so it outlives a hidden selector.
    void UnlockAnimation(std::int32_t index, float seconds);
    /// The item's price flash, after the money counter's flash when `highlightHeldMoney`.
    void NotEnoughMoney(std::int32_t pos, bool highlightHeldMoney);

    // Offer panel
    void SetupResult(const std::string& title, const std::string& value, std::shared_ptr<const Platform::Sprite> sprite,
                     std::function<void()> accept_callback, std::function<void()> haggle_callback,
                     std::function<void()> next_callback);
    void SetResultActive(bool is_active);
    void SetHaggleButtonActive(bool is_active);
    void SetNextOfferButtonActive(bool is_active);
    void SetNextOfferButtonText(const std::string& str);
    void SetNextOfferVideoImageActive(bool is_active);
    void SetHaggleVideoImageActive(bool is_active);
    bool CanExecuteResultSetup() const;
    void ReplaceResultImage();
    void PlayResultValueChange(std::int32_t startVal, std::int32_t endVal);
    void SetResultValueText(const std::string& str);

    // Money, stage and step indicator
    void SetMoneyText(std::int32_t value) override;
    void IncreaseMoney(std::int32_t start_value, std::int32_t end_value);
    void DecreaseMoney(std::int32_t start_value, std::int32_t end_value);
    /// The money counter's flash only.
    void NotEnoughMoney();
    void SetStageValue(std::int32_t value) override;
    void SetStageActive(bool is_active);
    /// Shows the step indicator (built hidden while stretching) and moves it one step on: it is seen from the
    /// first placement section until the level completes.
    void AdvanceProgress();
    void HideProgress();
    /// Once per level when stretching starts: builds the hidden step indicator, wires the colour sliders and
    /// readies the offer panel.
    void Initialize(std::int32_t progress_count);

    // Colour slider and spray meter
    void SetColorSliderActive(bool is_active);
    void SetOnClickDoneButtonCallback(std::function<void()> callback);
    void RemoveOnClickDoneButtonCallback();
    void SetDoneButtonText(const std::string& str);
    void AppealDoneButton();
    void OnSmoothnessValueChanged(float value);
    void OnMetallicValueChanged(float value);
    void UISprayRate_ON();
    void UISprayRate_Off();
    void UISpray_CounterAdd(Platform::ChannelCounter* _counter, std::int32_t _maxCount, std::int32_t _texNum);
    void UISprayColorSelect_PalletActivate(bool _bool);

    // Buttons, banners, effects and settings
    void ShowNextButton();
    void HideRetryButton();
    void SetRetryButtonActive(bool is_active);
    /// Shown only when asked to and the level flow allows free money (asked only when showing).
    void SetFreeMoneyButtonActive(bool is_active);
    void ShowBonus(std::int32_t rank, std::int32_t bonusPercent);
    /// An endless attention pulse on `button` (a pause, then a yoyo scale-up), optionally tinting it first.
    static Platform::Sequence Appeal(OrinButton& button, bool changeColor);
    /// A floating word of praise at `worldPos`; a super praise adds a section message at the template's place.
    void PopPraise(const Platform::Vec3& worldPos, bool isSuper);
    void HideLegalUI();
    void OpenPrivacyPolicy();
    void OpenTermsOfUse();
    void ToggleVibrationEnabled();
    void SetVibrationButtonText(bool vibEnabled) override;
    void ToggleSoundEnabled();
    void SetSoundButtonText(bool soundEnabled) override;
    void AutoActivate(Platform::SceneObject* obj);
    void SetMainMenuActive(bool is_active);
    void SetMainMenuImage(std::shared_ptr<const Platform::Sprite> sprite);
    void SetMainMenuText(const std::string& str);
    void SetMainMenuRejectCallback(std::function<void()> callback);
    void SetMainMenuAcceptCallback(std::function<void()> callback);

    void OnStart() override;
    void Fields(Platform::FieldVisitor& v) override;

protected:
    void OnSingletonAwake() override {}

private:
    /// Opens `path` on the legal site; refuses anything but an https address.
    void OpenLegalPage(const char* path);
};

} // namespace Orin::Velmora
