// Building blocks for the HUD of generated scenes: rect objects, pictures, labels, buttons and calls bound
// in scene data. Sizes and positions are in the canvas's reference pixels (1080 × 1920, portrait).
//
//     UiKit ui(world);
//     auto* panel = ui.Rect(canvas, "OfferPanel", UiKit::Stretch());
//     auto* accept = ui.Button(panel, "AcceptButton", {0, -600}, {420, 140}, "SELL", ui::Green);
//     UiKit::Bind(accept->Get<Orin::OrinButton>()->onClick, systems.selling, "SellingManager", "Accept");
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/SceneObject.h"
#include "platform/core/World.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiCall.h"
#include "platform/ui/UiEvent.h"

namespace Orin::Velmora::Content {

/// The HUD's palette, shared so that every panel looks like one game.
namespace ui {
inline const Platform::Color Ink{0.12f, 0.13f, 0.18f, 1};
inline const Platform::Color Paper{1, 1, 1, 1};
inline const Platform::Color Shade{0, 0, 0, 0.55f};
inline const Platform::Color Panel{0.16f, 0.18f, 0.26f, 0.92f};
inline const Platform::Color Green{0.27f, 0.75f, 0.36f, 1};
inline const Platform::Color Blue{0.22f, 0.52f, 0.93f, 1};
inline const Platform::Color Orange{0.98f, 0.62f, 0.16f, 1};
inline const Platform::Color Red{0.91f, 0.28f, 0.25f, 1};
inline const Platform::Color Gold{1.0f, 0.82f, 0.2f, 1};
inline const Platform::Color Grey{0.55f, 0.57f, 0.62f, 1};
} // namespace ui

/// Room the HUD keeps for itself, in reference pixels from the screen's edges: panels of the other steps stay
/// clear of it.
namespace layout {
/// The ad banner along the bottom edge.
inline constexpr float BANNER = 150;
/// The banner and the bottom selector above it, gaps included.
inline constexpr float BOTTOM_ROWS = 490;
/// The HUD's two top rows: settings, stage and money; retry, free money, the step indicator and the placement
/// bar.
inline constexpr float TOP_ROWS = 310;
} // namespace layout

/// The HUD's packaged pictures (drawn white by velmora-icons; the image's colour tints them). Plates come in
/// the proportions of the rects that use them, so their corners keep their shape.
namespace sprite {
inline constexpr const char* Plate1x1 = "Texture/UI/plate_1x1";
inline constexpr const char* Plate2x1 = "Texture/UI/plate_2x1";
inline constexpr const char* Plate3x1 = "Texture/UI/plate_3x1";
inline constexpr const char* Plate4x1 = "Texture/UI/plate_4x1";
inline constexpr const char* Circle = "Texture/UI/circle";
inline constexpr const char* Ring = "Texture/UI/ring";
inline constexpr const char* Star = "Texture/UI/star";
/// A star not earned: the outline the earned star covers.
inline constexpr const char* StarOutline = "Texture/UI/star_outline";
/// In its own colours: leave its image white.
inline constexpr const char* Coin = "Texture/UI/coin";
inline constexpr const char* Check = "Texture/UI/check";
inline constexpr const char* Lock = "Texture/UI/lock";
inline constexpr const char* Video = "Texture/UI/video";
inline constexpr const char* Cart = "Texture/UI/cart";
inline constexpr const char* Bang = "Texture/UI/bang";
/// The selector's badges, in their own colours (a fade of the badge fades all of it).
inline constexpr const char* BadgeVideo = "Texture/UI/badge_video";
inline constexpr const char* BadgeStore = "Texture/UI/badge_store";
inline constexpr const char* BadgeBang = "Texture/UI/badge_bang";
/// A switch's state, in their own colours: on (green, check) and off (grey, cross).
inline constexpr const char* BadgeOn = "Texture/UI/badge_on";
inline constexpr const char* BadgeOff = "Texture/UI/badge_off";
inline constexpr const char* Hand = "Texture/UI/hand";
inline constexpr const char* ArrowRight = "Texture/UI/arrow_right";
inline constexpr const char* ArrowLeft = "Texture/UI/arrow_left";
inline constexpr const char* Retry = "Texture/UI/retry";
/// The garage-rank emblems by rank (none, gold, black, titanium), in their own colours.
inline constexpr const char* RANK_EMBLEMS[] = {"Texture/UI/rank_None", "Texture/UI/rank_Gold", "Texture/UI/rank_Black",
                                               "Texture/UI/rank_Titanium"};
/// Every picture above, for checks that they are packaged.
inline constexpr const char* ALL[] = {Plate1x1,
                                      Plate2x1,
                                      Plate3x1,
                                      Plate4x1,
                                      Circle,
                                      Ring,
                                      Star,
                                      StarOutline,
                                      Coin,
                                      Check,
                                      Lock,
                                      Video,
                                      Cart,
                                      Bang,
                                      BadgeVideo,
                                      BadgeStore,
                                      BadgeBang,
                                      BadgeOn,
                                      BadgeOff,
                                      Hand,
                                      ArrowRight,
                                      ArrowLeft,
                                      Retry,
                                      RANK_EMBLEMS[0],
                                      RANK_EMBLEMS[1],
                                      RANK_EMBLEMS[2],
                                      RANK_EMBLEMS[3]};
} // namespace sprite

/// Where a rect sits in its parent: anchors (fractions of the parent), pivot, anchored position, size delta.
struct RectSpec {
    Platform::Vec2 anchorMin{0.5f, 0.5f};
    Platform::Vec2 anchorMax{0.5f, 0.5f};
    Platform::Vec2 pivot{0.5f, 0.5f};
    Platform::Vec2 position{0, 0};
    Platform::Vec2 size{100, 100};
};

class UiKit {
public:
    explicit UiKit(Platform::World& world) : mWorld(world) {}

