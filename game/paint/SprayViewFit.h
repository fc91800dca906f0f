// Frames the sprayed vehicle whole between the HUD at the top of the screen and the HUD at the bottom: when
// spraying starts it works out, for this vehicle at this length and this screen, the camera pose that shows the
// laid-out vehicle in the free band, and sets the spray tool's reach and size to that pose. While spraying the
// camera is eased from the pose the camera moves hold onto the fitted one (and back once "Done" is pressed), so
// the tool, the player and the bot all aim through the view they see.
#pragma once

#include <optional>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/SceneObject.h"
#include "platform/render/Bounds.h"
#include "platform/ui/RectPlacement.h"

namespace Orin::Velmora {

class ColorChangeablePainterMove;
class RotationCont;

class SprayViewFit : public Platform::Behaviour {
    VELMORA_COMPONENT(SprayViewFit, Platform::Behaviour)
public:
    /// HUD pieces over the view (sliders, coverage bar) and under it (selector, done and palette buttons):
    /// the vehicle is framed below the lowest edge of the first and above the highest edge of the second.
    std::vector<Platform::Handle<Platform::SceneObject>> hudAbove;
    std::vector<Platform::Handle<Platform::SceneObject>> hudBelow;
    /// Degrees the camera looks down onto the vehicle: the roof must face the spray too.
    float pitch = 16.0f;
    /// Share of the free band kept clear on every side of the vehicle (the vehicle turns while sprayed).
    float margin = 0.05f;
    /// The can stands this far in front of the vehicle's nearest point, along the view.
    float toolStandOff = 3.0f;
    /// The camera depth the can and its mist are modelled for: farther off they are scaled up to keep their
    /// size on the screen.
    float toolModelDepth = 8.0f;
    /// Where the can waits before the first touch, as shares of the band's width and height.
    Platform::Vec2 toolRest{0.84f, 0.2f};
    /// Seconds of the ease into the fitted view and out of it.
    float blendTime = 0.6f;
    /// Showroom pieces the fitted view looks past on its way to the vehicle (it stands behind the back wall):
    /// hidden while the view holds, shown again when it is handed back.
    std::vector<Platform::Handle<Platform::SceneObject>> hiddenWhileFitted;

    /// Fits the view to the vehicle on the turning stage as the spray layout will leave it, and sets up
    /// `tool` (when given) for that view. Called as spraying starts, before the layout moves anything.
    void Begin(ColorChangeablePainterMove* tool);

    bool IsFitted() const { return mFitted; }
    const Platform::Vec3& FitPosition() const { return mPosition; }
    const Platform::Quat& FitRotation() const { return mRotation; }
    /// The free band of the screen the vehicle is framed in (pixels from the bottom-left).
    const Platform::UiRect& Band() const { return mBand; }

    void OnLateUpdate() override;

    void Fields(Platform::FieldVisitor& v) override {
        Behaviour::Fields(v);
        v("hudAbove", hudAbove);
        v("hudBelow", hudBelow);
        v("pitch", pitch);
        v("margin", margin);
        v("toolStandOff", toolStandOff);
        v("toolModelDepth", toolModelDepth);
        v("toolRest", toolRest);
        v("blendTime", blendTime);
        v("hiddenWhileFitted", hiddenWhileFitted);
    }

private:
    /// The free band between the HUD pieces on the current screen.
    Platform::UiRect FreeBand() const;
    /// The corners of the vehicle's pieces once raised and slid into the spray layout; false when nothing
    /// stands there.
    bool LaidOutCorners(std::vector<Platform::Vec3>& out);
    /// Fits the camera to `mVehicle` on the current screen and sets the tool up.
    void Fit();
    void SetUpTool();
    /// Hides the pieces in `hiddenWhileFitted` that are shown, or shows again the ones it hid.
    void HidePieces(bool hide);

    Platform::Handle<ColorChangeablePainterMove> mTool;
    std::vector<Platform::Vec3> mVehicle;
    Platform::UiRect mBand;
    Platform::Vec3 mPosition{0, 0, 0};
    Platform::Quat mRotation{1, 0, 0, 0};
    float mToolDepth = 0;
    int mFitWidth = 0;
    int mFitHeight = 0;
    bool mFitted = false;
    /// The aiming marker's own scale, before the fit scaled it with the can.
    std::optional<float> mMarkerScale;
    /// 0: the camera moves' own pose, 1: the fitted pose.
    float mWeight = 0;
    std::vector<Platform::Handle<Platform::SceneObject>> mHidden;
};

} // namespace Orin::Velmora
