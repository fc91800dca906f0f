#include "tools/content/VehicleBuilder.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>
#include <string_view>

#include "platform/anim/AnimationState.h"
#include "platform/core/Enum.h"
#include "tools/content/MaterialBook.h"
#include "tools/content/MeshKit.h"
#include "tools/content/VehicleShapes.h"

namespace Orin::Velmora::Content {

using namespace Platform;

namespace {

// The state names the stretching phase plays.
constexpr const char* REAR_IDLE = "Idle";
constexpr const char* REAR_RECEDE_100 = "recede";
constexpr const char* REAR_RECEDE_075 = "recede_075";
constexpr const char* REAR_RECEDE_050 = "recede_050";
constexpr const char* HEAD_IDLE = "Idle";
constexpr const char* HEAD_UP = "Up";
constexpr const char* HEAD_DOWN = "Down";
/// Keys per eased move: the clips interpolate linearly, so the easing is sampled.
constexpr int EASE_KEYS = 8;
/// Thickness, height and width of a mudflap: small enough to lie within the spray brush's reach (0.18) of
/// the body side's lower edge.
constexpr Vec3 MUDFLAP_SIZE{0.03f, 0.14f, 0.12f};
/// How much the greenhouse narrows from the belt to the roof (a share of its width).
constexpr float GLASS_TAPER = 0.1f;
/// How far the bonnet and the boot lid fall towards the nose and the tail (a share of the body's height).
constexpr float NOSE_DROP = 0.14f;
constexpr float TAIL_DROP = 0.08f;
/// How far back from the nose (and forward from the tail) the body's corners round off in plan.
constexpr float NOSE_ROUND = 0.3f;

constexpr const char* GLASS = MaterialBook::GLASS;
constexpr const char* TYRE = MaterialBook::TYRE;
constexpr const char* CHROME = MaterialBook::CHROME;
constexpr const char* BLACK = MaterialBook::BLACK_PLASTIC;
constexpr const char* LEATHER = MaterialBook::LEATHER;
constexpr const char* HEAD_LIGHT = MaterialBook::HEAD_LIGHT;
constexpr const char* TAIL_LIGHT = MaterialBook::TAIL_LIGHT;

float SmoothStep(float t) { return t * t * (3.0f - 2.0f * t); }

/// Back slides from the cut to −distance along X while Middle grows to fill the gap; both follow one
/// easing so the middle's far end stays on the rear's front face at every key.
AnimationState RecedeState(const char* name, float distance) {
    AnimationState state;
    state.name = name;
    state.clip.length = RECEDE_SECONDS;
    AnimationTrack move{.path = "", .property = AnimatedProperty::Position, .keys = {}};
    AnimationTrack grow{.path = "Middle", .property = AnimatedProperty::Scale, .keys = {}};
    for (int i = 0; i <= EASE_KEYS; ++i) {
        const float t = static_cast<float>(i) / EASE_KEYS;
        const float gap = SmoothStep(t) * distance;
        move.keys.push_back({t * RECEDE_SECONDS, -gap, 0, 0});
        grow.keys.push_back({t * RECEDE_SECONDS, std::max(gap, MIDDLE_REST), 1, 1});
    }
    state.clip.tracks = {std::move(move), std::move(grow)};
    return state;
}

AnimationState RearIdleState() {
    AnimationState state;
    state.name = REAR_IDLE;
    state.clip.tracks = {{.path = "", .property = AnimatedProperty::Position, .keys = {{0, 0, 0, 0}}},
                         {.path = "Middle", .property = AnimatedProperty::Scale, .keys = {{0, MIDDLE_REST, 1, 1}}}};
    return state;
}

AnimationState LiftState(const char* name, float from, float to, float seconds) {
    AnimationState state;
    state.name = name;
    state.clip.length = seconds;
    AnimationTrack move{.path = "", .property = AnimatedProperty::Position, .keys = {}};
    for (int i = 0; i <= EASE_KEYS; ++i) {
        const float t = static_cast<float>(i) / EASE_KEYS;
        move.keys.push_back({t * seconds, 0, from + (to - from) * SmoothStep(t), 0});
    }
    state.clip.tracks = {std::move(move)};
    return state;
}

/// How the top of a panel falls towards its ends (the side profile).
struct Profile {
    float nose = 0, tail = 0, run = 0;
    /// The radius along X of the rounded (not cut) ends: the plan view's round nose and tail.
    float ends = 0;
};

class VehicleBuilder {
public:
    VehicleBuilder(SceneKit& kit, const VehicleShape& shape) : mKit(kit), mShape(shape) {}

    VehicleObjects Build(SceneObject* parent, bool shown) {
        MakeSkeleton(parent);
        switch (mShape.style) {
        case BodyStyle::Saloon:
        case BodyStyle::Roadster:
            BuildCar();
            break;
        case BodyStyle::Plane:
            BuildPlane();
            break;
        case BodyStyle::Bike:
            BuildBike();
            break;
        case BodyStyle::Tank:
            BuildTank();
            break;
        }
        Animate();
        mV.root->SetActive(shown);
        return std::move(mV);
    }

private:
    void MakeSkeleton(SceneObject* parent) {
        MaterialBook& book = mKit.Book();
        mBody = BodyMaterialName(mShape.type);
        mTrim = TrimMaterialName(mShape.type);
        book.DefineOpaque(mBody, mShape.body, 0.8f);
        book.DefineOpaque(mTrim, mShape.trim, 0.6f);

        mV.type = mShape.type;
        mV.root = mKit.Group(parent, std::string(EnumName(mShape.type)));
        if (mShape.scale != 1.0f) mV.root->Place().SetLocalScale(Vec3(mShape.scale));
        // The big SUV stands off-centre, where the cutter meets its cut; the shorter stretches slide it back
        // to the middle of the stage.
        if (mShape.type == CarType::Hummer_H3) mV.root->Place().SetLocalPosition({HUMMER_OFFSET_X, 0, 0});
        mV.head = mKit.Group(mV.root, "Head");
        mV.headParts = mKit.Group(mV.root, "HeadParts");
        mV.back = mKit.Group(mV.root, "Back");
        mV.middle = mKit.Group(mV.back, "Middle");
        mV.middle->Place().SetLocalScale({MIDDLE_REST, 1, 1});
        mV.parts = mKit.Group(mV.root, "Parts");
        const float d = mShape.stretch;
        mV.cutPos = mKit.Group(mV.root, "CutPos");
        mV.recede050 = mKit.Group(mV.root, "Recede050", {-0.5f * d, 0, 0});
        mV.recede075 = mKit.Group(mV.root, "Recede075", {-0.75f * d, 0, 0});
        mV.recede100 = mKit.Group(mV.root, "Recede100", {-d, 0, 0});
    }

    void Animate() {
        const float d = mShape.stretch;
        auto* rear = mV.back->Add<Animator>();
        rear->AddState(RearIdleState());
        rear->AddState(RecedeState(REAR_RECEDE_100, d));
        rear->AddState(RecedeState(REAR_RECEDE_075, 0.75f * d));
        rear->AddState(RecedeState(REAR_RECEDE_050, 0.5f * d));
        rear->SetDefaultState(REAR_IDLE);
        // Switched on by the stretching phase, so that selection may place the rear freely before.
        rear->SetEnabled(false);
        mV.backAnimator = rear;

        auto* lift = mV.headParts->Add<Animator>();
        AnimationState rest;
        rest.name = HEAD_IDLE;
        rest.clip.tracks = {{.path = "", .property = AnimatedProperty::Position, .keys = {{0, 0, 0, 0}}}};
        lift->AddState(std::move(rest));
        lift->AddState(LiftState(HEAD_UP, 0, mShape.headLift, HEAD_LIFT_SECONDS));
        lift->AddState(LiftState(HEAD_DOWN, mShape.headLift, 0, HEAD_LIFT_SECONDS));
        lift->SetDefaultState(HEAD_IDLE);
        mV.headPartsAnimator = lift;
    }

