// velmora-content: generates the level scene (content/scenes/Level_00001.json) from code, loads the written
// file back to check it, and prints a summary.
//
//   velmora-content [--out FILE] [--no-check]
#include <algorithm>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

#include "game/build/Car.h"
#include "game/build/CarList.h"
#include "game/build/LimoRecipe.h"
#include "game/build/MoveRearManager.h"
#include "game/build/PlaceablePartSet.h"
#include "game/build/SectionRecipe.h"
#include "platform/core/Enum.h"
#include "platform/core/SceneManager.h"
#include "platform/core/World.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/MeshCollider.h"
#include "platform/render/Camera.h"
#include "platform/render/MaterialLibrary.h"
#include "platform/render/MeshRenderer.h"
#include "tools/content/LevelScene.h"
#include "tools/content/MeshKit.h"
#include "tools/content/VehicleShapes.h"

using namespace Platform;
using namespace Orin::Velmora;
using namespace Orin::Velmora::Content;

namespace {

// Counts the object itself and everything below it, so a root with two childless children gives 3.
std::size_t CountObjects(const SceneObject& o) {
    std::size_t n = 1;
    for (std::size_t i = 0; i < o.ChildCount(); ++i) n += CountObjects(*o.Child(i));
    return n;
}

std::size_t CountComponents(const SceneObject& o) {
    std::size_t n = o.ComponentCount();
    for (std::size_t i = 0; i < o.ChildCount(); ++i) n += CountComponents(*o.Child(i));
    return n;
}

/// The share of a portrait screen the vehicle covers from the main camera, without its part models.
void PrintFraming(const VehicleObjects& v, const Camera& camera) {
    // The ranges start inverted so that the first projected corner sets both ends.
    float minX = 1e9f, maxX = -1e9f, minY = 1e9f, maxY = -1e9f;
    std::vector<Renderer*> renderers;
    v.root->GetAllInChildren(renderers, true);
    for (Renderer* r : renderers) {
        if (r->Owner().IsDescendantOf(*v.parts)) continue;
        const Bounds b = r->WorldBounds();
        // The three bits of c pick the minimum or maximum on each axis: c = 5 takes max x, min y,
        // max z. All eight corners are projected because any of them can be the outermost one on
        // screen.
        for (int c = 0; c < 8; ++c) {
            const Vec3 corner{c & 1 ? b.Max().x : b.Min().x, c & 2 ? b.Max().y : b.Min().y,
                              c & 4 ? b.Max().z : b.Min().z};
            const Vec3 s = camera.WorldToScreenPoint(corner);
            minX = std::min(minX, s.x);
            maxX = std::max(maxX, s.x);
            minY = std::min(minY, s.y);
            maxY = std::max(maxY, s.y);
        }
    }
    const ScreenSize& screen = camera.GetWorld().Screen();
    // Dividing by the screen size prints fractions: 108 of 1080 pixels is 0.10, and a value below
    // 0 or above 1 lies off screen.
    std::printf("    on screen x %.2f..%.2f  y %.2f..%.2f", minX / screen.width, maxX / screen.width,
                minY / screen.height, maxY / screen.height);
}

// Although `level` is const, the objects it points to are moved and scaled for the second framing
// and put back afterwards. Call it after the scene text is made, so that no temporary pose can
// reach the file.
void PrintBuildSummary(const LevelObjects& level) {
    const Camera& camera = *level.garage.camera->Get<Camera>();
    std::printf("Vehicles (length axis +X, nose at +X; paint layer %d):\n", PAINT_LAYER);
    for (const VehicleObjects& v : level.vehicles) {
        std::size_t models = 0;
        for (const PartSetObjects& s : v.partSets) models += s.models.size();
        const VehicleShape& shape = ShapeOf(v.type);
        std::printf("  %-18s %3zu objects, %zu body panels, %zu part sets (%zu models), %.2f m + %.2f m stretch%s\n",
                    std::string(EnumName(v.type)).c_str(), CountObjects(*v.root), v.bodyPanels.size(),
                    v.partSets.size(), models, shape.front + shape.rear, shape.stretch,
                    v.root->ActiveSelf() ? "  [shown]" : "");
        PrintFraming(v, camera);
        // Full length: the rear at Recede100 with the middle grown to fill the gap.
        const Vec3 rest = v.back->Place().LocalPosition();
        v.back->Place().SetLocalPosition(v.recede100->Place().LocalPosition());
        // The x scale is the same number that is printed as metres of stretch; y and z keep their
        // size.
        v.middle->Place().SetLocalScale({shape.stretch, 1, 1});
        std::printf(";  stretched");
        PrintFraming(v, camera);
        std::printf("\n    parts:");
        for (const PartSetObjects& s : v.partSets) {
            // One model riding with the back is enough to mark the whole set as rear.
            const bool rear =
                std::any_of(s.models.begin(), s.models.end(), [](const PartModel& m) { return m.ridesWithBack; });
            std::printf(" %s %zu%s", s.folder->Name().c_str(), s.models.size(), rear ? " (rear)" : "");
        }
        std::printf(";  ghosts:");
        // Both lists are read with the same index, so each original material needs its alpha
        // partner at the same position.
        for (std::size_t i = 0; i < v.originalMaterials.size(); ++i)
            std::printf(" %s>%s", v.originalMaterials[i].c_str(), v.alphaMaterials[i].c_str());
        std::printf("\n");
        // The back returns to its saved position, the middle to the constant MIDDLE_REST. A
        // changed rest scale must therefore go through that constant.
        v.back->Place().SetLocalPosition(rest);
        v.middle->Place().SetLocalScale({MIDDLE_REST, 1, 1});
    }
}

/// Every vehicle is in the catalogue, and every length its stretch buttons offer (at any stage) has a recipe
/// of at least three sections, each with part sets whose models, drag surface and icon exist.
template <class Problem>
void CheckCatalogue(World& world, Problem& problem) {
    // Without the list no vehicle can be looked up, so this is reported once and the remaining
    // checks are skipped.
    SceneObject* folder = world.Find("Garage/CarFolder");
    const CarList* list = folder ? folder->Get<CarList>() : nullptr;
    if (!list) {
        problem("no CarList on Garage/CarFolder");
        return;
    }
    for (int i = 0; i < static_cast<int>(CarType::Max); ++i) {
        const auto type = static_cast<CarType>(i);
        const std::string name(EnumName(type));
        const Car* car = list->Find(type);
        if (!car) {
            // Going on to the next type keeps one missing car from causing a run of follow-up
            // problems, and avoids using the null pointer.
            problem("the catalogue has no " + name);
            continue;
        }
        if (car->originalMaterialNames().size() != car->alphaMaterialNames().size())
            problem(name + ": originalMaterials and alphaMaterials differ in length");
        // Collects the recipes offered at stages 1 and 5. One offered at both is kept once, so its
        // problems are not reported twice.
        std::vector<RecipeType> offered;
        for (std::int32_t stage : {1, 5})
            for (const auto& b : MoveRearManager::StretchButtons(type, stage))
                if (std::find(offered.begin(), offered.end(), b.recipe) == offered.end()) offered.push_back(b.recipe);
        for (RecipeType r : offered) {
            const std::string where = name + " " + std::string(EnumName(r));
            const LimoRecipe* recipe = car->GetRecipe(r);
            if (!recipe) {
                problem(where + " has no recipe");
                continue;
            }
            // A short recipe is not skipped: the sections it does have are still checked below.
            if (recipe->sectionRecipes.size() < 3) problem(where + " has fewer than three sections");
            for (std::size_t s = 0; s < recipe->sectionRecipes.size(); ++s) {
                const SectionRecipe* section = recipe->sectionRecipes[s].Get();
                // A section reference that does not resolve and a section without sets give the
                // same message. The index in it counts from 0, so "section 0" is the first.
                if (!section || section->sets.empty()) {
                    problem(where + " section " + std::to_string(s) + " has no part set");
                    continue;
                }
                for (const auto& handle : section->sets) {
                    PlaceablePartSet* set = handle.Get();
                    if (!set) {
                        problem(where + " section " + std::to_string(s) + " names a missing set");
                        continue;
                    }
                    if (set->models.empty()) problem(set->Owner().Path() + " has no models");
                    // A null reference and a model belonging to another vehicle are both reported
                    // here, with one line for each bad entry.
                    for (const auto& model : set->models)
                        if (!model || !model->IsDescendantOf(car->Owner()))
                            problem(set->Owner().Path() + " names a model outside its vehicle");
                    // Needs both the reference and a BoxCollider on the object it names.
                    if (!set->CollisionForDrag || !set->CollisionForDrag->Get<BoxCollider>())
                        problem(set->Owner().Path() + " has no drag surface");
                    if (!set->Icon()) problem(set->Owner().Path() + " has no icon");
                }
            }
        }
    }
}

/// Loads the written text as the game would and checks what the game relies on. Returns the problems.
int CheckWritten(const std::string& text, const std::filesystem::path& contentDir) {
    // A fresh world, separate from the one that built the scene, so the check sees what the text
    // and the content directory carry and no leftovers of the builders. The log has to be captured
    // because its error lines are counted at the end.
    WorldOptions options;
    options.contentDir = contentDir;
    options.echoLog = false;
    options.captureLog = true;
    World world(options);
    WorldScope scope(world);
    // As the game does: the rooms (the resources' mesh loader among them) start before the scene loads.
    world.Boot();
    // The scene comes from `text` in memory, while the mesh assets belong to contentDir and must
    // have been written before.
    world.Scenes().RegisterScene(LEVEL_SCENE_NAME, text);
    int problems = 0;
    // Prints and counts but does not stop, so one run shows as many problems as it can. The count
    // is the return value, and main turns a non-zero one into a failing exit code.
    auto problem = [&](const std::string& line) {
        std::printf("  problem: %s\n", line.c_str());
        ++problems;
    };
    if (!world.Scenes().LoadNow(LEVEL_SCENE_NAME)) problem("the scene is refused");

    std::size_t objects = 0, components = 0, renderers = 0, colliders = 0, materials = 0;
    for (const auto& root : world.Roots()) {
        objects += CountObjects(*root);
        components += CountComponents(*root);
        for (MeshRenderer* r : root->GetAllInChildren<MeshRenderer>(true)) {
            ++renderers;
            r->SharedMaterials(); // names a missing material in the log
            if (!r->GetMesh()) problem("no mesh on " + r->Owner().Path());
        }
        colliders += root->GetAllInChildren<MeshCollider>(true).size();
        for (MaterialLibrary* l : root->GetAllInChildren<MaterialLibrary>(true)) materials += l->materials.size();
    }
    // As written, before the selection phase hides every vehicle at its start.
    int shown = 0;
    // A vehicle that is not found is passed over here; the loop after the steps reports it by
    // name.
    for (int i = 0; i < static_cast<int>(CarType::Max); ++i)
        if (SceneObject* car = world.Find("Garage/CarFolder/" + std::string(EnumName(static_cast<CarType>(i)))))
            shown += car->ActiveSelf() ? 1 : 0;
    // Runs before the world is stepped, so it judges the catalogue as loaded.
    CheckCatalogue(world, problem);
    // Errors logged during these two steps are picked up by the log loop further down.
    world.Step();
    world.Step();

    for (int i = 0; i < static_cast<int>(CarType::Max); ++i) {
        const std::string name(EnumName(static_cast<CarType>(i)));
        SceneObject* car = world.Find("Garage/CarFolder/" + name);
        if (!car) {
            problem("no vehicle " + name);
            continue;
        }
        // "Back/Middle" is a path: the middle has to sit under Back, not just somewhere in the
        // vehicle.
        for (const char* child :
             {"Head", "HeadParts", "Back", "Back/Middle", "Parts", "CutPos", "Recede050", "Recede075", "Recede100"})
            if (!car->FindChild(child)) problem(name + " has no " + child);
        for (MeshRenderer* r : car->GetAllInChildren<MeshRenderer>(true)) {
            const SceneObject& o = r->Owner();
            // rfind with position 0 is a prefix test: "BodyDoor" matches, "CarBody" does not. A
            // matching panel needs both the paint layer and a mesh collider, and lacking either
            // one is a problem.
            if (o.Name().rfind("Body", 0) == 0 && (o.Layer() != PAINT_LAYER || !o.Get<MeshCollider>()))
                problem(o.Path() + " is a body panel without a paint collider");
        }
    }
    // Fails for none as well as for two or more.
    if (shown != 1) problem("exactly one vehicle should be shown, not " + std::to_string(shown));
    // Comes last so that errors from booting, loading, the material lookups and the steps are all
    // counted.
    for (const LogLine& line : world.GetLog().Lines())
        if (line.error) problem("error line: " + line.text);

    std::printf("Loaded back: %zu objects, %zu components (%zu mesh renderers, %zu mesh colliders), %zu materials, "
                "%d problems\n",
                objects, components, renderers, colliders, materials, problems);
    return problems;
}

} // namespace

