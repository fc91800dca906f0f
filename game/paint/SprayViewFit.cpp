#include "game/paint/SprayViewFit.h"

#include <algorithm>
#include <cmath>

#include "game/hud/InGameUIManager.h"
#include "game/hud/UIScrollViewController.h"
#include "game/paint/ColorChangeablePainterMove.h"
#include "game/paint/ColorChangeableSprayMode.h"
#include "game/paint/RotationCont.h"
#include "platform/core/Clock.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/render/Camera.h"
#include "platform/render/ParticleEmitter.h"
#include "platform/render/Renderer.h"

namespace Orin::Velmora {

VELMORA_REGISTER(SprayViewFit)

namespace {

/// Steps of the fit: each one corrects the size and the place of the vehicle on the screen, and the error
/// shrinks by an order of magnitude with each.
constexpr int FIT_STEPS = 40;
/// Where the search starts: far enough to see any vehicle in front of the camera.
constexpr float START_DISTANCE = 30.0f;
/// The can never comes closer to the camera than this.
constexpr float NEAREST_TOOL_DEPTH = 1.5f;

/// The ease of the blend: still at both ends, like the camera moves.
float Ease(float t) { return t * t * (3.0f - 2.0f * t); }

void ScreenBoundsOf(Platform::SceneObject& root, float& low, float& high) {
    auto* rect = root.PlaceAs<Platform::RectPlacement>();
    if (!rect) return;
    rect->RefreshChain();
    const Platform::UiRect r = rect->ScreenBounds();
    low = std::min(low, r.min.y);
    high = std::max(high, r.max.y);
    for (std::size_t i = 0; i < root.ChildCount(); ++i) {
        Platform::SceneObject* child = root.Child(i);
        if (child->ActiveSelf()) ScreenBoundsOf(*child, low, high);
    }
}

} // namespace

Platform::UiRect SprayViewFit::FreeBand() const {
    const Platform::ScreenSize screen = GetWorld().Screen();
    const auto width = static_cast<float>(screen.width);
    const auto height = static_cast<float>(screen.height);
    float top = height, bottom = 0;
    for (const auto& above : hudAbove)
        if (Platform::SceneObject* o = above.Get()) {
            float low = height, high = 0;
            ScreenBoundsOf(*o, low, high);
            top = std::min(top, low);
        }
    for (const auto& below : hudBelow)
        if (Platform::SceneObject* o = below.Get()) {
            float low = height, high = 0;
            ScreenBoundsOf(*o, low, high);
            bottom = std::max(bottom, high);
        }
    // The colour selector belongs to the HUD controller.
    if (const InGameUIManager* hud = InGameUIManager::Inst())
        if (UIScrollViewController* selector = hud->mScrollView.Get()) {
            float low = height, high = 0;
            ScreenBoundsOf(selector->Owner(), low, high);
            bottom = std::max(bottom, high);
        }
    if (top <= bottom) {
        Platform::LogError("SprayViewFit on {0}: the HUD leaves no free band; the whole screen is used",
                           Owner().Path());
        return {{0, 0}, {width, height}};
    }
    return {{0, bottom}, {width, top}};
}

bool SprayViewFit::LaidOutCorners(std::vector<Platform::Vec3>& out) {
    out.clear();
    RotationCont* rotation = Owner().Get<RotationCont>();
    Platform::SceneObject* stage = rotation ? rotation->rotationTarget.Get() : nullptr;
    if (!stage) return false;
    // The layout raises the stage to its spray height and slides the vehicles along it by the length's offset;
    // the camera is fitted to where they will stand, not to where they start.
    const Platform::Vec3 lift{0, rotation->UpDistance_y - stage->Place().LocalPosition().y, 0};
    // Picks the length's offset, as the layout will.
    rotation->GetCollSizeNum();
    const Platform::Vec3 slide = rotation->sliderValue_select;
    const Platform::SceneObject* parent = stage->Parent();
    const Platform::Vec3 worldLift = parent ? parent->Place().TransformDirection(lift) : lift;
    const Platform::Vec3 worldSlide = stage->Place().TransformDirection(slide);
    for (Platform::Renderer* r : stage->GetAllInChildren<Platform::Renderer>()) {
        if (!r->Enabled()) continue;
        bool slides = false;
        for (const auto& o : rotation->slideObjects)
            if (const Platform::SceneObject* s = o.Get(); s && (&r->Owner() == s || r->Owner().IsDescendantOf(*s)))
                slides = true;
        // Each piece's own box: a box round the whole would reach out to where no piece is (a wing tip's
        // corner at the height of the fin).
        const Platform::Bounds b = r->WorldBounds();
        const Platform::Vec3 shift = worldLift + (slides ? worldSlide : Platform::Vec3{0, 0, 0});
        const Platform::Vec3 lo = b.Min() + shift, hi = b.Max() + shift;
        for (int c = 0; c < 8; ++c) out.push_back({c & 1 ? hi.x : lo.x, c & 2 ? hi.y : lo.y, c & 4 ? hi.z : lo.z});
    }
    return !out.empty();
}

void SprayViewFit::Begin(ColorChangeablePainterMove* tool) {
    mTool = Platform::Handle<ColorChangeablePainterMove>(tool);
    mFitted = false;
    if (!LaidOutCorners(mVehicle)) {
        Platform::LogError("SprayViewFit on {0}: no vehicle stands on the turning stage; the view stays",
                           Owner().Path());
        return;
    }
    Fit();
}

void SprayViewFit::Fit() {
    Platform::Camera* camera = Platform::Camera::Main();
    if (!camera) {
        Platform::LogError("SprayViewFit on {0}: no main camera; the view stays", Owner().Path());
        return;
    }
    const Platform::ScreenSize screen = GetWorld().Screen();
    mFitWidth = screen.width;
    mFitHeight = screen.height;
    mBand = FreeBand();
    const auto width = static_cast<float>(screen.width);
    const auto height = static_cast<float>(screen.height);
    const Platform::Vec2 inset = mBand.Size() * std::clamp(margin, 0.0f, 0.45f);
    const Platform::UiRect target{mBand.min + inset, mBand.max - inset};
    const Platform::Vec2 targetCentre = (target.min + target.max) * 0.5f;
    const Platform::Vec2 targetSize = target.Size();

    // The fit projects through the camera itself, put at each trial pose, so that it frames exactly what the
    // camera will show; the camera moves' pose is given back at the end.
    Platform::Placement& place = camera->Owner().Place();
    const Platform::Vec3 heldPosition = place.Position();
    const Platform::Quat heldRotation = place.Rotation();
    mRotation = Platform::EulerDegrees({pitch, 180.0f, 0});
    place.SetRotation(mRotation);
    const Platform::Vec3 forward = place.Forward();
    const Platform::Vec3 right = place.Right();
    const Platform::Vec3 up = place.Up();
    const float tanY = std::tan(glm::radians(camera->fieldOfView * 0.5f));
    const float tanX = tanY * camera->Aspect();

    const std::vector<Platform::Vec3>& corners = mVehicle;
    Platform::Bounds whole = Platform::Bounds::FromMinMax(corners.front(), corners.front());
    for (const Platform::Vec3& corner : corners) whole.Encapsulate(corner);

    Platform::Vec3 at = whole.center - forward * START_DISTANCE;
    for (int step = 0; step < FIT_STEPS; ++step) {
        place.SetPosition(at);
        Platform::Vec2 smin{1e30f, 1e30f}, smax{-1e30f, -1e30f};
        bool behind = false;
        for (const Platform::Vec3& corner : corners) {
            const Platform::Vec3 s = camera->WorldToScreenPoint(corner);
            if (s.z < camera->nearClip) behind = true;
            smin = glm::min(smin, Platform::Vec2{s.x, s.y});
            smax = glm::max(smax, Platform::Vec2{s.x, s.y});
        }
        const float depth = glm::dot(whole.center - at, forward);
        if (behind) {
            at -= forward * std::max(depth, 1.0f);
            continue;
        }
        const Platform::Vec2 size = smax - smin;
        const float scale = std::max(size.x / targetSize.x, size.y / targetSize.y);
        const Platform::Vec2 off = (smin + smax) * 0.5f - targetCentre;
        // Screen offsets turned into world offsets at the vehicle's depth, then the distance that scales it.
        at += right * (off.x / width * 2.0f * tanX * depth) + up * (off.y / height * 2.0f * tanY * depth);
        at -= forward * (depth * (scale - 1.0f));
    }
    mPosition = at;
    float nearest = 1e30f;
    for (const Platform::Vec3& corner : corners) nearest = std::min(nearest, glm::dot(corner - at, forward));
    mToolDepth = std::max(nearest - toolStandOff, NEAREST_TOOL_DEPTH);
    place.SetPosition(heldPosition);
    place.SetRotation(heldRotation);
    mFitted = true;
    SetUpTool();
}

void SprayViewFit::SetUpTool() {
    ColorChangeablePainterMove* tool = mTool.Get();
    if (!tool) return;
    const Platform::Camera* camera = Platform::Camera::Main();
    tool->tune_zposi = mToolDepth;
    // The tool's angles across the screen are the view's own, so that it sprays along the ray under the finger.
    if (camera) {
        const float tanY = std::tan(glm::radians(camera->fieldOfView * 0.5f));
        tool->rotationRate_spray_x = glm::degrees(2.0f * std::atan(tanY * camera->Aspect()));
        tool->rotationRate_spray_y = -camera->fieldOfView;
    }
    const float scale = std::max(mToolDepth / std::max(toolModelDepth, 0.01f), 0.25f);
    Platform::SceneObject* can = tool->trans_sprayObject.Get();
    if (can) {
        // The mist is scaled with the can: a particle's size is its own, not its emitter's.
        const float was = can->Place().LocalScale().x > 0 ? can->Place().LocalScale().x : 1.0f;
        can->Place().SetLocalScale(Platform::Vec3(scale));
        for (Platform::ParticleEmitter* e : can->GetAllInChildren<Platform::ParticleEmitter>(true))
            e->size *= scale / was;
        // Waiting in the band, aimed into the screen as if the finger were there.
        const Platform::Vec2 restShare = glm::clamp(toolRest, Platform::Vec2{0, 0}, Platform::Vec2{1, 1});
        const Platform::Vec2 rest = mBand.min + mBand.Size() * restShare;
        const auto width = static_cast<float>(mFitWidth), height = static_cast<float>(mFitHeight);
        const float tanY = camera ? std::tan(glm::radians(camera->fieldOfView * 0.5f)) : 0.577f;
        const float tanX = tanY * (height > 0 ? width / height : 1.0f);
        const Platform::Vec2 ndc{rest.x / width * 2.0f - 1.0f, rest.y / height * 2.0f - 1.0f};
        can->Place().SetPosition(mPosition + mRotation * Platform::Vec3{ndc.x * tanX, ndc.y * tanY, 1.0f} * mToolDepth);
        const float pitchOffset = (rest.y - static_cast<float>(mFitHeight / 2)) / height * tool->rotationRate_spray_y;
        const float yawOffset = (rest.x - static_cast<float>(mFitWidth / 2)) / width * tool->rotationRate_spray_x;
        can->Place().SetRotation(mRotation * Platform::EulerDegrees({pitchOffset, yawOffset, 0}));
    }
    if (Platform::SceneObject* marker = tool->PaintModel.Get()) {
        const Platform::Vec3 s = marker->Place().LocalScale();
        if (!mMarkerScale) mMarkerScale = s.x;
        marker->Place().SetLocalScale(Platform::Vec3(*mMarkerScale * scale));
    }
}

void SprayViewFit::OnLateUpdate() {
    const ColorChangeableSprayMode* mode = ColorChangeableSprayMode::Inst();
    const bool painting = mode && mode->currentPaintState() == ColorChangeableSprayMode::PaintState::PaintingMode;
    if (painting && mFitted) {
        const Platform::ScreenSize screen = GetWorld().Screen();
        if (screen.width != mFitWidth || screen.height != mFitHeight) Fit();
    }
    const float goal = painting && mFitted ? 1.0f : 0.0f;
    const float step = blendTime > 0 ? Platform::Time::DeltaTime() / blendTime : 1.0f;
    mWeight = goal > mWeight ? std::min(goal, mWeight + step) : std::max(goal, mWeight - step);
    HidePieces(mWeight > 0);
    if (mWeight <= 0) {
        if (!painting) mFitted = false;
        return;
    }
    Platform::Camera* camera = Platform::Camera::Main();
    if (!camera) return;
    // The camera moves have put this frame's pose already; the fitted pose is laid over it.
    Platform::Placement& place = camera->Owner().Place();
    const float w = Ease(mWeight);
    place.SetPosition(glm::mix(place.Position(), mPosition, w));
    place.SetRotation(glm::slerp(place.Rotation(), mRotation, w));
}

void SprayViewFit::HidePieces(bool hide) {
    if (hide) {
        if (!mHidden.empty()) return;
        for (const auto& handle : hiddenWhileFitted)
            if (Platform::SceneObject* piece = handle.Get(); piece && piece->ActiveSelf()) {
                piece->SetActive(false);
                mHidden.push_back(handle);
            }
        return;
    }
    for (const auto& handle : mHidden)
        if (Platform::SceneObject* piece = handle.Get()) piece->SetActive(true);
    mHidden.clear();
}

} // namespace Orin::Velmora
