/*
 * Implements the object tree: activation, sibling order, reparenting, lookup by path and adding
 * components. Children are owned by their parent's list and roots by the world's list, so moving
 * an object means taking its unique_ptr out of one list and putting it into another. Changes that
 * reach beyond the object itself go through the world.
 */
#include "platform/core/SceneObject.h"

#include <algorithm>
#include <cxxabi.h>

#include "platform/core/World.h"

namespace Platform {

SceneObject::~SceneObject() = default;

void SceneObject::SetActive(bool active) {
    if (mActiveSelf == active) return;
    mActiveSelf = active;
    if (HasWorld()) GetWorld().NoteChange();
    // A staged object only records the flag; the world is not asked to refresh it.
    if (!mStaged) GetWorld().RefreshActive(*this);
}

// Gives -1 for an object that its list does not hold.
int SceneObject::SiblingIndex() const {
    const auto& siblings = mParent ? mParent->mChildren : GetWorld().Roots();
    for (std::size_t i = 0; i < siblings.size(); ++i)
        if (siblings[i].get() == this) return static_cast<int>(i);
    return -1;
}

void SceneObject::SetSiblingIndex(int index) {
    auto& siblings = mParent ? mParent->mChildren : GetWorld().MutableRoots();
    auto it = std::find_if(siblings.begin(), siblings.end(), [&](const auto& p) { return p.get() == this; });
    if (it == siblings.end()) return;
    std::unique_ptr<SceneObject> self = std::move(*it);
    siblings.erase(it);
    // Clamped after the removal, so the index is the final position. Moving A to 2 in A B C D
    // leaves B C D and gives B C A D; a negative index means first, a too large one last.
    const std::size_t at = std::min(static_cast<std::size_t>(std::max(index, 0)), siblings.size());
    siblings.insert(siblings.begin() + static_cast<std::ptrdiff_t>(at), std::move(self));
    GetWorld().NoteChange();
}

void SceneObject::SetParent(SceneObject* parent, bool keepWorldPose) {
    if (parent == mParent) return;
    VELMORA_CHECK(!parent || (parent != this && !parent->IsDescendantOf(*this)),
                  "an object cannot be its own ancestor");
    World& world = GetWorld();
    // The world pose is read before Detach, while the old parent chain still determines it.
    const Vec3 position = mPlacement->Position();
    const Quat rotation = mPlacement->Rotation();
    const Vec3 scale = mPlacement->LossyScale();
    std::unique_ptr<SceneObject> self = world.Detach(*this);
    if (!parent) mKeepOnLoad = false;
    world.Adopt(std::move(self), parent);
    if (keepWorldPose) {
        mPlacement->SetPosition(position);
        mPlacement->SetRotation(rotation);
        const Vec3 parentScale = parent ? parent->Place().LossyScale() : Vec3{1, 1, 1};
        // Local scale is world scale divided by the parent's: 6 under a parent of 2 becomes 3. A
        // zero parent scale keeps the world value instead of dividing by zero.
        auto div = [](float a, float b) { return b == 0 ? a : a / b; };
        mPlacement->SetLocalScale(
            {div(scale.x, parentScale.x), div(scale.y, parentScale.y), div(scale.z, parentScale.z)});
    }
}

bool SceneObject::IsDescendantOf(const SceneObject& ancestor) const {
    // Starts at the parent, so an object is not its own descendant; SetParent therefore tests that
    // case separately.
    for (const SceneObject* o = mParent; o; o = o->mParent)
        if (o == &ancestor) return true;
    return false;
}

SceneObject* SceneObject::FindChild(std::string_view path) const {
    const std::size_t slash = path.find('/');
    const std::string_view head = path.substr(0, slash);
    for (const auto& child : mChildren) {
        if (child->mName != head || child->IsDestroyPending()) continue;
        if (slash == std::string_view::npos) return child.get();
        // When the rest of the path is not found here, the search moves on to the next sibling
        // with the same name.
        if (SceneObject* found = child->FindChild(path.substr(slash + 1))) return found;
    }
    return nullptr;
}

Component* SceneObject::AddComponent(const TypeInfo& type) {
    std::unique_ptr<Component> component(type.Create());
    Component* raw = component.get();
    GetWorld().AttachComponent(*this, std::move(component));
    return raw;
}

std::string SceneObject::Path() const {
    std::string path = mName;
    for (const SceneObject* o = mParent; o; o = o->mParent) path = o->mName + "/" + path;
    return path;
}

Object* FirstComponentOn(SceneObject* object, bool (*accepts)(Object*)) {
    for (std::size_t i = 0; i < object->ComponentCount(); ++i)
        if (accepts(object->ComponentAt(i))) return object->ComponentAt(i);
    return nullptr;
}

Object* SceneObjectAsObject(SceneObject* object) { return object; }

std::string ReadableTypeName(const std::type_info& type) {
    int status = 0;
    char* name = abi::__cxa_demangle(type.name(), nullptr, nullptr, &status);
    std::string out = status == 0 && name ? name : type.name();
    // The demangler allocates its result with malloc, so it is released here; on failure the
    // pointer is null, which free accepts.
    std::free(name);
    return out;
}

} // namespace Platform
