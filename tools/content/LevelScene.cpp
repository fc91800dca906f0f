/*
 * Assembles the level's object tree in a World and turns it into JSON text. BuildLevelScene
 * creates the material root, the garage, the vehicles and the empty holder objects, then passes
 * the collected pointers through the builders in a fixed order. WriteLevelScene fills the material
 * library from the book, serializes the roots and hands the raw text to ShortenFloats, which
 * parses it, rounds its numbers and prints it again in a readable layout. The library component
 * must be in place before writing, because WriteLevelScene dereferences it unchecked.
 */
#include "tools/content/LevelScene.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>

#include <nlohmann/json.hpp>

#include "platform/core/SceneFile.h"
#include "platform/render/MaterialLibrary.h"
#include "tools/content/Builders.h"
#include "tools/content/UiKit.h"

namespace Orin::Velmora::Content {

using namespace Platform;

// WriteLevelScene serializes just this list, so a builder that creates another root has to add it
// to extraRoots to get it into the file. Vehicles need no entry: they hang below the garage root.
std::vector<const SceneObject*> LevelObjects::Roots() const {
    std::vector<const SceneObject*> roots{materials,     garage.camera, garage.light,
                                          garage.garage, systems.root,  hud.canvas};
    roots.insert(roots.end(), extraRoots.begin(), extraRoots.end());
    return roots;
}

namespace {

SystemObjects MakeSystems(World& world) {
    SystemObjects s;
    s.root = world.CreateObject("Systems");
    auto add = [&](const char* name) { return world.CreateObject(name, s.root); };
    s.gameLoop = add("GameLoopManager");
    s.user = add("UserManager");
    s.sceneFlow = add("SceneFlow");
    s.capture = add("CaptureTool");
    s.ads = add("AdManager");
    s.adMediation = add("AdMediationManager");
    s.analytics = add("AnalyticsEventManager");
    s.designEvents = add("DesignEventManager");
    s.attribution = add("AttributionManager");
    s.push = add("LocalPushNotification");
    s.chooseCar = add("ChooseCarManager");
    s.moveRear = add("MoveRearManager");
    s.placeParts = add("PlacePartsManager");
    s.colorChange = add("ColorChangeableManager");
    s.sprayMode = add("ColorChangeableSprayMode");
    s.selling = add("SellingManager");
    s.garageUpgrade = add("GarageUpgradeManager");
    return s;
}

HudObjects MakeHud(World& world) {
    UiKit ui(world);
    HudObjects h;
    h.canvas = ui.Rect(nullptr, "Canvas", UiKit::Stretch());
    // Siblings are created in drawing order, so moving an add() call changes which screen covers
    // which; Overlay stays last to lie over all the others.
    auto add = [&](const char* name) { return ui.Rect(h.canvas, name, UiKit::Stretch()); };
    h.hud = add("HUD");
    h.tutorial = add("Tutorial");
    h.colorPanel = add("ColorPanel");
    h.sprayPanel = add("SprayPanel");
    h.resultPanel = add("ResultPanel");
    h.garagePanel = add("GaragePanel");
    h.endScreens = add("EndScreens");
    h.gaugeScreen = add("GaugeScreen");
    h.overlay = add("Overlay");
    return h;
}

} // namespace

LevelObjects BuildLevelScene(SceneKit& kit) {
    LevelObjects level;
    level.materials = kit.GetWorld().CreateObject("Materials");
    level.garage = BuildGarage(kit);
    // Max is the count of real types, and pushing in enum order makes vehicles[i] the vehicle of
    // CarType i.
    for (int i = 0; i < static_cast<int>(CarType::Max); ++i) {
        const auto type = static_cast<CarType>(i);
        level.vehicles.push_back(BuildVehicle(kit, level.garage.carFolder, type, type == SHOWN_VEHICLE));
    }
    level.systems = MakeSystems(kit.GetWorld());
    level.hud = MakeHud(kit.GetWorld());
    BuildCatalog(kit, level);
    BuildPhases(kit, level);
    BuildPaint(kit, level);
    BuildEconomy(kit, level);
    BuildHud(kit, level);
    BuildFlow(kit, level);
    BuildAudio(kit, level);
    // Still empty here; WriteLevelScene assigns its materials once the set of used ones is final.
    level.materials->Add<MaterialLibrary>();
    return level;
}

namespace {

// Works in place and recursively. Integers, strings and booleans match neither branch and stay as
// they are.
void ShortenFloats(nlohmann::json& j) {
    if (j.is_number_float()) {
        // A tenth of a millimetre (or of a degree, or 1/10000 of a colour step) is below anything visible,
        // and rounding to it keeps the sums of the builders (1.0450001) out of the file. The shortest text of
        // the float then reads back as exactly that float.
        double rounded = std::round(j.get<double>() * 1e4) / 1e4;
        // For example, -0.00003 rounds to -0.0, which compares equal to 0 and is replaced by a
        // positive zero.
        if (rounded == 0) rounded = 0; // no "-0.0"
        char buffer[32];
        // The cast to float limits the digits to what single precision can tell apart: 123456.7891
        // becomes "123456.79". to_chars writes no terminator, so one is added for strtod.
        const auto result = std::to_chars(buffer, buffer + sizeof buffer, static_cast<float>(rounded));
        *result.ptr = '\0';
        // Parsing the short text as a double keeps it short when dumped. Storing the float itself
        // would widen 1.045 to 1.04499995... in the file.
        j = std::strtod(buffer, nullptr);
    } else if (j.is_structured()) {
        for (auto& item : j) ShortenFloats(item);
    }
}

/// Members as a reader looks for them: what it is first, its children last.
std::vector<std::string> MemberOrder(const nlohmann::json& object) {
    static const char* const FIRST[] = {"name",  "type", "id",       "active",   "enabled",
                                        "layer", "keep", "position", "rotation", "scale"};
    static const char* const LAST[] = {"components", "children"};
    std::vector<std::string> keys;
    for (const char* k : FIRST)
        if (object.contains(k)) keys.push_back(k);
    // nlohmann::json keeps object keys sorted, so members in neither list come out alphabetically:
    // children, mesh, name becomes name, mesh, children.
    for (auto it = object.begin(); it != object.end(); ++it)
        if (std::find(std::begin(FIRST), std::end(FIRST), it.key()) == std::end(FIRST) &&
            std::find(std::begin(LAST), std::end(LAST), it.key()) == std::end(LAST))
            keys.push_back(it.key());
    for (const char* k : LAST)
        if (object.contains(k)) keys.push_back(k);
    return keys;
}

std::string Flat(const nlohmann::json& j) {
    if (!j.is_structured()) return j.dump();
    std::string out = j.is_object() ? "{" : "[";
    bool first = true;
    auto next = [&] {
        if (!first) out += ", ";
        first = false;
    };
    if (j.is_object()) {
        for (const std::string& key : MemberOrder(j)) {
            next();
            // The key goes through dump() as well, so quotes and control characters in it are
            // escaped.
            out += nlohmann::json(key).dump() + ": " + Flat(j.at(key));
        }
    } else {
        for (const auto& item : j) {
            next();
            out += Flat(item);
        }
    }
    return out + (j.is_object() ? "}" : "]");
}

/// Short values on one line, longer ones one member per line: small diffs when content changes, and a file a
/// third of the size of one value per line.
void Print(const nlohmann::json& j, int depth, std::string& out) {
    constexpr std::size_t INLINE_WIDTH = 100;
    const std::string flat = Flat(j);
    // The width counts the indent but not the member's key or comma: at depth 4 an array of 96
    // characters stays on one line and one of 97 is split. Scalars are never split, however long.
    if (!j.is_structured() || j.empty() || flat.size() + static_cast<std::size_t>(depth) <= INLINE_WIDTH) {
        out += flat;
        return;
    }
    const std::string pad(static_cast<std::size_t>(depth + 1), ' ');
    const bool object = j.is_object();
    out += object ? "{\n" : "[\n";
    std::size_t i = 0;
    auto member = [&](const std::string* key, const nlohmann::json& value) {
        out += pad;
        if (key) out += nlohmann::json(*key).dump() + ": ";
        Print(value, depth + 1, out);
        // Counting before comparing leaves the last member without a comma, which JSON forbids
        // there. This relies on MemberOrder returning each key exactly once.
        out += ++i < j.size() ? ",\n" : "\n";
    };
    if (!object) {
        for (const auto& item : j) member(nullptr, item);
    } else {
        for (const std::string& key : MemberOrder(j)) member(&key, j.at(key));
    }
    out += std::string(static_cast<std::size_t>(depth), ' ') + (object ? "}" : "]");
}

} // namespace

std::string ShortenFloats(std::string_view json) {
    // Malformed text makes parse throw, and the exception passes on to the caller.
    nlohmann::json j = nlohmann::json::parse(json);
    ShortenFloats(j);
    std::string out;
    Print(j, 0, out);
    return out + "\n";
}

bool WriteLevelScene(const LevelObjects& level, const MaterialBook& book, std::string& out, std::string* error) {
    // Only the materials something used are written.
    level.materials->Get<MaterialLibrary>()->materials = book.UsedDefinitions();
    std::string raw;
    // On failure `out` keeps its old content, and the caller has only `error` to go by.
    if (!WriteSceneJson(level.Roots(), raw, error)) return false;
    out = ShortenFloats(raw);
    return true;
}

} // namespace Orin::Velmora::Content
