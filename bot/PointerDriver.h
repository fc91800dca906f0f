// Where the bot's hands go. The bot decides what to touch; a driver turns that into input the way a mouse
// would: headless, straight into the world's pointer input; in the window, as the window's own mouse events.
// Points are screen pixels, origin bottom-left.
#pragma once

#include "platform/core/Math.h"

namespace Orin::Velmora {

class PointerDriver {
public:
    virtual ~PointerDriver() = default;
    virtual void Press(Platform::Vec2 screen) = 0;
    virtual void Move(Platform::Vec2 screen) = 0;
    virtual void Release(Platform::Vec2 screen) = 0;
};

} // namespace Orin::Velmora