    // --- meshes ---------------------------------------------------------------------------------------

    /// The asset "Mesh/<Vehicle>/<name>".
    MeshDesc Asset(const std::string& name, Mesh::Data data) {
        return MeshAssets::Of(mKit.GetWorld()).Add(std::string(EnumName(mShape.type)) + "/" + name, std::move(data));
    }
    /// The bevel of a panel of this cross-section: head, stretch and rear share it, so the stretch carries
    /// the body's profile on.
    static float Bevel(float height, float width) { return std::min(0.14f, 0.28f * std::min(height, width)); }
    /// A rounded box; its −X / +X ends stay square where they meet the stretch (`faces` lacks them).
    MeshDesc RoundedAsset(const std::string& name, const Vec3& size, std::uint8_t faces = 0x3F, float taper = 0,
                          int steps = 2, Profile profile = {}) {
        Rounding r = Rounding::Even(Bevel(size.y, size.z), steps);
        r.taper = taper;
        r.noseDrop = profile.nose;
        r.tailDrop = profile.tail;
        r.dropRun = profile.run;
        // More lines where the top bends along its length.
        if (profile.run > 0) r.steps = std::max(r.steps, 3);
        if (profile.ends > 0) r.low.x = r.high.x = profile.ends;
        return Asset(name, RoundedBox(size, r.Open(!(faces & FACE_NEG_X), !(faces & FACE_POS_X))));
    }
    SceneObject* RoundedPiece(SceneObject* parent, const std::string& name, const std::string& material,
                              const Vec3& centre, const Vec3& size, std::uint8_t faces = 0x3F, float taper = 0,
                              Profile profile = {}) {
        return mKit.Piece(parent, name, RoundedAsset(name, size, faces, taper, 2, profile), material, centre);
    }

    /// A pair of tyres with rims and spokes on one axle, `track` between their outer faces; with no track,
    /// one tyre with a rim on either face.
    void Wheels(SceneObject* parent, const std::string& name, const Vec3& centre, float radius, float track,
                float tyreWidth, int spokes = 5) {
        const float w = tyreWidth * 0.5f, inner = radius * 0.64f, c = std::min(radius * 0.22f, w * 0.7f);
        std::vector<Vec2> tyre;
        // A rounded section: the tread bulges a little, the shoulders round off.
        tyre.push_back({inner, -w});
        for (int i = 0; i <= 3; ++i) {
            const float a = 1.5708f * static_cast<float>(i) / 3.0f;
            tyre.push_back({radius - c + c * std::sin(a), -w + c - c * std::cos(a)});
        }
        for (int i = 0; i <= 3; ++i) {
            const float a = 1.5708f * static_cast<float>(i) / 3.0f;
            tyre.push_back({radius - c + c * std::cos(a), w - c + c * std::sin(a)});
        }
        tyre.push_back({inner, w});
        tyre.push_back({inner, w});
        tyre.push_back({inner, -w});
        const Mesh::Data ring = Lathe(tyre, 16);
        // The rim: a dish set into the tyre with a raised hub, and spokes from hub to rim.
        // Profiles run so that the outside lies to their right (see Lathe).
        const Vec2 dish[] = {{inner * 0.98f, w - 0.02f}, {inner * 0.98f, w - 0.12f},  {inner * 0.98f, w - 0.12f},
                             {radius * 0.2f, w - 0.1f},  {radius * 0.16f, w - 0.07f}, {0, w - 0.07f}};
        Compound rimOne;
        rimOne.Add(Lathe(dish, 16));
        for (int i = 0; i < spokes; ++i) {
            const float a = 360.0f * static_cast<float>(i) / static_cast<float>(spokes);
            const float len = inner - radius * 0.18f;
            rimOne.Add(RoundedBox({len, radius * 0.12f, 0.05f}, Rounding::Even(0.0f, 1)),
                       glm::rotate(Mat4(1.0f), glm::radians(a), Vec3{0, 0, 1}) *
                           glm::translate(Mat4(1.0f), {radius * 0.18f + len * 0.5f, 0, w - 0.09f}));
        }
        const Mesh::Data rim = rimOne.Take(false);
        const float z = track > 0 ? track * 0.5f - w : 0.0f;
        Compound tyres, rims;
        // The far wheel turned about the vertical axis, so that its rim faces out as well.
        const Mat4 near = glm::translate(Mat4(1.0f), {0, 0, z});
        const Mat4 far = glm::translate(Mat4(1.0f), {0, 0, -z}) * glm::rotate(Mat4(1.0f), 3.14159265f, Vec3{0, 1, 0});
        tyres.Add(ring, near);
        if (track > 0) tyres.Add(ring, far);
        rims.Add(rim, near).Add(rim, far);
        // Front and rear axles of one size share their meshes.
        const std::string size =
            std::to_string(static_cast<int>(radius * 1000)) + "_" + std::to_string(static_cast<int>(track * 1000));
        mKit.Piece(parent, name, Asset("Tyres_" + size, tyres.Take()), TYRE, centre);
        mKit.Piece(parent, name + "Rims", Asset("Rims_" + size, rims.Take()), CHROME, centre);
    }

    /// A round tube from `a` to `b` (frames, struts, forks), `thickness` across.
    SceneObject* TubePiece(SceneObject* parent, const std::string& name, const std::string& material, const Vec3& a,
                           const Vec3& b, float thickness) {
        const Vec3 c = (a + b) * 0.5f;
        return mKit.Piece(parent, name, Asset(name, Tube(a - c, b - c, thickness * 0.5f, 8)), material, c);
    }

    // --- pieces ---------------------------------------------------------------------------------------

    SceneObject* Panel(SceneObject* piece, std::uint8_t faces = FACES_BUT_UNDERSIDE) {
        SceneKit::MakePaintPanel(*piece);
        mV.bodyPanels.push_back(piece);
        mV.panelFaces.push_back(faces);
        return piece;
    }
    SceneObject* BodyBox(SceneObject* parent, std::string name, const Vec3& centre, const Vec3& size,
                         std::uint8_t faces = FACES_BUT_UNDERSIDE, Profile profile = {}) {
        // The underside is never sprayed but still rounds off; only the cut faces stay square.
        return Panel(RoundedPiece(parent, name, mBody, centre, size, faces | FACE_NEG_Y, 0, profile), faces);
    }
    SceneObject* BodySpan(SceneObject* parent, std::string name, const Vec3& from, const Vec3& to) {
        return BodyBox(parent, std::move(name), (from + to) * 0.5f, glm::abs(to - from));
    }
    /// A slice of the stretch: one unit long along X from Middle's pivot (the rear's front face), so that
    /// Middle's scale X is its length in metres.
    SceneObject* MiddleSlice(std::string name, const std::string& material, float y, float height, float width,
                             bool paint = false, float z = 0, float taper = 0) {
        const std::uint8_t ends = 0x3F & ~(FACE_POS_X | FACE_NEG_X);
        SceneObject* o =
            mKit.Piece(mV.middle, name, RoundedAsset(name, {1, height, width}, ends, taper), material, {0.5f, y, z});
        // Its ends lie against the head and the rear.
        return paint ? Panel(o, FACES_BUT_UNDERSIDE & ~(FACE_POS_X | FACE_NEG_X)) : o;
    }
    /// A pair mirrored across the centre line, "<name>L" on +Z and "<name>R" on −Z.
    template <class Make>
    void Pair(const std::string& name, float z, Make make) {
        make(name + "L", z);
        make(name + "R", -z);
    }

