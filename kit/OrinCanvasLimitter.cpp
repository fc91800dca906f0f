#include "kit/OrinCanvasLimitter.h"

#include <algorithm>

#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"
#include "platform/core/World.h"
#include "platform/ui/RectPlacement.h"

namespace Orin {

VELMORA_REGISTER_WITH(OrinCanvasLimitter, [](auto& t) {
    t.Operation("SetLimit", &OrinCanvasLimitter::SetLimit);
    t.Operation("ClearLimit", &OrinCanvasLimitter::ClearLimit);
})

void OrinCanvasLimitter::SetLimit() {
    auto* rect = Owner().PlaceAs<Platform::RectPlacement>();
    if (!rect) {
        Platform::LogError("OrinCanvasLimitter: '{0}' has no rect placement; nothing is limited", Owner().Path());
        return;
    }
    const Platform::ScreenSize& screen = GetWorld().Screen();
    const float width = static_cast<float>(screen.width);
    const float height = static_cast<float>(screen.height);
    // Half of the height beyond a 9:16 portrait area.
    const float c = std::max((height + (width / -9.0f) * 16.0f) * 0.5f, 0.0f);
    float bottomInset = c;
    float topInset = c;
    // The bottom edge takes the `top` cap and the top edge the `bottom` cap: the data was authored that way.
    if (const OrinCanvasLimitMax* max = limitMax.Get()) {
        if (c > max->top && max->top >= 0) bottomInset = max->top;
        if (c > max->bottom && max->bottom >= 0) topInset = max->bottom;
    }
    rect->SetOffsetMin({0, bottomInset});
    rect->SetOffsetMax({0, -topInset});
}

void OrinCanvasLimitter::ClearLimit() {
    Platform::LogInfo("CanvasLimitter.ClearLimit");
    auto* rect = Owner().PlaceAs<Platform::RectPlacement>();
    if (!rect) return;
    rect->SetOffsetMin({0, 0});
    rect->SetOffsetMax({0, 0});
}

} // namespace Orin
