// The vocabulary every part of the game uses for vehicles, stretch lengths and unlockable items.
#pragma once

#include <cstdint>
#include <string>

#include "platform/core/Enum.h"

namespace Orin::Velmora {

/// The vehicles. `Max` is the count, `None` no vehicle. Also reachable as `Car::CarType`.
enum class CarType : std::int32_t {
    Lincoln_MKT = 0,
    Cadillac_Escalade = 1,
    Aurus_Senat = 2,
    Mercedes_GLA = 3,
    Hummer_H3 = 4,
    Audi = 5,
    Police_Buick = 6,
    Plane_Cessna = 7,
    Shelby_Cobra = 8,
    Bike_Choper = 9,
    Abrams_M1 = 10,
    Max = 11,
    None = -1,
};
VELMORA_ENUM_NAMES(CarType, {0, "Lincoln_MKT"}, {1, "Cadillac_Escalade"}, {2, "Aurus_Senat"}, {3, "Mercedes_GLA"},
                   {4, "Hummer_H3"}, {5, "Audi"}, {6, "Police_Buick"}, {7, "Plane_Cessna"}, {8, "Shelby_Cobra"},
                   {9, "Bike_Choper"}, {10, "Abrams_M1"}, {11, "Max"}, {-1, "None"})

/// What can be unlocked per vehicle.
enum class PartType : std::int32_t {
    CarBase = 0,
    StretchP050 = 1,
    StretchP075 = 2,
    StretchP100 = 3,
    ColorSP1 = 4,
    Max = 5,
    None = -1,
};
VELMORA_ENUM_NAMES(PartType, {0, "CarBase"}, {1, "StretchP050"}, {2, "StretchP075"}, {3, "StretchP100"},
                   {4, "ColorSP1"}, {5, "Max"}, {-1, "None"})

/// Stretch lengths, counted from the longest down (the reverse of the PartType order). Also `LimoRecipe::RecipeType`.
enum class RecipeType : std::int32_t {
    P100_Default = 0,
    P075_Default = 1,
    P050_Default = 2,
    Max = 3,
    None = -1,
};
VELMORA_ENUM_NAMES(RecipeType, {0, "P100_Default"}, {1, "P075_Default"}, {2, "P050_Default"}, {3, "Max"}, {-1, "None"})

/// The stretch item of a length: 3 − r for the three lengths, None otherwise.
PartType ToPartType(RecipeType recipeType);

/// One unlockable item. Its text form is the key of the profile's unlock flags and the "Item" of unlock events.
class CarPartPair {
public:
    CarType car;
    PartType part;

    CarPartPair(CarType _car, PartType _part) : car(_car), part(_part) {}

    /// "QX_Pair_" + vehicle member name + "_" + item member name.
    std::string ToString() const;
};

} // namespace Orin::Velmora