    /// A placeable part model in `set`. `centre` is where it sits on the closed car; models on the rear are
    /// placed at the full stretch (the rear at Recede100).
    SceneObject* Part(const char* set, std::string name, const MeshDesc& mesh, const char* material, Vec3 centre,
                      bool onBack, const Vec3& euler = {0, 0, 0}) {
        PartSetObjects* folder = nullptr;
        for (PartSetObjects& s : mV.partSets)
            if (s.folder->Name() == set) folder = &s;
        if (!folder) {
            mV.partSets.push_back({mKit.Group(mV.parts, set), {}});
            folder = &mV.partSets.back();
        }
        const std::string ghost = mKit.Book().UseForPart(material);
        if (std::find(mV.originalMaterials.begin(), mV.originalMaterials.end(), material) ==
            mV.originalMaterials.end()) {
            mV.originalMaterials.push_back(material);
            mV.alphaMaterials.push_back(ghost);
        }
        if (onBack) centre.x -= mShape.stretch;
        SceneObject* o = mKit.Piece(folder->folder, std::move(name), mesh, material, centre, euler);
        folder->models.push_back({o, onBack});
        return o;
    }
    SceneObject* PartMesh(const char* set, std::string name, const std::string& mesh, Mesh::Data data,
                          const char* material, const Vec3& centre, bool onBack) {
        return Part(set, std::move(name), Asset(mesh, std::move(data)), material, centre, onBack);
    }
    SceneObject* PartBox(const char* set, std::string name, const char* material, const Vec3& centre, const Vec3& size,
                         bool onBack, const Vec3& euler = {0, 0, 0}) {
        return Part(set, std::move(name), MeshDesc::Shape(MeshShape::Box, size), material, centre, onBack, euler);
    }
    /// A round part along X (pipes, drums) or Z (wheels).
    SceneObject* PartRound(const char* set, std::string name, const char* material, const Vec3& centre, float diameter,
                           float length, int axis, bool onBack) {
        const Vec3 euler = axis == 2 ? Vec3{90, 0, 0} : Vec3{0, 0, 90};
        return Part(set, std::move(name), MeshDesc::Shape(MeshShape::Cylinder, {diameter, length, diameter}), material,
                    centre, onBack, euler);
    }

    /// A frame of round tubes across the width in the YZ plane: an outer loop and `bars` uprights.
    static Mesh::Data TubeFrame(float height, float width, float radius, int bars) {
        Compound f;
        const float h = height * 0.5f - radius, w = width * 0.5f - radius;
        f.Add(Tube({0, h, -w}, {0, h, w}, radius));
        f.Add(Tube({0, -h * 0.4f, -w}, {0, -h * 0.4f, w}, radius));
        for (int i = 0; i < bars; ++i) {
            const float z = bars == 1 ? 0 : -w * 0.5f + w * static_cast<float>(i) / static_cast<float>(bars - 1);
            f.Add(Tube({0, -h, z}, {0, h, z}, radius));
        }
        f.Add(Tube({0, -h, -w}, {0, h, -w}, radius));
        f.Add(Tube({0, -h, w}, {0, h, w}, radius));
        return f.Take();
    }
    /// A tyre standing across the tail (axis along X) with a cover over its middle.
    static Mesh::Data SpareTyre(float radius, float width) {
        const float w = width * 0.5f, in = radius * 0.6f;
        const Vec2 tyre[] = {
            {in, -w}, {radius - 0.05f, -w}, {radius, -w + 0.05f}, {radius, w - 0.05f}, {radius - 0.05f, w}, {in, w},
            {in, w},  {0, w - 0.02f}};
        const Vec2 back[] = {{0, -w + 0.01f}, {in, -w + 0.01f}};
        Compound t;
        t.Add(Lathe(tyre, 16), {0, 0, 0}, {0, 90, 0});
        t.Add(Lathe(back, 20), {0, 0, 0}, {0, 90, 0});
        return t.Take();
    }
    /// A pipe along X with a rolled lip and a dark bore at its −X end.
    static Mesh::Data Pipe(float radius, float length) {
        const float h = length * 0.5f, lip = radius * 1.15f, bore = radius * 0.7f;
        const Vec2 profile[] = {{0, -h + 0.04f},   {bore, -h + 0.04f},   {bore, -h},  {bore, -h},  {lip, -h}, {lip, -h},
                                {lip, -h + 0.01f}, {radius, -h + 0.03f}, {radius, h}, {radius, h}, {0, h}};
        return Compound().Add(Lathe(profile, 14), {0, 0, 0}, {0, 90, 0}).Take();
    }

    /// A wheel fairing: a teardrop along X, round at the nose (+X), pointed at the tail.
    static Mesh::Data Teardrop(float length, float height, float width) {
        std::vector<Vec2> profile;
        const int n = 12;
        for (int i = 0; i <= n; ++i) {
            const float u = static_cast<float>(i) / static_cast<float>(n);
            const float r = std::pow(std::sin(3.14159265f * std::pow(u, 1.6f)), 0.6f) * width * 0.5f;
            profile.push_back({r, (u - 0.5f) * length});
        }
        const Mat4 place = glm::scale(Mat4(1.0f), {1, height / width, 1}) *
                           glm::rotate(Mat4(1.0f), glm::radians(90.0f), Vec3{0, 1, 0});
        return Compound().Add(Lathe(profile, 14), place).Take();
    }
    /// A step plate with tread ribs across it.
    static Mesh::Data TreadBoard(const Vec3& size, int ribs) {
        Compound b;
        b.Add(RoundedBox(size, Rounding::Even(std::min(0.02f, size.y * 0.45f), 1)));
        for (int i = 0; i < ribs; ++i) {
            const float x = -size.x * 0.35f + size.x * 0.7f * static_cast<float>(i) / static_cast<float>(ribs - 1);
            b.Add(RoundedBox({0.025f, 0.012f, size.z * 0.8f}, Rounding::Even(0.005f, 1)), {x, size.y * 0.5f, 0});
        }
        return b.Take();
    }
    /// A whip antenna standing on Y: a base, a thin rod and a ball at the tip.
    static Mesh::Data Whip(float height, float radius) {
        const float h = height * 0.5f;
        Compound w;
        w.Add(Tube({0, -h, 0}, {0, -h + 0.06f, 0}, radius * 2.5f, 8));
        w.Add(Tube({0, -h + 0.06f, 0}, {0, h - 0.03f, 0}, radius, 6));
        w.Add(Ball(Vec3(radius * 3.0f), 8), {0, h - 0.03f, 0});
        return w.Take();
    }
    /// A bar bent into a half ring in the side plane, bulging forwards (+X), with rubber ends.
    static Mesh::Data BentBar(float radius, float depth, float thickness) {
        Compound b;
        const int n = 8;
        Vec3 last{0, radius, 0};
        for (int i = 1; i <= n; ++i) {
            const float a = 3.14159265f * static_cast<float>(i) / static_cast<float>(n);
            const Vec3 next{std::sin(a) * depth, std::cos(a) * radius, 0};
            b.Add(Tube(last, next, thickness, 8));
            last = next;
        }
        return b.Take();
    }
    /// A mudguard: a plate curving down at the front (+X) and the back over the wheel under it.
    static Mesh::Data Fender(float length, float thickness, float width) {
        Compound f;
        const int n = 5;
        for (int i = 0; i < n; ++i) {
            // A shallow arc, lifted so that the far guard's ends still show over the glacis.
            const float a = -30.0f + 60.0f * (static_cast<float>(i) + 0.5f) / static_cast<float>(n);
            const float r = length;
            const float x = std::sin(glm::radians(a)) * r, y = (std::cos(glm::radians(a)) - 1.0f) * r + 0.04f;
            f.Add(RoundedBox({length / static_cast<float>(n) * 1.15f, thickness, width}, Rounding::Even(0.012f, 1)),
                  {x, y, 0}, {0, 0, -a});
        }
        return f.Take();
    }
    /// An oil drum lying along X: rolled rims, two ribs and a bung on its end.
    static Mesh::Data Drum(float radius, float length) {
        const float h = length * 0.5f, rib = radius + 0.015f;
        const Vec2 profile[] = {{0, -h},
                                {radius - 0.02f, -h},
                                {radius, -h + 0.02f},
                                {radius, -h * 0.45f - 0.03f},
                                {rib, -h * 0.45f},
                                {radius, -h * 0.45f + 0.03f},
                                {radius, h * 0.45f - 0.03f},
                                {rib, h * 0.45f},
                                {radius, h * 0.45f + 0.03f},
                                {radius, h - 0.02f},
                                {radius - 0.02f, h},
                                {0, h}};
        Compound d;
        d.Add(Lathe(profile, 16), {0, 0, 0}, {0, 90, 0});
        d.Add(Tube({-h, radius * 0.55f, 0}, {-h - 0.02f, radius * 0.55f, 0}, 0.04f, 8));
        return d.Take();
    }
    /// A V-twin: a crankcase with two finned cylinders leaning fore and aft.
    static Mesh::Data VTwin() {
        Compound e;
        e.Add(RoundedBox({0.5f, 0.22f, 0.3f}, Rounding::Even(0.08f, 2)), {0, -0.14f, 0});
        std::vector<Vec2> fins;
        fins.push_back({0, 0});
        for (int i = 0; i < 6; ++i) {
            const float z = 0.02f + 0.045f * static_cast<float>(i);
            fins.push_back({0.1f, z});
            fins.push_back({0.13f, z + 0.012f});
            fins.push_back({0.13f, z + 0.024f});
            fins.push_back({0.1f, z + 0.036f});
        }
        fins.push_back({0.1f, 0.3f});
        fins.push_back({0, 0.3f});
        const Mesh::Data cylinder = Lathe(fins, 12);
        for (float lean : {-28.0f, 28.0f})
            e.Add(cylinder, glm::translate(Mat4(1.0f), {0, -0.06f, 0}) *
                                glm::rotate(Mat4(1.0f), glm::radians(lean), Vec3{0, 0, 1}) *
                                glm::rotate(Mat4(1.0f), glm::radians(-90.0f), Vec3{1, 0, 0}));
        return e.Take();
    }

