// Building blocks for the HUD of generated scenes: rect objects, pictures, labels, buttons and calls bound
// in scene data. Sizes and positions are in the canvas's reference pixels (1080 × 1920, portrait).
//
//     UiKit ui(world);
//     auto* panel = ui.Rect(canvas, "OfferPanel", UiKit::Stretch());
//     auto* accept = ui.Button(panel, "AcceptButton", {0, -600}, {420, 140}, "SELL", ui::Green);
//     UiKit::Bind(accept->Get<Orin::OrinButton>()->onClick, systems.selling, "SellingManager", "Accept");
#pragma once

#include <string>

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

private:
    Platform::World& mWorld;
};

} // namespace Orin::Velmora::Content
