// The palette of the colour step for vehicles painted without the spray: one scroll-selector button per
// colouring of the chosen vehicle, a half-second fade of every body to the tapped colour, reward colourings
// behind a rewarded video (one unlock per vehicle), smoothness and metallic sliders and "Done".
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "game/flow/CatalogTypes.h"
#include "game/hud/PaintFinishControl.h"
#include "game/paint/ColorChangeable.h"
#include "kit/SceneSingleton.h"
#include "platform/core/Handle.h"
#include "platform/core/Math.h"

namespace Orin::Velmora {
class CarColoring;
} // namespace Orin::Velmora

class ColorChangeableManager : public Orin::SceneSingleton<ColorChangeableManager>,
                               public Orin::Velmora::PaintFinishControl {
    VELMORA_COMPONENT(ColorChangeableManager, Orin::SceneSingleton<ColorChangeableManager>)
public:
    /// Despite its name: true while a colour fade runs.
    bool colorChangeComplete = false;
    /// The target of the running fade.
    Platform::Color changeColor = Platform::Color::White();

    /// The unlock key of every reward colouring of the chosen vehicle.
    Orin::Velmora::CarPartPair RewardColorPart() const;

    void RegisterColorChangeable(Orin::Velmora::ColorChangeable* inst);
    void Initialize(std::function<void()> ended_callback);
    void SetupButton(std::int32_t pos, const Orin::Velmora::CarColoring& coloring);
    bool isRewardColorUnlocked() const;

    void OnClickColorCallback(const Platform::Color& color, std::int32_t buttonPos, bool isReward);
    void OnClickRewardColorCallback(const Platform::Color& color, std::int32_t buttonPos);
    void OnClickFreeColorCallback(const Platform::Color& color);
    void OnClickDoneButtonCallback();

    void SetSmoothness(float value) override;
    void SetMetallic(float value) override;
    /// One immediate fade step on every registered, present and active changeable.
    void SetColor(const Platform::Color& color);

    // The fixed four-button palette from the HUD's colour table.
    void SetupColorUIOld();
    void SetupButtonsOld();
    void OnClickBlackColorCallback();
    void OnClickWhiteColorCallback();
    void OnClickRedColorCallback();
    void OnClickBlueColorCallback();
    void OnClickColorCallback(std::int32_t colorCode);
    void OnClickColorRewardCallback(std::int32_t colorCode, std::int32_t buttonPos);

    const std::vector<Platform::Handle<Orin::Velmora::ColorChangeable>>& ColorChangeables() const {
        return mColorCangeableList;
    }

    void OnUpdate() override;

    void Fields(Platform::FieldVisitor& v) override {
        Behaviour::Fields(v);
        v("mColorCangeableList", mColorCangeableList);
        v("colorChangeComplete", colorChangeComplete);
        v("changeColor", changeColor);
    }

protected:
    void OnSingletonAwake() override;

private:
    /// Starts a fade unless one runs.
    void StartFade(const Platform::Color& color);
    /// Plays the rewarded video; on reward unlocks the vehicle's reward colour and runs `apply`.
    void PlayRewardVideo(std::int32_t buttonPos, std::function<void()> apply);
    void SetupOldButton(std::int32_t pos, std::int32_t icon, std::function<void()> on_click);

    std::vector<Platform::Handle<Orin::Velmora::ColorChangeable>> mColorCangeableList;
    std::function<void()> mEnded_Callback;
};