    // --- cars -----------------------------------------------------------------------------------------

    /// Dark wheel-arch trims on both sides of the body over the axle at `x`, so the wheels sit in the body.
    void Arches(SceneObject* parent, const std::string& name, float x) {
        const VehicleShape& s = mShape;
        const float r = s.wheelRadius, in = r + 0.03f, out = r + 0.08f;
        // A flat band facing out of the side, turned over the top half of the wheel.
        const Vec2 band[] = {{in, -0.012f}, {out, -0.012f}, {out, -0.012f}, {out, 0.012f},
                             {out, 0.012f}, {in, 0.012f},   {in, 0.012f},   {in, -0.012f}};
        const Mesh::Data half = Lathe(band, 14, 3.14159265f);
        Compound arches;
        const float z = s.width * 0.5f;
        arches.Add(half, glm::translate(Mat4(1.0f), {0, 0, z}));
        arches.Add(half, glm::translate(Mat4(1.0f), {0, 0, -z}));
        mKit.Piece(parent, name, Asset("Arches", arches.Take()), BLACK, {x, r, 0});
    }

    /// A framed grille with horizontal slats, facing +X.
    void Grille(SceneObject* parent, const Vec3& centre, const Vec3& size) {
        Compound g;
        const float t = 0.035f;
        g.Add(RoundedBox({size.x, t, size.z}, Rounding::Even(0.015f, 1)), {0, size.y * 0.5f - t * 0.5f, 0});
        g.Add(RoundedBox({size.x, t, size.z}, Rounding::Even(0.015f, 1)), {0, -size.y * 0.5f + t * 0.5f, 0});
        g.Add(RoundedBox({size.x, size.y, t}, Rounding::Even(0.015f, 1)), {0, 0, size.z * 0.5f - t * 0.5f});
        g.Add(RoundedBox({size.x, size.y, t}, Rounding::Even(0.015f, 1)), {0, 0, -size.z * 0.5f + t * 0.5f});
        const int slats = std::max(2, static_cast<int>(size.y / 0.06f));
        for (int i = 1; i < slats; ++i) {
            const float y = -size.y * 0.5f + size.y * static_cast<float>(i) / static_cast<float>(slats);
            g.Add(RoundedBox({size.x * 0.7f, 0.018f, size.z - t}, Rounding::Even(0.008f, 1)), {-size.x * 0.1f, y, 0});
        }
        // A dark back so that the slats read.
        g.Add(RoundedBox({0.01f, size.y, size.z}, Rounding::Even(0.004f, 1)), {-size.x * 0.45f, 0, 0});
        mKit.Piece(parent, "Grille", Asset("Grille", g.Take()), mShape.grille, centre);
    }

    void Lamps(SceneObject* parent, const std::string& name, const char* material, float x, float y, float z,
               LampShape shape) {
        Pair(name, z, [&](const std::string& n, float zz) {
            switch (shape) {
            case LampShape::Wide:
                mKit.Piece(parent, n, Asset(name + "Wide", RoundedBox({0.07f, 0.12f, 0.36f}, Rounding::Even(0.05f, 2))),
                           material, {x, y, zz});
                break;
            case LampShape::Tall:
                mKit.Piece(parent, n, Asset(name + "Tall", RoundedBox({0.07f, 0.3f, 0.2f}, Rounding::Even(0.07f, 2))),
                           material, {x, y, zz});
                break;
            case LampShape::Round:
                mKit.Ball(parent, n, material, {x, y, zz}, {0.08f, 0.24f, 0.24f});
                break;
            }
        });
    }

