#include "tools/content/GarageBuilder.h"

#include "kit/Billboard.h"
#include "platform/render/Camera.h"
#include "platform/render/ContactShadow.h"
#include "platform/render/Light.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleEmitter.h"
#include "tools/content/GarageModels.h"
#include "tools/content/MaterialBook.h"
#include "tools/content/MeshKit.h"
#include "tools/content/RoomShapes.h"

namespace Orin::Velmora::Content {

using namespace Platform;

namespace {

// The showroom's own materials.
constexpr const char* TILES = "Tiles";
constexpr const char* ACCENT_PAINT = "AccentPaint";

// The selection view: three quarters from the front, from above, the closed car a little above the middle
// of a portrait screen so that the selector at the bottom leaves it clear.
constexpr Vec3 CAMERA_POSITION{7.4f, 6.0f, -9.9f};
// From the camera position this is 7.15 to the side, 5.75 down and 9.9 forward, so the view tilts
// down by about 25 degrees.
constexpr Vec3 CAMERA_TARGET{0.25f, 0.25f, 0.0f};
constexpr float CAMERA_FOV = 60.0f;

// The back wall runs along X behind the vehicles, the side wall along Z on their rear side, so that a
// stretched car recedes towards the corner.
constexpr float BACK_WALL_Z = 7.5f;
constexpr float SIDE_WALL_X = -13.0f;
/// How far from the back wall an item still counts as standing against it.
constexpr float BACK_WALL_BAND = 1.5f;
constexpr float WALL_HEIGHT = 14.0f;
/// The room's open front, where the floor ends: only the spray view, from behind the back wall, looks there.
constexpr float FRONT_Z = -18.0f;
constexpr float FRONT_HEIGHT = 24.0f;
/// Turns a quad (facing −Z) to face +X or +Z.
constexpr Vec3 FACING_PLUS_X{0, -90, 0};
constexpr Vec3 FACING_PLUS_Z{0, 180, 0};

void DefineMaterials(MaterialBook& book) {
    book.DefineOpaque(TILES, {0.15f, 0.16f, 0.19f, 1}, 0.85f);
    book.DefineOpaque(ACCENT_PAINT, {0.1f, 0.3f, 0.34f, 1}, 0.3f);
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
    book.DefineOpaque(TROPHY_GOLD, {1.0f, 0.78f, 0.25f, 1}, 0.9f, 1.0f);
    book.DefineOpaque(BRONZE, {0.58f, 0.42f, 0.26f, 1}, 0.45f);
}

// The studio: a pale tiled floor, a backdrop ramping from warm white at the floor to sky blue, navy trims
// and a turntable stage (navy rim, light top, a lit ring and a soft cyan halo on the floor).
constexpr const char* STUDIO_FLOOR = "StudioFloor";
constexpr const char* STUDIO_BACKDROP = "StudioBackdrop";
constexpr const char* STUDIO_TRIM = "StudioTrim";
constexpr const char* TURNTABLE_TOP = "TurntableTop";
constexpr const char* TURNTABLE_RIM = "TurntableRim";
constexpr const char* TURNTABLE_GLOW = "TurntableGlow";
constexpr const char* STAGE_HALO = "StageHalo";
constexpr const char* CAR_SHADOW = "CarShadow";

/// The drawer shades a material without lights when its shader's name says so.
constexpr const char* UNLIT_SHADER = "Unlit";

// The stage: an oval long enough for the longest stretch, reaching from the nose to the receded tail.
constexpr Vec3 STAGE_CENTRE{-1.9f, 0, 0};
constexpr float STAGE_HALF_X = 5.75f;
constexpr float STAGE_HALF_Z = 2.9f;
constexpr int STAGE_SEGMENTS = 96;
/// Where the stage's navy rim gives way to the lit ring and the light top, in from the outer edge.
constexpr float RIM_WIDTH = 0.26f;
constexpr float GLOW_WIDTH = 0.07f;
constexpr float HALO_WIDTH = 0.9f;
/// Metres above the stage top: the shadow lies on it without fighting it for depth.
constexpr float SHADOW_LIFT = 0.004f;

constexpr float SKIRTING_HEIGHT = 0.28f;
/// In front of the wall it trims: close enough to read as painted on, far enough to win the depth test.
constexpr float TRIM_OFFSET = 0.01f;
/// The floor's tiles are 2 m squares.
constexpr float FLOOR_SIZE = 44.0f;
constexpr float TILE_SIZE = 2.0f;

TextureProperty Picture(std::string path, const Vec2& scale = {1, 1}, const Vec2& offset = {0, 0}) {
    TextureProperty t;
    t.name = Material::MAIN_TEXTURE;
    t.path = std::move(path);
    t.scale = scale;
    t.offset = offset;
    return t;
}

void DefineRoomMaterials(MaterialBook& book) {
    MaterialDef floor;
    floor.name = STUDIO_FLOOR;
    floor.color = {0.64f, 0.64f, 0.68f, 1};
    floor.floats = {{MaterialBook::GLOSSINESS, 0.55f}};
    floor.textures = {Picture("Texture/Room/floor_tile", Vec2{FLOOR_SIZE / TILE_SIZE, FLOOR_SIZE / TILE_SIZE})};
    book.Define(std::move(floor));

    // Unlit, so the ramp shows as drawn whatever the key light does; its ends are kept off the picture's
    // edges so that the repeat never wraps the top colour onto the floor line.
    MaterialDef backdrop;
    backdrop.name = STUDIO_BACKDROP;
    backdrop.shader = UNLIT_SHADER;
    backdrop.textures = {Picture("Texture/Room/backdrop", {1, 0.94f}, {0, 0.03f})};
    book.Define(std::move(backdrop));

    book.DefineOpaque(STUDIO_TRIM, {0.2f, 0.26f, 0.45f, 1}, 0.35f);
    book.DefineOpaque(TURNTABLE_TOP, {0.38f, 0.42f, 0.52f, 1}, 0.55f);
    book.DefineOpaque(TURNTABLE_RIM, {0.16f, 0.21f, 0.38f, 1}, 0.75f);
    book.DefineGlow(TURNTABLE_GLOW, {0.6f, 0.92f, 1.0f, 1}, {0.5f, 0.9f, 1.0f, 1});

    // The halo samples the soft spot from its middle (the stage's edge) out to its rim along one line.
    MaterialDef halo;
    halo.name = STAGE_HALO;
    halo.shader = UNLIT_SHADER;
    halo.blend = BlendMode::Additive;
    halo.color = {0.4f, 0.8f, 1.0f, 0.5f};
    halo.textures = {Picture("Texture/Room/soft_spot", {-0.5f, 0}, {0.5f, 0.5f})};
    book.Define(std::move(halo));

    MaterialDef shadow;
    shadow.name = CAR_SHADOW;
    shadow.shader = UNLIT_SHADER;
    shadow.blend = BlendMode::Transparent;
    shadow.color = {0.08f, 0.09f, 0.17f, 0.72f};
    shadow.textures = {Picture("Texture/Room/soft_spot")};
    book.Define(std::move(shadow));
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
        for (const GaragePartObjects& p : mG.parts)
            if (!p.recolourTarget && p.root->Place().LocalPosition().z > BACK_WALL_Z - BACK_WALL_BAND)
                mG.byBackWall.push_back(p.root);
        mG.carFolder = mKit.Group(mG.garage, "CarFolder", {0, STAGE_TOP, 0});
        BuildContactShadow();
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
        DefineRoomMaterials(mKit.Book());
        mG.garage = mKit.GetWorld().CreateObject("Garage");
        SceneObject* g = mG.garage;
        SceneObject* floor = mKit.Piece(g, "Floor", MeshDesc::Shape(MeshShape::Plane, {FLOOR_SIZE, 1, FLOOR_SIZE}, 4),
                                        STUDIO_FLOOR, {-4, 0, 4});
        const float wallY = WALL_HEIGHT * 0.5f;
        // Walls and trims are single faces towards the room: the spray view stands behind the back wall and
        // looks through it at the vehicle.
        SceneObject* backWall =
            mKit.Piece(g, "BackWall", MeshDesc::Shape(MeshShape::Quad, {FLOOR_SIZE, WALL_HEIGHT, 0}), STUDIO_BACKDROP,
                       {-4, wallY, BACK_WALL_Z});
        const float sideLength = BACK_WALL_Z - FRONT_Z;
        const float sideZ = (BACK_WALL_Z + FRONT_Z) * 0.5f;
        SceneObject* sideWall =
            mKit.Piece(g, "SideWall", MeshDesc::Shape(MeshShape::Quad, {sideLength, WALL_HEIGHT, 0}), STUDIO_BACKDROP,
                       {SIDE_WALL_X, wallY, sideZ}, FACING_PLUS_X);
        // What the spray view sees behind the vehicle: the room's open front, closed by a tall backdrop that
        // every other view has behind its camera.
        mKit.Piece(g, "FrontBackdrop", MeshDesc::Shape(MeshShape::Quad, {FLOOR_SIZE, FRONT_HEIGHT, 0}), STUDIO_BACKDROP,
                   {-4, FRONT_HEIGHT * 0.5f, FRONT_Z}, FACING_PLUS_Z);

        const float skirtY = SKIRTING_HEIGHT * 0.5f;
        mKit.Piece(g, "BackSkirting", MeshDesc::Shape(MeshShape::Quad, {FLOOR_SIZE, SKIRTING_HEIGHT, 0}), STUDIO_TRIM,
                   {-4, skirtY, BACK_WALL_Z - TRIM_OFFSET});
        mKit.Piece(g, "SideSkirting", MeshDesc::Shape(MeshShape::Quad, {sideLength, SKIRTING_HEIGHT, 0}), STUDIO_TRIM,
                   {SIDE_WALL_X + TRIM_OFFSET, skirtY, sideZ}, FACING_PLUS_X);
        mKit.Piece(g, "FrontSkirting", MeshDesc::Shape(MeshShape::Quad, {FLOOR_SIZE, SKIRTING_HEIGHT, 0}), STUDIO_TRIM,
                   {-4, skirtY, FRONT_Z + TRIM_OFFSET}, FACING_PLUS_Z);

        BuildStage(g);
        mFloor = floor;
        mBackWall = backWall;
        mSideWall = sideWall;
    }

