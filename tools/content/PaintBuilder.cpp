// The colour step of the level scene: every vehicle's colourings and recolourable bodies, the palette and the
// spray mode with its tool, the layout the vehicle takes for spraying, the paint textures and counters of the
// spray vehicles, and the colour panel and spray meter of the HUD.
//
// Spraying works from the vehicle's left side (+Z) looking along −Z: the tool stands between the camera and the
// vehicle and sprays into the screen. SprayView marks the camera pose the spray pan ends in (PhaseBuilder's
// SPRAY_VIEW, behind the one-sided back wall); while spraying, SprayViewFit lays a view fitted to the vehicle
// over it, looking down a little, and sets the tool's reach and size for that view.
//
// The clear line is the spray meter's own scene data, not tuning data: the tuning record has no such field.
#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "game/build/Car.h"
#include "game/flow/CarColoring.h"
#include "game/hud/UIColorSliderController.h"
#include "game/hud/UISprayController.h"
#include "game/paint/ColorChangeable.h"
#include "game/paint/ColorChangeableManager.h"
#include "game/paint/ColorChangeablePainterMove.h"
#include "game/paint/ColorChangeableSprayMode.h"
#include "game/paint/PaintCountSetter.h"
#include "game/paint/RotationCont.h"
#include "game/paint/SprayCont.h"
#include "game/paint/SprayViewFit.h"
#include "kit/OrinButton.h"
#include "platform/core/Enum.h"
#include "platform/paint/ChannelCounter.h"
#include "platform/paint/ChannelFill.h"
#include "platform/paint/PaintSpray.h"
#include "platform/paint/Paintable.h"
#include "platform/paint/SphereBrush.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/MeshCollider.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleEmitter.h"
#include "platform/ui/Image.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "tools/content/Builders.h"
#include "tools/content/MaterialBook.h"
#include "tools/content/MeshKit.h"
#include "tools/content/UiKit.h"
#include "tools/content/VehicleShapes.h"

