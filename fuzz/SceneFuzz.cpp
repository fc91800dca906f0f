// Scene files from hostile bytes: parse, build, load into a fresh world, one frame, describe, write back,
// destroy. The same bytes also go through ReadJsonFields into a struct of every field kind. A refused text
// must say why in one message and leave nothing behind; an accepted one must survive a frame and a write.
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Fields.h"
#include "platform/core/SceneFile.h"
#include "platform/core/SceneObject.h"
#include "platform/core/World.h"

namespace FuzzScene {

using namespace Platform;

// Each input takes two separate paths from LLVMFuzzerTestOneInput: ReadSettings fills a plain
// AllKinds struct, and LoadScene drives the scene loader with a world of its own. Everything and
// Late are the registered components a scene can name, and their Fields methods list the keys that
// can be filled. Everything embeds AllKinds, so both paths meet the same field kinds. A refused
// text ends its path quietly once CheckRefusal accepts the message, while a broken expectation
// goes to Broken, which aborts.
enum class Mood : std::int32_t { Calm, Busy, Loud };
VELMORA_ENUM_NAMES(Mood, {0, "Calm"}, {1, "Busy"}, {2, "Loud"})
/// Without names: scene data gives it as a number.
enum class Raw : std::int32_t { Zero, One };

// Used both as a list element and as a direct member of Shape, so the same Fields method is
// reached through either kind of nesting.
struct Point {
    Vec2 at{0, 0};
    float weight = 1;
    std::vector<std::int32_t> tags;
    void Fields(FieldVisitor& v) {
        v("at", at);
        v("weight", weight);
        v("tags", tags);
    }
};

struct Shape {
    std::string label;
    Mood mood = Mood::Calm;
    std::array<float, 3> extents{1, 1, 1};
    std::vector<Point> points;
    // A reference inside a nested struct: it is reached through AllKinds in both paths, and
    // Everything::OnUpdate follows the one in `shape`.
    Handle<SceneObject> anchor;
    Point centre;
    void Fields(FieldVisitor& v) {
        v("label", label);
        v("mood", mood);
        v("extents", extents);
        v("points", points);
        v("anchor", anchor);
        v("centre", centre);
    }
};

/// Every kind of field a component can declare.
struct AllKinds {
    std::int32_t count = 0;
    float speed = 1;
    bool on = true;
    std::string label = "all";
    Vec2 v2{0, 0};
    Vec3 v3{0, 0, 0};
    Vec4 v4{0, 0, 0, 0};
    Quat turn = Quat(1, 0, 0, 0);
    Color tint = Color::White();
    Mood mood = Mood::Busy;
    Raw raw = Raw::Zero;
    // std::vector<bool> packs its elements and hands out proxies instead of bool references, so it
    // cannot be read the way the other lists are.
    std::vector<bool> flags;
    std::vector<std::string> words;
    std::vector<std::vector<std::int32_t>> grid;
    // The length is fixed at two, so unlike the vectors it cannot grow to fit the list in the
    // text.
    std::array<std::int32_t, 2> pair{0, 0};
    std::vector<Mood> moods;
    std::vector<Color> palette;
    Shape shape;
    // The deepest nesting here: shapes, then points, then tags puts three lists inside one
    // another.
    std::vector<Shape> shapes;

    // Everything::Fields and ReadSettings call this directly, so these keys sit beside their own
    // keys and not under a nested name. A key added here must not clash with those of either
    // caller.
    void Fields(FieldVisitor& v) {
        v("count", count);
        v("speed", speed);
        v("on", on);
        v("label", label);
        v("v2", v2);
        v("v3", v3);
        v("v4", v4);
        v("turn", turn);
        v("tint", tint);
        v("mood", mood);
        v("raw", raw);
        v("flags", flags);
        v("words", words);
        v("grid", grid);
        v("pair", pair);
        v("moods", moods);
        v("palette", palette);
        v("shape", shape);
        v("shapes", shapes);
    }
};

class Everything : public Behaviour {
    VELMORA_COMPONENT(Everything, Behaviour)

public:
    AllKinds all;
    Handle<SceneObject> target;
    Handle<Everything> peer;
    std::vector<Handle<SceneObject>> others;
    std::vector<Handle<Everything>> peers;
    // Not listed in Fields, so it starts at 0 and counts only the OnUpdate calls.
    int frames = 0;

    void Fields(FieldVisitor& v) override {
        Behaviour::Fields(v);
        all.Fields(v);
        v("target", target);
        v("peer", peer);
        v("others", others);
        v("peers", peers);
    }

