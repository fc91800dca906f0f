#include "tools/content/GarageBuilder.h"

#include "kit/Billboard.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/ParticleEmitter.h"
#include "tools/content/MaterialBook.h"

namespace Orin::Velmora::Content {

using namespace Platform;

namespace {

// The showroom's own materials.
constexpr const char* CONCRETE = "Concrete";
constexpr const char* TILES = "Tiles";
constexpr const char* PLASTER = "Plaster";
constexpr const char* ACCENT_PAINT = "AccentPaint";
constexpr const char* STAGE_TOP_MATERIAL = "StageTop";
constexpr const char* RING_GLOW = "RingGlow";
constexpr const char* METAL = "Metal";
constexpr const char* TOOL_CHEST = "ToolChest";
constexpr const char* NEON_PINK = "NeonPink";
constexpr const char* NEON_CYAN = "NeonCyan";
constexpr const char* LAMP_GLOW = "LampGlow";
constexpr const char* SOFA = "Sofa";
constexpr const char* LIFT_YELLOW = "LiftYellow";
constexpr const char* PEGBOARD = "Pegboard";
constexpr const char* TROPHY_GOLD = "TrophyGold";

// The selection view: three quarters from the front, from above, the closed car a little above the middle
// of a portrait screen so that the selector at the bottom leaves it clear.
constexpr Vec3 CAMERA_POSITION{7.4f, 6.0f, -9.9f};
constexpr Vec3 CAMERA_TARGET{0.25f, 0.25f, 0.0f};
constexpr float CAMERA_FOV = 60.0f;

// The back wall runs along X behind the vehicles, the side wall along Z on their rear side, so that a
// stretched car recedes towards the corner.
constexpr float BACK_WALL_Z = 7.5f;
constexpr float SIDE_WALL_X = -13.0f;
constexpr float WALL_HEIGHT = 9.0f;
constexpr float WALL_THICKNESS = 0.3f;

void DefineMaterials(MaterialBook& book) {
    book.DefineOpaque(CONCRETE, {0.4f, 0.4f, 0.42f, 1}, 0.25f);
    book.DefineOpaque(TILES, {0.15f, 0.16f, 0.19f, 1}, 0.85f);
    book.DefineOpaque(PLASTER, {0.62f, 0.6f, 0.57f, 1}, 0.1f);
    book.DefineOpaque(ACCENT_PAINT, {0.1f, 0.3f, 0.34f, 1}, 0.3f);
    book.DefineOpaque(STAGE_TOP_MATERIAL, {0.13f, 0.13f, 0.15f, 1}, 0.9f);
    book.DefineGlow(RING_GLOW, {0.4f, 0.85f, 1.0f, 1}, {0.3f, 0.75f, 1.0f, 1});
    book.DefineOpaque(METAL, {0.5f, 0.52f, 0.55f, 1}, 0.6f);
    book.DefineOpaque(TOOL_CHEST, {0.72f, 0.08f, 0.06f, 1}, 0.7f);
    book.DefineGlow(NEON_PINK, {1.0f, 0.3f, 0.7f, 1}, {1.0f, 0.25f, 0.65f, 1});
    book.DefineGlow(NEON_CYAN, {0.3f, 0.9f, 1.0f, 1}, {0.25f, 0.85f, 1.0f, 1});
    book.DefineGlow(LAMP_GLOW, {1.0f, 0.92f, 0.75f, 1}, {1.0f, 0.9f, 0.7f, 1});
    book.DefineOpaque(SOFA, {0.18f, 0.22f, 0.32f, 1}, 0.2f);
    book.DefineOpaque(LIFT_YELLOW, {0.95f, 0.75f, 0.1f, 1}, 0.5f);
    book.DefineOpaque(PEGBOARD, {0.66f, 0.5f, 0.32f, 1}, 0.15f);
    book.DefineOpaque(TROPHY_GOLD, {1.0f, 0.78f, 0.25f, 1}, 0.9f);
}

class GarageBuilder {
public:
    explicit GarageBuilder(SceneKit& kit) : mKit(kit) {}