// Exit codes are 0 for success, 1 when building, writing or checking fails, and 2 for bad
// arguments. The mesh assets are written first, then the scene file, and the check runs last
// because it needs the meshes in place.
int main(int argc, char** argv) {
    std::filesystem::path out =
        std::filesystem::path(VELMORA_CONTENT_DIR) / "scenes" / (std::string(LEVEL_SCENE_NAME) + ".json");
    bool check = true;
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        // An "--out" without a value after it fails this test and ends in the usage message.
        if (arg == "--out" && i + 1 < argc) {
            // This moves the meshes too, as their directory is derived from the scene path:
            // /tmp/c/scenes/L.json sends them to /tmp/c/Mesh.
            out = argv[++i];
        } else if (arg == "--no-check") {
            check = false;
        } else {
            std::fprintf(stderr, "usage: velmora-content [--out FILE] [--no-check]\n");
            return 2;
        }
    }

    // The scene lies in <content>/scenes/; its mesh assets go to <content>/Mesh/.
    const std::filesystem::path contentDir = std::filesystem::absolute(out).parent_path().parent_path();
    // Declared outside the try block because the text is saved and checked after the building
    // world has been destroyed.
    std::string text;
    try {
        WorldOptions options;
        options.echoLog = false;
        options.captureLog = true;
        World world(options);
        WorldScope scope(world);
        // The kit is constructed from the world and the book, so both are declared before it and
        // outlive it.
        MaterialBook book;
        SceneKit kit(world, book);
        const LevelObjects level = BuildLevelScene(kit);
        std::string error;
        if (!WriteLevelScene(level, book, text, &error)) {
            std::fprintf(stderr, "velmora-content: %s\n", error.c_str());
            return 1;
        }
        PrintBuildSummary(level);
        const MeshAssets& meshes = MeshAssets::Of(world);
        // Returning here leaves an existing scene file untouched, since that is opened further
        // down.
        if (!meshes.Write(contentDir.string())) return 1;
        std::printf("Wrote %zu mesh assets (%zu triangles) under %s\n", meshes.Count(), meshes.Triangles(),
                    (contentDir / "Mesh").string().c_str());
        // Errors logged while building are shown but do not change the exit code.
        for (const LogLine& line : world.GetLog().Lines())
            if (line.error) std::fprintf(stderr, "velmora-content: while building: %s\n", line.text.c_str());
    } catch (const std::exception& e) {
        // This also catches the parse errors nlohmann::json throws inside ShortenFloats.
        std::fprintf(stderr, "velmora-content: %s\n", e.what());
        return 1;
    }

    if (out.has_parent_path()) {
        // With an error code the call does not throw; a directory that could not be made shows up
        // as a failed write below.
        std::error_code ec;
        std::filesystem::create_directories(out.parent_path(), ec);
    }
    // Binary mode keeps "\n" as one byte on Windows too, so the file has the size printed at the
    // end.
    std::ofstream file(out, std::ios::binary | std::ios::trunc);
    file << text;
    // Closing flushes the buffer, so testing the stream afterwards catches a full disk as well as
    // a file that could not be opened.
    file.close();
    if (!file) {
        std::fprintf(stderr, "velmora-content: cannot write %s\n", out.string().c_str());
        return 1;
    }
    std::printf("Wrote %s (%zu bytes)\n", out.string().c_str(), text.size());
    // A failed check leaves the written files in place for inspection; only the exit code tells.
    if (check && CheckWritten(text, contentDir) != 0) return 1;
    return 0;
}
