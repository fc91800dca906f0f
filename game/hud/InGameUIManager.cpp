/*
 * Forwards the level's HUD calls to the widgets that show them, and sends input from the widgets
 * back to the level. Each widget sits behind a handle that may be empty; most calls look it up,
 * log a missing one and then do nothing, so one absent widget does not stop the rest. Initialize
 * prepares the step indicator, the colour slider and the offer panel, and leaves the first two
 * hidden until they are asked for. Settings buttons go through LevelState, which returns the new
 * state for the label. The praise pops and the button pulse are built here as tween sequences
 * bound to the object they move.
 */
#include "game/hud/InGameUIManager.h"

#include <array>
#include <string_view>

#include "game/flow/LevelState.h"
#include "game/hud/LegalSiteSetting.h"
#include "game/hud/PaintFinishControl.h"
#include "game/hud/UIColorSliderController.h"
#include "game/hud/UIMainMenuController.h"
#include "game/hud/UIMoneyController.h"
#include "game/hud/UIProgressController.h"
#include "game/hud/UIResultController.h"
#include "game/hud/UIScrollViewController.h"
#include "game/hud/UISprayController.h"
#include "game/hud/UIStageController.h"
#include "kit/OrinButton.h"
#include "platform/core/Format.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/World.h"
#include "platform/render/Camera.h"
#include "platform/sdk/Services.h"
#include "platform/tween/PlacementTweens.h"
#include "platform/tween/TweenEngine.h"
#include "platform/ui/Image.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"