    void BuildCar() {
        const VehicleShape& s = mShape;
        const bool open = s.style == BodyStyle::Roadster;
        const float belt = s.clearance + s.bodyHeight;
        const float roof = belt + s.cabinHeight;
        const float bodyY = s.clearance + s.bodyHeight * 0.5f;
        const float glassW = s.width - 0.14f;
        const float roofW = s.width - 0.08f;
        const float r = s.wheelRadius;

        // Head: bonnet, nose and front wheels.
        // The head's and the rear's panels turn their cut faces to the stretch, which covers them.
        constexpr std::uint8_t HEAD_FACES = FACES_BUT_UNDERSIDE & ~FACE_NEG_X;
        constexpr std::uint8_t BACK_FACES = FACES_BUT_UNDERSIDE & ~FACE_POS_X;
        SceneObject* head = mV.head;
        // The bonnet falls only ahead of the windscreen's foot, where nothing of the greenhouse sits on it.
        const float noseRun =
            std::max(0.0f, std::min(s.front * 0.45f, s.front - s.cabinFront - s.windscreenRun - 0.1f));
        // The bonnet falls to the nose, the boot to the tail; lamps and grille sit below the fall. The
        // roadster's long bonnet stays flat under its racing stripes.
        BodyBox(head, "BodyHead", {s.front * 0.5f, bodyY, 0}, {s.front, s.bodyHeight, s.width}, HEAD_FACES,
                open ? Profile{.ends = NOSE_ROUND} : Profile{.nose = NOSE_DROP, .run = noseRun, .ends = NOSE_ROUND});
        Grille(head, {s.front + 0.015f, s.clearance + s.bodyHeight * 0.45f, 0},
               {0.06f, s.bodyHeight * s.grilleHeight, s.width * s.grilleWidth});
        Lamps(head, "HeadLight", HEAD_LIGHT, s.front + 0.02f, s.clearance + s.bodyHeight * 0.74f,
              s.width * 0.5f - 0.24f, s.lamps);
        RoundedPiece(head, "BumperFront", s.bumpers, {s.front + 0.06f, s.clearance + 0.1f, 0},
                     {0.14f, 0.2f, s.width + 0.04f});
        Wheels(head, "WheelsFront", {s.frontAxle, r, 0}, r, s.width + 0.06f, std::min(0.3f, r * 0.75f));
        Arches(head, "ArchesFront", s.frontAxle);

        // Head parts: the front of the greenhouse, lifted off while the car is stretched.
        SceneObject* hp = mV.headParts;
        if (open) {
            mKit.Slab(hp, "Windscreen", GLASS, {s.cabinFront + 0.12f, belt},
                      {s.cabinFront - 0.1f, belt + s.cabinHeight}, 0.03f, s.width * 0.78f);
            mKit.Round(hp, "SteeringWheel", BLACK, {0.1f, belt + 0.14f, s.width * 0.22f}, 0.36f, 0.04f, 0);
        } else {
            RoundedPiece(hp, "GlassHead", GLASS, {s.cabinFront * 0.5f, belt + s.cabinHeight * 0.5f, 0},
                         {s.cabinFront, s.cabinHeight, glassW}, 0x3F & ~(FACE_POS_X | FACE_NEG_X), GLASS_TAPER);
            mKit.Wedge(hp, "Windscreen", GLASS, s.cabinFront, belt, s.windscreenRun, s.cabinHeight, glassW);
            Panel(RoundedPiece(hp, "BodyRoof", mBody, {s.cabinFront * 0.5f, roof + 0.03f, 0},
                               {s.cabinFront + 0.06f, 0.06f, roofW}, HEAD_FACES | FACE_NEG_Y),
                  HEAD_FACES);
            // The windscreen is a quarter of a diamond whose lower half hides in the bonnet; this block of
            // the upper body covers it once the greenhouse is lifted.
            const float sillBack = std::min(0.0f, s.cabinFront - s.windscreenRun);
            // Rounded like the body so that its top corners stay inside the body's bevelled edges.
            {
                const Vec3 from{sillBack, belt - s.cabinHeight, -glassW * 0.5f - 0.01f};
                const Vec3 to{s.cabinFront + s.windscreenRun, belt - 0.005f, glassW * 0.5f + 0.01f};
                RoundedPiece(hp, "Sill", mBody, (from + to) * 0.5f, to - from);
            }
            if (s.type == CarType::Police_Buick) {
                const float x = s.cabinFront * 0.45f;
                RoundedPiece(hp, "LightBar", BLACK, {x, roof + 0.1f, 0}, {0.26f, 0.08f, s.width * 0.72f});
                RoundedPiece(hp, "SirenRed", MaterialBook::SIREN_RED, {x, roof + 0.18f, s.width * 0.18f},
                             {0.22f, 0.1f, s.width * 0.34f});
                RoundedPiece(hp, "SirenBlue", MaterialBook::SIREN_BLUE, {x, roof + 0.18f, -s.width * 0.18f},
                             {0.22f, 0.1f, s.width * 0.34f});
            }
        }

        // Back: boot, the rear of the greenhouse and rear wheels, in coordinates from the cut.
        SceneObject* back = mV.back;
        const float tailRun = std::max(0.0f, std::min(s.rear * 0.35f, s.rear - s.cabinRear - s.rearWindowRun - 0.1f));
        BodyBox(back, "BodyBack", {-s.rear * 0.5f, bodyY, 0}, {s.rear, s.bodyHeight, s.width}, BACK_FACES,
                open ? Profile{.ends = NOSE_ROUND} : Profile{.tail = TAIL_DROP, .run = tailRun, .ends = NOSE_ROUND});
        if (open) {
            mKit.Box(back, "Cockpit", LEATHER, {-0.55f, belt + 0.006f, 0}, {1.1f, 0.02f, s.width * 0.76f});
        } else {
            RoundedPiece(back, "GlassBack", GLASS, {-s.cabinRear * 0.5f, belt + s.cabinHeight * 0.5f, 0},
                         {s.cabinRear, s.cabinHeight, glassW}, 0x3F & ~(FACE_POS_X | FACE_NEG_X), GLASS_TAPER);
            mKit.Wedge(back, "RearWindow", GLASS, -s.cabinRear, belt, -s.rearWindowRun, s.cabinHeight, glassW);
            Panel(RoundedPiece(back, "BodyRoofBack", mBody, {-s.cabinRear * 0.5f, roof + 0.03f, 0},
                               {s.cabinRear + 0.06f, 0.06f, roofW}, BACK_FACES | FACE_NEG_Y),
                  BACK_FACES);
        }
        Lamps(back, "TailLight", TAIL_LIGHT, -s.rear - 0.02f, s.clearance + s.bodyHeight * 0.74f,
              s.width * 0.5f - 0.22f, open ? LampShape::Round : LampShape::Wide);
        RoundedPiece(back, "BumperRear", s.bumpers, {-s.rear - 0.06f, s.clearance + 0.1f, 0},
                     {0.14f, 0.2f, s.width + 0.04f});
        Wheels(back, "WheelsRear", {-s.rearAxle, r, 0}, r, s.width + 0.06f, std::min(0.3f, r * 0.75f));
        Arches(back, "ArchesRear", -s.rearAxle);

        // Middle: the cross-section at the cut, stretched.
        MiddleSlice("BodyMiddle", mBody, bodyY, s.bodyHeight, s.width, true);
        if (open) {
            MiddleSlice("CockpitMiddle", LEATHER, belt + 0.006f, 0.02f, s.width * 0.76f);
            // Racing stripes over bonnet and boot; the cockpit interrupts them.
            mKit.Box(head, "StripeHead", mTrim, {s.front * 0.5f, belt + 0.004f, 0}, {s.front, 0.01f, 0.5f});
            mKit.Box(back, "StripeBack", mTrim, {-(s.rear + 1.1f) * 0.5f, belt + 0.004f, 0},
                     {s.rear - 1.1f, 0.01f, 0.5f});
        } else {
            MiddleSlice("GlassMiddle", GLASS, belt + s.cabinHeight * 0.5f, s.cabinHeight, glassW, false, 0,
                        GLASS_TAPER);
            MiddleSlice("BodyRoofMiddle", mBody, roof + 0.03f, 0.06f, roofW, true);
        }

        if (!open) DoorLines(belt);
        CarParts(belt);
    }

    /// Shut lines and handles of the doors on both sides: the front doors on the head, the rear ones on the
    /// rear section, so a stretched car gains a long middle between them as a limousine does.
    void DoorLines(float belt) {
        const VehicleShape& s = mShape;
        const float bevel = Bevel(s.bodyHeight, s.width);
        const float low = s.clearance + bevel * 0.8f, high = belt - bevel * 0.6f;
        const float side = s.width * 0.5f + 0.002f;
        const float frontEdge = std::min(s.cabinFront + s.windscreenRun * 0.25f, s.frontAxle - s.wheelRadius - 0.1f);
        const float rearEdge = std::min(s.cabinRear * 0.8f, s.rearAxle - s.wheelRadius - 0.1f);
        const auto lines = [&](SceneObject* parent, const std::string& name, std::initializer_list<float> xs,
                               float handleX) {
            Compound l, h;
            for (float z : {side, -side}) {
                for (float x : xs)
                    l.Add(RoundedBox({0.014f, high - low, 0.006f}, Rounding::Even(0.003f, 1)),
                          {x, (low + high) * 0.5f, z});
                l.Add(RoundedBox({std::fabs(*xs.begin() - *(xs.end() - 1)), 0.012f, 0.006f}, Rounding::Even(0.003f, 1)),
                      {(*xs.begin() + *(xs.end() - 1)) * 0.5f, low, z});
                h.Add(RoundedBox({0.13f, 0.035f, 0.02f}, Rounding::Even(0.012f, 1)),
                      {handleX, high - 0.04f, z + (z > 0 ? 0.006f : -0.006f)});
            }
            mKit.Piece(parent, "DoorLines" + name, Asset("DoorLines" + name, l.Take()), BLACK, {0, 0, 0});
            mKit.Piece(parent, "Handles" + name, Asset("Handles" + name, h.Take()), CHROME, {0, 0, 0});
        };
        lines(mV.head, "Head", {frontEdge, 0.03f}, 0.2f);
        lines(mV.back, "Back", {-0.03f, -rearEdge}, -rearEdge + 0.2f);
    }

