/*
 * Turns scene data in JSON into staged objects of a world, and writes objects back as JSON. Both
 * directions go through the same kind of field visitor: a component lists its fields, and the
 * reader or writer passed in decides which way the values move. A load builds all objects first,
 * then points references at their targets by file id, then runs the checks the fields asked for,
 * and hands the roots over only if everything succeeded. The first error discards what was built.
 * The table of placement kinds is shared by all loads and guarded by a mutex.
 */
#include "platform/core/SceneFile.h"

#include <cmath>
#include <limits>
#include <map>
#include <mutex>
#include <optional>
#include <unordered_map>

#include <nlohmann/json.hpp>

#include "platform/core/World.h"

namespace Platform {

using Json = nlohmann::json;

struct SceneData::Impl {
    Json root;
};

// Defined here because destroying the owned Impl needs its full definition, which is given above.
SceneData::~SceneData() = default;

// Checks only the outer shape; the entries of "objects" are not looked at until they are built. On
// failure the result is null and `error`, if given, starts with the label. BuildObjects relies on
// the "objects" key being there.
std::shared_ptr<const SceneData> SceneData::Parse(std::string_view jsonText, std::string label, std::string* error) {
    std::shared_ptr<SceneData> data(new SceneData());
    data->mLabel = std::move(label);
    data->mImpl = std::make_unique<Impl>();
    try {
        data->mImpl->root = Json::parse(jsonText.begin(), jsonText.end());
    } catch (const Json::exception& e) {
        // Not only syntax: a number too large for a double is refused with an out_of_range error.
        if (error) *error = data->mLabel + ": not valid JSON: " + e.what();
        return nullptr;
    }
    const Json& root = data->mImpl->root;
    if (!root.is_object() || !root.contains("objects") || !root["objects"].is_array()) {
        if (error) *error = data->mLabel + ": expected an object with an \"objects\" list";
        return nullptr;
    }
    return data;
}

namespace {

std::mutex gKindsMutex;
// A function-local static is built at first use, so a kind may be registered from another file's
// static initialiser. Callers hold gKindsMutex for as long as they use the returned reference.
std::map<std::string, PlacementFactory, std::less<>>& PlacementKinds() {
    static std::map<std::string, PlacementFactory, std::less<>> kinds;
    return kinds;
}

const char* KindName(const Json& j) { return j.type_name(); }

/// Names, keys and texts in a refusal come from the data: they are written on one line.
std::string OneLine(std::string text) { return OneLineText(text); }

/// Objects nest at most this deep: building, activating and destroying a hierarchy recurse per level.
constexpr int MAX_OBJECT_DEPTH = 100;

/// A JSON integer as a signed 64-bit value. Integers above INT64_MAX arrive as unsigned and would wrap.
std::optional<std::int64_t> Integer(const Json& n) {
    // The parser stores non-negative integers as unsigned, so this test comes first: 7 is cast and
    // returned, while 9223372036854775808, one above the largest signed value, yields nothing. A
    // number written as 7.0 is a float and yields nothing either.
    if (n.is_number_unsigned()) {
        const std::uint64_t u = n.get<std::uint64_t>();
        if (u > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max())) return std::nullopt;
        return static_cast<std::int64_t>(u);
    }
    if (n.is_number_integer()) return n.get<std::int64_t>();
    return std::nullopt;
}

std::optional<std::int32_t> Integer32(const Json& n) {
    // 3000000000 passes Integer but is above 2147483647, so it is refused here instead of wrapping
    // to a negative value.
    const std::optional<std::int64_t> v = Integer(n);
    if (!v || *v < std::numeric_limits<std::int32_t>::min() || *v > std::numeric_limits<std::int32_t>::max())
        return std::nullopt;
    return static_cast<std::int32_t>(*v);
}

/// A JSON number as a float; nothing when it is beyond a float's range (it would read as infinity, which
/// no scene means and which cannot be written back).
std::optional<float> Single(const Json& n) {
    if (!n.is_number()) return std::nullopt;
    const double d = n.get<double>();
    // Written as a negated <= so that NaN, which fails the comparison, would be refused too. 1e39
    // is a valid double but beyond the largest float, about 3.4e38, and yields nothing.
    if (!(std::fabs(d) <= static_cast<double>(std::numeric_limits<float>::max()))) return std::nullopt;
    return static_cast<float>(d);
}

/// Reads fields from JSON into a component or placement. Stops at the first error.
class JsonFieldReader final : public FieldVisitor {
public:
    // A reference that is read but not yet pointed at its object. `handle` points into the
    // component or placement being read, so that field must stay at its address until the builder
    // resolves the list.
    struct PendingRef {
        HandleBase* handle;
        std::int64_t id;
        const RefKind* kind;
        std::string place;
    };
    // A check put off until the references are resolved. Place and path are copied as text because
    // the reader has moved on to other fields by the time it runs.
    struct PendingCheck {
        std::string place; // up to the field's path
        std::string path;
        LoadCheck check;
    };

