// One purchasable garage part: a price display while it is not bought, and looks that swap when it is.
#pragma once

#include <cstdint>
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Handle.h"
#include "platform/core/SceneObject.h"

namespace Platform {
class Text;
}

namespace Orin::Velmora {

class GarageParts : public Platform::Behaviour {
    VELMORA_COMPONENT(GarageParts, Platform::Behaviour)
public:
    Platform::Handle<Platform::SceneObject> ui;
    Platform::Handle<Platform::SceneObject> looks_prev;
    Platform::Handle<Platform::SceneObject> looks;
    Platform::Handle<Platform::SceneObject> effect;
    Platform::Handle<Platform::Text> priceText;
    Platform::Handle<Platform::SceneObject> enoughMoneyIcon;
    std::int32_t price = 100;
    bool unlocked = false;
    std::int32_t index = 0;
    bool showPopup = false;
    /// What the part is called on its price tag ("Tool Chest"); set by content, shown beside the price.
    std::string displayName;
    /// The tag's name line; may be none (the price still shows).
    Platform::Handle<Platform::Text> nameText;

    void Fields(Platform::FieldVisitor& v) override;

    /// The player has the money and the part is not bought yet.
    bool CanBuy() const;

    virtual void Init(std::int32_t index);
    /// The purchase; callers check CanBuy (or show the price first).
    virtual void OnClickUnlockButton();
    /// The press on the part: buys it when affordable, flashes the prices otherwise.
    void OnClickToggle();
    void SetBillboardActive(bool active);

    void OnUpdate() override;

protected:
    /// The tag's texts: the price, and the name beside it.
    void WritePriceText();
    /// Purchase steps shared with the recolouring part: pay, record and save, redraw the gauge.
    void PayAndRecord();
};

} // namespace Orin::Velmora
