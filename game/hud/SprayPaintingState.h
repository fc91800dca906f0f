// The spray painter as the HUD sees it: the spray meter follows it while it paints and hands it the painted share.
// ColorChangeableSprayMode, in the paint room above the HUD, is this face and provides it (SceneLink).
#pragma once

#include "game/flow/SceneLink.h"

namespace Orin::Velmora {

class SprayPaintingState : public SceneLink<SprayPaintingState> {
public:
    /// Whether the spray painter is in its painting mode.
    virtual bool IsSprayPainting() const = 0;
    /// The painted share 0..1 the meter shows, for the painter's paint score.
    virtual void SetPaintRatio(float ratio) = 0;

protected:
    ~SprayPaintingState() = default;
};

} // namespace Orin::Velmora