    // `error` and `refs` belong to the caller and must outlive the reader. A reader that has
    // failed stays failed, so a new load needs a new one.
    JsonFieldReader(std::string* error, std::vector<PendingRef>& refs) : mError(error), mRefs(refs) {}

    /// Runs the checks the fields asked for; false with the first reason in `error` (the loader's format).
    bool RunChecks(std::string* error) {
        // A check returns an empty text when satisfied, and may fill `where` with a suffix for the
        // path: path 'calls' with where '[2]' is reported as field 'calls[2]'. The list is emptied
        // on success and failure alike, so no check runs twice.
        for (const PendingCheck& c : mChecks) {
            std::string where;
            const std::string why = c.check(where);
            if (why.empty()) continue;
            if (error) *error = c.place + " field '" + c.path + where + "': " + why;
            mChecks.clear();
            return false;
        }
        mChecks.clear();
        return true;
    }

    /// Reads `node` (an object) into the fields listed by `visit`; `reserved` keys belong to the caller.
    template <class Visit>
    bool ReadObject(const Json& node, std::string place, std::initializer_list<const char*> reserved, Visit&& visit) {
        // Place and frames start afresh for each object, while pending references, pending checks
        // and the failed flag carry over from one call to the next.
        mPlace = std::move(place);
        mFrames.clear();
        mFrames.push_back({&node, false, 0, 0, {}});
        Frame& f = mFrames.back();
        f.seen.reserve(reserved.size() + 16);
        for (const char* key : reserved) {
            f.seen.push_back(key);
            // Counts only reserved keys the node really has, since CheckUnknown compares the total
            // with the node's size. A node with name, id and position gives 2 here and 1 from the
            // visit, which matches its 3 keys.
            if (*key && node.contains(key)) ++f.found;
        }
        visit(*this);
        // Fetched again instead of using `f`: nested lists and structs push frames during the
        // visit, and the vector may have moved its elements.
        CheckUnknown(mFrames.back());
        mFrames.clear();
        return !mFailed;
    }

