// The vehicle catalogue of the level scene. Look-ups take the first entry of the wanted vehicle.
#pragma once

#include <vector>

#include "game/build/Car.h"
#include "platform/core/Component.h"
#include "platform/core/Handle.h"

namespace Orin::Velmora {

class CarList : public Platform::Behaviour {
    VELMORA_COMPONENT(CarList, Platform::Behaviour)
public:
    std::vector<Platform::Handle<Car>> cars;

    /// The first entry whose `carType` is `carType`, or null.
    Car* Find(CarType carType) const;

    void Fields(Platform::FieldVisitor& v) override;
};

} // namespace Orin::Velmora
