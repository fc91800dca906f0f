// The spray HUD: the coverage bar with its percentage, the clear-line marker and the check mark, and the
// palette button. Coverage is the largest channel change of every registered counter against the baseline
// of its texture number, over the sum of the registered maxima; it never falls.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Routine.h"
#include "platform/core/SceneObject.h"
#include "platform/paint/ChannelCounter.h"
#include "platform/paint/ChannelFill.h"
#include "platform/ui/Image.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"

namespace Orin::Velmora {

struct Counter_texNumber {
    Platform::Handle<Platform::ChannelCounter> counter;
    std::int32_t texNumber = 0;
    void Fields(Platform::FieldVisitor& v) {
        v("counter", counter);
        v("texNumber", texNumber);
    }
};

/// One baseline per texture number: the channel counts when it was taken.
struct InitialColors {
    std::int32_t TexNum = 0;
    std::int32_t initial_R = 0;
    std::int32_t initial_G = 0;
    std::int32_t initial_B = 0;
    void Fields(Platform::FieldVisitor& v) {
        v("TexNum", TexNum);
        v("initial_R", initial_R);
        v("initial_G", initial_G);
        v("initial_B", initial_B);
    }
};

class UISprayController : public Platform::Behaviour {
    VELMORA_COMPONENT(UISprayController, Platform::Behaviour)
public:
    /// Milliseconds of game time between a texture number's first counter and its baseline.
    static constexpr int BASELINE_DELAY_MS = 3000;

    /// The package's fill indicator; only emptied here.
    Platform::Handle<Platform::ChannelFill> paintFill;
    Platform::Handle<Platform::Slider> slider_paintRatio;
    Platform::Handle<Platform::Text> mp_ratio;
    Platform::Handle<Platform::SceneObject> obejct_crearLine;
    Platform::Handle<Platform::Image> image_check;
    /// Sprite resource paths of the check mark's two looks.
    std::string check_faile;
    std::string check_ok;
    Platform::Handle<Platform::SceneObject> palletButton;
    float ratio = 0;
    float ratio_pre = 0;
    std::vector<Counter_texNumber> list_paintCounter;
    std::vector<InitialColors> list_initialColors;
    bool initialCounterSetting_Fin = false;
    bool DoneButtonActivate_Fin = false;
    std::int32_t paintChangeCount = 0;
    std::int32_t paintableMaxCount = 0;
    float PaintCompleteRatio = 1.0f;

    void Initialize();
    void UION();
    void UIOff();
    void palletButton_Activate(bool b);
    void OnClick_palleButton();
    /// Registers a counter; the baseline of a new texture number follows 3 s later.
    void PaintCounter_Add(Platform::ChannelCounter* counter, std::int32_t maxCountAdd, std::int32_t texNum);
    void PaintRatio_mod();

    void OnStart() override;
    void OnUpdate() override;

    void Fields(Platform::FieldVisitor& v) override {
        Behaviour::Fields(v);
        v("paintFill", paintFill);
        v("slider_paintRatio", slider_paintRatio);
        v("mp_ratio", mp_ratio);
        v("obejct_crearLine", obejct_crearLine);
        v("image_check", image_check);
        v("check_faile", check_faile);
        v("check_ok", check_ok);
        v("palletButton", palletButton);
        v("ratio", ratio);
        v("ratio_pre", ratio_pre);
        v("list_paintCounter", list_paintCounter);
        v("list_initialColors", list_initialColors);
        v("initialCounterSetting_Fin", initialCounterSetting_Fin);
        v("DoneButtonActivate_Fin", DoneButtonActivate_Fin);
        v("paintChangeCount", paintChangeCount);
        v("paintableMaxCount", paintableMaxCount);
        v("PaintCompleteRatio", PaintCompleteRatio);
    }

private:
    Platform::Routine Co_TakeBaseline(Platform::Handle<Platform::ChannelCounter> counter, std::int32_t texNum);
    const InitialColors* BaselineOf(std::int32_t texNum) const;
    void SetBarObjectActive(bool active);
    void SetCheckSprite(const std::string& path);
};

} // namespace Orin::Velmora