    // A field that is absent, or met after a failure, leaves `value` as the caller set it, so the
    // defaults are whatever is already there. A wrong type also leaves it unchanged, but fails the
    // read. The other simple readers work the same way.
    void Int(const char* name, std::int32_t& value) override {
        if (const Json* n = Node(name)) {
            if (const std::optional<std::int32_t> v = Integer32(*n)) {
                value = *v;
            } else {
                Fail(name, std::string("expected a 32-bit integer, found ") + Describe(*n));
            }
        }
    }
    void Float(const char* name, float& value) override {
        if (const Json* n = Node(name)) {
            if (const std::optional<float> v = Single(*n)) {
                value = *v;
            } else {
                Fail(name, std::string("expected a number within the range of a float, found ") + Describe(*n));
            }
        }
    }
    void Bool(const char* name, bool& value) override {
        if (const Json* n = Node(name)) {
            if (n->is_boolean()) {
                value = n->get<bool>();
            } else {
                Fail(name, std::string("expected true or false, found ") + Describe(*n));
            }
        }
    }
    void String(const char* name, std::string& value) override {
        if (const Json* n = Node(name)) {
            if (n->is_string()) {
                value = n->get<std::string>();
            } else {
                Fail(name, std::string("expected a text, found ") + Describe(*n));
            }
        }
    }
    // Entries are stored one by one, so a bad one at index 2 leaves values 0 and 1 overwritten.
    // The old contents cannot be relied on after a failure.
    void Floats(const char* name, float* values, int count) override {
        if (const Json* n = Node(name)) {
            if (!n->is_array() || static_cast<int>(n->size()) != count) {
                Fail(name, "expected a list of " + std::to_string(count) + " numbers, found " + Describe(*n));
                return;
            }
            for (int i = 0; i < count; ++i) {
                const std::optional<float> v = Single((*n)[static_cast<std::size_t>(i)]);
                if (!v) {
                    Fail(name, "expected a list of " + std::to_string(count) + " numbers within the range of a float");
                    return;
                }
                values[i] = *v;
            }
        }
    }
    // A number is taken as it stands, without looking for it among the names, so a value that
    // JsonFieldWriter had no name for can be read back. A text must match a name exactly, and is
    // refused when the field has no names.
    void Enum(const char* name, int& value, std::span<const EnumEntry> names) override {
        if (const Json* n = Node(name)) {
            if (n->is_number_integer()) {
                const std::optional<std::int32_t> v = Integer32(*n);
                if (!v) {
                    Fail(name, "expected a 32-bit integer or a name, found a number out of range");
                    return;
                }
                value = *v;
            } else if (n->is_string() && !names.empty()) {
                const std::string text = n->get<std::string>();
                for (const EnumEntry& e : names)
                    if (text == e.name) {
                        value = e.value;
                        return;
                    }
                Fail(name, "'" + text + "' is not one of the names of this field");
            } else {
                Fail(name, std::string("expected a name or number, found ") + Describe(*n));
            }
        }
    }
    // Null clears the handle at once. An id is only queued, with its place for later messages, as
    // its object may not have been built yet. `kind` is kept by address and must outlive the
    // pending list.
    void Reference(const char* name, HandleBase& handle, const RefKind& kind) override {
        if (const Json* n = Node(name)) {
            if (n->is_null()) {
                handle.Reset();
            } else if (const std::optional<std::int64_t> id = Integer(*n)) {
                mRefs.push_back({&handle, *id, &kind, FieldPlace(name)});
            } else {
                Fail(name, std::string("expected an object id or null, found ") + Describe(*n));
            }
        }
    }
    // On true, `count` holds the number of entries, and the caller reads them in order and then
    // calls EndList. On false nothing was pushed, so EndList must not be called. For a fixed size,
    // `count` is the required length on entry: 3 expected and 4 found is an error.
    bool BeginList(const char* name, std::size_t& count, bool fixedSize) override {
        const Json* n = Node(name);
        if (!n) return false;
        if (!n->is_array()) {
            Fail(name, std::string("expected a list, found ") + Describe(*n));
            return false;
        }
        if (fixedSize && n->size() != count) {
            Fail(name, "expected a list of " + std::to_string(count) + " entries, found " + std::to_string(n->size()));
            return false;
        }
        count = n->size();
        mPath.push_back(name ? name : "");
        mFrames.push_back({n, true, 0, 0, {}});
        return true;
    }
    void EndList() override {
        mFrames.pop_back();
        mPath.pop_back();
    }
    bool BeginStruct(const char* name) override {
        const Json* n = Node(name);
        if (!n) return false;
        if (!n->is_object()) {
            Fail(name, std::string("expected an object, found ") + Describe(*n));
            return false;
        }
        mPath.push_back(name ? name : "");
        mFrames.push_back({n, false, 0, 0, {}});
        return true;
    }
    // The check runs before the pops: it needs the struct's own frame, and its message takes the
    // struct's name from mPath.
    void EndStruct() override {
        CheckUnknown(mFrames.back());
        mFrames.pop_back();
        mPath.pop_back();
    }
    void Verify(const char* name, LoadCheck check) override {
        if (mFailed || !check) return;
        mChecks.push_back({mPlace, FieldPath(name), std::move(check)});
    }

private:
    struct Frame {
        const Json* node;
        bool list;
        std::size_t next;
        std::size_t found; // keys asked for that the node has
        // Held as plain pointers, so the names must stay alive until the frame is popped, as
        // string literals do.
        std::vector<const char*> seen;
    };

    static std::string Describe(const Json& j) { return KindName(j); }

    // Finds the value for the next read. In a list the name is ignored and entries are handed out
    // in turn, with null past the end; in an object the key is looked up and noted as known. Null
    // is also returned after a failure, which is how later reads turn into no-ops.
    const Json* Node(const char* name) {
        if (mFailed || mFrames.empty()) return nullptr;
        Frame& f = mFrames.back();
        if (f.list) {
            mIndex = f.next;
            return f.next < f.node->size() ? &(*f.node)[f.next++] : nullptr;
        }
        if (!name) return nullptr;
        f.seen.push_back(name);
        auto it = f.node->find(name);
        if (it == f.node->end()) return nullptr;
        ++f.found;
        return &*it;
    }

    void CheckUnknown(Frame& f) {
        if (mFailed || f.list) return;
        // Fast path: every key was asked for (names are unique per object).
        if (f.found == f.node->size()) return;
        // Reached when the node has a key that nobody asked for. It is searched for by name so
        // that a misspelling such as 'positon' is reported instead of being skipped silently.
        for (auto it = f.node->begin(); it != f.node->end(); ++it) {
            bool known = false;
            for (const char* key : f.seen)
                if (it.key() == key) {
                    known = true;
                    break;
                }
            if (!known) {
                Fail(it.key().c_str(), "unknown field");
                return;
            }
        }
    }

    std::string FieldPlace(const char* name) const { return mPlace + " field '" + FieldPath(name) + "'"; }

    // Joins the open structs and lists with dots and adds the field itself: entry 2 of a list
    // 'points' within a struct 'shape' gives 'shape.points[2]'. Entries visited without a name
    // leave empty parts, which add no dot.
    std::string FieldPath(const char* name) const {
        std::string path;
        for (const std::string& p : mPath) {
            if (!path.empty() && !p.empty()) path += '.';
            path += p;
        }
        if (!mFrames.empty() && mFrames.back().list) {
            path += "[" + std::to_string(mIndex) + "]";
        } else if (name) {
            if (!path.empty()) path += '.';
            path += name;
        }
        return path;
    }