    GarageObjects Build() {
        DefineMaterials(mKit.Book());
        BuildCameraAndLight();
        BuildRoom();
        BuildParts();
        BuildViewpoints();
        mG.carFolder = mKit.Group(mG.garage, "CarFolder", {0, STAGE_TOP, 0});
        return std::move(mG);
    }

private:
    void BuildCameraAndLight() {
        World& world = mKit.GetWorld();
        mG.camera = world.CreateObject("Main Camera");
        mG.camera->Place().SetLocalPosition(CAMERA_POSITION);
        mG.camera->Place().LookAt(CAMERA_TARGET);
        auto* camera = mG.camera->Add<Camera>();
        camera->isMain = true;
        camera->fieldOfView = CAMERA_FOV;
        camera->nearClip = 0.3f;
        camera->farClip = 200.0f;
        camera->background = {0.11f, 0.12f, 0.15f, 1};

        // A studio's three lights. The key, warm, from above and to the right of the camera, keeps the name
        // the scene has always had; a cool, weak fill from the camera's left opens the shadows; a rim from
        // behind the stage draws the vehicle's outline in glossy highlights. Fill and rim hang under the key,
        // aimed in world terms.
        mG.light = world.CreateObject("Directional Light");
        mG.light->Place().SetLocalEulerAngles({52, -58, 0});
        auto* key = mG.light->Add<Light>();
        key->kind = LightKind::Directional;
        key->color = {1.0f, 0.96f, 0.9f, 1};
        key->intensity = 1.05f;
        key->castShadows = true;
        auto addLight = [&](const char* name, const Vec3& euler, const Color& color, float intensity) {
            SceneObject* o = world.CreateObject(name, mG.light);
            o->Place().SetEulerAngles(euler);
            auto* light = o->Add<Light>();
            light->kind = LightKind::Directional;
            light->color = color;
            light->intensity = intensity;
        };
        addLight("Fill Light", {18, 20, 0}, {0.78f, 0.86f, 1.0f, 1}, 0.35f);
        addLight("Rim Light", {42, 150, 0}, {1.0f, 0.97f, 0.92f, 1}, 0.8f);
    }

    void BuildRoom() {
        mG.garage = mKit.GetWorld().CreateObject("Garage");
        SceneObject* g = mG.garage;
        SceneObject* floor =
            mKit.Piece(g, "Floor", MeshDesc::Shape(MeshShape::Plane, {44, 1, 44}, 4), CONCRETE, {-4, 0, 4});
        const float wallY = WALL_HEIGHT * 0.5f;
        // One-sided, facing the room: the spray view stands behind it and looks through it at the vehicle.
        SceneObject* backWall = mKit.Piece(g, "BackWall", MeshDesc::Shape(MeshShape::Quad, {44, WALL_HEIGHT, 0}),
                                           PLASTER, {-4, wallY, BACK_WALL_Z});
        SceneObject* sideWall = mKit.Box(g, "SideWall", PLASTER, {SIDE_WALL_X - WALL_THICKNESS * 0.5f, wallY, -6},
                                         {WALL_THICKNESS, WALL_HEIGHT, 27});
        // An oval stage long enough for the longest stretch: it reaches from the nose to the receded tail.
        mKit.Piece(g, "Stage", MeshDesc::Shape(MeshShape::Cylinder, {11.5f, STAGE_TOP, 5.8f}, 48), STAGE_TOP_MATERIAL,
                   {-1.9f, STAGE_TOP * 0.5f, 0});
        mKit.Piece(g, "StageRing", MeshDesc::Shape(MeshShape::Cylinder, {11.8f, 0.04f, 6.1f}, 48), RING_GLOW,
                   {-1.9f, 0.02f, 0});
        mFloor = floor;
        mBackWall = backWall;
        mSideWall = sideWall;
    }

    GaragePartObjects& NewPart(SceneObject* folder, std::string name, const Vec3& position, float priceHeight) {
        GaragePartObjects p;
        p.root = mKit.Group(folder, std::move(name), position);
        p.looksPrev = mKit.Group(p.root, "LooksPrev");
        p.looks = mKit.Group(p.root, "Looks");
        p.looks->SetActive(false);
        p.priceTag = PriceTag(p.root, {0, priceHeight, 0});
        p.effect = mKit.Group(p.root, "Effect", {0, 0.3f, 0});
        p.effect->Place().SetLocalEulerAngles({-90, 0, 0}); // the burst rises
        auto* burst = p.effect->Add<ParticleEmitter>();
        burst->looping = false;
        burst->duration = 0.8f;
        burst->startColor = {1.0f, 0.85f, 0.3f, 1};
        burst->rate = 0;
        burst->burst = 40;
        burst->lifetime = 0.9f;
        burst->speed = 3.5f;
        burst->size = 0.12f;
        burst->spread = 55;
        p.effect->SetActive(false);
        mG.parts.push_back(p);
        return mG.parts.back();
    }

    /// The marker the on-screen price stands over; the confirm dialog hides the others by their Billboard.
    SceneObject* PriceTag(SceneObject* part, const Vec3& at) {
        SceneObject* tag = mKit.Group(part, "PriceTag", at);
        tag->Add<Orin::Billboard>();
        return tag;
    }

    void NewRecolour(SceneObject* folder, std::string name, SceneObject* target, std::string material,
                     const Vec3& tagAt) {
        GaragePartObjects p;
        p.root = mKit.Group(folder, std::move(name), tagAt);
        p.priceTag = PriceTag(p.root, {0, 0, 0});
        p.recolourTarget = target;
        // Worn by nothing until bought, so it must be marked used to reach the scene's library.
        p.materialAfter = mKit.Book().Use(material);
        mG.parts.push_back(std::move(p));
    }

