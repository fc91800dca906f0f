/*
 * Builds HUD objects in a world and writes object references into components through their field
 * lists. Rect creates each object and sets its placement; Image and Label add one component to
 * such an object, Picture and Button start from an Image, and Button may hang a Label beneath it.
 * The static helpers need no world: they compute placements, describe a bound call, or run a
 * ReferenceSetter over a component's fields and report whether it found its target field.
 */
#include "tools/content/UiKit.h"

#include "kit/OrinButton.h"
#include "kit/OrinButtonSimpleScale.h"
#include "platform/core/Fields.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectPlacement.h"

namespace Orin::Velmora::Content {

using namespace Platform;

RectSpec UiKit::Centered(Vec2 position, Vec2 size) {
    return {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, position, size};
}

// One fraction serves as both anchors and as the pivot, so the rect touches the anchor point with
// its matching edge or corner. With anchor {0.5, 1}, position {0, -40} and size {400, 100}, the
// top edge lies 40 below the parent's top.
RectSpec UiKit::Anchored(Vec2 anchor, Vec2 position, Vec2 size) { return {anchor, anchor, anchor, position, size}; }

// The size delta adds to the span between the anchors, here the whole parent. An inset of 8 gives
// -16, which the central pivot shares out as 8 on each side.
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

SceneObject* UiKit::Picture(SceneObject* parent, std::string name, const RectSpec& rect, const std::string& sprite,
                            const Color& color) const {
    SceneObject* o = Image(parent, std::move(name), rect, sprite, color);
    o->Get<Platform::Image>()->receivesPointer = false;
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
    // Built on Image, not Picture, because the plate itself has to receive the press.
    SceneObject* o = Image(parent, std::move(name), rect, sprite, color);
    o->Add<OrinButton>();
    o->Add<OrinButtonSimpleScale>();
    if (!caption.empty()) Label(o, "Text", Stretch(8), std::move(caption), fontSize, ui::Paper);
    return o;
}

// Component and operation are only stored as names; nothing here checks that the target has them.
UiCall UiKit::Call(SceneObject* target, std::string component, std::string operation) {
    UiCall call;
    call.target = target;
    call.component = std::move(component);
    call.operation = std::move(operation);
    call.argument = UiArgument::None;
    return call;
}

namespace {

/// Visits a component's own field list and sets one top-level reference, or one top-level list of references;
/// everything else is left alone.
class ReferenceSetter final : public FieldVisitor {
public:
    ReferenceSetter(std::string_view field, std::vector<Object*> targets, bool list)
        : mField(field), mTargets(std::move(targets)), mList(list) {}
    bool done = false;

    void Int(const char*, std::int32_t&) override {}
    void Float(const char*, float&) override {}
    void Bool(const char*, bool&) override {}
    void String(const char*, std::string&) override {}
    void Floats(const char*, float*, int) override {}
    void Enum(const char*, int&, std::span<const EnumEntry>) override {}
    void Reference(const char* name, HandleBase& handle, const RefKind& kind) override {
        if (mInList) {
            // Elements come unnamed, one per target; a target of the wrong kind leaves its slot empty.
            Object* target = mNext < mTargets.size() ? mTargets[mNext++] : nullptr;
            handle = kind.accepts(target) ? HandleBase(target) : HandleBase();
            // One refusal makes the final result false, yet later slots are still filled: with the
            // second of three targets refused, slots one and three are set.
            mAllAccepted = mAllAccepted && kind.accepts(target);
            return;
        }
        // The mList test must come first: mTargets[0] exists for a single reference, but a list
        // may be empty.
        if (mList || mDepth != 0 || !name || mField != name || !kind.accepts(mTargets[0])) return;
        handle = HandleBase(mTargets[0]);
        done = true;
    }
    bool BeginList(const char* name, std::size_t& count, bool fixedSize) override {
        if (!mList || mDepth != 0 || !name || mField != name) return false;
        // A fixed-size list keeps its length: the targets must fill it exactly.
        if (fixedSize && count != mTargets.size()) return false;
        count = mTargets.size();
        mInList = true;
        return true;
    }
    void EndList() override {
        if (!mInList) return;
        mInList = false;
        // An empty target list also succeeds, since zero of zero were handed out.
        done = mAllAccepted && mNext == mTargets.size();
    }
    bool BeginStruct(const char*) override {
        // Structs are entered but counted, so a nested field with the same name doesn't match.
        ++mDepth;
        return true;
    }
    void EndStruct() override { --mDepth; }

private:
    std::string_view mField;
    std::vector<Object*> mTargets;
    bool mList;
    bool mInList = false;
    bool mAllAccepted = true;
    std::size_t mNext = 0;
    int mDepth = 0;
};

} // namespace

bool UiKit::SetReference(Component& component, std::string_view field, Object* target) {
    // A null target is refused here, so this call can't clear a reference.
    if (!target) return false;
    ReferenceSetter setter(field, {target}, false);
    component.Fields(setter);
    return setter.done;
}

bool UiKit::SetReferences(Component& component, std::string_view field, const std::vector<Object*>& targets) {
    ReferenceSetter setter(field, targets, true);
    component.Fields(setter);
    return setter.done;
}

} // namespace Orin::Velmora::Content