    void Fail(const char* name, const std::string& what) {
        if (mFailed) return;
        mFailed = true;
        if (mError) *mError = FieldPlace(name) + ": " + what;
    }

    std::string* mError;
    std::vector<PendingRef>& mRefs;
    std::vector<PendingCheck> mChecks;
    std::string mPlace;
    std::vector<Frame> mFrames;
    std::vector<std::string> mPath;
    std::size_t mIndex = 0;
    bool mFailed = false;
};

} // namespace

/// Builds staged objects from parsed scene data; a friend of SceneObject.
class SceneBuilder {
public:
    SceneBuilder(World& world, std::string label, std::string* error)
        : mWorld(world), mLabel(std::move(label)), mError(error), mReader(&mFieldError, mRefs) {}

    // All or nothing: `roots` is appended to only after the last step has passed. A failure in the
    // third root also discards the first two.
    bool Build(const Json& objects, std::vector<std::unique_ptr<SceneObject>>& roots) {
        std::vector<std::unique_ptr<SceneObject>> built;
        for (std::size_t i = 0; i < objects.size(); ++i) {
            // Depth counts from 1 for a root, so 100 levels are accepted and the 101st is refused.
            auto root = BuildObject(objects[i], nullptr, {}, "objects[" + std::to_string(i) + "]", 1);
            if (!root) {
                Discard(built);
                return false;
            }
            built.push_back(std::move(root));
        }
        // Bound calls and the like are checked here, when every reference points at its object.
        if (!ResolveRefs() || !RunChecks()) {
            Discard(built);
            return false;
        }
        for (auto& r : built) roots.push_back(std::move(r));
        return true;
    }

private:
    void Discard(std::vector<std::unique_ptr<SceneObject>>& built) {
        for (auto& r : built) mWorld.DiscardStaged(std::move(r));
        built.clear();
    }

    // Puts the label in front, unlike Fail2, whose text starts with a place that already has it.
    bool Fail(const std::string& what) {
        if (mError) *mError = mLabel + ": " + what;
        return false;
    }

    /// `parentPath` is the parent's Path(), carried down rather than rebuilt for every object.
    std::unique_ptr<SceneObject> BuildObject(const Json& spec, SceneObject* parent, const std::string& parentPath,
                                             const std::string& where, int depth) {
        if (depth > MAX_OBJECT_DEPTH) {
            Fail(where + ": objects nest more than " + std::to_string(MAX_OBJECT_DEPTH) + " levels deep");
            return nullptr;
        }
        if (!spec.is_object()) {
            Fail(where + ": expected an object, found " + spec.type_name());
            return nullptr;
        }
        std::string name = "Object";
        if (auto it = spec.find("name"); it != spec.end()) {
            if (!it->is_string()) {
                Fail(where + " field 'name': expected a text");
                return nullptr;
            }
            name = it->get<std::string>();
        }
        // Marked as staged and linked to its parent before anything is read into it. `o` and the
        // pointers in mIds stay good while the unique_ptr is moved about, because the object
        // itself does not move.
        auto object = mWorld.MakeObject(name);
        object->mStaged = true;
        object->mParent = parent;
        SceneObject& o = *object;
        const std::string path = parent ? parentPath + "/" + name : name;
        const std::string place = mLabel + ": object '" + path + "'";
        // Order matters: the first step installs the placement and registers the id, then
        // components are attached, then children are built. The first failure ends the chain, and
        // whatever the object holds by then goes with it into DiscardStaged.
        if (!ReadObjectFields(spec, o, place) || !ReadComponents(spec, o, place) ||
            !ReadChildren(spec, o, path, place, depth)) {
            // The parent takes the object only once it is complete: it is not among the parent's children
            // yet, so it goes as a loose staged object.
            object->mParent = nullptr;
            mWorld.DiscardStaged(std::move(object));
            return nullptr;
        }
        return object;
    }