    void BuildParts() {
        SceneObject* folder = mKit.Group(mG.garage, "GarageParts");
        const float wallFront = BACK_WALL_Z - 0.05f;

        GaragePartObjects& chest = NewPart(folder, "ToolChest", {3.6f, 0, 6.9f}, 2.3f);
        mKit.Box(chest.looksPrev, "OldCabinet", METAL, {0, 0.75f, 0}, {1.0f, 1.5f, 0.6f});
        SceneObject* body = mKit.Box(chest.looks, "Chest", TOOL_CHEST, {0, 0.65f, 0}, {1.8f, 1.3f, 0.8f});
        mKit.Box(body, "Handles", MaterialBook::CHROME, {0, 0.1f, -0.41f}, {1.6f, 0.5f, 0.02f});

        GaragePartObjects& rack = NewPart(folder, "TyreRack", {-7.6f, 0, 6.95f}, 2.6f);
        mKit.Round(rack.looksPrev, "TyreStack", MaterialBook::TYRE, {0, 0.3f, 0}, 0.8f, 0.6f, 1);
        SceneObject* shelf = mKit.Box(rack.looks, "Shelf", METAL, {0, 1.1f, 0}, {3.0f, 0.08f, 0.7f});
        mKit.Round(shelf, "TyresLower", MaterialBook::TYRE, {0, -0.72f, 0}, 0.74f, 2.8f, 0);
        mKit.Round(shelf, "TyresUpper", MaterialBook::TYRE, {0, 0.42f, 0}, 0.74f, 2.8f, 0);

        GaragePartObjects& sign = NewPart(folder, "NeonSign", {-1.5f, 0, wallFront}, 6.1f);
        mKit.Box(sign.looksPrev, "Board", METAL, {0, 5.0f, 0}, {4.5f, 1.4f, 0.08f});
        SceneObject* board =
            mKit.Box(sign.looks, "SignBoard", MaterialBook::BLACK_PLASTIC, {0, 5.0f, 0}, {4.5f, 1.4f, 0.1f});
        mKit.Box(board, "NeonTop", NEON_PINK, {0, 0.42f, -0.07f}, {4.1f, 0.09f, 0.06f});
        mKit.Box(board, "NeonBottom", NEON_CYAN, {0, -0.42f, -0.07f}, {4.1f, 0.09f, 0.06f});

        GaragePartObjects& lift = NewPart(folder, "CarLift", {-9.8f, 0, -5.2f}, 3.3f);
        mKit.Box(lift.looksPrev, "FloorMark", LIFT_YELLOW, {0, 0.005f, 0}, {3.2f, 0.01f, 3.6f});
        SceneObject* post = mKit.Box(lift.looks, "PostLeft", LIFT_YELLOW, {-1.5f, 1.3f, 0}, {0.3f, 2.6f, 0.3f});
        mKit.Box(post, "PostRight", LIFT_YELLOW, {3.0f, 0, 0}, {0.3f, 2.6f, 0.3f});
        mKit.Box(post, "Beam", LIFT_YELLOW, {1.5f, 1.4f, 0}, {3.3f, 0.25f, 0.3f});

        GaragePartObjects& lounge = NewPart(folder, "Lounge", {-12.2f, 0, 2.2f}, 1.8f);
        mKit.Box(lounge.looksPrev, "Chair", MaterialBook::BLACK_PLASTIC, {0, 0.45f, 0}, {0.6f, 0.9f, 0.6f});
        SceneObject* seat = mKit.Box(lounge.looks, "SofaSeat", SOFA, {0, 0.25f, 0}, {0.9f, 0.5f, 2.4f});
        mKit.Box(seat, "SofaBack", SOFA, {-0.55f, 0.3f, 0}, {0.25f, 1.1f, 2.4f});

        GaragePartObjects& lamps = NewPart(folder, "Spotlights", {-6.4f, 0, -3.6f}, 4.0f);
        mKit.Box(lamps.looksPrev, "WorkLamp", LAMP_GLOW, {0, 0.15f, 0}, {0.3f, 0.3f, 0.3f});
        SceneObject* stand = mKit.Box(lamps.looks, "Stand", METAL, {0, 1.6f, 0}, {0.08f, 3.2f, 0.08f});
        SceneObject* head = mKit.Box(stand, "LampHead", LAMP_GLOW, {0.2f, 1.7f, 0}, {0.5f, 0.35f, 0.35f});
        auto* glow = head->Add<Light>();
        glow->kind = LightKind::Point;
        glow->color = {1.0f, 0.9f, 0.75f, 1};
        glow->intensity = 0.8f;
        glow->range = 9.0f;

        // Appended later: new parts go after the first six, never between them.
        GaragePartObjects& pegs = NewPart(folder, "Pegboard", {SIDE_WALL_X + 0.05f, 0, -2.4f}, 3.6f);
        mKit.Box(pegs.looksPrev, "Hook", METAL, {0.05f, 1.6f, 0}, {0.1f, 0.1f, 0.6f});
        SceneObject* pegBoard = mKit.Box(pegs.looks, "Board", PEGBOARD, {0.04f, 1.9f, 0}, {0.06f, 1.6f, 2.6f});
        mKit.Box(pegBoard, "Spanners", MaterialBook::CHROME, {0.05f, 0.2f, -0.5f}, {0.04f, 0.7f, 0.5f});
        mKit.Box(pegBoard, "Hammers", TOOL_CHEST, {0.05f, -0.2f, 0.6f}, {0.04f, 0.5f, 0.6f});

        GaragePartObjects& air = NewPart(folder, "Compressor", {-3.6f, 0, -6.4f}, 2.2f);
        mKit.Round(air.looksPrev, "Hose", MaterialBook::BLACK_PLASTIC, {0, 0.05f, 0}, 0.5f, 0.1f, 1);
        SceneObject* tank = mKit.Round(air.looks, "Tank", TOOL_CHEST, {0, 0.45f, 0}, 0.6f, 1.2f, 0);
        mKit.Box(tank, "Motor", METAL, {0, 0.45f, 0}, {0.5f, 0.3f, 0.4f});

        // Under the neon sign, between it and the tool chest: seen (with its price) from the first viewpoint.
        GaragePartObjects& cups = NewPart(folder, "TrophyCase", {1.2f, 0, 6.95f}, 2.8f);
        mKit.Box(cups.looksPrev, "Crate", METAL, {0, 0.3f, 0}, {0.8f, 0.6f, 0.6f});
        SceneObject* cabinet =
            mKit.Box(cups.looks, "Cabinet", MaterialBook::BLACK_PLASTIC, {0, 1.0f, 0}, {1.6f, 2.0f, 0.5f});
        mKit.Box(cabinet, "Cup", TROPHY_GOLD, {-0.4f, 0.45f, -0.2f}, {0.25f, 0.45f, 0.25f});
        mKit.Box(cabinet, "BigCup", TROPHY_GOLD, {0.35f, 0.5f, -0.2f}, {0.35f, 0.6f, 0.3f});

        // Recolouring parts last (the parts folder's "others").
        NewRecolour(folder, "FloorTiles", mFloor, TILES, {1.2f, 0.9f, -4.8f});
        NewRecolour(folder, "BackWallPaint", mBackWall, ACCENT_PAINT, {-5.4f, 4.6f, BACK_WALL_Z - 0.3f});
        // Its price over the stretch of side wall the third viewpoint looks at.
        NewRecolour(folder, "SideWallPaint", mSideWall, ACCENT_PAINT, {SIDE_WALL_X + 0.3f, 4.6f, -5.0f});
    }

