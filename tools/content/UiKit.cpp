#include "tools/content/UiKit.h"

#include "kit/OrinButton.h"
#include "kit/OrinButtonSimpleScale.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectPlacement.h"

namespace Orin::Velmora::Content {

using namespace Platform;

RectSpec UiKit::Centered(Vec2 position, Vec2 size) {
    return {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, position, size};
}

RectSpec UiKit::Anchored(Vec2 anchor, Vec2 position, Vec2 size) { return {anchor, anchor, anchor, position, size}; }

RectSpec UiKit::Stretch(float inset) { return {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-2 * inset, -2 * inset}}; }

SceneObject* UiKit::Rect(SceneObject* parent, std::string name, const RectSpec& rect) const {
    SceneObject* o = RectPlacement::CreateObject(mWorld, std::move(name), parent);
    auto* r = o->PlaceAs<RectPlacement>();
    r->SetAnchors(rect.anchorMin, rect.anchorMax);
    r->SetPivot(rect.pivot);
    r->SetSizeDelta(rect.size);
    r->SetAnchoredPosition(rect.position);
    return o;
}

SceneObject* UiKit::Image(SceneObject* parent, std::string name, const RectSpec& rect, const std::string& sprite,
                          const Color& color) const {
    SceneObject* o = Rect(parent, std::move(name), rect);
    auto* image = o->Add<Platform::Image>();
    if (!sprite.empty()) image->SetSprite(sprite);
    image->color = color;
    return o;
}

SceneObject* UiKit::Label(SceneObject* parent, std::string name, const RectSpec& rect, std::string text,
                          std::int32_t fontSize, const Color& color, TextAlignment alignment) const {
    SceneObject* o = Rect(parent, std::move(name), rect);
    auto* label = o->Add<Text>();
    label->text = std::move(text);
    label->fontSize = fontSize;
    label->color = color;
    label->alignment = alignment;
    // Labels on buttons must not swallow the press meant for the button.
    label->receivesPointer = false;
    return o;
}

SceneObject* UiKit::Button(SceneObject* parent, std::string name, const RectSpec& rect, std::string caption,
                           const Color& color, const std::string& sprite, std::int32_t fontSize) const {
    SceneObject* o = Image(parent, std::move(name), rect, sprite, color);
    o->Add<OrinButton>();
    o->Add<OrinButtonSimpleScale>();
    if (!caption.empty()) Label(o, "Text", Stretch(8), std::move(caption), fontSize, ui::Paper);
    return o;
}

UiCall UiKit::Call(SceneObject* target, std::string component, std::string operation) {
    UiCall call;
    call.target = target;
    call.component = std::move(component);
    call.operation = std::move(operation);
    call.argument = UiArgument::None;
    return call;
}

} // namespace Orin::Velmora::Content
