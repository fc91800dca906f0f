// The build phases: the selection, stretching and placement controllers; the cutter with its sparks; the
// main camera's moves from the selection view through the cut, the three placement views, the colour step
// and the sale; the tutorial hand.
//
// The camera's moves form four chains, one per start pan: full and 75 % lengths, the 50 % length
// ("_short"), and the plane's lower views ("_low", "_short_low"). "NextPan" steps a chain from section to
// section, then to the palette view and to the sale; "SprayPan" takes the last section to the spray view.
#include <cmath>
#include <string>
#include <vector>

#include "game/build/CarList.h"
#include "game/build/ChooseCarManager.h"
#include "game/build/MoveRearManager.h"
#include "game/build/PlacePartsManager.h"
#include "kit/HandTutorial.h"
#include "platform/anim/Animator.h"
#include "platform/core/World.h"
#include "platform/render/ParticleEmitter.h"
#include "platform/ui/Image.h"
#include "tools/content/Builders.h"
#include "tools/content/MaterialBook.h"
#include "tools/content/UiKit.h"

namespace Orin::Velmora::Content {

using namespace Platform;

namespace {

constexpr const char* CUTTER_HOUSING = "CutterHousing";
constexpr const char* CUTTER_BEAM = "CutterBeam";

// Seconds of the camera moves. The pull-away outlasts the rear's recede, so the rear has arrived when the
// start pan begins.
constexpr float APPROACH_SEC = 1.0f;
constexpr float WIDEN_SEC = 2.0f;
constexpr float START_PAN_SEC = 2.0f;
constexpr float PAN_SEC = 1.0f;
constexpr float CUT_SEC = 1.0f;
/// The beam sweeps across the car at the cut, from the camera's side to the far side.
constexpr float CUT_SWEEP_Z = 2.2f;
constexpr float BEAM_HEIGHT = 2.6f;
constexpr int EASE_KEYS = 8;

/// A camera view: the point looked at, the distance, the compass direction the camera stands in (degrees
/// from +X towards −Z) and its height angle.
struct View {
    Vec3 target;
    float distance;
    float heading;
    float pitch;
};

struct Pose {
    Vec3 position;
    Vec3 euler;
};

/// The spray view: level along −Z from behind the vehicle's left side, the only pose the spray tool works from
/// (its yaw is fixed about world −Z; PaintBuilder marks this pose as SprayView and tunes the tool's reach to it).
/// Every length ends its spray pan here: the spray layout slides each length's middle onto the turning axis.
constexpr Pose SPRAY_VIEW{{0, 3.2f, 12.0f}, {0, 180, 0}};

/// Keys interpolate angles linearly: keep each within half a turn of its neighbour.
Vec3 NearTo(Vec3 euler, const Vec3& nearEuler) {
    for (int i = 0; i < 3; ++i) {
        while (euler[i] - nearEuler[i] > 180) euler[i] -= 360;
        while (euler[i] - nearEuler[i] < -180) euler[i] += 360;
    }
    return euler;
}

class CameraRig {
public:
    /// The probe is a root of the build world only: it is not among the written roots.
    explicit CameraRig(World& world) : mProbe(world.CreateObject("CameraProbe")) {}