namespace Orin::Velmora {

// Makes these methods callable by name. The strings are written separately from the method names,
// so renaming a method here does not rename its operation.
VELMORA_REGISTER_WITH(InGameUIManager, [](auto& t) {
    t.Operation("ToggleVibrationEnabled", &InGameUIManager::ToggleVibrationEnabled);
    t.Operation("ToggleSoundEnabled", &InGameUIManager::ToggleSoundEnabled);
    t.Operation("OpenPrivacyPolicy", &InGameUIManager::OpenPrivacyPolicy);
    t.Operation("OpenTermsOfUse", &InGameUIManager::OpenTermsOfUse);
    t.Operation("ShowNextButton", &InGameUIManager::ShowNextButton);
    t.Operation("HideRetryButton", &InGameUIManager::HideRetryButton);
    t.Operation("HideLegalUI", &InGameUIManager::HideLegalUI);
    t.Operation("UISprayRate_ON", &InGameUIManager::UISprayRate_ON);
    t.Operation("UISprayRate_Off", &InGameUIManager::UISprayRate_Off);
    t.Operation("OnSmoothnessValueChanged", &InGameUIManager::OnSmoothnessValueChanged);
    t.Operation("OnMetallicValueChanged", &InGameUIManager::OnMetallicValueChanged);
})

namespace {
// The profile reaches the HUD as ProfileHud.
[[maybe_unused]] const bool kProfileHudProvided =
    ProfileHud::Provide([]() -> ProfileHud* { return InGameUIManager::Inst(); });
} // namespace

namespace {

// PopPraise draws from the full array size, so the size in the type has to match the list: a
// larger size would leave empty words that could be drawn.
constexpr std::array<std::string_view, 9> PRAISE_WORDS = {"Good!", "Cool!", "Great!", "Nice!", "Sweet!",
                                                          "Yes!",  "Ace!",  "Rich!",  "Neat!"};
constexpr std::array<std::string_view, 2> SUPER_PRAISE_WORDS = {"Section Complete!", "Perfect Section!"};
// Applies to the ordinary words; a super line keeps the font size of the template.
constexpr std::int32_t PRAISE_FONT_SIZE = 65;
// Added to the y of the pop's position, which is a screen point when a main camera exists.
constexpr float PRAISE_RISE = 100;
constexpr float PRAISE_RISE_SECONDS = 0.5f;
// Slightly longer than the 0.5 s rise of the ordinary word, so the super line starts to grow only
// after that word has finished. With the 0.7 s growth a super pop lasts 1.25 s.
constexpr float SUPER_PRAISE_PAUSE_SECONDS = 0.55f;
constexpr float SUPER_PRAISE_GROW_SECONDS = 0.7f;

constexpr Platform::Color APPEAL_TINT{1, 0.5f, 0.7f, 1};
// One pulse takes 1 s of rest plus two scale steps of 0.37 s, 1.74 s in all.
constexpr float APPEAL_PAUSE_SECONDS = 1;
constexpr float APPEAL_SCALE = 1.05f;
constexpr float APPEAL_SCALE_SECONDS = 0.37f;

// Shows or hides the object behind a handle, logging the field name when the handle is empty. It
// makes no comparison with the current state itself; SetActive is called each time.
template <class T>
void SetActiveIfDiffers(const Platform::Handle<T>& handle, bool active, const char* field) {
    T* target = handle.Get();
    if (!target) {
        Platform::LogError("InGameUIManager: {0} is not set; cannot {1} it", field, active ? "show" : "hide");
        return;
    }
    // A handle to a scene object is switched directly; a handle to a component switches the object
    // that owns it, and so everything else on that object. The branch is chosen at compile time
    // because a SceneObject is not asked for an Owner.
    if constexpr (std::is_same_v<T, Platform::SceneObject>) {
        target->SetActive(active);
    } else {
        target->Owner().SetActive(active);
    }
}

// The widget behind `handle`, or null with a log line naming the field, so a scene missing a widget degrades to
// a HUD that does not show it.
template <class T>
T* Widget(const Platform::Handle<T>& handle, const char* field, const char* operation) {
    // An empty handle is logged on each call, so a caller that runs every frame would repeat the
    // line every frame.
    T* widget = handle.Get();
    if (!widget) Platform::LogError("InGameUIManager.{0}: {1} is not set", operation, field);
    return widget;
}

} // namespace

// Hands each scene-set field to the visitor under a fixed name, after those of the base class. The
// names are strings of their own: renaming a member leaves the name the visitor sees unchanged.
void InGameUIManager::Fields(Platform::FieldVisitor& v) {
    Behaviour::Fields(v);
    v("mScrollView", mScrollView);
    v("mProgress", mProgress);
    v("mResult", mResult);
    v("mColorSlider", mColorSlider);
    v("mMainMenu", mMainMenu);
    v("mMoney", mMoney);
    v("mNextButton", mNextButton);
    v("mStartButton", mStartButton);
    v("mRetryButton", mRetryButton);
    v("mBonus", mBonus);
    v("mBonusPercentText", mBonusPercentText);
    v("mBonusRankText", mBonusRankText);
    // ShowBonus indexes this list with the rank itself, without subtracting one, so the background
    // for rank 1 is the second entry.
    v("mBonusBackImages", mBonusBackImages);
    v("mStage", mStage);
    v("mLegalUI", mLegalUI);
    v("vibrationButtonText", vibrationButtonText);
    v("soundButtonText", soundButtonText);
    v("vibrationButtonImage", vibrationButtonImage);
    v("vibrationOnColor", vibrationOnColor);
    v("vibrationOffColor", vibrationOffColor);
    v("vibrationOnMark", vibrationOnMark);
    v("vibrationOffMark", vibrationOffMark);
    v("mSprayRate", mSprayRate);
    v("mFreeMoneyButton", mFreeMoneyButton);
    v("subProgressBar", subProgressBar);
    v("praiseText", praiseText);
}

// Hides what must not be seen at the start of the scene. The handles are tested without a log
// line, so a scene may leave these out quietly at this point.
void InGameUIManager::OnStart() {
    if (mStartButton) mStartButton->SetActive(false);
    if (mNextButton) mNextButton->SetActive(false);
    // The praise text is only a template: PopPraise copies it and activates the copy, while the
    // original stays hidden.
    if (praiseText) praiseText->Owner().SetActive(false);
}

// --- Scroll selector -------------------------------------------------------------------------------------------

std::int32_t InGameUIManager::maxButtons() const {
    // A missing selector counts as having no buttons, so loops over the count simply do not run.
    UIScrollViewController* scroll = Widget(mScrollView, "mScrollView", "maxButtons");
    return scroll ? scroll->buttonCount() : 0;
}

void InGameUIManager::SetScrollViewActive(bool is_active) { SetActiveIfDiffers(mScrollView, is_active, "mScrollView"); }

void InGameUIManager::SetScrollViewScrolling(bool allow_scroll) {
    if (auto* scroll = Widget(mScrollView, "mScrollView", "SetScrollViewScrolling"))
        scroll->AllowScrolling(allow_scroll);
}

// Takes the count once before the loop. With no selector the log gets a single line from
// maxButtons, not one for each button.
void InGameUIManager::ResetScrollView() {
    const std::int32_t count = maxButtons();
    for (std::int32_t i = 0; i < count; ++i) ResetScrollViewButton(i);
}

// Returns one button to its blank state: the video, store and bang marks off, the button itself
// off, the text empty. No callback is removed here; RemoveVideoButtonCallback and
// RemoveStoreButtonCallback are the calls for that.
void InGameUIManager::ResetScrollViewButton(std::int32_t i) {
    auto* scroll = Widget(mScrollView, "mScrollView", "ResetScrollViewButton");
    if (!scroll) return;
    scroll->SetVideoButtonActive(i, false);
    scroll->SetStoreButtonActive(i, false);
    scroll->SetBangButtonActive(i, false);
    scroll->SetButtonActive(i, false);
    scroll->SetButtonText(i, "");
}

// Passes the sprite and both callbacks on by move. With no selector they are dropped when this
// returns, and neither callback will be called.
void InGameUIManager::SetupScrollViewButton(std::int32_t index, std::shared_ptr<const Platform::Sprite> sprite,
                                            std::function<void()> on_click_callback,
                                            std::function<void()> begin_drag_callback) {
    if (auto* scroll = Widget(mScrollView, "mScrollView", "SetupScrollViewButton"))
        scroll->InitButton(index, std::move(sprite), std::move(on_click_callback), std::move(begin_drag_callback));
}

void InGameUIManager::SetButtonActive(std::int32_t index, bool is_active) {
    if (auto* scroll = Widget(mScrollView, "mScrollView", "SetButtonActive")) scroll->SetButtonActive(index, is_active);
}

void InGameUIManager::SetButtonText(std::int32_t index, const std::string& str) {
    if (auto* scroll = Widget(mScrollView, "mScrollView", "SetButtonText")) scroll->SetButtonText(index, str);
}

void InGameUIManager::SetButtonColor(std::int32_t index, const Platform::Color& color) {
    if (auto* scroll = Widget(mScrollView, "mScrollView", "SetButtonColor")) scroll->SetButtonColor(index, color);
}

void InGameUIManager::SetVideoButtonActive(std::int32_t index, bool is_enable) {
    if (auto* scroll = Widget(mScrollView, "mScrollView", "SetVideoButtonActive"))
        scroll->SetVideoButtonActive(index, is_enable);
}

void InGameUIManager::SetStoreButtonActive(std::int32_t index, bool is_enable) {
    if (auto* scroll = Widget(mScrollView, "mScrollView", "SetStoreButtonActive"))
        scroll->SetStoreButtonActive(index, is_enable);
}

void InGameUIManager::SetBangButtonActive(std::int32_t index, bool is_enable) {
    if (auto* scroll = Widget(mScrollView, "mScrollView", "SetBangButtonActive"))
        scroll->SetBangButtonActive(index, is_enable);
}

// The callback is moved into the selector for this index; pair it with RemoveVideoButtonCallback
// when what it captures is about to go away.
void InGameUIManager::SetOnClickVideoButtonCallback(std::int32_t index, std::function<void()> callback) {
    if (auto* scroll = Widget(mScrollView, "mScrollView", "SetOnClickVideoButtonCallback"))
        scroll->SetOnClickVideoButtonCallback(index, std::move(callback));
}

void InGameUIManager::SetOnClickStoreButtonCallback(std::int32_t index, std::function<void()> callback) {
    if (auto* scroll = Widget(mScrollView, "mScrollView", "SetOnClickStoreButtonCallback"))
        scroll->SetOnClickStoreButtonCallback(index, std::move(callback));
}

void InGameUIManager::RemoveVideoButtonCallback(std::int32_t index) {
    if (auto* scroll = Widget(mScrollView, "mScrollView", "RemoveVideoButtonCallback"))
        scroll->RemoveVideoButtonCallback(index);
}

void InGameUIManager::RemoveStoreButtonCallback(std::int32_t index) {
    if (auto* scroll = Widget(mScrollView, "mScrollView", "RemoveStoreButtonCallback"))
        scroll->RemoveStoreButtonCallback(index);
}

// The selector only supplies the routine; it is started on this HUD, which therefore runs it.
void InGameUIManager::UnlockAnimation(std::int32_t index, float seconds) {
    if (auto* scroll = Widget(mScrollView, "mScrollView", "UnlockAnimation"))
        StartRoutine(scroll->UnlockAnimation(index, seconds));
}

// Signals a refused purchase at the button at `pos`, and first at the money display when
// `highlightHeldMoney` is set. The two are independent: a missing money widget does not stop the
// button's signal.
void InGameUIManager::NotEnoughMoney(std::int32_t pos, bool highlightHeldMoney) {
    if (highlightHeldMoney) NotEnoughMoney();
    if (auto* scroll = Widget(mScrollView, "mScrollView", "NotEnoughMoney")) scroll->NotEnoughMoney(pos);
}

// --- Offer panel -----------------------------------------------------------------------------------------------

void InGameUIManager::SetupResult(const std::string& title, const std::string& value,
                                  std::shared_ptr<const Platform::Sprite> sprite, std::function<void()> accept_callback,
                                  std::function<void()> haggle_callback, std::function<void()> next_callback) {
    auto* result = Widget(mResult, "mResult", "SetupResult");
    if (!result) return;
    // The panel is switched on before Setup, so Setup works on an active panel; keep this order
    // when changing either.
    result->Owner().SetActive(true);
    result->Setup(title, value, std::move(sprite), std::move(accept_callback), std::move(haggle_callback),
                  std::move(next_callback));
}

void InGameUIManager::SetResultActive(bool is_active) { SetActiveIfDiffers(mResult, is_active, "mResult"); }

void InGameUIManager::SetHaggleButtonActive(bool is_active) {
    if (auto* result = Widget(mResult, "mResult", "SetHaggleButtonActive")) result->SetHaggleButtonActive(is_active);
}

void InGameUIManager::SetNextOfferButtonActive(bool is_active) {
    if (auto* result = Widget(mResult, "mResult", "SetNextOfferButtonActive"))
        result->SetNextOfferButtonActive(is_active);
}

void InGameUIManager::SetNextOfferButtonText(const std::string& str) {
    if (auto* result = Widget(mResult, "mResult", "SetNextOfferButtonText")) result->SetNextOfferButtonText(str);
}

void InGameUIManager::SetNextOfferVideoImageActive(bool is_active) {
    if (auto* result = Widget(mResult, "mResult", "SetNextOfferVideoImageActive"))
        result->SetNextOfferVideoActive(is_active);
}

void InGameUIManager::SetHaggleVideoImageActive(bool is_active) {
    if (auto* result = Widget(mResult, "mResult", "SetHaggleVideoImageActive"))
        result->SetHaggleVideoImageActive(is_active);
}

// A missing panel gives false, the same answer as a panel that is not ready, so a caller waiting
// for true keeps waiting while the handle is empty.
bool InGameUIManager::CanExecuteResultSetup() const {
    auto* result = Widget(mResult, "mResult", "CanExecuteResultSetup");
    return result && result->CanExecute();
}

void InGameUIManager::ReplaceResultImage() {
    if (auto* result = Widget(mResult, "mResult", "ReplaceResultImage")) result->ReplaceImageAnimation();
}

void InGameUIManager::PlayResultValueChange(std::int32_t startVal, std::int32_t endVal) {
    if (auto* result = Widget(mResult, "mResult", "PlayResultValueChange"))
        result->ChangeValueAnimation(startVal, endVal);
}

void InGameUIManager::SetResultValueText(const std::string& str) {
    if (auto* result = Widget(mResult, "mResult", "SetResultValueText")) result->SetValueText(str);
}

// --- Money, stage and step indicator ---------------------------------------------------------------------------

void InGameUIManager::SetMoneyText(std::int32_t value) {
    if (auto* money = Widget(mMoney, "mMoney", "SetMoneyText")) money->SetText(value);
}

// Both figures come from the caller. The profile's balance is neither read nor changed here, so
// the caller has to keep the shown end value in step with it.
void InGameUIManager::IncreaseMoney(std::int32_t start_value, std::int32_t end_value) {
    if (auto* money = Widget(mMoney, "mMoney", "IncreaseMoney")) money->IncreaseMoney(start_value, end_value);
}

void InGameUIManager::DecreaseMoney(std::int32_t start_value, std::int32_t end_value) {
    if (auto* money = Widget(mMoney, "mMoney", "DecreaseMoney")) money->DecreaseMoney(start_value, end_value);
}

// The money half of the refusal signal, usable without a selector button; the overload with a
// position calls it on request.
void InGameUIManager::NotEnoughMoney() {
    if (auto* money = Widget(mMoney, "mMoney", "NotEnoughMoney")) money->NotEnoughMoney();
}

void InGameUIManager::SetStageValue(std::int32_t value) {
    if (auto* stage = Widget(mStage, "mStage", "SetStageValue")) stage->SetStageValue(value);
}

void InGameUIManager::SetStageActive(bool is_active) { SetActiveIfDiffers(mStage, is_active, "mStage"); }

// Moves the step indicator on by one and makes it visible, since Initialize leaves it hidden.
void InGameUIManager::AdvanceProgress() {
    if (auto* progress = Widget(mProgress, "mProgress", "AdvanceProgress")) {
        // Nothing else shows the indicator, and it has to be seen before it is hidden at level completion.
        progress->Owner().SetActive(true);
        progress->AdvanceProgress();
    }
}

void InGameUIManager::HideProgress() { SetActiveIfDiffers(mProgress, false, "mProgress"); }

// Sets up the widgets for a level with `progress_count` steps. Each one is looked up separately,
// so a missing indicator does not keep the slider or the offer panel from being initialised.
void InGameUIManager::Initialize(std::int32_t progress_count) {
    if (auto* progress = Widget(mProgress, "mProgress", "Initialize")) {
        // Hidden here until the first AdvanceProgress shows it.
        progress->Owner().SetActive(false);
        progress->Initialize(progress_count);
    }
    if (auto* slider = Widget(mColorSlider, "mColorSlider", "Initialize")) {
        // Through a handle: the sliders may fire after this HUD is gone (a scene unload in progress).
        const Platform::Handle<InGameUIManager> self(this);
        // The first callback drives smoothness and the second metallic. Both have the same type,
        // so swapping them would still compile and would exchange the two sliders.
        slider->Initialize(
            [self](float value) {
                if (self) self->OnSmoothnessValueChanged(value);
            },
            [self](float value) {
                if (self) self->OnMetallicValueChanged(value);
            });
        // SetColorSliderActive brings the slider back when the level wants it.
        slider->Owner().SetActive(false);
    }
    if (auto* result = Widget(mResult, "mResult", "Initialize")) result->Initialize();
}

// --- Colour slider and spray meter -----------------------------------------------------------------------------

void InGameUIManager::SetColorSliderActive(bool is_active) {
    auto* slider = Widget(mColorSlider, "mColorSlider", "SetColorSliderActive");
    if (!slider) return;
    // The done button has a switch of its own, so it is set together with the panel; otherwise a
    // button turned off earlier could be missing when the slider is shown again.
    slider->SetDoneButtonActive(is_active);
    slider->Owner().SetActive(is_active);
}

void InGameUIManager::SetOnClickDoneButtonCallback(std::function<void()> callback) {
    if (auto* slider = Widget(mColorSlider, "mColorSlider", "SetOnClickDoneButtonCallback"))
        slider->SetOnClickDoneButtonCallback(std::move(callback));
}

void InGameUIManager::RemoveOnClickDoneButtonCallback() {
    if (auto* slider = Widget(mColorSlider, "mColorSlider", "RemoveOnClickDoneButtonCallback"))
        slider->RemoveOnClickDoneButtonCallback();
}

void InGameUIManager::SetDoneButtonText(const std::string& str) {
    if (auto* slider = Widget(mColorSlider, "mColorSlider", "SetDoneButtonText")) slider->SetDoneButtonText(str);
}

// Starts the pulse on the done button without tinting it, and hands the sequence to the slider.
void InGameUIManager::AppealDoneButton() {
    auto* slider = Widget(mColorSlider, "mColorSlider", "AppealDoneButton");
    if (!slider) return;
    OrinButton* done = slider->DoneButton();
    if (!done) {
        Platform::LogError("InGameUIManager.AppealDoneButton: the colour slider has no done button");
        return;
    }
    // The pulse repeats without end, so the slider is given the sequence to hold rather than
    // having it dropped here.
    slider->SetDoneAppealSeq(Appeal(*done, false));
}

// Reached from the slider callback set in Initialize and also by operation name. With no
// PaintFinishControl in the scene the value is dropped without a log line.
void InGameUIManager::OnSmoothnessValueChanged(float value) {
    if (PaintFinishControl* palette = PaintFinishControl::Current()) palette->SetSmoothness(value);
}

void InGameUIManager::OnMetallicValueChanged(float value) {
    if (PaintFinishControl* palette = PaintFinishControl::Current()) palette->SetMetallic(value);
}

void InGameUIManager::UISprayRate_ON() {
    if (auto* spray = Widget(mSprayRate, "mSprayRate", "UISprayRate_ON")) spray->UION();
}

void InGameUIManager::UISprayRate_Off() {
    if (auto* spray = Widget(mSprayRate, "mSprayRate", "UISprayRate_Off")) spray->UIOff();
}

// The counter is passed on as a raw pointer and is neither used nor released here; its owner stays
// responsible for it.
void InGameUIManager::UISpray_CounterAdd(Platform::ChannelCounter* _counter, std::int32_t _maxCount,
                                         std::int32_t _texNum) {
    if (auto* spray = Widget(mSprayRate, "mSprayRate", "UISpray_CounterAdd"))
        spray->PaintCounter_Add(_counter, _maxCount, _texNum);
}

void InGameUIManager::UISprayColorSelect_PalletActivate(bool _bool) {
    auto* spray = Widget(mSprayRate, "mSprayRate", "UISprayColorSelect_PalletActivate");
    // The button belongs to the spray widget, so it is checked separately, and the logged name
    // shows the path through that widget.
    if (spray) SetActiveIfDiffers(spray->palletButton, _bool, "mSprayRate.palletButton");
}

// --- Buttons, banners, effects and settings --------------------------------------------------------------------

void InGameUIManager::ShowNextButton() { SetActiveIfDiffers(mNextButton, true, "mNextButton"); }

void InGameUIManager::HideRetryButton() { SetActiveIfDiffers(mRetryButton, false, "mRetryButton"); }

void InGameUIManager::SetRetryButtonActive(bool is_active) {
    SetActiveIfDiffers(mRetryButton, is_active, "mRetryButton");
}

// Turning the button on is a request that LevelState can refuse through AllowFreeMoney; turning it
// off asks nobody. Without a level flow the answer is also no.
void InGameUIManager::SetFreeMoneyButtonActive(bool is_active) {
    bool show = false;
    if (is_active) {
        if (LevelState* flow = LevelState::Current()) {
            show = flow->AllowFreeMoney();
        } else {
            Platform::LogError("InGameUIManager.SetFreeMoneyButtonActive: no level flow; the button stays hidden");
        }
    }
    // Runs for a refusal too, so a button that was visible is hidden when the level no longer
    // allows it.
    SetActiveIfDiffers(mFreeMoneyButton, show, "mFreeMoneyButton");
}

// Shows the bonus banner. The rank picks both the background and the name: rank 2 with 15 percent
// gives "+15%", the third background and "BLACK RANK BONUS".
void InGameUIManager::ShowBonus(std::int32_t rank, std::int32_t bonusPercent) {
    SetActiveIfDiffers(mBonus, true, "mBonus");
    if (mBonusPercentText) mBonusPercentText->SetText(Platform::Format("+{0}%", bonusPercent));
    // The bounds are tested before the entry is read, as the list comes from the scene and may be
    // shorter than the rank needs. An entry within bounds may still be empty and is then treated
    // like a missing one.
    if (rank >= 0 && static_cast<std::size_t>(rank) < mBonusBackImages.size() && mBonusBackImages[rank]) {
        mBonusBackImages[rank]->Owner().SetActive(true);
    } else {
        Platform::LogError("InGameUIManager.ShowBonus: no background for rank {0}", rank);
    }
    // Stays in place for a rank outside 1 to 3, so rank 4 reads "error RANK BONUS" instead of
    // leaving old text on the banner.
    const char* name = "error";
    switch (rank) {
    case 1:
        name = "GOLD";
        break;
    case 2:
        name = "BLACK";
        break;
    case 3:
        name = "TITANIUM";
        break;
    default:
        break;
    }
    if (mBonusRankText) mBonusRankText->SetText(std::string(name) + " RANK BONUS");
}

// Builds an endless attention pulse for a button: a pause, a small growth and the return. The
// sequence is returned so that the caller can hold it. The tint, when asked for, is applied once
// at the start and is not part of the sequence, so ending the sequence does not restore the
// colour.
Platform::Sequence InGameUIManager::Appeal(OrinButton& button, bool changeColor) {
    Platform::SceneObject& object = button.Owner();
    if (changeColor) {
        if (Platform::Image* image = object.Get<Platform::Image>()) image->SetColor(APPEAL_TINT);
    }
    Platform::Sequence seq = Platform::TweenEngine::Of(object.GetWorld()).NewSequence();
    seq.AppendInterval(APPEAL_PAUSE_SECONDS);
    // Two yoyo loops mean one step up to 1.05 and one back, 0.74 s together. The button is at its
    // starting scale when the outer loop restarts, so there is no visible jump.
    seq.Append(Platform::TweenLocalScale(object.Place(), APPEAL_SCALE, APPEAL_SCALE_SECONDS)
                   .SetLoops(2, Platform::LoopType::Yoyo));
    // Bound to the button: a destroyed button takes its endless pulse with it.
    seq.SetTarget(&object);
    // A count of -1 repeats without end; each round begins again with the pause.
    seq.SetLoops(-1, Platform::LoopType::Restart);
    return seq;
}

// Shows a praise word that removes itself. An ordinary pop appears at the screen position of
// `worldPos` and rises; a super pop also fires an ordinary one there, while its own line grows at
// the template's place. Each pop is a fresh copy of the template, so several can overlap.
void InGameUIManager::PopPraise(const Platform::Vec3& worldPos, bool isSuper) {
    Platform::Text* model = Widget(praiseText, "praiseText", "PopPraise");
    if (!model) return;
    Platform::World& world = GetWorld();
    // The copy is placed under this HUD's own object.
    Platform::SceneObject* copy = world.Instantiate(model->Owner(), &Owner());
    Platform::Text* text = copy ? copy->Get<Platform::Text>() : nullptr;
    if (!text) return;

    if (isSuper) {
        // The inner call passes false, so the recursion ends after one level.
        PopPraise(worldPos, false);
    } else if (Platform::Camera* camera = Platform::Camera::Main(world)) {
        const Platform::Vec3 screen = camera->WorldToScreenPoint(worldPos);
        // The depth from the projection is dropped: a point projected to (320, 480, 12) is placed
        // at (320, 480, 0), and the rise then ends at y 580.
        copy->Place().SetPosition({screen.x, screen.y, 0});
    } else {
        Platform::LogError("InGameUIManager.PopPraise: no main camera; the praise shows at the template's place");
    }

    if (!isSuper) text->fontSize = PRAISE_FONT_SIZE;
    // The drawn number is used directly as an index, so this relies on Range leaving out its upper
    // bound: nine words need 0 to 8.
    const auto pick = [&world](const auto& words) {
        return std::string(words[static_cast<std::size_t>(world.GetRandom().Range(0, static_cast<int>(words.size())))]);
    };
    text->SetText(isSuper ? pick(SUPER_PRAISE_WORDS) : pick(PRAISE_WORDS));

    Platform::Placement& place = copy->Place();
    Platform::Sequence seq = Platform::TweenEngine::Of(world).NewSequence();
    if (isSuper) {
        // Zero scale keeps the line invisible during the pause, while the ordinary word is still
        // rising. OutBack then carries it a little past full size before it settles at 1.
        place.SetLocalScale({0, 0, 0});
        seq.AppendInterval(SUPER_PRAISE_PAUSE_SECONDS);
        seq.Append(Platform::TweenLocalScale(place, 1, SUPER_PRAISE_GROW_SECONDS).SetEase(Platform::Ease::OutBack));
    } else {
        // Read after the copy has been placed above, so the rise starts from the projected point
        // and not from the template's place.
        const Platform::Vec3 from = place.Position();
        seq.Append(Platform::TweenPosition(place, {from.x, from.y + PRAISE_RISE, from.z}, PRAISE_RISE_SECONDS));
    }
    // A handle instead of the raw pointer, because the copy may be destroyed, for example with its
    // scene, before the sequence completes.
    const Platform::Handle<Platform::SceneObject> pop(copy);
    seq.SetTarget(copy);
    // Destroys the copy when its tween ends; without this each pop would leave an object under the
    // HUD.
    seq.OnComplete([pop] {
        if (Platform::SceneObject* object = pop.Get()) object->GetWorld().Destroy(object);
    });
    // Activated last, once text, position, scale and tween are set, so the copy is not shown with
    // the template's content.
    copy->SetActive(true);
}

void InGameUIManager::HideLegalUI() { SetActiveIfDiffers(mLegalUI, false, "mLegalUI"); }

void InGameUIManager::OpenPrivacyPolicy() { OpenLegalPage(PRIVACY_POLICY_PATH); }

void InGameUIManager::OpenTermsOfUse() { OpenLegalPage(TERMS_OF_USE_PATH); }

// Joins the page's path to the site configured for this world and opens it in the browser. An
// empty address means there is nothing to open and ends the call without a line from here.
void InGameUIManager::OpenLegalPage(const char* path) {
    Platform::World& world = GetWorld();
    const std::string url = LegalSiteSetting::Of(world).UrlFor(path);
    if (url.empty()) return;
    if (!Platform::Services::Of(world).Browser().OpenUrl(url))
        Platform::LogError("InGameUIManager: the browser refused {0}", url);
}

// LevelState makes the change and returns the new state, and the button shows that answer instead
// of flipping a copy of its own. Without a level flow the button keeps its old look, matching the
// unchanged setting.
void InGameUIManager::ToggleVibrationEnabled() {
    LevelState* flow = LevelState::Current();
    if (!flow) {
        Platform::LogError("InGameUIManager.ToggleVibrationEnabled: no level flow; the setting is unchanged");
        return;
    }
    const bool enabled = flow->ToggleVibrationEnabled();
    Platform::LogInfo("Vibration enabled={0}", enabled);
    SetVibrationButtonText(enabled);
}

// Follows the same path as the vibration switch: the level flips the setting and the label shows
// what it returns.
void InGameUIManager::ToggleSoundEnabled() {
    LevelState* flow = LevelState::Current();
    if (!flow) {
        Platform::LogError("InGameUIManager.ToggleSoundEnabled: no level flow; the setting is unchanged");
        return;
    }
    const bool enabled = flow->ToggleSoundEnabled();
    Platform::LogInfo("Sound enabled={0}", enabled);
    SetSoundButtonText(enabled);
}

void InGameUIManager::SetSoundButtonText(bool soundEnabled) {
    if (auto* text = Widget(soundButtonText, "soundButtonText", "SetSoundButtonText"))
        text->SetText(soundEnabled ? "Sound: ON" : "Sound: OFF");
}

// Called by UserManager when the scene starts and again after each successful toggle, so it sets
// the full look from the argument and not from what was shown before. The label is expected and
// logged when missing; the plate and the two marks are optional and skipped quietly.
void InGameUIManager::SetVibrationButtonText(bool vibEnabled) {
    if (auto* text = Widget(vibrationButtonText, "vibrationButtonText", "SetVibrationButtonText"))
        text->SetText(vibEnabled ? "Vibration: ON" : "Vibration: OFF");
    if (Platform::Image* plate = vibrationButtonImage.Get())
        plate->SetColor(vibEnabled ? vibrationOnColor : vibrationOffColor);
    if (Platform::SceneObject* mark = vibrationOnMark.Get()) mark->SetActive(vibEnabled);
    // Takes the opposite state of the on mark, so with both present one of them is shown at a
    // time.
    if (Platform::SceneObject* mark = vibrationOffMark.Get()) mark->SetActive(!vibEnabled);
}

// Null is accepted and does nothing, and an object that already counts as active is left alone.
void InGameUIManager::AutoActivate(Platform::SceneObject* obj) {
    if (obj && !obj->ActiveInHierarchy()) obj->SetActive(true);
}

void InGameUIManager::SetMainMenuActive(bool is_active) { SetActiveIfDiffers(mMainMenu, is_active, "mMainMenu"); }

void InGameUIManager::SetMainMenuImage(std::shared_ptr<const Platform::Sprite> sprite) {
    if (auto* menu = Widget(mMainMenu, "mMainMenu", "SetMainMenuImage")) menu->SetImage(std::move(sprite));
}

void InGameUIManager::SetMainMenuText(const std::string& str) {
    if (auto* menu = Widget(mMainMenu, "mMainMenu", "SetMainMenuText")) menu->SetText(str);
}

// If the menu is missing, the callback is dropped after the log line. A level that waits for the
// player's choice then gets neither a reject nor an accept from here.
void InGameUIManager::SetMainMenuRejectCallback(std::function<void()> callback) {
    if (auto* menu = Widget(mMainMenu, "mMainMenu", "SetMainMenuRejectCallback"))
        menu->SetOnClickRejectCallback(std::move(callback));
}

void InGameUIManager::SetMainMenuAcceptCallback(std::function<void()> callback) {
    if (auto* menu = Widget(mMainMenu, "mMainMenu", "SetMainMenuAcceptCallback"))
        menu->SetOnClickAcceptCallback(std::move(callback));
}

} // namespace Orin::Velmora