    void CarParts(float belt) {
        const VehicleShape& s = mShape;
        const float side = s.width * 0.5f;
        const float mirrorX =
            s.style == BodyStyle::Roadster ? s.cabinFront + 0.15f : s.cabinFront + s.windscreenRun * 0.5f;
        // Against the side just above the belt: every point of it within the spray brush's reach (0.18) of
        // the side's top edge, which is all the body it takes paint from.
        Pair("Mirror", side + 0.05f, [&](const std::string& n, float z) {
            // A rounded housing standing on a short stalk, kept high: the far one must show over the door.
            const float out = z > 0 ? 1.0f : -1.0f;
            Compound m;
            m.Add(RoundedBox({0.12f, 0.09f, 0.11f}, Rounding::Even(0.04f, 1)), {0.0f, 0.03f, out * 0.05f});
            m.Add(RoundedBox({0.04f, 0.07f, 0.025f}, Rounding::Even(0.0f, 1)), {0.02f, -0.02f, out * 0.01f},
                  {-out * 20.0f, 0, 0});
            PartMesh("Mirrors", n, n, m.Take(), CHROME, {mirrorX, belt + 0.07f, z}, false);
        });
        const bool roadster = s.style == BodyStyle::Roadster;
        if (!roadster) {
            // In the bumper's lower half, clear of the head lamps.
            Pair("FogLight", side - 0.35f, [&](const std::string& n, float z) {
                // A round lamp in a bezel, its lens facing forwards.
                const Vec2 lamp[] = {{0, -0.022f},     {0.04f, -0.022f}, {0.058f, -0.02f},
                                     {0.058f, -0.02f}, {0.058f, 0.02f},  {0.058f, 0.02f},
                                     {0.045f, 0.026f}, {0.03f, 0.033f},  {0, 0.035f}};
                Compound f;
                f.Add(Lathe(lamp, 16), {0, 0, 0}, {0, 90, 0});
                f.Add(RoundedBox({0.02f, 0.03f, 0.16f}, Rounding::Even(0.008f, 1)), {-0.02f, -0.04f, 0});
                PartMesh("FogLights", n, "FogLight", f.Take(), HEAD_LIGHT, {s.front + 0.15f, s.clearance + 0.1f, z},
                         false);
            });
        }
        // On the wheel faces of the camera's side only: the far ones hide behind the body, where no finger
        // can reach them. The front cap stays with the head, the rear one rides with the rear.
        const float capZ = side + 0.045f;
        const float capD = s.wheelRadius * 1.1f;
        {
            // A domed cap with a ring of vents, facing out of the camera's side (−Z).
            const float cr = capD * 0.5f;
            const Vec2 dome[] = {{0, -0.035f},         {cr * 0.3f, -0.033f}, {cr * 0.55f, -0.026f},
                                 {cr * 0.8f, -0.014f}, {cr, -0.004f},        {cr, -0.004f},
                                 {cr, 0.015f},         {cr, 0.015f},         {0, 0.015f}};
            Compound cap;
            cap.Add(Lathe(dome, 14));
            for (int i = 0; i < 6; ++i)
                cap.Add(RoundedBox({cr * 0.45f, 0.02f, 0.012f}, Rounding::Even(0.005f, 1)),
                        glm::rotate(Mat4(1.0f), glm::radians(60.0f * static_cast<float>(i)), Vec3{0, 0, 1}) *
                            glm::translate(Mat4(1.0f), {cr * 0.62f, 0, -0.02f}));
            const Mesh::Data hubcap = cap.Take();
            PartMesh("Hubcaps", "HubcapFront", "Hubcap", hubcap, CHROME, {s.frontAxle, s.wheelRadius, -capZ}, false);
            PartMesh("Hubcaps", "HubcapRear", "Hubcap", hubcap, CHROME, {-s.rearAxle, s.wheelRadius, -capZ}, true);
        }
        const bool mudflaps = s.type != CarType::Hummer_H3 && s.type != CarType::Audi;
        if (mudflaps) {
            // Low on the sides, so on the camera's side only (the body hides the far side from every view). It
            // takes paint only from spray landing on the body, so it hangs flush with the side under the sill,
            // short enough that most of it lies within the brush's reach of the side's lower edge.
            PartMesh("Mudflaps", "Mudflap", "Mudflap", RoundedBox(MUDFLAP_SIZE, Rounding::Even(0.012f, 1)), BLACK,
                     {-s.rearAxle - s.wheelRadius - 0.06f, s.clearance - MUDFLAP_SIZE.y * 0.5f,
                      -(side - MUDFLAP_SIZE.z * 0.5f)},
                     true);
        }
        switch (s.type) {
        case CarType::Hummer_H3:
            PartMesh("BullBar", "BullBar", "BullBar", TubeFrame(0.5f, s.width * 0.8f, 0.035f, 3), BLACK,
                     {s.front + 0.2f, s.clearance + 0.32f, 0}, false);
            PartMesh("SpareWheel", "SpareWheel", "SpareWheel", SpareTyre(0.4f, 0.24f), TYRE,
                     {-s.rear - 0.16f, s.clearance + s.bodyHeight * 0.55f, 0}, true);
            break;
        case CarType::Audi: {
            // A wing on two posts, its blade tilted nose-down, end plates at the tips.
            Compound w;
            const float span = s.width * 0.9f;
            w.Add(RoundedBox({0.24f, 0.03f, span}, Rounding::Even(0.014f, 1)), {0, 0.02f, 0}, {0, 0, -6});
            for (float z : {span * 0.32f, -span * 0.32f})
                w.Add(RoundedBox({0.06f, 0.05f, 0.03f}, Rounding::Even(0.01f, 1)), {-0.01f, -0.01f, z});
            for (float z : {span * 0.5f - 0.01f, -span * 0.5f + 0.01f})
                w.Add(RoundedBox({0.24f, 0.06f, 0.015f}, Rounding::Even(0.006f, 1)), {0, 0.03f, z});
            PartMesh("Spoiler", "Spoiler", "Spoiler", w.Take(), mBody.c_str(), {-s.rear + 0.14f, belt + 0.04f, 0},
                     true);
        } break;
        case CarType::Police_Buick:
            PartMesh("PushBar", "PushBar", "PushBar", TubeFrame(0.44f, s.width * 0.55f, 0.035f, 2), BLACK,
                     {s.front + 0.2f, s.clearance + 0.34f, 0}, false);
            break;
        case CarType::Cadillac_Escalade: {
            // A board with a chrome edge strip and tread ribs.
            Compound st;
            st.Add(RoundedBox({1.2f, 0.05f, 0.16f}, Rounding::Even(0.02f, 1)));
            for (int i = 0; i < 7; ++i)
                st.Add(RoundedBox({0.03f, 0.012f, 0.12f}, Rounding::Even(0.005f, 1)),
                       {-0.5f + static_cast<float>(i) * (1.0f / 6.0f), 0.027f, 0});
            PartMesh("SideSteps", "SideStep", "SideStep", st.Take(), BLACK,
                     {0.55f, s.clearance - 0.04f, -(side + 0.08f)}, false);
        } break;
        case CarType::Shelby_Cobra:
            PartMesh("SidePipes", "SidePipe", "SidePipe", Pipe(0.06f, 1.1f), CHROME,
                     {0.6f, s.clearance + 0.02f, -(side + 0.05f)}, false);
            return; // the side pipes are its exhausts
        default:
            break;
        }
        Pair("Exhaust", s.width * 0.3f, [&](const std::string& n, float z) {
            PartMesh("Exhausts", n, "Exhaust", Pipe(0.05f, 0.3f), CHROME, {-s.rear - 0.08f, s.clearance + 0.05f, z},
                     true);
        });
    }

