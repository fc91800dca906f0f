/*
 * Runs spray painting as a per-world singleton. Initialize enables the registered colliders,
 * creates the tool, fills the HUD and stores the callback that OnClickDoneButtonCallback calls at
 * the end. A colour click takes effect in OnClickFreeColorCallback; a locked reward colour gets
 * there only through a rewarded ad. SprayViewFit and the spray HUD follow mCurrentPaintState, and
 * paintRatio holds the coverage that Done hands over. Colliders and ColorChangeables must register
 * after OnCreate, which empties both lists, and colliders before Initialize if it is to switch
 * them on.
 */
#include "game/paint/ColorChangeableSprayMode.h"

#include "game/flow/CarColoring.h"
#include "game/hud/InGameUIManager.h"
#include "game/hud/UIUtil.h"
#include "game/paint/ColorChangeable.h"
#include "game/paint/ColorChangeablePainterMove.h"
#include "game/paint/PaintLinks.h"
#include "game/paint/SprayViewFit.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/physics/MeshCollider.h"
#include "platform/render/Renderer.h"

namespace Orin::Velmora {

VELMORA_REGISTER_WITH(ColorChangeableSprayMode, [](auto& t) {
    t.Operation("OnClickDoneButtonCallback", &ColorChangeableSprayMode::OnClickDoneButtonCallback);
    t.Operation("EnableAllPaintColliders", &ColorChangeableSprayMode::EnableAllPaintColliders);
})

namespace {

// The spray HUD reaches the painter as SprayPaintingState.
[[maybe_unused]] const bool kSprayStateProvided =
    SprayPaintingState::Provide([]() -> SprayPaintingState* { return ColorChangeableSprayMode::Inst(); });

Platform::HandleBase& Slot(Platform::World& world) {
    return world.SingletonSlot(Platform::TypeSlot<ColorChangeableSprayMode>());
}

InGameUIManager* Hud(const char* what) {
    InGameUIManager* hud = InGameUIManager::Inst();
    if (!hud) Platform::LogError("ColorChangeableSprayMode: no InGameUIManager; {0} is not shown", what);
    return hud;
}

} // namespace

// Null without a current world or while the slot is empty, so callers must check the result.
ColorChangeableSprayMode* ColorChangeableSprayMode::Inst() {
    Platform::World* world = Platform::World::Current();
    return world ? static_cast<ColorChangeableSprayMode*>(Slot(*world).GetObject()) : nullptr;
}

void ColorChangeableSprayMode::OnCreate() {
    Platform::HandleBase& slot = Slot(GetWorld());
    // The first instance keeps the slot. A later one leaves here before it can overwrite the
    // handle that Inst() reads.
    if (slot.GetObject() && slot.GetObject() != this) {
        GetWorld().Destroy(this);
        return;
    }
    slot = Platform::HandleBase(this);
    mColorCangeableList.clear();
    mPaintColliderList.clear();
}

void ColorChangeableSprayMode::OnDestroy() {
    Platform::HandleBase& slot = Slot(GetWorld());
    // A duplicate that destroys itself also comes through here; without the comparison it would
    // clear the slot of the instance still in use.
    if (slot.GetObject() == this) slot.Reset();
}

void ColorChangeableSprayMode::OnStart() {
    // Only the state changes here: the tool, the HUD and the ended callback still need Initialize.
    if (isForceRotatino) mCurrentPaintState = PaintState::PaintingMode;
}

void ColorChangeableSprayMode::RegisterPaintCollider(Platform::MeshCollider* c) { mPaintColliderList.emplace_back(c); }

void ColorChangeableSprayMode::EnableAllPaintColliders() {
    for (const auto& handle : mPaintColliderList) {
        Platform::MeshCollider* collider = handle.Get();
        if (!collider) continue;
        const Platform::Renderer* renderer = collider->Owner().Get<Platform::Renderer>();
        // A collider is enabled only if its own object has an enabled renderer, so hidden pieces
        // take no paint. Nothing is switched off here, and colliders that are gone were skipped
        // above.
        if (renderer && renderer->Enabled()) collider->SetEnabled(true);
    }
}

CarPartPair ColorChangeableSprayMode::RewardColorPart() const { return PaintLinks::RewardColorPart(); }

bool ColorChangeableSprayMode::isRewardColorUnlocked() const { return PaintLinks::IsUnlocked(RewardColorPart()); }

void ColorChangeableSprayMode::Initialize(std::function<void()> ended_callback) {
    EnableAllPaintColliders();
    mCurrentPaintState = PaintState::PaintingMode;
    if (const Platform::SceneObject* tmpl = pf_spray_ToLine.Get()) {
        Platform::SceneObject* tool = GetWorld().Instantiate(*tmpl);
        tool->SetActive(true);
        // Get may return null, which replaces any earlier handle; the check below then logs it,
        // and the HUD is still set up without a tool.
        sprayCont_toLine = tool->Get<ColorChangeablePainterMove>();
    }
    if (!sprayCont_toLine)
        Platform::LogError(
            "ColorChangeableSprayMode: pf_spray_ToLine has no ColorChangeablePainterMove; nothing sprays");
    Platform::LogInfo("Spray Slider Init");
    InGameUIManager* hud = Hud("the spray mode");
    if (hud) hud->UISprayRate_ON();
    mEnded_Callback = std::move(ended_callback);
    if (hud) {
        // The list is reset before SetupButton fills it, and scrolling is enabled only once the
        // buttons are in place.
        hud->ResetScrollView();
        hud->SetScrollViewActive(true);
        hud->SetColorSliderActive(true);
        hud->SetDoneButtonText("Done");
    }
    const std::vector<CarColoring*> colorings = PaintLinks::ChosenColorings();
    for (std::size_t pos = 0; pos < colorings.size(); ++pos)
        SetupButton(static_cast<std::int32_t>(pos), *colorings[pos]);
    // The tool starts with the colour of button 0, so the player can spray before choosing one.
    if (!colorings.empty() && sprayCont_toLine) sprayCont_toLine->SprayColor_Mod(colorings.front()->albedoColor);
    if (hud) {
        hud->SetScrollViewScrolling(true);
        hud->SetOnClickDoneButtonCallback([this] { OnClickDoneButtonCallback(); });
    }
    // With the HUD of the step in place, the view is fitted to the vehicle between it.
    if (SprayViewFit* fit = Owner().Get<SprayViewFit>()) fit->Begin(sprayCont_toLine.Get());
}

// `pos` is the index in ChosenColorings() and also the HUD button number: three colourings fill
// buttons 0, 1 and 2.
void ColorChangeableSprayMode::SetupButton(std::int32_t pos, const CarColoring& coloring) {
    InGameUIManager* hud = Hud("a colour button");
    if (!hud) return;
    hud->ResetScrollViewButton(pos);
    const bool isReward = coloring.RewardUnlockPart != PartType::None;
    // Copied so that the click handlers hold the colour by value and don't depend on `coloring`
    // staying alive.
    const Platform::Color color = coloring.albedoColor;
    std::function<void()> onClick;
    if (isReward)
        onClick = [this, color, pos] { OnClickRewardColorCallback(color, pos); };
    else
        onClick = [this, color] { OnClickFreeColorCallback(color); };
    hud->SetupScrollViewButton(pos, UIUtil::GetPartsSprite(1), std::move(onClick), nullptr);
    hud->SetButtonColor(pos, coloring.iconColor);
    // The badge shows only on a reward colour whose key is still locked. The key comes from
    // RewardColorPart(), not from the part named in the colouring.
    hud->SetVideoButtonActive(pos, isReward && !isRewardColorUnlocked());
}

void ColorChangeableSprayMode::OnClickColorCallback(const Platform::Color& color, std::int32_t buttonPos,
                                                    bool isReward) {
    if (isReward)
        OnClickRewardColorCallback(color, buttonPos);
    else
        OnClickFreeColorCallback(color);
}

void ColorChangeableSprayMode::OnClickRewardColorCallback(const Platform::Color& color, std::int32_t buttonPos) {
    // Checked at click time rather than at setup, so a colour unlocked since then is applied at
    // once, without another ad.
    if (isRewardColorUnlocked()) {
        OnClickFreeColorCallback(color);
        return;
    }
    if (!PaintLinks::CanShowRewardAd()) return;
    // The reward may arrive after this mode is destroyed. The handle then yields null and the
    // callback returns, where a captured `this` would dangle.
    const Platform::Handle<ColorChangeableSprayMode> self(this);
    PaintLinks::ShowRewardAd([self, color, buttonPos] {
        ColorChangeableSprayMode* mode = self.Get();
        if (!mode) return;
        PaintLinks::GrantRewardColor();
        if (InGameUIManager* hud = Hud("the video badge")) hud->SetVideoButtonActive(buttonPos, false);
        mode->OnClickFreeColorCallback(color);
    });
}

// Both free and unlocked reward colours end up here. The colour is stored even without a tool or
// HUD; with a HUD, the colour list closes and the palette button appears.
void ColorChangeableSprayMode::OnClickFreeColorCallback(const Platform::Color& color) {
    changeColor = color;
    if (ColorChangeablePainterMove* tool = sprayCont_toLine.Get()) tool->SprayColor_Mod(color);
    if (InGameUIManager* hud = Hud("the palette button")) {
        hud->SetScrollViewActive(false);
        hud->UISprayColorSelect_PalletActivate(true);
    }
}

void ColorChangeableSprayMode::OnClickDoneButtonCallback() {
    // Set first, so IsSprayPainting() is already false during the rest of the shutdown and
    // SprayViewFit starts blending the camera back.
    mCurrentPaintState = PaintState::PaintFin;
    InGameUIManager* hud = Hud("the end of spraying");
    if (hud) hud->UISprayRate_Off();
    // Passes on the last ratio written through SetPaintRatio; 0.8 is handed over as 0.8, and 0 if
    // nothing was ever written.
    PaintLinks::SetPaintSectionScore(paintRatio);
    if (ColorChangeablePainterMove* tool = sprayCont_toLine.Get()) tool->Owner().SetActive(false);
    if (hud) {
        hud->SetColorSliderActive(false);
        hud->SetScrollViewActive(false);
    }
    // Called last, so whatever follows finds the score delivered, the tool inactive and the spray
    // HUD closed.
    if (mEnded_Callback) mEnded_Callback();
}

void ColorChangeableSprayMode::RegisterColorChangeable(ColorChangeable* inst) {
    mColorCangeableList.emplace_back(inst);
}

void ColorChangeableSprayMode::SetColor(const Platform::Color& color) {
    // Objects that are destroyed or inactive in the hierarchy are passed over and keep their
    // colour; activating one later does not apply it.
    for (const auto& handle : mColorCangeableList)
        if (ColorChangeable* c = handle.Get(); c && c->Owner().ActiveInHierarchy()) c->SetColor(color);
}

} // namespace Orin::Velmora
