/*
 * Splits each finished model of a set into two objects at the model's centre: a target with a
 * see-through, pulsing copy, and a movable part that takes over the model itself. Initialize does
 * this once, then hides the movables' renderers, switches the targets off and marks each one as
 * not completed. Every converted model adds one entry to targets and one to
 * sequentialMovableParts, so the two lists stay in step if they start out equally long. The car
 * supplies the materials for the copies and the markers for shifting rear parts.
 */
#include "game/build/PlaceablePartSet.h"

#include "game/build/Car.h"
#include "game/build/PlaceablePart.h"
#include "game/build/TranslateWithBack.h"
#include "game/flow/LevelState.h"
#include "kit/AutoAlpha_Pendulum.h"
#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"
#include "platform/core/World.h"
#include "platform/render/Renderer.h"
#include "platform/resources/Resources.h"

namespace Orin::Velmora {

const std::string PlaceablePartSet::MATERIAL_NAME_GLASS = "Glass";
const float PlaceablePartSet::GLASS_AMPLITUDE = 0.7f;

namespace {

// A missing marker counts as the world origin.
Platform::Vec3 WorldPos(const Platform::SceneObject* o) { return o ? o->Place().Position() : Platform::Vec3{0, 0, 0}; }

} // namespace

void PlaceablePartSet::Fields(Platform::FieldVisitor& v) {
    Behaviour::Fields(v);
    v("CollisionForDrag", CollisionForDrag);
    v("models", models);
    v("unusedModels", unusedModels);
    v("icon", iconPath);
    v("MovableArchtype", MovableArchtype);
    v("sequentialMovableParts", sequentialMovableParts);
    v("targets", targets);
    v("sparePartForSpawn", sparePartForSpawn);
    v("initialized", initialized);
    v("completedTargets", completedTargets);
}

// A failed load leaves the icon empty, so the next call tries again and logs again. With an empty
// path nothing is loaded or logged.
std::shared_ptr<const Platform::Sprite> PlaceablePartSet::Icon() {
    if (!icon && !iconPath.empty()) {
        icon = Platform::Resources::Of(GetWorld()).LoadSprite(iconPath);
        if (!icon) Platform::LogError("PlaceablePartSet {0}: no icon at {1}", Owner().Name(), iconPath);
    }
    return icon;
}

void PlaceablePartSet::Initialize(Car& car) {
    Platform::LogInfo("Set - Initialize {0}", Owner().Name());
    // The flag is also one of the visited fields, so a set whose data already says initialized is
    // left as it is.
    if (initialized) return;

    InitializeFromModels(car);
    if (CollisionForDrag) CollisionForDrag->SetActive(false);
    if (!MovableArchtype) Platform::LogError("MovableArchtype is null in set {0}", Owner().Name());
    // Sets are prepared while their vehicle or its parts container may still be hidden: the renderers are
    // switched off wherever they are, so that no part shows before it is dragged.
    for (PlaceablePart* part : AllMovables())
        for (Platform::Renderer* r : part->Owner().GetAllInChildren<Platform::Renderer>(true)) r->SetEnabled(false);

    completedTargets.clear();
    for (const auto& target : targets) {
        if (target) target->SetActive(false);
        // A dead target handle gets an entry too, which keeps completedTargets aligned with
        // targets by index.
        completedTargets.push_back(false);
    }
    initialized = true;
}

void PlaceablePartSet::InitializeFromModels(Car& car) {
    LevelState* loop = LevelState::Current();
    // Without a level state the full-length recipe applies, and that one shifts nothing.
    const RecipeType recipe = loop ? loop->chosenRecipeType : RecipeType::P100_Default;
    for (const auto& handle : models) {
        Platform::SceneObject* model = handle.Get();
        if (!model) {
            Platform::LogError("PlaceablePartSet {0}: a model is missing", Owner().Name());
            continue;
        }
        if (model->Get<TranslateWithBack>()) {
            Platform::Vec3 delta{0, 0, 0};
            if (recipe == RecipeType::P075_Default)
                delta = WorldPos(car.carBack075RecedePos()) - WorldPos(car.carBack100RecedePos());
            else if (recipe == RecipeType::P050_Default)
                delta = WorldPos(car.carBack050RecedePos()) - WorldPos(car.carBack100RecedePos());
            // Has to come before the centre is taken, or the target and the movable would be
            // created at the unshifted place.
            model->Place().Translate(delta, Platform::Space::World);
            Platform::LogInfo("TranslateWithBack {0}: ({1}, {2}, {3})", model->Name(), delta.x, delta.y, delta.z);
        }
        // The model's own position is only the fallback; the middle of the renderer's bounds
        // replaces it when there is a renderer.
        Platform::Vec3 center = model->Place().Position();
        if (Platform::Renderer* r = model->Get<Platform::Renderer>())
            center = r->WorldBounds().center;
        else
            Platform::LogError("PlaceablePartSet {0}: model {1} has no renderer", Owner().Name(), model->Name());
        // The target comes first because InitializeMovable moves the model under the new movable.
        // In the other order the target, created under the model's current parent, would become a
        // child of the movable and be dragged along with it.
        InitializeTarget(car, *model, center);
        InitializeMovable(*model, center);
    }
    for (const auto& unused : unusedModels)
        if (unused) unused->SetActive(false);
}

void PlaceablePartSet::InitializeTarget(Car& car, Platform::SceneObject& o, Platform::Vec3 center) {
    Platform::World& world = GetWorld();
    Platform::SceneObject* target = world.CreateObject("T " + o.Name(), o.Parent());
    target->Place().SetPosition(center);

    // The ghost is a copy, so its material and shadow changes leave the model that the player
    // drags as it was.
    Platform::SceneObject* ghost = world.Instantiate(o, o.Parent());
    ghost->SetParent(target, true);

    bool lastSlotGlass = false;
    if (Platform::Renderer* r = ghost->Get<Platform::Renderer>()) {
        const auto& originals = car.originalMaterials();
        const auto& alphas = car.alphaMaterials();
        for (std::size_t i = 0; i < r->MaterialCount(); ++i) {
            for (std::size_t j = 0; j < originals.size(); ++j) {
                const auto current = r->SharedMaterial(i);
                if (!current || !originals[j]) continue;
                // The slot's material only has to contain the original's name, so a name with
                // something added still matches: "Body 2" matches "Body".
                if (current->Name().find(originals[j]->Name()) == std::string::npos) continue;
                // The two material lists are paired by index, and a slot without a partner keeps
                // its material.
                if (j < alphas.size() && alphas[j])
                    r->SetSharedMaterial(i, alphas[j]);
                else
                    Platform::LogError("PlaceablePartSet {0}: no see-through material for {1}", Owner().Name(),
                                       originals[j]->Name());
            }
            const auto current = r->SharedMaterial(i);
            // Overwritten on every pass, so the last slot alone decides, judged by the material it
            // wears after any swap. Slots of glass and then metal give false.
            lastSlotGlass = current && current->Name().find(MATERIAL_NAME_GLASS) != std::string::npos;
        }
        r->castShadows = false;
        r->receiveShadows = false;
    }

    AutoAlpha_Pendulum* pulse = ghost->Add<AutoAlpha_Pendulum>();
    if (lastSlotGlass) pulse->amplitude = GLASS_AMPLITUDE;

    targets.emplace_back(target);
}

// The movable stands at the model's centre, so scaling it makes the model grow and shrink about
// its middle and not about its own origin.
void PlaceablePartSet::InitializeMovable(Platform::SceneObject& o, Platform::Vec3 center) {
    Platform::SceneObject* movable = GetWorld().CreateObject("M " + o.Name(), o.Parent());
    movable->Place().SetPosition(center);
    PlaceablePart* part = movable->Add<PlaceablePart>();
    o.SetParent(movable, true);
    sequentialMovableParts.emplace_back(part);
    // With no archetype given, the first model's part takes that role while also staying in the
    // sequential list.
    if (!MovableArchtype) MovableArchtype = part;
}

// Callers must cope with repeats: two models and no preset archetype give three entries, the first
// part twice and then the second. Dead handles are left out.
std::vector<PlaceablePart*> PlaceablePartSet::AllMovables() const {
    std::vector<PlaceablePart*> all;
    if (PlaceablePart* archetype = MovableArchtype.Get()) all.push_back(archetype);
    for (const auto& part : sequentialMovableParts)
        if (PlaceablePart* p = part.Get()) all.push_back(p);
    return all;
}

VELMORA_REGISTER(PlaceablePartSet)

} // namespace Orin::Velmora
