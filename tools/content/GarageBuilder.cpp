#include "tools/content/GarageBuilder.h"

#include "kit/Billboard.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/ParticleEmitter.h"
#include "tools/content/GarageModels.h"
#include "tools/content/MaterialBook.h"
#include "tools/content/MeshKit.h"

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
    using namespace garage_ink;
    book.DefineOpaque(METAL, {0.5f, 0.52f, 0.55f, 1}, 0.6f);
    book.DefineOpaque(OLD_METAL, {0.4f, 0.44f, 0.4f, 1}, 0.2f);
    book.DefineOpaque(TOOL_CHEST, {0.78f, 0.09f, 0.06f, 1}, 0.75f);
    book.DefineOpaque(TOOL_CHEST_DARK, {0.42f, 0.05f, 0.04f, 1}, 0.6f);
    book.DefineGlow(NEON_PINK, {1.0f, 0.3f, 0.7f, 1}, {1.0f, 0.25f, 0.65f, 1});
    book.DefineGlow(NEON_CYAN, {0.3f, 0.9f, 1.0f, 1}, {0.25f, 0.85f, 1.0f, 1});
    book.DefineOpaque(NEON_OFF, {0.56f, 0.53f, 0.58f, 1}, 0.8f);
    book.DefineGlow(LAMP_GLOW, {1.0f, 0.92f, 0.75f, 1}, {1.0f, 0.9f, 0.7f, 1});
    book.DefineOpaque(SOFA, {0.18f, 0.22f, 0.32f, 1}, 0.2f);
    book.DefineOpaque(SOFA_CUSHION, {0.3f, 0.37f, 0.52f, 1}, 0.15f);
    book.DefineOpaque(OLD_PLASTIC, {0.8f, 0.78f, 0.7f, 1}, 0.2f);
    book.DefineOpaque(LIFT_YELLOW, {0.95f, 0.75f, 0.1f, 1}, 0.5f);
    book.DefineOpaque(PEGBOARD, {0.66f, 0.5f, 0.32f, 1}, 0.15f);
    book.DefineOpaque(WOOD, {0.56f, 0.38f, 0.22f, 1}, 0.15f);
    book.DefineOpaque(DARK_WOOD, {0.27f, 0.15f, 0.09f, 1}, 0.5f);
    book.DefineOpaque(VELVET, {0.36f, 0.05f, 0.1f, 1}, 0.1f);
    book.DefineOpaque(TROPHY_GOLD, {1.0f, 0.78f, 0.25f, 1}, 0.9f);
    book.DefineOpaque(BRONZE, {0.58f, 0.42f, 0.26f, 1}, 0.45f);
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

        // One soft key light from above and to the right of the camera.
        mG.light = world.CreateObject("Directional Light");
        mG.light->Place().SetLocalEulerAngles({52, -58, 0});
        auto* light = mG.light->Add<Light>();
        light->kind = LightKind::Directional;
        light->color = {1.0f, 0.96f, 0.9f, 1};
        light->intensity = 1.05f;
        light->castShadows = true;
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

    GaragePartObjects& NewPart(SceneObject* folder, std::string name, std::string displayName, const Vec3& position,
                               float priceHeight) {
        GaragePartObjects p;
        p.root = mKit.Group(folder, std::move(name), position);
        p.displayName = std::move(displayName);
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

    void NewRecolour(SceneObject* folder, std::string name, std::string displayName, SceneObject* target,
                     std::string material, const Vec3& tagAt) {
        GaragePartObjects p;
        p.root = mKit.Group(folder, std::move(name), tagAt);
        p.displayName = std::move(displayName);
        p.priceTag = PriceTag(p.root, {0, 0, 0});
        p.recolourTarget = target;
        // Worn by nothing until bought, so it must be marked used to reach the scene's library.
        p.materialAfter = mKit.Book().Use(material);
        mG.parts.push_back(std::move(p));
    }

    /// Puts a look's pieces under `look`, the whole turned by `yaw` (degrees) about the item's origin. Each
    /// piece's mesh is the asset "Mesh/Garage/<item>/<piece>".
    void Look(SceneObject* look, const std::string& item, Model model, float yaw = 0) {
        const Quat turn(glm::radians(Vec3{0, yaw, 0}));
        for (ModelPiece& p : model) {
            const MeshDesc mesh =
                MeshAssets::Of(mKit.GetWorld()).Add("Garage/" + item + "/" + p.name, std::move(p.mesh));
            mKit.Piece(look, p.name, mesh, p.material, turn * p.at, p.euler + Vec3{0, yaw, 0});
        }
    }
    void Looks(GaragePartObjects& part, Model before, Model after, float yaw = 0) {
        Look(part.looksPrev, part.root->Name(), std::move(before), yaw);
        Look(part.looks, part.root->Name(), std::move(after), yaw);
    }

    void BuildParts() {
        using namespace garage_model;
        SceneObject* folder = mKit.Group(mG.garage, "GarageParts");
        const float wallFront = BACK_WALL_Z - 0.05f;
        constexpr float SIGN_HEIGHT = 5.0f;

        Looks(NewPart(folder, "ToolChest", "Tool Chest", {3.6f, 0, 6.9f}, 2.3f), OldCabinet(), ToolChest());
        Looks(NewPart(folder, "TyreRack", "Tyre Rack", {-7.6f, 0, 6.95f}, 2.6f), TyrePile(), TyreRack());
        Looks(NewPart(folder, "NeonSign", "Neon Sign", {-1.5f, 0, wallFront}, 6.1f), WoodenSign(SIGN_HEIGHT),
              NeonSign(SIGN_HEIGHT));
        Looks(NewPart(folder, "CarLift", "Car Lift", {-9.8f, 0, -5.2f}, 3.3f), FloorJack(), CarLift());
        Looks(NewPart(folder, "Lounge", "Lounge", {-12.2f, 0, 2.2f}, 1.8f), PlasticChair(), Sofa());

        GaragePartObjects& lamps = NewPart(folder, "Spotlights", "Spotlights", {-6.4f, 0, -3.6f}, 4.0f);
        Looks(lamps, WorkLamp(), StudioSpotlights());
        SceneObject* head = mKit.Group(lamps.looks, "LampHead", SPOTLIGHT_HEAD);
        auto* glow = head->Add<Light>();
        glow->kind = LightKind::Point;
        glow->color = {1.0f, 0.9f, 0.75f, 1};
        glow->intensity = 0.8f;
        glow->range = 9.0f;

        // Appended later: new parts go after the first six, never between them.
        Looks(NewPart(folder, "Pegboard", "Pegboard", {SIDE_WALL_X + 0.05f, 0, -2.4f}, 3.6f), NailBatten(), Pegboard());
        // Seen from the stage's side, so it turns its gauge and guard that way.
        Looks(NewPart(folder, "Compressor", "Compressor", {-3.6f, 0, -6.4f}, 2.2f), HosePile(), Compressor(), 180);
        // Under the neon sign, between it and the tool chest: seen (with its price) from the first viewpoint.
        Looks(NewPart(folder, "TrophyCase", "Trophy Case", {1.2f, 0, 6.95f}, 2.8f), TrophyCrate(), TrophyCabinet());

        // Recolouring parts last (the parts folder's "others").
        NewRecolour(folder, "FloorTiles", "Floor Tiles", mFloor, TILES, {1.2f, 0.9f, -4.8f});
        NewRecolour(folder, "BackWallPaint", "Back Wall Paint", mBackWall, ACCENT_PAINT,
                    {-5.4f, 4.6f, BACK_WALL_Z - 0.3f});
        // Its price over the stretch of side wall the third viewpoint looks at.
        NewRecolour(folder, "SideWallPaint", "Side Wall Paint", mSideWall, ACCENT_PAINT,
                    {SIDE_WALL_X + 0.3f, 4.6f, -5.0f});
    }

    void BuildViewpoints() {
        SceneObject* folder = mKit.Group(mG.garage, "CameraPositions");
        struct View {
            Vec3 from;
            Vec3 at;
        };
        // Two parts a viewpoint, framed so that on a small and on a tall phone both prices stand clear of
        // the rank header and the bottom row of buttons and of each other; only the tyre-rack view, looking
        // over the lift, shows a third price (the lift's), clear of the other two.
        const View views[] = {
            {{2.28f, 3.95f, 0.79f}, {2.37f, 2.44f, 6.52f}},     // trophy case and tool chest
            {{-3.2f, 3.6f, -6.0f}, {-3.15f, 4.4f, 6.4f}},       // neon sign and the back wall
            {{-9.97f, 4.25f, -8.11f}, {-10.36f, 2.64f, 3.58f}}, // tyre rack and lounge, past the lift
            {{-5.71f, 6.4f, -3.67f}, {-12.71f, 3.95f, -3.72f}}, // pegboard and the side wall
            {{-3.02f, 5.0f, 0.56f}, {-7.41f, 3.3f, -3.86f}},    // car lift and spotlights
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
