/*
 * Gives a garage part a new material once it is bought. Init reads the bought state from the saved
 * profile and OnClickUnlockButton sets it after payment; both then go through SetColor, so a
 * reloaded part and a freshly bought one look the same.
 */
#include "game/economy/GaragePartsColorChange.h"

#include "game/flow/UserManager.h"
#include "platform/core/Format.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/render/RenderScene.h"
#include "platform/render/Renderer.h"

namespace Orin::Velmora {

VELMORA_REGISTER_WITH(GaragePartsColorChange, [](auto& t) {
    t.Operation("OnClickToggle", &GaragePartsColorChange::OnClickToggle);
    t.Operation("OnClickUnlockButton", &GaragePartsColorChange::OnClickUnlockButton);
})

void GaragePartsColorChange::Fields(Platform::FieldVisitor& v) {
    GarageParts::Fields(v);
    v("rend", rend);
    v("materialAfter", materialAfter);
}

void GaragePartsColorChange::Init(std::int32_t i) {
    const UserManager* users = UserManager::Inst();
    unlocked = users && users->UserData().IsUnlockedGarageParts(i);
    // Index and bought state are both set before WritePriceText, so it runs on this part's own
    // data.
    index = i;
    WritePriceText();
    if (unlocked) SetColor();
}

void GaragePartsColorChange::OnClickUnlockButton() {
    // Does not check the money itself: callers ask CanBuy first.
    PayAndRecord();
    unlocked = true;
    SetColor();
}

void GaragePartsColorChange::SetColor() {
    Platform::Renderer* renderer = rend.Get();
    auto material = Platform::RenderScene::Of(GetWorld()).FindMaterial(materialAfter);
    if (!renderer || !material) {
        Platform::LogError("GaragePartsColorChange on {0}: needs rend and a material named '{1}'; the look stays",
                           Owner().Path(), materialAfter);
        return;
    }
    // Must come before MaterialInstance, which then works on the new material in slot 0 and not
    // the old one.
    renderer->SetSharedMaterial(0, std::move(material));
    // Its own copy, so that later changes to this part's look never reach other users of the material.
    renderer->MaterialInstance(0);
}

} // namespace Orin::Velmora