    bool ReadObjectFields(const Json& spec, SceneObject& o, const std::string& place) {
        // The object's keys are known in one place, the field read below: here only a placement kind is
        // looked for among them; any other key nobody reads is refused there.
        std::string rectKey;
        {
            // The search ends at the first registered key. A second one in the same object is not
            // reserved below, so it is refused as an unknown field.
            std::lock_guard lock(gKindsMutex);
            for (auto it = spec.begin(); it != spec.end() && rectKey.empty(); ++it)
                if (PlacementKinds().count(it.key())) rectKey = it.key();
        }
        if (auto it = spec.find("id"); it != spec.end()) {
            const std::optional<std::int64_t> maybeId = Integer(*it);
            if (!maybeId) {
                mFieldError = place + " field 'id': expected a 64-bit integer";
                return Fail2();
            }
            const std::int64_t id = *maybeId;
            // Ids are local to one build. emplace fails when the number is already taken, as a
            // reference to it would be ambiguous.
            if (!mIds.emplace(id, &o).second) {
                mFieldError = place + ": the id " + std::to_string(id) + " is used twice";
                return Fail2();
            }
        }
        if (!rectKey.empty()) {
            // The factory is copied out and called after the lock is released, so it may take the
            // lock itself, for instance by registering a kind. at() finds the key because nothing
            // removes kinds from the table.
            PlacementFactory factory;
            {
                std::lock_guard lock(gKindsMutex);
                factory = PlacementKinds().at(rectKey);
            }
            // Installed before any field is read, since position, scale and rotation below are
            // stored in the placement.
            o.mPlacement = factory(o);
        }
        // The reserved keys are read elsewhere: 'name' in BuildObject, 'id' above and the others
        // after this call. Listing them keeps them from being refused as unknown.
        const bool ok = mReader.ReadObject(
            spec, place, {"name", "id", "rotation", "components", "children", rectKey.c_str()}, [&](FieldVisitor& v) {
                // These locals start with the defaults, or with the placement's present values,
                // and are stored back whether or not the data has the key.
                bool active = true;
                int layer = 0;
                bool keep = false;
                Vec3 position = o.Place().LocalPosition();
                Vec3 scale = o.Place().LocalScale();
                v("active", active);
                v("layer", layer);
                v("keep", keep);
                v("position", position);
                v("scale", scale);
                o.mActiveSelf = active;
                o.mLayer = layer;
                o.mKeepOnLoad = keep;
                o.Place().SetLocalPosition(position);
                o.Place().SetLocalScale(scale);
            });
        if (!ok) return Fail2();
        if (auto it = spec.find("rotation"); it != spec.end()) {
            if (it->is_array() && it->size() == 3 && Single((*it)[0]) && Single((*it)[1]) && Single((*it)[2])) {
                o.Place().SetLocalEulerAngles({*Single((*it)[0]), *Single((*it)[1]), *Single((*it)[2])});
            } else {
                mFieldError = place + " field 'rotation': expected three angles in degrees";
                return Fail2();
            }
        }
        // Indexing a const object needs the key to exist, which holds because rectKey was taken
        // from this object's keys. The placement's fields are read as an object of their own, so
        // unknown keys inside it are refused too.
        if (!rectKey.empty()) {
            if (!spec[rectKey].is_object()) {
                mFieldError = place + " field '" + rectKey + "': expected an object";
                return Fail2();
            }
            if (!mReader.ReadObject(spec[rectKey], place + " " + rectKey, {},
                                    [&](FieldVisitor& v) { o.Place().Fields(v); }))
                return Fail2();
        }
        return true;
    }

    bool ReadComponents(const Json& spec, SceneObject& o, const std::string& place) {
        auto it = spec.find("components");
        if (it == spec.end()) return true;
        if (!it->is_array()) {
            mFieldError = place + " field 'components': expected a list";
            return Fail2();
        }
        for (std::size_t i = 0; i < it->size(); ++i) {
            const Json& c = (*it)[i];
            if (!c.is_object() || !c.contains("type") || !c["type"].is_string()) {
                mFieldError = place + " components[" + std::to_string(i) + "]: expected an object with a \"type\"";
                return Fail2();
            }
            const std::string typeName = c["type"].get<std::string>();
            const TypeInfo* type = TypeInfo::Find(typeName);
            if (!type) {
                mFieldError =
                    place + " components[" + std::to_string(i) + "]: unknown component type '" + typeName + "'";
                return Fail2();
            }
            // Attached before its fields are read, so that after a failed read it belongs to the
            // object and is discarded with it. `ref` is needed because `component` is empty after
            // the move.
            std::unique_ptr<Component> component(type->Create());
            Component& ref = *component;
            mWorld.AttachComponent(o, std::move(component));
            if (!mReader.ReadObject(c, place + " component '" + typeName + "'", {"type"},
                                    [&](FieldVisitor& v) { ref.Fields(v); }))
                return Fail2();
        }
        return true;
    }

    bool ReadChildren(const Json& spec, SceneObject& o, const std::string& path, const std::string& place, int depth) {
        auto it = spec.find("children");
        if (it == spec.end()) return true;
        if (!it->is_array()) {
            mFieldError = place + " field 'children': expected a list";
            return Fail2();
        }
        for (std::size_t i = 0; i < it->size(); ++i) {
            // `place` starts with the label and ': ', which Fail adds again, so they are cut off:
            // with the label 'level', 5 + 2 characters go, and "level: object 'A'" becomes "object
            // 'A' children[0]".
            auto child =
                BuildObject((*it)[i], &o, path,
                            place.substr(mLabel.size() + 2) + " children[" + std::to_string(i) + "]", depth + 1);
            if (!child) return false;
            o.mChildren.push_back(std::move(child));
        }
        return true;
    }