    // --- plane ----------------------------------------------------------------------------------------

    void BuildPlane() {
        const VehicleShape& s = mShape;
        const float bottom = s.clearance;
        const float top = bottom + s.bodyHeight;
        const float mid = (bottom + top) * 0.5f;
        const float w = s.width;
        const float r = s.wheelRadius;
        const float windowY = top - 0.29f;
        const float stripeY = bottom + 0.42f;

        // Head: cabin, engine cowling, propeller and undercarriage.
        SceneObject* head = mV.head;
        BodySpan(head, "BodyHead", {0, bottom, -w * 0.5f}, {1.8f, top, w * 0.5f});
        BodySpan(head, "BodyNose", {1.8f, bottom + 0.15f, -w * 0.42f}, {2.35f, top - 0.2f, w * 0.42f});
        mKit.Ball(head, "Spinner", CHROME, {2.42f, mid - 0.02f, 0}, {0.3f, 0.32f, 0.32f});
        mKit.Piece(head, "Propeller", Asset("Propeller", RoundedBox({0.04f, 2.0f, 0.14f}, Rounding::Even(0.02f, 1))),
                   BLACK, {2.5f, mid - 0.02f, 0}, {20, 0, 0});
        mKit.Box(head, "HeadLight", HEAD_LIGHT, {2.36f, mid - 0.28f, 0.22f}, {0.03f, 0.1f, 0.14f});
        mKit.Box(head, "WindowsHead", GLASS, {0.82f, windowY, 0}, {1.25f, 0.46f, w + 0.02f});
        mKit.Box(head, "StripeHead", mTrim, {1.175f, stripeY, 0}, {2.35f, 0.1f, w + 0.02f});
        Pair("MainWheel", 1.0f, [&](const std::string& n, float z) { Wheels(head, n, {0.45f, r, z}, r, 0, 0.18f, 3); });
        Pair("GearLeg", 1.0f, [&](const std::string& n, float z) {
            TubePiece(head, n, CHROME, {0.45f, bottom + 0.05f, z * 0.4f}, {0.45f, r, z * 0.92f}, 0.07f);
        });
        Wheels(head, "NoseWheel", {1.95f, r - 0.04f, 0}, r - 0.04f, 0, 0.14f, 3);
        TubePiece(head, "NoseStrut", CHROME, {1.95f, bottom + 0.2f, 0}, {1.95f, r - 0.04f, 0}, 0.07f);

        // Head parts: the high wing with its struts.
        SceneObject* hp = mV.headParts;
        BodyBox(hp, "BodyWing", {0.9f, top + 0.07f, 0}, {1.5f, 0.14f, 8.4f});
        Pair("Strut", 1.0f, [&](const std::string& n, float z) {
            TubePiece(hp, n, CHROME, {0.7f, bottom + 0.28f, z * (w * 0.5f - 0.02f)}, {0.85f, top, z * 2.6f}, 0.06f);
        });

        // Back: rear cabin, tail cone and tail.
        SceneObject* back = mV.back;
        BodySpan(back, "BodyBack", {-0.9f, bottom, -w * 0.5f}, {0, top, w * 0.5f});
        mKit.Box(back, "WindowsBack", GLASS, {-0.375f, windowY, 0}, {0.75f, 0.46f, w + 0.02f});
        mKit.Box(back, "StripeBack", mTrim, {-0.45f, stripeY, 0}, {0.9f, 0.1f, w + 0.02f});
        const float tailW = w * 0.55f;
        BodySpan(back, "BodyTail", {-s.rear, top - 0.6f, -tailW * 0.5f}, {-0.9f, top, tailW * 0.5f});
        // The belly rises from the cabin floor to the tail cone.
        Panel(mKit.Wedge(back, "BodyBelly", mBody, -0.9f, top - 0.6f, -1.4f, 0.6f, tailW));
        Panel(mKit.Slab(back, "BodyFin", mBody, {-s.rear + 0.75f, top - 0.05f}, {-s.rear + 0.25f, top + 1.0f}, 0.55f,
                        0.1f));
        BodyBox(back, "BodyStabilizer", {-s.rear + 0.35f, top - 0.2f, 0}, {0.7f, 0.07f, 3.0f});
        mKit.Box(back, "TailLight", HEAD_LIGHT, {-s.rear - 0.02f, top - 0.3f, 0}, {0.04f, 0.1f, 0.1f});
        mKit.Ball(back, "Beacon", MaterialBook::SIREN_RED, {-s.rear + 0.1f, top + 1.02f, 0}, {0.12f, 0.12f, 0.12f});

        MiddleSlice("BodyMiddle", mBody, mid, s.bodyHeight, w, true);
        MiddleSlice("WindowsMiddle", GLASS, windowY, 0.46f, w + 0.02f);
        MiddleSlice("StripeMiddle", mTrim, stripeY, 0.1f, w + 0.02f);

        Pair("Spat", 1.0f, [&](const std::string& n, float z) {
            PartMesh("Spats", n, "Spat", Teardrop(0.62f, 0.36f, 0.24f), mTrim.c_str(), {0.45f, r + 0.06f, z}, false);
        });
        // Under the doors on the camera's side; the far ones would hide behind the fuselage.
        const Mesh::Data step = TreadBoard({0.32f, 0.04f, 0.2f}, 3);
        PartMesh("Steps", "StepFront", "Step", step, BLACK, {1.2f, bottom + 0.02f, -w * 0.5f - 0.12f}, false);
        PartMesh("Steps", "StepBack", "Step", step, BLACK, {0.5f, bottom + 0.02f, -w * 0.5f - 0.12f}, false);
        Part("Antenna", "Antenna", Asset("Antenna", Whip(0.5f, 0.02f)), BLACK, {-1.6f, top + 0.24f, 0}, true,
             {0, 0, 20});
    }

    // --- bike -----------------------------------------------------------------------------------------