    /// A turntable: a navy rim with a bevel, a lit ring inside it, the light top, a halo on the floor round it.
    void BuildStage(SceneObject* g) {
        MeshAssets& meshes = MeshAssets::Of(mKit.GetWorld());
        auto band = [&](const char* name, std::initializer_list<Vec2> profile, const char* material) {
            const std::vector<Vec2> points(profile);
            const MeshDesc mesh = meshes.Add("Showroom/" + std::string(name),
                                             OvalBand(STAGE_HALF_X, STAGE_HALF_Z, points, STAGE_SEGMENTS));
            return mKit.Piece(g, name, mesh, material, STAGE_CENTRE);
        };
        const float bevel = 0.04f;
        const float rimTop = STAGE_TOP - bevel;
        band("Stage", {{0, 0}, {0, rimTop}, {bevel, STAGE_TOP}, {RIM_WIDTH, STAGE_TOP}}, TURNTABLE_RIM);
        band("StageRing", {{RIM_WIDTH, STAGE_TOP}, {RIM_WIDTH + GLOW_WIDTH, STAGE_TOP}}, TURNTABLE_GLOW);
        band("StageTop", {{RIM_WIDTH + GLOW_WIDTH, STAGE_TOP}, {STAGE_HALF_Z, STAGE_TOP}}, TURNTABLE_TOP);
        band("StageHalo", {{0, SHADOW_LIFT}, {-HALO_WIDTH, SHADOW_LIFT}}, STAGE_HALO);
    }

