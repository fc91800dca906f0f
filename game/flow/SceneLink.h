// A controller's face for the rooms below its own: the room that implements `Face` names, once at start-up, how
// to find the instance in the current world (its SceneSingleton slot), so a lower room reaches the controller
// without including it. `Current()` is null while no such controller is in the scene, as `Inst()` is.
#pragma once

namespace Orin::Velmora {

template <class Face>
class SceneLink {
public:
    static Face* Current() { return sFind ? sFind() : nullptr; }
    /// Called from a static initialiser of the implementing room; returns true so that it can initialise a constant.
    static bool Provide(Face* (*find)()) {
        sFind = find;
        return true;
    }

protected:
    ~SceneLink() = default;

private:
    static inline Face* (*sFind)() = nullptr;
};

} // namespace Orin::Velmora
