// One kind of part of a vehicle: its finished models, split at initialisation into pulsing target ghosts
// and draggable parts, the HUD icon and the drag surface.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/render/Sprite.h"

namespace Orin::Velmora {

class Car;
class PlaceablePart;

class PlaceablePartSet : public Platform::Behaviour {
    VELMORA_COMPONENT(PlaceablePartSet, Platform::Behaviour)
public:
    static const std::string MATERIAL_NAME_GLASS;
    static const float GLASS_AMPLITUDE;

    Platform::Handle<Platform::SceneObject> CollisionForDrag;
    std::vector<Platform::Handle<Platform::SceneObject>> models;
    std::vector<Platform::Handle<Platform::SceneObject>> unusedModels;
    /// The HUD button image; scene data names it by resource path (`iconPath`), loaded on first use.
    std::shared_ptr<const Platform::Sprite> icon;
    std::string iconPath;
    Platform::Handle<PlaceablePart> MovableArchtype;
    std::vector<Platform::Handle<PlaceablePart>> sequentialMovableParts;
    std::vector<Platform::Handle<Platform::SceneObject>> targets;
    Platform::Handle<PlaceablePart> sparePartForSpawn;
    bool initialized = false;
    std::vector<bool> completedTargets;

    void Fields(Platform::FieldVisitor& v) override;

    /// The icon, loading it from `iconPath` the first time.
    std::shared_ptr<const Platform::Sprite> Icon();

    void Initialize(Car& car);
    void InitializeFromModels(Car& car);
    void InitializeTarget(Car& car, Platform::SceneObject& o, Platform::Vec3 center);
    void InitializeMovable(Platform::SceneObject& o, Platform::Vec3 center);

    /// `MovableArchtype` (when set) followed by every sequential part; the archetype is often listed twice.
    std::vector<PlaceablePart*> AllMovables() const;
};

} // namespace Orin::Velmora