    Pose PoseOf(const View& v, const Vec3& nearEuler) const {
        const float h = glm::radians(v.heading);
        const float p = glm::radians(v.pitch);
        const Vec3 dir{std::cos(p) * std::cos(h), std::sin(p), -std::cos(p) * std::sin(h)};
        const Vec3 position = v.target + dir * v.distance;
        mProbe->Place().SetPosition(position);
        mProbe->Place().LookAt(v.target);
        return {position, NearTo(mProbe->Place().EulerAngles(), nearEuler)};
    }

private:
    SceneObject* mProbe;
};

float SmoothStep(float t) { return t * t * (3.0f - 2.0f * t); }

AnimationState Move(std::string name, const Pose& from, const Pose& to, float seconds) {
    AnimationState state;
    state.name = std::move(name);
    state.clip.length = seconds;
    AnimationTrack move{.path = "", .property = AnimatedProperty::Position, .keys = {}};
    AnimationTrack turn{.path = "", .property = AnimatedProperty::Rotation, .keys = {}};
    for (int i = 0; i <= EASE_KEYS; ++i) {
        const float t = static_cast<float>(i) / EASE_KEYS;
        const float e = SmoothStep(t);
        const Vec3 p = from.position + (to.position - from.position) * e;
        const Vec3 r = from.euler + (to.euler - from.euler) * e;
        move.keys.push_back({t * seconds, p.x, p.y, p.z});
        turn.keys.push_back({t * seconds, r.x, r.y, r.z});
    }
    state.clip.tracks = {std::move(move), std::move(turn)};
    return state;
}

AnimationState Hold(std::string name, const Pose& at) { return Move(std::move(name), at, at, 0.1f); }

/// One chain of views after the cut, for a group of stretch lengths.
struct Chain {
    const char* suffix; // of the state names
    float reach;        // how far back the rear may stand, as a share of a full stretch
    float lift;         // extra height angle
    float extra;        // extra distance (the plane's wings)
};

void BuildCamera(World& world, SceneObject* camera) {
    auto* animator = camera->Add<Animator>();
    CameraRig rig(world);
    const Pose idle{camera->Place().Position(), camera->Place().EulerAngles()};
    animator->AddState(Hold("Idle", idle));
    animator->SetDefaultState("Idle");

    // Close on the cut, then pull away while the rear recedes.
    const Pose approach = rig.PoseOf({{0, 0.9f, 0}, 7.5f, 62, 18}, idle.euler);
    animator->AddState(Move("camera_99frame", idle, approach, APPROACH_SEC));
    const Pose widen = rig.PoseOf({{-1.7f, 0.6f, 0}, 15.5f, 70, 24}, approach.euler);
    const Pose widenShort = rig.PoseOf({{-1.0f, 0.6f, 0}, 13.5f, 66, 24}, approach.euler);
    const Pose widenLow = rig.PoseOf({{-1.4f, 0.9f, 0}, 17.5f, 68, 15}, approach.euler);
    animator->AddState(Move("camera_01widen", approach, widen, WIDEN_SEC));
    animator->AddState(Move("camera_01widen_short", approach, widenShort, WIDEN_SEC));
    animator->AddState(Move("camera_01widen_low", approach, widenLow, WIDEN_SEC));

    const Chain chains[] = {
        {"", 1.0f, 0, 0}, {"_short", 0.5f, 0, 0}, {"_low", 1.0f, -4, 2.5f}, {"_short_low", 0.5f, -4, 2.5f}};
    for (const Chain& c : chains) {
        const std::string s = c.suffix;
        const bool low = c.extra > 0;
        const Pose& start = low ? widenLow : c.reach < 1 ? widenShort : widen;
        const float back = -3.0f * c.reach; // where a typical rear stands
        // Section 0: the front, almost head-on. The far mirror sits beside the lifted greenhouse's sill: from
        // more than about 15 degrees off the nose the sill hides it, and the player could never place it.
        const Pose front = rig.PoseOf({{1.0f, 0.6f, 0}, 9.0f + c.extra, 12, 26 + c.lift}, start.euler);
        // Section 1: the whole side, wheels and the middle, far enough that a full stretch fits across a tall
        // phone (the camera keeps its vertical angle, so a narrower screen sees less to the sides).
        const Pose side = rig.PoseOf({{-0.6f + back * 0.5f, 0.6f, 0}, 19.0f + c.extra, 80, 20 + c.lift}, front.euler);
        // Section 2: the rear, three quarters from behind.
        const Pose rear = rig.PoseOf({{-2.6f + back, 0.7f, 0}, 10.0f + c.extra, 125, 24 + c.lift}, side.euler);
        // The palette step: the whole stretched vehicle, the nose no longer crowding the right edge.
        const Pose paint = rig.PoseOf({{0.5f + back * 0.5f, 0.7f, 0}, 18.0f + c.extra, 62, 24 + c.lift}, rear.euler);
        const Pose spray{SPRAY_VIEW.position, NearTo(SPRAY_VIEW.euler, rear.euler)};
        const View saleView{{-0.6f + back * 0.5f, 1.4f, 0}, 14.5f + c.extra, 50, 20 + c.lift};
        const Pose sale = rig.PoseOf(saleView, paint.euler);
        const Pose saleAfterSpray = rig.PoseOf(saleView, spray.euler);

        const std::string pan = "camera_cs_lf_pan" + s;
        animator->AddState(Move(pan, start, front, START_PAN_SEC));
        animator->AddState(Move("camera_section1" + s, front, side, PAN_SEC));
        animator->AddState(Move("camera_section2" + s, side, rear, PAN_SEC));
        animator->AddState(Move("camera_paint" + s, rear, paint, PAN_SEC));
        animator->AddState(Move("camera_spray" + s, rear, spray, PAN_SEC));
        animator->AddState(Move("camera_sale" + s, paint, sale, PAN_SEC));
        animator->AddState(Move("camera_sale_after_spray" + s, spray, saleAfterSpray, PAN_SEC));
        auto step = [&](const std::string& from, const char* trigger, const std::string& to) {
            animator->AddTransition({.from = from, .to = to, .trigger = trigger, .exitTime = -1});
        };
        step(pan, "NextPan", "camera_section1" + s);
        step("camera_section1" + s, "NextPan", "camera_section2" + s);
        step("camera_section2" + s, "NextPan", "camera_paint" + s);
        step("camera_section2" + s, "SprayPan", "camera_spray" + s);
        step("camera_paint" + s, "NextPan", "camera_sale" + s);
        step("camera_spray" + s, "NextPan", "camera_sale_after_spray" + s);
    }
}

AnimationState BeamState(const char* name, float fromZ, float toZ, float seconds) {
    AnimationState state;
    state.name = name;
    state.clip.length = seconds;
    AnimationTrack move{.path = "Beam", .property = AnimatedProperty::Position, .keys = {}};
    for (int i = 0; i <= EASE_KEYS; ++i) {
        const float t = static_cast<float>(i) / EASE_KEYS;
        move.keys.push_back({t * seconds, 0, 0, fromZ + (toZ - fromZ) * t});
    }
    state.clip.tracks = {std::move(move)};
    return state;
}

struct CutterObjects {
    SceneObject* rig = nullptr;
    SceneObject* cutter = nullptr;
    Animator* animator = nullptr;
    ParticleEmitter* sparks = nullptr;
};

/// The cutter stands on the cut (x = 0 of every vehicle); the stretching phase moves its rig by the
/// vehicle's offset, shows it and plays the sweep.
CutterObjects BuildCutter(SceneKit& kit, SceneObject* carFolder) {
    MaterialBook& book = kit.Book();
    book.DefineOpaque(CUTTER_HOUSING, {0.95f, 0.55f, 0.1f, 1}, 0.6f);
    book.DefineGlow(CUTTER_BEAM, {1.0f, 0.35f, 0.2f, 1}, {1.0f, 0.3f, 0.1f, 1});

    CutterObjects c;
    c.rig = kit.Group(nullptr, "CutterRig", carFolder->Place().Position());
    c.cutter = kit.Group(c.rig, "Cutter");
    SceneObject* beam = kit.Group(c.cutter, "Beam", {0, 0, -CUT_SWEEP_Z});
    kit.Box(beam, "Blade", CUTTER_BEAM, {0, BEAM_HEIGHT * 0.5f, 0}, {0.02f, BEAM_HEIGHT, 0.06f});
    kit.Box(beam, "Head", CUTTER_HOUSING, {0, BEAM_HEIGHT + 0.15f, 0}, {0.3f, 0.3f, 0.4f});
    SceneObject* sparkObject = kit.Group(beam, "Sparks", {0, 0.9f, 0});
    // Out of the cut towards the camera's side, falling away.
    sparkObject->Place().SetLocalEulerAngles({20, 180, 0});
    c.sparks = sparkObject->Add<ParticleEmitter>();
    c.sparks->playOnActivation = false;
    c.sparks->looping = true;
    c.sparks->startColor = {1.0f, 0.75f, 0.3f, 1};
    c.sparks->rate = 80;
    c.sparks->lifetime = 0.4f;
    c.sparks->speed = 3.0f;
    c.sparks->size = 0.04f;
    c.sparks->spread = 35;

    c.animator = c.cutter->Add<Animator>();
    c.animator->AddState(BeamState("Idle", -CUT_SWEEP_Z, -CUT_SWEEP_Z, 0.1f));
    c.animator->AddState(BeamState("cutter_21slide", -CUT_SWEEP_Z, CUT_SWEEP_Z, CUT_SEC));
    c.animator->SetDefaultState("Idle");
    // Switched on with the rear's animator when the cut starts.
    c.animator->SetEnabled(false);
    c.cutter->SetActive(false);
    return c;
}

/// The hand slides from the first selector button up to where the first parts go.
void BuildTutorialHand(World& world, SceneObject* holder) {
    UiKit ui(world);
    SceneObject* area = ui.Rect(holder, "HandArea", UiKit::Anchored({0.5f, 0}, {0, 0}, {0, 0}));
    SceneObject* hand =
        ui.Image(area, "Hand", UiKit::Centered({-330, 190 + layout::BANNER}, {130, 130}), sprite::Hand, ui::Paper);
    // The hand shows the drag over the first selector button: the press under it belongs to that button.
    hand->Get<Image>()->receivesPointer = false;
    hand->Get<Image>()->color.a = 0;
    auto* tutorial = hand->Add<HandTutorial>();
    tutorial->handTransform = hand;
    tutorial->handImage = hand->Get<Image>();
    // Shown by the level flow for the tutorial vehicles.
    hand->SetActive(false);
}

} // namespace

void BuildPhases(SceneKit& kit, LevelObjects& level) {
    auto* choose = level.systems.chooseCar->Add<ChooseCarManager>();
    FieldSet().Ref("carFolder", level.garage.carFolder->Get<CarList>()).ApplyTo(*choose);

    level.systems.placeParts->Add<PlacePartsManager>();

    BuildCamera(kit.GetWorld(), level.garage.camera);
    const CutterObjects cutter = BuildCutter(kit, level.garage.carFolder);
    level.extraRoots.push_back(cutter.rig);
    auto* rear = level.systems.moveRear->Add<MoveRearManager>();
    FieldSet()
        .Ref("mCameraAnimator", level.garage.camera->Get<Animator>())
        .Ref("mCutterObj", cutter.cutter)
        .Ref("mCutterAnimator", cutter.animator)
        .Ref("mSparkEffect", cutter.sparks)
        .ApplyTo(*rear);

    BuildTutorialHand(kit.GetWorld(), level.hud.tutorial);
}

} // namespace Orin::Velmora::Content
