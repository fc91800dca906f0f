// What the bot can see: HUD elements by their objects and the scene-bound handlers of buttons, and world
// points through the main camera, all as screen pixels (origin bottom-left), the way a player sees them.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Math.h"

namespace Platform {
class World;
class SceneObject;
} // namespace Platform

namespace Orin {
class OrinButton;
}

namespace Orin::Velmora::Sight {

/// Active in the hierarchy.
bool Shown(const Platform::SceneObject* object);
/// Shown, and its button component enabled (a disabled button ignores the pointer).
bool Pressable(const Orin::OrinButton* button);
/// The centre of a HUD element's rectangle on screen; none for an object without a rect placement.
std::optional<Platform::Vec2> ScreenCenter(const Platform::SceneObject& object);
/// Where a finger reaches `object` on screen: the point of its rectangle nearest its centre where the
/// pointer router hands a tap to `object` itself (not to something over it or a button inside it), else its
/// first point on screen; none when it is off screen or has no rectangle.
std::optional<Platform::Vec2> TouchPoint(Platform::World& world, const Platform::SceneObject& object);
/// Like TouchPoint, but only a point where a tap reaches `object` (none while it is covered all over).
std::optional<Platform::Vec2> LandingPoint(Platform::World& world, const Platform::SceneObject& object);
/// Whether a tap at `point` reaches `object`: the router hands its press, release and click to `object`.
bool Lands(Platform::World& world, const Platform::SceneObject& object, Platform::Vec2 point);
/// The path of the HUD element a press at `point` lands on, or "nothing" (for the bot's reasons).
std::string HitPath(Platform::World& world, Platform::Vec2 point);
/// Whether a screen point lies on the screen.
bool OnScreen(const Platform::World& world, Platform::Vec2 point);
/// A world point through the main camera; none behind the camera, off the screen or without a camera.
std::optional<Platform::Vec2> WorldToScreen(Platform::World& world, const Platform::Vec3& point);
/// The screen rectangle (min, max) around the renderers below `root`, clipped to the screen; none when
/// nothing of it is on screen.
std::optional<std::pair<Platform::Vec2, Platform::Vec2>> ScreenBox(Platform::World& world,
                                                                   const Platform::SceneObject& root);

/// Every shown button whose scene-bound click handler calls `operation` on a component named `component`.
std::vector<Orin::OrinButton*> BoundButtons(Platform::World& world, std::string_view component,
                                            std::string_view operation);
/// The first of them that can be pressed, or null.
Orin::OrinButton* PressableBoundButton(Platform::World& world, std::string_view component, std::string_view operation);

/// A price as the HUD writes it: "$1200" → 1200, "" → 0 (owned or free); none for anything else ("?").
std::optional<int> ParsePrice(std::string_view text);

} // namespace Orin::Velmora::Sight