    /// The vehicle's soft contact shadow on the stage top; it follows whatever stands in the car folder.
    void BuildContactShadow() {
        SceneObject* o = mKit.Group(mG.garage, "ContactShadow", {STAGE_CENTRE.x, STAGE_TOP + SHADOW_LIFT, 0});
        auto* r = o->Add<MeshRenderer>();
        // A stand-in until the first late update lays the shadow's own mesh under what stands there.
        r->SetMesh(MeshDesc::Shape(MeshShape::Plane, {4, 1, 2}));
        r->SetSharedMaterial(0, std::make_shared<Material>(mKit.Book().Use(CAR_SHADOW)));
        r->castShadows = false;
        r->receiveShadows = false;
        auto* shadow = o->Add<ContactShadow>();
        shadow->target = mG.carFolder;
        shadow->height = STAGE_TOP + SHADOW_LIFT;
        shadow->spread = 0.45f;
        shadow->inset = 0.15f;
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
        // An empty group, with nothing to draw of its own; the economy builder hands it to the
        // screen's price tag as the anchor.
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

// The builder is a temporary that lives for this one call; the moved-out result outlives it.
GarageObjects BuildGarage(SceneKit& kit) { return GarageBuilder(kit).Build(); }

} // namespace Orin::Velmora::Content