    void BuildBike() {
        SceneObject* head = mV.head;
        Panel(mKit.Ball(head, "BodyTank", mBody, {0.5f, 1.28f, 0}, {1.0f, 0.42f, 0.5f}));
        mKit.Piece(head, "Engine", Asset("Engine", VTwin()), CHROME, {0.35f, 0.72f, 0});
        TubePiece(head, "Frame", CHROME, {1.05f, 1.38f, 0}, {0.6f, 0.45f, 0}, 0.08f);
        Pair("Fork", 0.12f, [&](const std::string& n, float z) {
            TubePiece(head, n, CHROME, {1.1f, 1.56f, z}, {2.0f, 0.5f, z}, 0.06f);
        });
        Wheels(head, "FrontWheel", {2.0f, 0.5f, 0}, 0.5f, 0, 0.14f, 9);
        mKit.Ball(head, "HeadLight", HEAD_LIGHT, {1.3f, 1.42f, 0}, {0.14f, 0.24f, 0.24f});

        // Head parts: the tall handlebar.
        SceneObject* hp = mV.headParts;
        TubePiece(hp, "Riser", CHROME, {1.1f, 1.55f, 0}, {1.05f, 1.95f, 0}, 0.06f);
        TubePiece(hp, "Handlebar", CHROME, {1.05f, 1.95f, -0.42f}, {1.05f, 1.95f, 0.42f}, 0.05f);
        Pair("Mirror", 0.38f, [&](const std::string& n, float z) {
            mKit.Box(hp, n, CHROME, {1.0f, 2.15f, z}, {0.04f, 0.1f, 0.14f});
        });

        SceneObject* back = mV.back;
        RoundedPiece(back, "Seat", LEATHER, {-0.375f, 1.015f, 0}, {0.75f, 0.13f, 0.36f}, 0x3F & ~FACE_POS_X);
        BodyBox(back, "BodySide", {-0.3f, 0.85f, 0}, {0.6f, 0.2f, 0.3f});
        Panel(mKit.Slab(back, "BodyFender", mBody, {-0.75f, 0.98f}, {-1.6f, 0.82f}, 0.07f, 0.38f));
        Wheels(back, "RearWheel", {-1.15f, 0.42f, 0}, 0.42f, 0, 0.3f, 9);
        TubePiece(back, "SwingArm", CHROME, {0, 0.72f, 0}, {-1.15f, 0.42f, 0}, 0.08f);
        TubePiece(back, "SissyBar", CHROME, {-0.78f, 1.0f, 0}, {-0.95f, 1.7f, 0}, 0.05f);
        mKit.Box(back, "TailLight", TAIL_LIGHT, {-1.62f, 0.86f, 0}, {0.04f, 0.06f, 0.14f});

        MiddleSlice("FrameMiddle", CHROME, 0.72f, 0.08f, 0.08f);
        MiddleSlice("SeatMiddle", LEATHER, 1.015f, 0.13f, 0.36f);
        MiddleSlice("BodyMiddle", mBody, 0.85f, 0.2f, 0.3f, true);

        Pair("Crashbar", 0.27f, [&](const std::string& n, float z) {
            PartMesh("Crashbars", n, "Crashbar", BentBar(0.17f, 0.06f, 0.028f), CHROME, {0.75f, 0.62f, z}, false);
        });
        // The camera's side only: seen from the side, a far bag would sit behind the near one.
        {
            // A rounded bag with a flap over its outer face and two straps.
            Compound bag;
            bag.Add(RoundedBox({0.55f, 0.32f, 0.16f}, Rounding::Even(0.06f, 2)));
            bag.Add(RoundedBox({0.53f, 0.13f, 0.03f}, Rounding::Even(0.012f, 1)), {0, 0.1f, -0.075f});
            for (float x : {-0.14f, 0.14f})
                bag.Add(RoundedBox({0.04f, 0.16f, 0.02f}, Rounding::Even(0.006f, 1)), {x, 0.03f, -0.088f});
            PartMesh("Saddlebags", "Saddlebag", "Saddlebag", bag.Take(), LEATHER, {-1.1f, 0.86f, -0.3f}, true);
        }
        const Mesh::Data pipe = Pipe(0.05f, 1.3f);
        PartMesh("Exhausts", "ExhaustUpper", "Exhaust", pipe, CHROME, {-0.9f, 0.56f, 0.24f}, true);
        PartMesh("Exhausts", "ExhaustLower", "Exhaust", pipe, CHROME, {-0.9f, 0.4f, 0.24f}, true);
    }

    // --- tank -----------------------------------------------------------------------------------------

    void BuildTank() {
        const VehicleShape& s = mShape;
        const float hull = s.width * 0.5f;
        const float track = hull - 0.1f;

        SceneObject* head = mV.head;
        RoundedPiece(head, "TracksHead", TYRE, {1.525f, 0.5f, 0}, {3.05f, 0.9f, 2 * track}, 0x3F & ~FACE_NEG_X);
        mKit.Round(head, "Idler", TYRE, {3.02f, 0.5f, 0}, 0.9f, 2 * track, 2);
        BodySpan(head, "BodyHullHead", {0, 0.55f, -hull}, {2.5f, 1.45f, hull});
        Panel(mKit.Wedge(head, "BodyGlacis", mBody, 2.5f, 0.9f, 0.95f, 0.55f, 2.7f));
        Pair("HeadLight", 1.2f, [&](const std::string& n, float z) {
            mKit.Box(head, n, HEAD_LIGHT, {2.75f, 1.33f, z}, {0.14f, 0.08f, 0.2f});
        });

        // Head parts: the turret, lifted out of the hull while it is stretched.
        SceneObject* hp = mV.headParts;
        BodySpan(hp, "BodyTurret", {-0.6f, 1.45f, -1.15f}, {1.8f, 2.2f, 1.15f});
        // Pointed front: both halves of the diamond stand proud of the turret box.
        Panel(mKit.Wedge(hp, "BodyTurretNose", mBody, 1.8f, 1.825f, 0.7f, 0.375f, 2.1f));
        BodyBox(hp, "BodyMantlet", {2.45f, 1.83f, 0}, {0.3f, 0.4f, 0.7f});
        mKit.Round(hp, "Barrel", mTrim, {3.9f, 1.83f, 0}, 0.18f, 2.6f, 0);
        mKit.Round(hp, "Cupola", mTrim, {-0.1f, 2.3f, 0.55f}, 0.55f, 0.2f, 1);

        SceneObject* back = mV.back;
        RoundedPiece(back, "TracksBack", TYRE, {-1.475f, 0.5f, 0}, {2.95f, 0.9f, 2 * track}, 0x3F & ~FACE_POS_X);
        mKit.Round(back, "Sprocket", TYRE, {-2.92f, 0.55f, 0}, 0.9f, 2 * track, 2);
        BodySpan(back, "BodyHullBack", {-s.rear, 0.55f, -hull}, {0, 1.45f, hull});
        mKit.Box(back, "EngineDeck", BLACK, {-2.2f, 1.46f, 0}, {1.6f, 0.03f, 2.2f});
        Pair("TailLight", 1.3f, [&](const std::string& n, float z) {
            mKit.Box(back, n, TAIL_LIGHT, {-s.rear - 0.02f, 1.3f, z}, {0.04f, 0.1f, 0.16f});
        });

        MiddleSlice("TracksMiddle", TYRE, 0.5f, 0.9f, 2 * track);
        MiddleSlice("BodyHullMiddle", mBody, 1.0f, 0.9f, 2 * hull, true);

        Pair("Mudguard", track - 0.25f, [&](const std::string& n, float z) {
            PartMesh("Mudguards", n, "Mudguard", Fender(0.5f, 0.05f, 0.5f), BLACK, {2.85f, 1.0f, z}, false);
        });
        Pair("Drum", 1.0f, [&](const std::string& n, float z) {
            PartMesh("Drums", n, "Drum", Drum(0.25f, 0.9f), mTrim.c_str(), {-2.5f, 1.71f, z}, true);
        });
        PartMesh("Antenna", "Antenna", "Antenna", Whip(1.1f, 0.02f), BLACK, {-1.0f, 2.0f, 1.3f}, true);
    }

    SceneKit& mKit;
    const VehicleShape& mShape;
    VehicleObjects mV;
    std::string mBody;
    std::string mTrim;
};

} // namespace

std::string BodyMaterialName(CarType type) { return std::string(EnumName(type)) + "_Body"; }
std::string TrimMaterialName(CarType type) { return std::string(EnumName(type)) + "_Trim"; }

VehicleObjects BuildVehicle(SceneKit& kit, SceneObject* parent, CarType type, bool shown) {
    return VehicleBuilder(kit, ShapeOf(type)).Build(parent, shown);
}

} // namespace Orin::Velmora::Content