    // Following every reference in a frame shows a handle the loader left pointing at nothing valid.
    void OnUpdate() override {
        ++frames;
        std::size_t seen = 0;
        if (SceneObject* o = target.Get()) seen += o->ChildCount();
        // Nothing here stops `peer` from naming this same component; its count then already
        // includes the current frame, giving 1 on the first.
        if (Everything* p = peer.Get()) seen += static_cast<std::size_t>(p->frames);
        for (const auto& h : others)
            if (SceneObject* o = h.Get()) seen += o->Name().size();
        for (const auto& h : peers)
            if (Everything* p = h.Get()) seen += p->all.words.size();
        if (SceneObject* o = all.shape.anchor.Get()) seen += o->ComponentCount();
        // Storing the lowest bit of `seen` gives the reads above a visible result. XOR cannot
        // overflow: with seen = 3, a count of 6 becomes 7, and a count of 7 becomes 6.
        all.count ^= static_cast<std::int32_t>(seen & 1);
    }
};
VELMORA_REGISTER(Everything)

/// A plain component (not a behaviour) with a late tick.
class Late : public Component {
    VELMORA_COMPONENT(Late, Component)

public:
    std::int32_t value = 0;
    // A component can link to its own type, so scenes can form chains and loops. OnLateUpdate
    // follows a single link, so a loop cannot hang the frame.
    Handle<Late> next;
    void Fields(FieldVisitor& v) override {
        v("value", value);
        v("next", next);
    }
    void OnLateUpdate() override {
        if (Late* n = next.Get()) value += n->value & 1;
    }
};
VELMORA_REGISTER(Late)

[[noreturn]] void Broken(const char* what, const std::string& detail) {
    std::fprintf(stderr, "scene fuzz: %s\n%s\n", what, detail.c_str());
    // The abort is what makes libFuzzer report a crash and save the input. It also lets callers go
    // on without a return after a failed check.
    std::abort();
}

/// A refusal is one line that names what was being read.
void CheckRefusal(const char* step, const std::string& error, std::string_view label, std::string_view text) {
    // Checked first, because an empty message would also fail the label search below. The input
    // itself is printed here, as there is no message to show.
    if (error.empty()) Broken(step, "refused without a reason\n" + std::string(text));
    if (error.find(label) == std::string::npos) Broken(step, "the refusal does not name the file\n" + error);
    for (char c : error)
        if (c == '\n' || c == '\r') Broken(step, "the refusal is not one line\n" + error);
}

// Log output is off in both forms because the checks here read the `error` string, not log lines.
WorldOptions Quiet() {
    WorldOptions options;
    options.echoLog = false;
    options.captureLog = false;
    return options;
}

void ReadSettings(std::string_view text) {
    AllKinds settings;
    Handle<SceneObject> reference;
    std::string error;
    const bool ok = ReadJsonFields(
        text, "fuzz settings",
        [&](FieldVisitor& v) {
            settings.Fields(v);
            // Adds one top-level reference to the keys of AllKinds, so the check after the read
            // has a known handle to look at.
            v("reference", reference);
        },
        &error);
    if (!ok) CheckRefusal("ReadJsonFields", error, "fuzz settings", text);
    // No scene is loaded on this path, so an accepted text must leave the handle without an
    // object.
    if (ok && reference.GetObject()) Broken("ReadJsonFields accepted a reference", std::string(text));
}

void LoadScene(std::string_view text) {
    // A new world for each input keeps objects from carrying over. It is declared first and so
    // destroyed last, after the scope and the object lists that depend on it.
    World world(Quiet());
    WorldScope scope(world);
    std::string error;
    std::shared_ptr<const SceneData> data = SceneData::Parse(text, "scene 'Fuzz'", &error);
    if (!data) {
        CheckRefusal("Parse", error, "scene 'Fuzz'", text);
        return;
    }
    std::vector<std::unique_ptr<SceneObject>> roots;
    if (!BuildObjects(world, *data, roots, &error)) {
        CheckRefusal("BuildObjects", error, "scene 'Fuzz'", text);
        // Both places are checked: `roots` holds what would be handed back, and the world's count
        // catches objects created but never returned.
        if (!roots.empty() || world.ObjectCount() != 0) Broken("a refused scene left objects behind", error);
        return;
    }
    std::vector<const SceneObject*> built;
    for (auto& root : roots) {
        // The raw pointer is taken before the move, since `root` is null afterwards and the
        // describe and write steps still need the object.
        built.push_back(root.get());
        world.AddBuilt(std::move(root));
    }
    world.Step();

    // What was loaded can be described and written out; what is written must load again.
    for (const SceneObject* root : built) (void)Describe(*root);
    std::string written;
    // A false result is tolerated; only text that was actually written has to load again.
    if (WriteSceneJson(built, written, &error)) {
        std::shared_ptr<const SceneData> again = SceneData::Parse(written, "written scene", &error);
        std::vector<std::unique_ptr<SceneObject>> copies;
        // The short circuit matters: when the parse fails, `again` is null and must not be
        // dereferenced. The copies are built while the originals are still in the same world.
        if (!again || !BuildObjects(world, *again, copies, &error))
            Broken("a written scene does not load again", error + "\n" + written);
        // The copies were never added to the world, so they are handed back for disposal and never
        // run a frame.
        for (auto& copy : copies) world.DiscardStaged(std::move(copy));
    }
    world.DestroySceneObjects();
}

} // namespace FuzzScene

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
    // The view copies nothing and has no terminating zero, so readers must rely on its size; an
    // empty input gives an empty view.
    const std::string_view text(reinterpret_cast<const char*>(bytes), size);
    FuzzScene::ReadSettings(text);
    FuzzScene::LoadScene(text);
    return 0;
}
