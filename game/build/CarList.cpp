/*
 * Finds a vehicle by scanning the authored handles in order, passing over any whose Get returns
 * null.
 */
#include "game/build/CarList.h"

namespace Orin::Velmora {

VELMORA_REGISTER(CarList)

Car* CarList::Find(CarType carType) const {
    for (const auto& handle : cars)
        if (Car* car = handle.Get(); car && car->carType == carType) return car;
    return nullptr;
}

void CarList::Fields(Platform::FieldVisitor& v) {
    Behaviour::Fields(v);
    v("cars", cars);
}

} // namespace Orin::Velmora