namespace Orin::Velmora::Content {

using namespace Platform;

namespace {

/// The paint texture of a body panel gives every face of its box a cell of PANEL_CELL × PANEL_CELL texels, a
/// whole number of the counter's blocks (2^6 texels across): no block mixes two faces, so a face the spray
/// cannot reach (the underside, a cut face covered by the stretch) holds blocks of its own that the panel's
/// fully painted count leaves out, and every face the spray reaches can be counted to the last block.
constexpr int PANEL_CELL = 2 << Car::PAINT_COUNTER_DOWNSAMPLE_STEPS;
constexpr int PANEL_TEXTURE_WIDTH = BOX_FACE_COLUMNS * PANEL_CELL;
constexpr int PANEL_TEXTURE_HEIGHT = BOX_FACE_ROWS * PANEL_CELL;
/// A part's texture is a single block of the counter: it counts once more than half of it takes the paint.
constexpr int PART_TEXTURE = 1 << Car::PAINT_COUNTER_DOWNSAMPLE_STEPS;
/// Counters of one texture size that start in one colour share a baseline.
constexpr std::int32_t PANEL_TEXTURE_NUMBER = 0;
constexpr std::int32_t PART_TEXTURE_NUMBER = 1;
/// The share of the meter at which the spray counts as done (a careful player reaches it in 8 to 12 s with
/// the whole vehicle in view, more than 5 s even on the small roadster).
constexpr float PAINT_COMPLETE_RATIO = 0.55f;

/// The invisible backdrop and floor behind the sprayed vehicle: the aiming ray rests on them, the paint
/// rays pass them by.
constexpr int SPRAY_BACKDROP_LAYER = 9;

// The spray view and the tool in it (world units). The camera looks level along −Z from above the raised
// vehicle, so that the can, aiming along the view ray under the finger, reaches the roof and bonnet too.
constexpr Vec3 SPRAY_VIEW_POSITION{0, 3.2f, 12.0f};
constexpr Vec3 SPRAY_VIEW_TARGET{0, 3.2f, 0};
/// Camera distance of the pointer's world point in that view: the can stands about 3 m off the vehicle's side.
/// The can and its mist are sized for it; the fitted view sets the tool's depth and scale for each vehicle.
constexpr float TOOL_DEPTH = 8.0f;
/// While spraying the view is fitted to the vehicle: it looks down by this much, so that the roof faces the
/// spray as well as the side, and the can stands this far in front of the vehicle's nearest point.
constexpr float SPRAY_VIEW_PITCH = 16.0f;
constexpr float TOOL_STAND_OFF = 3.0f;
/// The fitted view keeps the can and its mist as large on the screen as they would be this far off.
constexpr float TOOL_SIZED_DEPTH = 6.0f;
/// Across the portrait screen the view spans about 36° wide and 60° high: the can aims along the view ray.
constexpr float TOOL_YAW_RANGE = 36.0f;
constexpr float TOOL_PITCH_RANGE = -60.0f;
/// The vehicle rises by this much while sprayed and turns at most half this per frame at the screen edge.
constexpr float SPRAY_LIFT = 0.45f;
constexpr float SPRAY_TURN_RATE = 6.0f;
constexpr float SPRAY_LAYOUT_SECONDS = 0.6f;

const std::array<CarType, 4> SPRAY_VEHICLES = {CarType::Mercedes_GLA, CarType::Hummer_H3, CarType::Police_Buick,
                                               CarType::Shelby_Cobra};

bool IsSprayVehicle(CarType type) {
    return std::find(SPRAY_VEHICLES.begin(), SPRAY_VEHICLES.end(), type) != SPRAY_VEHICLES.end();
}

/// The body material of a spray vehicle: white, so that its paint texture shows as it is.
std::string PaintBodyMaterialName(CarType type) { return std::string(EnumName(type)) + "_PaintBody"; }

struct Swatch {
    Color albedo;
    bool reward = false;
};

// Named colours of the palettes.
constexpr Color RED{0.82f, 0.08f, 0.09f, 1};
constexpr Color BLACK{0.05f, 0.05f, 0.06f, 1};
constexpr Color WHITE{0.94f, 0.94f, 0.95f, 1};
constexpr Color BLUE{0.09f, 0.27f, 0.82f, 1};
constexpr Color NAVY{0.06f, 0.1f, 0.3f, 1};
constexpr Color SILVER{0.72f, 0.74f, 0.77f, 1};
constexpr Color YELLOW{0.98f, 0.8f, 0.08f, 1};
constexpr Color GREEN{0.1f, 0.55f, 0.22f, 1};
constexpr Color ORANGE{0.96f, 0.44f, 0.05f, 1};
constexpr Color PINK{0.96f, 0.38f, 0.68f, 1};
constexpr Color PURPLE{0.42f, 0.14f, 0.68f, 1};
constexpr Color GOLD{0.86f, 0.64f, 0.18f, 1};
constexpr Color TEAL{0.05f, 0.6f, 0.62f, 1};
constexpr Color OLIVE{0.33f, 0.38f, 0.17f, 1};
constexpr Color SAND{0.78f, 0.66f, 0.42f, 1};

/// Five to seven colourings per vehicle, the first the spray's starting colour; one or two behind a video.
/// A spray vehicle's colourings each take some channel across the counters' threshold from its body colour,
/// so that every one of them shows on the meter.
std::vector<Swatch> SwatchesOf(CarType type) {
    switch (type) {
    case CarType::Lincoln_MKT:
        return {{BLACK}, {WHITE}, {SILVER}, {NAVY}, {RED}, {GOLD, true}};
    case CarType::Cadillac_Escalade:
        return {{WHITE}, {BLACK}, {SILVER}, {RED}, {BLUE}, {PINK, true}, {GOLD, true}};
    case CarType::Aurus_Senat:
        return {{BLACK}, {WHITE}, {NAVY}, {RED}, {SILVER}, {GOLD, true}};
    case CarType::Mercedes_GLA:
        return {{RED}, {BLACK}, {BLUE}, {GREEN}, {ORANGE}, {PINK, true}, {PURPLE, true}};
    case CarType::Hummer_H3:
        return {{BLACK}, {RED}, {BLUE}, {OLIVE}, {WHITE}, {PINK, true}};
    case CarType::Audi:
        return {{RED}, {WHITE}, {BLACK}, {BLUE}, {SILVER}, {ORANGE, true}};
    case CarType::Police_Buick:
        return {{BLACK}, {BLUE}, {RED}, {GREEN}, {YELLOW}, {PINK, true}, {GOLD, true}};
    case CarType::Plane_Cessna:
        return {{WHITE}, {RED}, {YELLOW}, {BLUE}, {SILVER}, {PURPLE, true}};
    case CarType::Shelby_Cobra:
        return {{RED}, {WHITE}, {YELLOW}, {ORANGE}, {BLACK}, {GREEN}, {GOLD, true}};
    case CarType::Bike_Choper:
        return {{BLACK}, {RED}, {ORANGE}, {BLUE}, {SILVER}, {TEAL, true}};
    case CarType::Abrams_M1:
        return {{SAND}, {OLIVE}, {BLACK}, {WHITE}, {NAVY}, {PINK, true}};
    default:
        return {};
    }
}

/// A button tint a little lighter than the paint, so that dark colours still read as buttons.
Color IconColorOf(const Color& c) {
    auto lift = [](float v) { return v + (1.0f - v) * 0.12f; };
    return {lift(c.r), lift(c.g), lift(c.b), 1};
}

bool IsUnder(const SceneObject& o, const SceneObject* folder) { return folder && o.IsDescendantOf(*folder); }

// --- per vehicle --------------------------------------------------------------------------------------

Car& CarOf(VehicleObjects& v) {
    Car* car = v.root->Get<Car>();
    // The catalogue adds the entry; without it the colourings still need a home.
    if (!car) car = v.root->Add<Car>();
    return *car;
}

void AddColorings(SceneKit& kit, VehicleObjects& v) {
    Car& car = CarOf(v);
    SceneObject* folder = kit.Group(v.root, "Colorings");
    int i = 0;
    for (const Swatch& s : SwatchesOf(v.type)) {
        auto* coloring = kit.Group(folder, "Coloring" + std::to_string(i++))->Add<CarColoring>();
        coloring->albedoColor = s.albedo;
        coloring->iconColor = IconColorOf(s.albedo);
        // Any item but None marks a video colouring; the unlock key is the vehicle's ColorSP1 either way.
        coloring->RewardUnlockPart = s.reward ? PartType::ColorSP1 : PartType::None;
        car.colorings.emplace_back(coloring);
    }
}

/// Every renderer of the vehicle (its parts aside) that wears the body colour gets recoloured.
void AddColorChangeables(VehicleObjects& v, const std::string& bodyName) {
    for (MeshRenderer* r : v.root->GetAllInChildren<MeshRenderer>(true)) {
        if (IsUnder(r->Owner(), v.parts)) continue;
        const auto material = r->SharedMaterial(0);
        if (material && material->Name() == bodyName) r->Owner().Add<ColorChangeable>();
    }
}

/// The counters of a spray vehicle: a paint texture in the body colour on every body panel (and on every
/// part model, painted through the panels it sits on), counted as the spray HUD needs.
void AddPaintTextures(SceneKit& kit, VehicleObjects& v) {
    const VehicleShape& shape = ShapeOf(v.type);
    const std::string paintBody = PaintBodyMaterialName(v.type);
    kit.Book().DefineOpaque(paintBody, Color::White(), 0.8f);
    const std::string& used = kit.Book().Use(paintBody);

    auto count = [](SceneObject& o, std::int32_t fullyPainted, std::int32_t texNum, bool placed) {
        auto* counter = o.Add<ChannelCounter>();
        counter->interval = Car::PAINT_COUNTER_INTERVAL_SEC;
        counter->downsampleSteps = Car::PAINT_COUNTER_DOWNSAMPLE_STEPS;
        auto* setter = o.Add<PaintCountSetter>();
        setter->isPlayerActionObject = placed;
        setter->paintableMaxCount = fullyPainted;
        setter->textureType = texNum;
    };

    std::vector<Handle<Collider>> panelColliders;
    for (std::size_t i = 0; i < v.bodyPanels.size(); ++i) {
        SceneObject* panel = v.bodyPanels[i];
        if (auto* r = panel->Get<MeshRenderer>()) r->SetSharedMaterial(0, std::make_shared<Material>(used));
        auto* paint = panel->Add<Paintable>();
        paint->width = PANEL_TEXTURE_WIDTH;
        paint->height = PANEL_TEXTURE_HEIGHT;
        paint->color = shape.body;
        const int reached = std::popcount(static_cast<unsigned>(v.panelFaces[i]));
        count(*panel, reached * PANEL_CELL * PANEL_CELL, PANEL_TEXTURE_NUMBER, false);
        if (auto* c = panel->Get<MeshCollider>()) panelColliders.emplace_back(c);
    }
    // Parts take no collider of their own (dragging them casts rays into the scene): spray landing on a panel
    // next to them paints them too.
    for (const PartSetObjects& set : v.partSets)
        for (const PartModel& m : set.models) {
            auto* paint = m.model->Add<Paintable>();
            paint->width = paint->height = PART_TEXTURE;
            paint->color = Color::White(); // under the part's own material colour
            paint->colliders = panelColliders;
            count(*m.model, PART_TEXTURE * PART_TEXTURE, PART_TEXTURE_NUMBER, true);
        }
}

// --- spray tool ---------------------------------------------------------------------------------------

struct SprayMaterials {
    std::string can, label, mark;
};

SprayMaterials DefineSprayMaterials(MaterialBook& book) {
    book.DefineOpaque("SprayCan", {0.9f, 0.9f, 0.92f, 1}, 0.7f);
    book.DefineOpaque("CanLabel", {0.95f, 0.95f, 0.93f, 1}, 0.3f);
    book.DefineGlow("SprayMark", {1, 1, 1, 1}, {0.6f, 0.9f, 1.0f, 1});
    return {book.Use("SprayCan"), book.Use("CanLabel"), book.Use("SprayMark")};
}

struct Can {
    SceneObject* root = nullptr;
    SceneObject* body = nullptr;
    ParticleEmitter* jet = nullptr;
    SphereBrush* brush = nullptr;
};

/// Upright spray can pieces turned about their axis, as (radius, height) profiles walked with the outside on
/// their right: the tin with its shoulder and valve dome, a label band round its middle, the actuator cap.
constexpr Vec2 CAN_TIN[] = {{0, 0},          {0.085f, 0},     {0.095f, 0.012f}, {0.095f, 0.31f},
                            {0.088f, 0.34f}, {0.06f, 0.368f}, {0.032f, 0.382f}, {0, 0.385f}};
constexpr Vec2 CAN_LABEL[] = {{0.0965f, 0.1f}, {0.0965f, 0.25f}};
constexpr Vec2 CAN_CAP[] = {{0, 0.37f},       {0.068f, 0.37f}, {0.068f, 0.37f},
                            {0.068f, 0.425f}, {0.05f, 0.445f}, {0, 0.45f}};
/// The actuator's tip, where the jet leaves the can, above the tin's axis and a little in front of it.
constexpr Vec3 CAN_NOZZLE_TIP{0, 0.43f, 0.075f};
constexpr int CAN_SEGMENTS = 20;

MeshDesc CanPiece(SceneKit& kit, const char* name, std::span<const Vec2> profile) {
    return MeshAssets::Of(kit.GetWorld()).Add(std::string("SprayCan/") + name, Lathe(profile, CAN_SEGMENTS));
}

/// A spray can held upright, sprayed from the actuator at its top: the object is the nozzle's tip and faces
/// along the jet, so the finger's ray starts there and the can stands below it, seen from its side.
Can BuildCan(SceneKit& kit, SceneObject* parent, const SprayMaterials& m) {
    Can can;
    can.root = kit.Group(parent, "Can", {0, SPRAY_VIEW_POSITION.y, SPRAY_VIEW_POSITION.z - TOOL_DEPTH});
    can.root->Place().SetLocalEulerAngles({0, 180, 0});
    // The pieces turn about Z: tipped back by a quarter turn they stand along Y.
    const Vec3 base = -CAN_NOZZLE_TIP;
    const Vec3 upright{-90, 0, 0};
    can.body = kit.Piece(can.root, "CanBody", CanPiece(kit, "Tin", CAN_TIN), m.can, base, upright);
    kit.Piece(can.root, "Label", CanPiece(kit, "Label", CAN_LABEL), m.label, base, upright);
    kit.Piece(can.root, "Cap", CanPiece(kit, "Cap", CAN_CAP), MaterialBook::BLACK_PLASTIC, base, upright);
    kit.Box(can.root, "Nozzle", MaterialBook::BLACK_PLASTIC, {0, 0, -0.02f}, {0.03f, 0.03f, 0.05f});

    // The mist: a soft cone of the spray colour that reaches the body about three metres off.
    SceneObject* jetObject = kit.Group(can.root, "Jet", {0, 0, 0.01f});
    can.jet = jetObject->Add<ParticleEmitter>();
    can.jet->playOnActivation = false;
    can.jet->rate = 150;
    can.jet->lifetime = 0.45f;
    can.jet->speed = 6.5f;
    can.jet->size = 0.17f;
    can.jet->spread = 12;
    can.brush = jetObject->Add<SphereBrush>();
    can.brush->radius = 0.18f;
    can.brush->hardness = 0.6f;
    can.brush->opacity = 0.5f;
    auto* spray = jetObject->Add<PaintSpray>();
    spray->brush = can.brush;
    spray->emitter = can.jet;
    spray->rayCount = 12;
    spray->coneAngle = 6;
    spray->length = 8;
    spray->layerMask = 1 << PAINT_LAYER;
    return can;
}

SceneObject* BuildSprayTool(SceneKit& kit, const SprayMaterials& m) {
    SceneObject* tool = kit.Group(nullptr, "SprayTool");
    Can can = BuildCan(kit, tool, m);

    auto* burst = kit.Group(can.root, "ColorBurst", {0, 0, 0.01f})->Add<ParticleEmitter>();
    burst->playOnActivation = false;
    burst->looping = false;
    burst->duration = 0.4f;
    burst->rate = 0;
    burst->burst = 30;
    burst->lifetime = 0.5f;
    burst->speed = 2;
    burst->size = 0.08f;
    burst->spread = 70;

    // Kept on the aimed surface point; scaled rather than sized, since it stands off the surface by half its
    // local Y scale.
    SceneObject* mark = kit.Ball(tool, "PaintModel", m.mark, {0, 0, 0}, {1, 1, 1});
    mark->Place().SetLocalScale(Vec3(0.07f));
    if (auto* r = mark->Get<MeshRenderer>()) r->castShadows = false;

    auto* move = tool->Add<Orin::Velmora::ColorChangeablePainterMove>();
    move->particle_spray = can.jet;
    move->sprayBodyRenderer = can.body->Get<MeshRenderer>();
    move->particle_colorChange = burst;
    move->mPaintBrush = can.brush;
    move->PaintModel = mark;
    move->targetLayer = (1 << PAINT_LAYER) | (1 << SPRAY_BACKDROP_LAYER);
    move->trans_sprayObject = can.root;
    move->tune_zposi = TOOL_DEPTH;
    move->rotationRate_spray_x = TOOL_YAW_RANGE;
    move->rotationRate_spray_y = TOOL_PITCH_RANGE;
    tool->SetActive(false);
    return tool;
}

/// The simpler tool: it follows the pointer and sprays straight on, with no aiming marker.
SceneObject* BuildSimpleSprayTool(SceneKit& kit, const SprayMaterials& m) {
    SceneObject* tool = kit.Group(nullptr, "SprayToolSimple");
    Can can = BuildCan(kit, tool, m);
    auto* cont = tool->Add<Orin::Velmora::SprayCont>();
    cont->particle_spray = can.jet;
    cont->mPaintBrush = can.brush;
    cont->trans_sprayObject = can.root;
    cont->tune_zposi = TOOL_DEPTH;
    cont->rotationRate_spray_x = TOOL_YAW_RANGE;
    cont->rotationRate_spray_y = TOOL_PITCH_RANGE;
    tool->SetActive(false);
    return tool;
}

// --- layout while spraying ----------------------------------------------------------------------------

/// Mean over the spray vehicles of how far the middle of the vehicle lies behind its origin (the cut) at the
/// given share of the full stretch; sliding by it turns the vehicle about its middle.
float CentreOffset(float share) {
    float sum = 0;
    for (CarType t : SPRAY_VEHICLES) {
        const VehicleShape& s = ShapeOf(t);
        sum += (s.rear + share * s.stretch - s.front) * 0.5f * s.scale;
    }
    return sum / static_cast<float>(SPRAY_VEHICLES.size());
}

float LongestLength(float share) {
    float longest = 0;
    for (CarType t : SPRAY_VEHICLES) {
        const VehicleShape& s = ShapeOf(t);
        longest = std::max(longest, (s.front + s.rear + share * s.stretch) * s.scale);
    }
    return longest;
}

void AddRotation(SceneKit& kit, LevelObjects& level) {
    SceneObject* holder = level.systems.sprayMode;
    SceneObject* colliders = kit.Group(holder, "SprayColliders", level.garage.carFolder->Place().Position());
    SceneObject* sets = kit.Group(colliders, "Sets");
    // Children 0, 1, 2: short, middle and long stretch.
    constexpr std::array<std::pair<const char*, float>, 3> LENGTHS = {
        {{"Short", 0.5f}, {"Mid", 0.75f}, {"Long", 1.0f}}};
    for (const auto& [name, share] : LENGTHS) {
        SceneObject* set = kit.Group(sets, name, {-CentreOffset(share), 0, 0});
        const float length = LongestLength(share) + 2.0f;
        auto backdrop = [&](const char* part, const Vec3& centre, const Vec3& size) {
            SceneObject* o = kit.Group(set, part, centre);
            o->SetLayer(SPRAY_BACKDROP_LAYER);
            o->Add<BoxCollider>()->size = size;
        };
        backdrop("Backdrop", {0, 1.6f, -2.6f}, {length, 4.0f, 0.2f});
        backdrop("Floor", {0, -0.05f, 0}, {length, 0.1f, 5.0f});
        set->SetActive(false);
    }

    auto* rotation = holder->Add<Orin::Velmora::RotationCont>();
    rotation->rotationTarget = level.garage.carFolder;
    rotation->object_sprayCollider = colliders;
    rotation->trans_colliders = sets;
    rotation->rotationRate = SPRAY_TURN_RATE;
    rotation->UpDistance_y = level.garage.carFolder->Place().LocalPosition().y + SPRAY_LIFT;
    rotation->UpTime = SPRAY_LAYOUT_SECONDS;
    rotation->sliderValue_short = {CentreOffset(0.5f), 0, 0};
    rotation->sliderValue_mid = {CentreOffset(0.75f), 0, 0};
    rotation->sliderValue_long = {CentreOffset(1.0f), 0, 0};
    for (const VehicleObjects& v : level.vehicles)
        if (IsSprayVehicle(v.type)) rotation->slideObjects.emplace_back(v.root);

    // Where the spray pan takes the main camera.
    SceneObject* view = kit.Group(holder, "SprayView", SPRAY_VIEW_POSITION);
    view->Place().LookAt(SPRAY_VIEW_TARGET);
}

// --- HUD ----------------------------------------------------------------------------------------------

Slider* MakeSlider(const UiKit& ui, SceneObject* parent, const std::string& name, const RectSpec& rect,
                   const Color& back, const Color& fill, bool withHandle) {
    SceneObject* o = ui.Image(parent, name, rect, "", back);
    auto* slider = o->Add<Slider>();
    // The fill's right anchor follows the value.
    slider->fillRect = ui.Image(o, "Fill", UiKit::Stretch(), "", fill);
    if (withHandle) slider->handleRect = ui.Image(o, "Handle", UiKit::Centered({0, 0}, {44, 72}), "", ui::Paper);
    return slider;
}

void BuildColorPanel(const UiKit& ui, LevelObjects& level) {
    SceneObject* panel = level.hud.colorPanel;
    SceneObject* colorChange = level.systems.colorChange;
    auto* controller = panel->Add<Orin::Velmora::UIColorSliderController>();

    SceneObject* plate = ui.Image(panel, "SliderPlate",
                                  UiKit::Anchored({0.5f, 1}, {0, -layout::TOP_ROWS - 20}, {900, 230}), "", ui::Panel);
    struct Row {
        const char* name;
        const char* caption;
        float y;
        const char* operation;
        float value;
    };
    Slider* sliders[2] = {};
    int i = 0;
    for (const Row& row :
         {Row{"Smoothness", "Shine", 50, "SetSmoothness", 0.8f}, Row{"Metallic", "Metal", -55, "SetMetallic", 0.0f}}) {
        ui.Label(plate, std::string(row.name) + "Label", UiKit::Centered({-310, row.y}, {220, 80}), row.caption, 44,
                 ui::Paper, TextAlignment::MiddleLeft);
        Slider* slider = MakeSlider(ui, plate, std::string(row.name) + "Slider",
                                    UiKit::Centered({110, row.y}, {560, 34}), ui::Shade, ui::Blue, true);
        slider->SetValueWithoutNotify(row.value);
        // The event's value reaches every body of the vehicle.
        UiKit::Bind(slider->onValueChanged, colorChange, "ColorChangeableManager", row.operation);
        slider->onValueChanged.calls.back().argument = UiArgument::Event;
        sliders[i++] = slider;
    }

    // Its handlers come from whichever step shows the panel (placement, palette, spray).
    SceneObject* done = ui.Button(panel, "DoneButton", UiKit::Anchored({1, 0}, {-40, layout::BOTTOM_ROWS}, {320, 130}),
                                  "Done", ui::Green);

    // The fixed four-colour palette: bound, but no step of the level shows it.
    SceneObject* quick = ui.Rect(panel, "QuickPalette", UiKit::Anchored({0, 0}, {40, layout::BOTTOM_ROWS}, {560, 130}));
    struct Quick {
        const char* name;
        Color color;
        const char* operation;
    };
    float x = -210;
    for (const Quick& q :
         {Quick{"Black", BLACK, "OnClickBlackColorCallback"}, Quick{"White", WHITE, "OnClickWhiteColorCallback"},
          Quick{"Red", RED, "OnClickRedColorCallback"}, Quick{"Blue", BLUE, "OnClickBlueColorCallback"}}) {
        SceneObject* b =
            ui.Button(quick, std::string(q.name) + "Button", UiKit::Centered({x, 0}, {120, 120}), "", q.color);
        UiKit::Bind(b->Get<OrinButton>()->onClick, colorChange, "ColorChangeableManager", q.operation);
        x += 140;
    }
    quick->SetActive(false);

    controller->SetWidgets(sliders[0], sliders[1], done->Get<OrinButton>(), done->FindChild("Text")->Get<Text>());
    panel->SetActive(false);
}

void BuildSprayPanel(const UiKit& ui, LevelObjects& level) {
    SceneObject* panel = level.hud.sprayPanel;
    auto* spray = panel->Add<Orin::Velmora::UISprayController>();

    Slider* bar =
        MakeSlider(ui, panel, "PaintMeter", UiKit::Anchored({0.5f, 1}, {0, -layout::TOP_ROWS - 290}, {700, 48}),
                   ui::Shade, ui::Green, false);
    bar->interactable = false;
    SceneObject* meter = &bar->Owner();
    // A plate under the meter, its check and its figure, so that they read over any part of the showroom. It is
    // the meter's first child, shown and hidden with it; the meter's own picture goes clear and a track child on
    // the plate stands in for it.
    meter->Get<Image>()->color = Color::Clear();
    SceneObject* plate = ui.Image(meter, "Plate", UiKit::Centered({30, 0}, {1000, 110}), "", ui::Panel);
    plate->Get<Image>()->receivesPointer = false;
    plate->SetSiblingIndex(0);
    ui.Image(meter, "Track", UiKit::Stretch(), "", ui::Shade)->SetSiblingIndex(1);
    auto* fill = meter->Add<ChannelFill>();
    fill->channel = PaintChannel::Red;
    SceneObject* line = ui.Image(meter, "ClearLine", UiKit::Centered({0, 0}, {10, 84}), "", ui::Gold);
    SceneObject* percent = ui.Label(meter, "Percent", UiKit::Anchored({1, 0.5f}, {190, 0}, {170, 80}), "0%", 52);
    SceneObject* check = ui.Image(meter, "Check", UiKit::Anchored({0, 0.5f}, {-100, 0}, {84, 84}), "", ui::Paper);

    SceneObject* palette = ui.Button(
        panel, "PaletteButton", UiKit::Anchored({0, 0}, {40, layout::BOTTOM_ROWS}, {240, 130}), "Colors", ui::Blue);
    UiKit::Bind(palette->Get<OrinButton>()->onClick, panel, "UISprayController", "OnClick_palleButton");

    spray->paintFill = fill;
    spray->slider_paintRatio = bar;
    spray->mp_ratio = percent->Get<Text>();
    spray->obejct_crearLine = line;
    spray->image_check = check->Get<Image>();
    spray->check_faile = "Texture/Paint/check_off";
    spray->check_ok = "Texture/Paint/check_on";
    spray->palletButton = palette;
    spray->PaintCompleteRatio = PAINT_COMPLETE_RATIO;
    meter->SetActive(false);
    palette->SetActive(false);
}

/// The spray view is fitted to each vehicle between the colour panel's sliders and the spray meter above and
/// the done and palette buttons below (the selector, made later by the HUD, is found through the HUD).
void AddViewFit(LevelObjects& level) {
    auto* fit = level.systems.sprayMode->Add<Orin::Velmora::SprayViewFit>();
    fit->hudAbove = {level.hud.colorPanel->FindChild("SliderPlate"), level.hud.sprayPanel->FindChild("PaintMeter"),
                     level.hud.sprayPanel->FindChild("PaintMeter")->FindChild("Plate")};
    fit->hudBelow = {level.hud.colorPanel->FindChild("DoneButton"), level.hud.sprayPanel->FindChild("PaletteButton")};
    fit->pitch = SPRAY_VIEW_PITCH;
    fit->toolStandOff = TOOL_STAND_OFF;
    fit->toolModelDepth = TOOL_SIZED_DEPTH;
    for (SceneObject* piece : level.garage.byBackWall) fit->hiddenWhileFitted.push_back(piece);
}

} // namespace

void BuildPaint(SceneKit& kit, LevelObjects& level) {
    for (VehicleObjects& v : level.vehicles) {
        AddColorings(kit, v);
        if (IsSprayVehicle(v.type)) {
            AddPaintTextures(kit, v);
            AddColorChangeables(v, PaintBodyMaterialName(v.type));
        } else {
            AddColorChangeables(v, BodyMaterialName(v.type));
        }
    }

    level.systems.colorChange->Add<ColorChangeableManager>();

    const SprayMaterials materials = DefineSprayMaterials(kit.Book());
    SceneObject* tool = BuildSprayTool(kit, materials);
    SceneObject* simple = BuildSimpleSprayTool(kit, materials);
    level.extraRoots.push_back(tool);
    level.extraRoots.push_back(simple);
    auto* mode = level.systems.sprayMode->Add<Orin::Velmora::ColorChangeableSprayMode>();
    mode->pf_spray_ToLine = tool;
    mode->pf_spray = simple;
    AddRotation(kit, level);

    const UiKit ui(kit.GetWorld());
    BuildColorPanel(ui, level);
    BuildSprayPanel(ui, level);
    AddViewFit(level);
}

} // namespace Orin::Velmora::Content