    /// A rect of `size` centred at `position` from the parent's centre.
    static RectSpec Centered(Platform::Vec2 position, Platform::Vec2 size);
    /// A rect of `size` whose pivot sits at `position` from the anchor point `anchor` of the parent (e.g.
    /// {0.5, 1} for the top edge's middle), with the pivot at the same fraction of the rect.
    static RectSpec Anchored(Platform::Vec2 anchor, Platform::Vec2 position, Platform::Vec2 size);
    /// Fills the parent, inset by `inset` on every side.
    static RectSpec Stretch(float inset = 0);

    /// An empty rect object (a folder, a screen, a panel holder).
    Platform::SceneObject* Rect(Platform::SceneObject* parent, std::string name, const RectSpec& rect) const;
    /// A picture: `sprite` is a resource path ("" draws a plain rectangle), tinted by `color`.
    Platform::SceneObject* Image(Platform::SceneObject* parent, std::string name, const RectSpec& rect,
                                 const std::string& sprite, const Platform::Color& color = ui::Paper) const;
    /// An Image that lets touches through to what lies below (icons on buttons, shades, decorations).
    Platform::SceneObject* Picture(Platform::SceneObject* parent, std::string name, const RectSpec& rect,
                                   const std::string& sprite, const Platform::Color& color = ui::Paper) const;
    Platform::SceneObject* Label(Platform::SceneObject* parent, std::string name, const RectSpec& rect,
                                 std::string text, std::int32_t fontSize, const Platform::Color& color = ui::Paper,
                                 Platform::TextAlignment alignment = Platform::TextAlignment::MiddleCenter) const;
    /// A button: its plate (an Image with `sprite`, tinted `color`), an OrinButton with a press scale, and,
    /// when `caption` is not empty, a child "Text" label filling it.
    Platform::SceneObject* Button(Platform::SceneObject* parent, std::string name, const RectSpec& rect,
                                  std::string caption, const Platform::Color& color = ui::Green,
                                  const std::string& sprite = "", std::int32_t fontSize = 56) const;

    /// Binds `operation` of the first `component` on `target` to `event`, in scene data.
    template <class... Args>
    static void Bind(Platform::UiEvent<Args...>& event, Platform::SceneObject* target, std::string component,
                     std::string operation) {
        event.calls.push_back(Call(target, std::move(component), std::move(operation)));
    }
    static Platform::UiCall Call(Platform::SceneObject* target, std::string component, std::string operation);

    /// Sets the reference field `field` of `component` to `target`, for fields a component keeps private: the
    /// component's own field list is the way in, as for a scene file. False (nothing set) when the component
    /// has no such reference or `target` is not of its kind.
    static bool SetReference(Platform::Component& component, std::string_view field, Platform::Object* target);
    /// The same for a list of references: the list becomes `targets`, in order (a fixed-size list only when
    /// `targets` has its length).
    static bool SetReferences(Platform::Component& component, std::string_view field,
                              const std::vector<Platform::Object*>& targets);

private:
    Platform::World& mWorld;
};

} // namespace Orin::Velmora::Content
