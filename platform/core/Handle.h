// Handles: references between objects that read empty once their target is destroyed.
#pragma once

#include <type_traits>

#include "platform/core/Cast.h"
#include "platform/core/Check.h"
#include "platform/core/Object.h"

namespace Platform {

/// Resolves an id in the current world; null when the target is gone or the id belongs to another world.
Object* ResolveObject(ObjectId id);

/// The untyped part of every handle (what scene files and cloning read and write).
class HandleBase {
public:
    HandleBase() = default;
    explicit HandleBase(const Object* object) : mId(object ? object->Id() : ObjectId{}) {}

    ObjectId Id() const { return mId; }
    void SetId(ObjectId id) { mId = id; }
    Object* GetObject() const { return mId ? ResolveObject(mId) : nullptr; }
    void Reset() { mId = {}; }

protected:
    ObjectId mId;
};

template <class T>
class Handle : public HandleBase {
public:
    Handle() = default;
    Handle(std::nullptr_t) {}
    Handle(const T* target) : HandleBase(target) {}
    template <class U>
    requires std::is_convertible_v<U*, T*> Handle(const Handle<U>& other) : HandleBase(other.Get()) {}

    /// The target, or null once it has been destroyed (or was never set, or is not a T, or lives in a
    /// world that is not current).
    T* Get() const { return ObjectCast<T>(GetObject()); }
    explicit operator bool() const { return Get() != nullptr; }
    T* operator->() const {
        T* target = Get();
        VELMORA_CHECK(target != nullptr, "dereferenced an empty handle");
        return target;
    }
    T& operator*() const { return *operator->(); }

    friend bool operator==(const Handle& a, const Handle& b) { return a.Get() == b.Get(); }
    friend bool operator==(const Handle& a, const T* b) { return a.Get() == b; }
};

} // namespace Platform