    // Runs once all roots are built, so a reference may point forwards, backwards or into another
    // root. The id in the data is only a lookup key; the handle gets the target's own id. A null
    // from fromObject means the object has nothing of the wanted type.
    bool ResolveRefs() {
        for (const auto& ref : mRefs) {
            auto it = mIds.find(ref.id);
            if (it == mIds.end()) {
                mFieldError = ref.place + ": reference to a missing object (id " + std::to_string(ref.id) + ")";
                return Fail2();
            }
            Object* target = ref.kind->fromObject(it->second);
            if (!target) {
                mFieldError = ref.place + ": object '" + it->second->Path() + "' (id " + std::to_string(ref.id) +
                              ") has no " + ReadableTypeName(*ref.kind->type);
                return Fail2();
            }
            ref.handle->SetId(target->Id());
        }
        return true;
    }

    // Fail2 returns false, so the result is true only when the checks passed; otherwise the
    // message is copied out on the way.
    bool RunChecks() { return mReader.RunChecks(&mFieldError) || Fail2(); }

    /// Reports mFieldError, which already names the file.
    bool Fail2() {
        if (mError) *mError = mFieldError;
        return false;
    }

    World& mWorld;
    std::string mLabel;
    std::string* mError;
    std::string mFieldError;
    std::vector<JsonFieldReader::PendingRef> mRefs;
    // Holds the address of mFieldError and a reference to mRefs, so both are declared before it
    // and the builder must stay where it was made.
    JsonFieldReader mReader;
    // File id to object, without ownership. A failed BuildObject may leave a pointer to a
    // discarded object here, but Build then returns before ResolveRefs looks at it.
    std::unordered_map<std::int64_t, SceneObject*> mIds;
};

bool BuildObjects(World& world, const SceneData& data, std::vector<std::unique_ptr<SceneObject>>& roots,
                  std::string* error) {
    // Declared before the builder, so it also covers the discarding of a failed build.
    WorldScope scope(world);
    SceneBuilder builder(world, data.Label(), error);
    if (builder.Build(data.Get().root["objects"], roots)) return true;
    if (error) *error = OneLine(std::move(*error));
    return false;
}

// No objects are built here, so an object id has nothing to resolve to: a null reference is
// accepted, a number is refused. Values are stored as they are read, so after a failure, even of a
// check, the target may be partly or wholly filled.
bool ReadJsonFields(std::string_view jsonText, std::string_view label, const std::function<void(FieldVisitor&)>& visit,
                    std::string* error) {
    Json root;
    try {
        root = Json::parse(jsonText.begin(), jsonText.end());
    } catch (const Json::exception& e) {
        if (error) *error = std::string(label) + ": not valid JSON: " + e.what();
        return false;
    }
    if (!root.is_object()) {
        if (error) *error = std::string(label) + ": expected a JSON object";
        return false;
    }
    std::vector<JsonFieldReader::PendingRef> refs;
    std::string fieldError;
    JsonFieldReader reader(&fieldError, refs);
    if (!reader.ReadObject(root, std::string(label), {}, visit)) {
        if (error) *error = OneLine(std::move(fieldError));
        return false;
    }
    if (!refs.empty()) {
        if (error) *error = OneLine(refs.front().place + ": references to objects are not allowed here");
        return false;
    }
    if (!reader.RunChecks(&fieldError)) {
        if (error) *error = OneLine(std::move(fieldError));
        return false;
    }
    return true;
}

// Registering a key again replaces its factory for objects built from then on.
void RegisterPlacementKind(const char* key, PlacementFactory factory) {
    std::lock_guard lock(gKindsMutex);
    PlacementKinds()[key] = factory;
}

// ---- describing objects ----

namespace {

// The counterpart of JsonFieldReader: the same Fields call fills JSON from the values. The
// container being filled is on top of the stack. The pointers stay valid because a parent gets no
// new entries while a child is open.
class JsonFieldWriter final : public FieldVisitor {
public:
    using RefWriter = std::function<Json(Object*)>;

    explicit JsonFieldWriter(Json& out, RefWriter refs = {}) : mRefs(std::move(refs)) { mStack.push_back(&out); }

