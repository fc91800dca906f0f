// A button look that tints HUD graphics (images, texts) to the per-state colour of its asset, over the
// state's duration, from the colours they have when the state arrives. Runs like OrinButtonSimpleScale.
#pragma once

#include <vector>

#include "kit/IOrinButtonEventHandler.h"
#include "kit/OrinButton.h"
#include "kit/OrinSoButtonTint.h"
#include "platform/core/Component.h"
#include "platform/ui/Graphic.h"

namespace Orin {

class OrinButtonSimpleTint : public Platform::Behaviour, public IOrinButtonEventHandler {
    VELMORA_COMPONENT(OrinButtonSimpleTint, Platform::Behaviour)
public:
    /// Empty: every state is white and takes 100 ms (First instant).
    Platform::Handle<OrinSoButtonTint> so;
    std::vector<Platform::Handle<Platform::Graphic>> graphics;
    /// One per tinted colour, in the order graphics (then sprites) are listed.
    std::vector<Platform::Color> startColors;
    Platform::Color endColor = Platform::Color::White();
    bool transition = false;
    float duraiton = 0; // seconds
    float timeLeft = 0; // seconds

    OrinButton* Provider() const override { return mProvider.Get(); }
    void SetProvider(OrinButton* button) override { mProvider = button; }
    void OnStartEnterAnim(ButtonAnimationEvent state) override;
    void OnEventSend(ButtonAnimationEvent ev) override;
    void OnEventSend_ON_OFF(ButtonAnimationEvent) override {}

    void Fields(Platform::FieldVisitor& v) override {
        Behaviour::Fields(v);
        v("so", so);
        v("graphics", graphics);
    }

protected:
    // The tinted colours: the graphics here; the sprite variant adds its sprites after them.
    virtual std::size_t ColorCount() const { return graphics.size(); }
    virtual bool ReadColor(std::size_t i, Platform::Color& out) const;
    virtual void WriteColor(std::size_t i, const Platform::Color& c);

private:
    const OrinSoButtonTint& So() const;
    void Apply(float t);

    Platform::Handle<OrinButton> mProvider;
};

} // namespace Orin
