// Scene objects: a name, a layer, an own active flag, one placement, ordered components and children.
// "Active in the hierarchy" is the own flag of the object and of every ancestor. Look-ups below an object
// reach active objects only, unless asked to include inactive ones.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <typeinfo>
#include <vector>

#include "platform/core/Cast.h"
#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/core/Placement.h"

namespace Platform {

class SceneObject final : public Object {
public:
    ~SceneObject() override;

    const std::string& Name() const { return mName; }
    void SetName(std::string name) { mName = std::move(name); }
    int Layer() const { return mLayer; }
    void SetLayer(int layer) { mLayer = layer; }

    bool ActiveSelf() const { return mActiveSelf; }
    bool ActiveInHierarchy() const { return mActiveInHierarchy; }
    /// Sets the own active flag; activation hooks run when the hierarchy state changes.
    void SetActive(bool active);

    Placement& Place() const { return *mPlacement; }
    template <class P>
    P* PlaceAs() const {
        return dynamic_cast<P*>(mPlacement.get());
    }

    SceneObject* Parent() const { return mParent; }
    std::size_t ChildCount() const { return mChildren.size(); }
    SceneObject* Child(std::size_t i) const { return mChildren[i].get(); }
    int SiblingIndex() const;
    void SetSiblingIndex(int index);
    /// Moves this object under `parent` (null: a root of its scene). With `keepWorldPose` the world
    /// position, rotation and scale stay as they were; otherwise the local values stay.
    void SetParent(SceneObject* parent, bool keepWorldPose = true);
    bool IsDescendantOf(const SceneObject& ancestor) const;
    /// A child (or deeper object) by a "A/B/C" path of names, active or not.
    SceneObject* FindChild(std::string_view path) const;

    /// Survives scene loads (only root objects do; SetParent(nullptr) first).
    bool KeepOnLoad() const { return mKeepOnLoad; }
    void SetKeepOnLoad(bool keep) { mKeepOnLoad = keep; }

    // Components
    template <class T>
    T* Add() {
        return static_cast<T*>(AddComponent(T::StaticType()));
    }
    Component* AddComponent(const TypeInfo& type);
    std::size_t ComponentCount() const { return mComponents.size(); }
    Component* ComponentAt(std::size_t i) const { return mComponents[i].get(); }

    /// The first component of type T on this object.
    template <class T>
    T* Get() const;
    template <class T>
    void GetAll(std::vector<T*>& out) const;
    /// On this object and below (depth first, this object first); active objects only unless asked.
    template <class T>
    T* GetInChildren(bool includeInactive = false) const;
    template <class T>
    void GetAllInChildren(std::vector<T*>& out, bool includeInactive = false) const;
    template <class T>
    std::vector<T*> GetAllInChildren(bool includeInactive = false) const {
        std::vector<T*> out;
        GetAllInChildren(out, includeInactive);
        return out;
    }
    /// On this object and above.
    template <class T>
    T* GetInParent(bool includeInactive = false) const;

    /// "Root/Child/Name" for log lines.
    std::string Path() const;

private:
    friend class World;
    friend class SceneBuilder;
    friend class Component;
    SceneObject() = default;

    std::string mName;
    int mLayer = 0;
    bool mActiveSelf = true;
    bool mActiveInHierarchy = false;
    bool mKeepOnLoad = false;
    bool mStaged = false; // built by a loader, not yet part of a scene
    SceneObject* mParent = nullptr;
    std::unique_ptr<Placement> mPlacement;
    std::vector<std::unique_ptr<Component>> mComponents;
    std::vector<std::unique_ptr<SceneObject>> mChildren;
};

template <class T>
T* SceneObject::Get() const {
    for (const auto& c : mComponents)
        if (!c->IsDestroyPending())
            if (T* t = ObjectCast<T>(c.get())) return t;
    return nullptr;
}

template <class T>
void SceneObject::GetAll(std::vector<T*>& out) const {
    for (const auto& c : mComponents)
        if (!c->IsDestroyPending())
            if (T* t = ObjectCast<T>(c.get())) out.push_back(t);
}

template <class T>
T* SceneObject::GetInChildren(bool includeInactive) const {
    if (!includeInactive && !mActiveInHierarchy) return nullptr;
    if (T* t = Get<T>()) return t;
    for (const auto& child : mChildren)
        if (T* t = child->GetInChildren<T>(includeInactive)) return t;
    return nullptr;
}

template <class T>
void SceneObject::GetAllInChildren(std::vector<T*>& out, bool includeInactive) const {
    if (!includeInactive && !mActiveInHierarchy) return;
    GetAll(out);
    for (const auto& child : mChildren) child->GetAllInChildren(out, includeInactive);
}

template <class T>
T* SceneObject::GetInParent(bool includeInactive) const {
    for (const SceneObject* o = this; o; o = o->mParent) {
        if (!includeInactive && !o->mActiveInHierarchy) continue;
        if (T* t = o->Get<T>()) return t;
    }
    return nullptr;
}

std::string ReadableTypeName(const std::type_info& type);

} // namespace Platform