    void Int(const char* name, std::int32_t& value) override { Put(name, value); }
    void Float(const char* name, float& value) override { Put(name, value); }
    void Bool(const char* name, bool& value) override { Put(name, value); }
    void String(const char* name, std::string& value) override { Put(name, value); }
    void Floats(const char* name, float* values, int count) override {
        Json a = Json::array();
        for (int i = 0; i < count; ++i) a.push_back(values[i]);
        Put(name, std::move(a));
    }
    // The first name with a matching value wins. A value without a name is written as a number,
    // which the reader accepts.
    void Enum(const char* name, int& value, std::span<const EnumEntry> names) override {
        for (const EnumEntry& e : names)
            if (e.value == value) {
                Put(name, e.name);
                return;
            }
        Put(name, value);
    }
    void Reference(const char* name, HandleBase& handle, const RefKind&) override {
        Object* o = handle.GetObject();
        if (mRefs) {
            Put(name, mRefs(o));
        } else if (o) {
            // A readable text such as '#12', used when no RefWriter was given. JsonFieldReader
            // does not accept it as a reference.
            Put(name, "#" + std::to_string(o->Id().index));
        } else {
            Put(name, nullptr);
        }
    }
    // Leaves the count alone, so the caller goes through its own entries. An empty list is still
    // written, as [].
    bool BeginList(const char* name, std::size_t&, bool) override {
        Json& slot = Slot(name);
        slot = Json::array();
        mStack.push_back(&slot);
        return true;
    }
    void EndList() override { mStack.pop_back(); }
    bool BeginStruct(const char* name) override {
        Json& slot = Slot(name);
        slot = Json::object();
        mStack.push_back(&slot);
        return true;
    }
    void EndStruct() override { mStack.pop_back(); }

private:
    Json& Slot(const char* name) {
        Json& top = *mStack.back();
        if (top.is_array()) {
            // In a list the name is ignored: a null is appended to make the slot, and the caller
            // assigns over it.
            top.push_back(nullptr);
            return top.back();
        }
        return top[name ? name : ""];
    }
    template <class V>
    void Put(const char* name, V&& value) {
        Slot(name) = std::forward<V>(value);
    }

    std::vector<Json*> mStack;
    RefWriter mRefs;
};

// A full picture for reading rather than loading: 'id' is the object's runtime index, present
// whether or not anything refers to it, and component fields appear even at their defaults.
// WriteSceneJson gives the loadable form.
Json DescribeJson(const SceneObject& o) {
    Json j = Json::object();
    j["name"] = o.Name();
    j["id"] = o.Id().index;
    j["active"] = o.ActiveSelf();
    if (o.Layer() != 0) j["layer"] = o.Layer();
    const Vec3 p = o.Place().LocalPosition();
    const Vec3 r = o.Place().LocalEulerAngles();
    const Vec3 s = o.Place().LocalScale();
    j["position"] = {p.x, p.y, p.z};
    j["rotation"] = {r.x, r.y, r.z};
    j["scale"] = {s.x, s.y, s.z};
    if (o.Place().IsRect()) {
        Json rect = Json::object();
        JsonFieldWriter w(rect);
        o.Place().Fields(w);
        j["rect"] = std::move(rect);
    }
    Json comps = Json::array();
    for (std::size_t i = 0; i < o.ComponentCount(); ++i) {
        Component* c = o.ComponentAt(i);
        Json cj = Json::object();
        cj["type"] = c->Type().Name();
        JsonFieldWriter w(cj);
        c->Fields(w);
        comps.push_back(std::move(cj));
    }
    if (!comps.empty()) j["components"] = std::move(comps);
    Json children = Json::array();
    for (std::size_t i = 0; i < o.ChildCount(); ++i) children.push_back(DescribeJson(*o.Child(i)));
    if (!children.empty()) j["children"] = std::move(children);
    return j;
}

} // namespace

std::string Describe(const SceneObject& object) { return DescribeJson(object).dump(2); }

namespace {

/// Writes objects as scene data: only what differs from a new object or component, ids only where referenced.
class SceneWriter {
public:
    // Ids are given out when a reference is met, which may be after the target was written. With
    // roots A and B where B refers to A, the first pass writes A without an id and then gives it
    // 1; the second writes A with id 1. `out` is set only on success.
    bool Write(const std::vector<const SceneObject*>& roots, std::string& out, std::string* error) {
        for (const SceneObject* r : roots) Collect(*r);
        // First pass: learn which objects are referenced.
        for (const SceneObject* r : roots) (void)WriteObject(*r);
        if (!mError.empty()) return Fail(error);
        Json list = Json::array();
        for (const SceneObject* r : roots) list.push_back(WriteObject(*r));
        if (!mError.empty()) return Fail(error);
        out = Json{{"objects", std::move(list)}}.dump(1);
        return true;
    }

private:
    bool Fail(std::string* error) {
        if (error) *error = mError;
        return false;
    }

    void Collect(const SceneObject& o) {
        // 0 marks an object that is part of the output but that nothing has referred to so far.
        mInside.emplace(&o, 0);
        for (std::size_t i = 0; i < o.ChildCount(); ++i) Collect(*o.Child(i));
    }