    void BuildViewpoints() {
        SceneObject* folder = mKit.Group(mG.garage, "CameraPositions");
        struct View {
            Vec3 from;
            Vec3 at;
        };
        // Two parts a viewpoint, framed so that on a small and on a tall phone both prices stand clear of
        // the rank header and the bottom row of buttons and of each other, and no other price shows whole.
        const View views[] = {
            {{2.28f, 3.95f, 0.79f}, {2.37f, 2.44f, 6.52f}},     // trophy case and tool chest
            {{-3.6f, 3.36f, -3.39f}, {-3.55f, 4.32f, 6.4f}},    // neon sign and the back wall
            {{-9.97f, 3.75f, -8.11f}, {-10.36f, 2.64f, 3.58f}}, // tyre rack and lounge
            {{-5.71f, 6.4f, -3.67f}, {-12.71f, 3.95f, -3.72f}}, // pegboard and the side wall
            {{-4.43f, 4.42f, -0.86f}, {-7.41f, 4.09f, -3.86f}}, // car lift and spotlights
            {{1.86f, 5.96f, 3.56f}, {-1.05f, 1.42f, -5.83f}},   // compressor and the floor
        };
        int i = 0;
        for (const View& v : views) {
            SceneObject* o = mKit.Group(folder, "View" + std::to_string(i++), v.from);
            o->Place().LookAt(v.at);
            mG.viewpoints.push_back(o);
        }
    }

    SceneKit& mKit;
    GarageObjects mG;
    SceneObject* mFloor = nullptr;
    SceneObject* mBackWall = nullptr;
    SceneObject* mSideWall = nullptr;
};

} // namespace

GarageObjects BuildGarage(SceneKit& kit) { return GarageBuilder(kit).Build(); }

} // namespace Orin::Velmora::Content
