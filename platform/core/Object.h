// Base of everything a world owns and a handle can point at: scene objects and components.
#pragma once

#include <cstdint>

namespace Platform {

class World;
class TypeInfo;

/// Slot index and generation in the world's object table, and the world's serial: ids start at 1 in every
/// world, so an id made in one world must not name an object of another. Index 0 is "none".
struct ObjectId {
    std::uint32_t index = 0;
    std::uint32_t generation = 0;
    std::uint32_t world = 0;

    explicit operator bool() const { return index != 0; }
    friend bool operator==(const ObjectId&, const ObjectId&) = default;
};

class Object {
public:
    Object() = default;
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;
    virtual ~Object() = default;

    ObjectId Id() const { return mId; }
    World& GetWorld() const { return *mWorld; }
    /// False only while the object is being made, before the world has registered it.
    bool HasWorld() const { return mWorld != nullptr; }
    /// True between the destroy request and the end of the frame that carries it out.
    bool IsDestroyPending() const { return mDestroyPending; }
    /// The registered type of a component (set when it is attached); null for scene objects.
    const TypeInfo* ComponentType() const { return mType; }

private:
    friend class World;
    World* mWorld = nullptr;
    const TypeInfo* mType = nullptr;
    ObjectId mId;
    bool mDestroyPending = false;
};

} // namespace Platform
