// The palette as the HUD sees it: the colour sliders set its finish. ColorChangeableManager, in the paint room above
// the HUD, is this face and provides it (SceneLink).
#pragma once

#include "game/flow/SceneLink.h"

namespace Orin::Velmora {

class PaintFinishControl : public SceneLink<PaintFinishControl> {
public:
    virtual void SetSmoothness(float value) = 0;
    virtual void SetMetallic(float value) = 0;

protected:
    ~PaintFinishControl() = default;
};

} // namespace Orin::Velmora
