// The item icons of the bottom selector, by icon number: paint colours, stretch lengths and vehicles.
#pragma once

#include <string>

#include "tools/icons/Canvas.h"

namespace Icons {

class ItemIcons {
public:
    /// Icon numbers run from 0 to COUNT − 1.
    static constexpr int COUNT = 27;

    static Canvas Draw(int number);
    /// What the icon shows, for the generator's report ("Length 75%").
    static std::string Describe(int number);
};

} // namespace Icons
