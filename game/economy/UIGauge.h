// The unlock gauge after a level while a special vehicle is still locked: it fills from the old to the new
// progress, then offers the button that goes on to the next level.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "game/economy/GaugeType.h"
#include "kit/SceneSingleton.h"
#include "platform/core/Handle.h"
#include "platform/core/SceneObject.h"

namespace Platform {
class Image;
class Text;
} // namespace Platform
namespace Orin {
class OrinButton;
}

namespace Orin::Velmora {

class UIGauge : public Orin::SceneSingleton<UIGauge> {
    VELMORA_COMPONENT(UIGauge, Orin::SceneSingleton<UIGauge>)
public:
    Platform::Handle<Platform::SceneObject> view;
    Platform::Handle<Platform::Image> baseImage;
    Platform::Handle<Platform::Image> gaugeImage;
    Platform::Handle<Platform::Image> frameImage;
    Platform::Handle<Platform::Text> text;
    Platform::Handle<Platform::SceneObject> effect;
    Platform::Handle<Orin::OrinButton> button;
    /// Sprite paths per GaugeType: the picture of both the base and the filled gauge.
    std::vector<std::string> gaugeImageList;
    /// Sprite paths per GaugeType: the frame.
    std::vector<std::string> frameImageList;

    void Fields(Platform::FieldVisitor& v) override;

    void StartGauge(std::int32_t start, std::int32_t end, GaugeType type);
    void OnClickButton();
    void Show();
    void Hide();

protected:
    void OnSingletonAwake() override {}
};

} // namespace Orin::Velmora