    // Gives the id of the target's object, since the data names a component through its owner.
    // Only the first error is kept; the walk goes on, and Write refuses the result afterwards.
    Json Ref(Object* target, const std::string& place) {
        if (!target) return nullptr;
        const SceneObject* object = ObjectCast<SceneObject>(target);
        if (!object) {
            auto* component = static_cast<Component*>(target);
            object = &component->Owner();
            // The loader takes the first component of the field's type; a later one cannot be named.
            for (std::size_t i = 0; i < object->ComponentCount(); ++i) {
                // The search stops at the component itself, so only one of exactly the same type
                // before it is an error. With two lights on an object, a reference to the first
                // passes and one to the second is refused.
                Component* c = object->ComponentAt(i);
                if (c == component) break;
                if (&c->Type() == &component->Type() && mError.empty())
                    mError = place + ": refers to a second " + component->Type().Name() + " on '" + object->Path() +
                             "', which scene data cannot name";
            }
        }
        auto it = mInside.find(object);
        if (it == mInside.end()) {
            if (mError.empty()) mError = place + ": refers to '" + object->Path() + "', which is not being written";
            return nullptr;
        }
        // Ids count from 1 in the order of first reference. The second pass finds them set and
        // reuses them.
        if (it->second == 0) it->second = ++mNextId;
        return it->second;
    }

    Json WriteObject(const SceneObject& o) {
        Json j = Json::object();
        j["name"] = o.Name();
        if (auto it = mInside.find(&o); it != mInside.end() && it->second != 0) j["id"] = it->second;
        if (!o.ActiveSelf()) j["active"] = false;
        if (o.Layer() != 0) j["layer"] = o.Layer();
        if (o.KeepOnLoad()) j["keep"] = true;
        const Placement& p = o.Place();
        auto vec = [](const Vec3& v) { return Json::array({v.x, v.y, v.z}); };
        if (p.LocalPosition() != Vec3(0, 0, 0)) j["position"] = vec(p.LocalPosition());
        // For a unit quaternion w is the cosine of half the angle, and both 1 and -1 mean no
        // rotation, hence the inner fabs. A turn of 1 degree gives a difference of about 4e-5 and
        // is written; one below about 0.16 degrees is within the tolerance and left out.
        if (std::fabs(std::fabs(p.LocalRotation().w) - 1.0f) > 1e-6f) j["rotation"] = vec(p.LocalEulerAngles());
        if (p.LocalScale() != Vec3(1, 1, 1)) j["scale"] = vec(p.LocalScale());
        const std::string place = "object '" + o.Path() + "'";
        if (p.IsRect()) {
            Json rect = Json::object();
            JsonFieldWriter w(rect, [&](Object* t) { return Ref(t, place + " rect"); });
            // Fields needs a non-const placement because visitors take values by reference;
            // JsonFieldWriter itself does not change them.
            const_cast<Placement&>(p).Fields(w);
            j["rect"] = std::move(rect);
        }
        Json comps = Json::array();
        for (std::size_t i = 0; i < o.ComponentCount(); ++i) {
            Component* c = o.ComponentAt(i);
            const std::string cplace = place + " component '" + c->Type().Name() + "'";
            Json fields = Json::object();
            JsonFieldWriter w(fields, [&](Object* t) { return Ref(t, cplace); });
            c->Fields(w);
            Json cj = Json::object();
            cj["type"] = c->Type().Name();
            const Json& defaults = Defaults(c->Type());
            // Compared per top-level field: if one entry of a list or struct differs, the whole
            // field is written. A speed of 5 is left out when a new component also has 5, and 7 is
            // written.
            for (auto it = fields.begin(); it != fields.end(); ++it) {
                auto d = defaults.find(it.key());
                if (d == defaults.end() || *d != it.value()) cj[it.key()] = it.value();
            }
            comps.push_back(std::move(cj));
        }
        if (!comps.empty()) j["components"] = std::move(comps);
        Json children = Json::array();
        for (std::size_t i = 0; i < o.ChildCount(); ++i) children.push_back(WriteObject(*o.Child(i)));
        if (!children.empty()) j["children"] = std::move(children);
        return j;
    }

    // Made once per type and cached. The fresh component is not attached to an object, so Fields
    // must work without an owner. The returned reference stays valid as types are added, because
    // an unordered_map does not move its elements.
    const Json& Defaults(const TypeInfo& type) {
        auto it = mDefaults.find(&type);
        if (it != mDefaults.end()) return it->second;
        std::unique_ptr<Component> fresh(type.Create());
        Json fields = Json::object();
        // References are written as null, just as Ref writes an unset one, so an unset reference
        // compares equal to the default and is left out.
        JsonFieldWriter w(fields, [](Object*) { return Json(nullptr); });
        fresh->Fields(w);
        return mDefaults.emplace(&type, std::move(fields)).first->second;
    }

    std::unordered_map<const SceneObject*, std::int64_t> mInside;
    std::unordered_map<const TypeInfo*, Json> mDefaults;
    std::int64_t mNextId = 0;
    std::string mError;
};

} // namespace

bool WriteSceneJson(const std::vector<const SceneObject*>& roots, std::string& out, std::string* error) {
    // The writer keeps ids and its first error, so each call uses a new one.
    SceneWriter writer;
    return writer.Write(roots, out, error);
}

} // namespace Platform
