/*
 * Registers the fixture's two components in one source file.
 */
#include "tests/platform/tween/TweenFixture.h"

namespace Testing {
VELMORA_REGISTER(Swatch)
VELMORA_REGISTER(LateWatcher)
} // namespace Testing
