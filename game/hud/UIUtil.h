// Icon and portrait resources of the HUD, the item icon numbering and the palette colours.
#pragma once

#include <cstdint>
#include <memory>
#include <string_view>

#include "game/flow/CatalogTypes.h"
#include "platform/core/Enum.h"
#include "platform/core/Math.h"
#include "platform/render/Sprite.h"

namespace Orin::Velmora {

class UIUtil {
public:
    UIUtil() = delete;

    /// The item icon numbers (the number in PARTS_TEXTURE_PASS). Callers pass them as plain integers.
    enum class PartEnum : std::int32_t {
        Color_Black = 0,
        Color_White = 1,
        Color_Red = 2,
        Color_Blue = 3,
        Length_60 = 4,
        Length_90 = 5,
        Length_120 = 6,
        Car_Lincoln_MKT = 7,
        Car_Cadillac_Escalade = 8,
        Car_Aurus = 9,
        Color_Gray = 10,
        Color_Dark_Red = 11,
        Color_Dark_Blue = 12,
        Car_Mercedes_GLA = 13,
        Car_Hummer_H3 = 14,
        Car_Audi = 15,
        Length_50 = 16,
        Length_75 = 17,
        Length_100 = 18,
        Length_70 = 19,
        Length_105 = 20,
        Length_135 = 21,
        Car_Shelby_Cobra = 22,
        Car_Plane_Cessna = 23,
        Car_Bike_Choper = 24,
        Car_Abrams_M1 = 25,
        Car_Police_Buick = 26,
        Max = 27,
        None = -1,
    };

    /// Buyer portraits are numbered MIN_CHARACTER_PASS..MAX_CHARACTER_PASS.
    static constexpr std::int32_t MIN_CHARACTER_PASS = 1;
    static constexpr std::int32_t MAX_CHARACTER_PASS = 32;
    static constexpr std::string_view CHARACTER_TEXTURE_PASS = "Texture/Chara/icon_Chara_{0:D3}";
    static constexpr std::string_view PARTS_TEXTURE_PASS = "Texture/Parts/icon_Part_{0:D3}";

    /// The buyer portrait `index` of the current world's resources; none outside the portrait range.
    static std::shared_ptr<const Platform::Sprite> GetCharacterSprite(std::int32_t index);
    /// The item icon `index` (see PartEnum); none when the resource is missing.
    static std::shared_ptr<const Platform::Sprite> GetPartsSprite(std::int32_t index);
    /// The opaque palette colour `index` (0 black, 1 white, 2 red, 3 blue) for the level's vehicle.
    static Platform::Color GetColor(std::int32_t index, CarType chosenCarType);
};

VELMORA_ENUM_NAMES(UIUtil::PartEnum, {0, "Color_Black"}, {1, "Color_White"}, {2, "Color_Red"}, {3, "Color_Blue"},
                   {4, "Length_60"}, {5, "Length_90"}, {6, "Length_120"}, {7, "Car_Lincoln_MKT"},
                   {8, "Car_Cadillac_Escalade"}, {9, "Car_Aurus"}, {10, "Color_Gray"}, {11, "Color_Dark_Red"},
                   {12, "Color_Dark_Blue"}, {13, "Car_Mercedes_GLA"}, {14, "Car_Hummer_H3"}, {15, "Car_Audi"},
                   {16, "Length_50"}, {17, "Length_75"}, {18, "Length_100"}, {19, "Length_70"}, {20, "Length_105"},
                   {21, "Length_135"}, {22, "Car_Shelby_Cobra"}, {23, "Car_Plane_Cessna"}, {24, "Car_Bike_Choper"},
                   {25, "Car_Abrams_M1"}, {26, "Car_Police_Buick"}, {27, "Max"}, {-1, "None"})

} // namespace Orin::Velmora
