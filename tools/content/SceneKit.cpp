/*
 * Builds scene objects out of primitive meshes and sets component fields by name. The shape calls
 * work out a size, centre and rotation, then go through Piece, which takes its object from Group
 * and adds the mesh and material. FieldSet works in two stages: values are collected by field
 * name, then ApplyTo sends a FieldWriter through the component's fields and throws if a collected
 * name found no match. A misspelt field name therefore stops the build instead of passing
 * silently.
 */
#include "tools/content/SceneKit.h"

#include <cmath>
#include <set>
#include <stdexcept>

#include "platform/physics/MeshCollider.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "tools/content/MaterialBook.h"

namespace Orin::Velmora::Content {

using namespace Platform;

// The position is local to the parent, so moving or turning the parent later carries the object
// along.
SceneObject* SceneKit::Group(SceneObject* parent, std::string name, const Vec3& position) const {
    SceneObject* o = mWorld.CreateObject(std::move(name), parent);
    o->Place().SetLocalPosition(position);
    return o;
}

SceneObject* SceneKit::Piece(SceneObject* parent, std::string name, const MeshDesc& mesh, const std::string& material,
                             const Vec3& centre, const Vec3& euler) const {
    SceneObject* o = Group(parent, std::move(name), centre);
    if (euler != Vec3{0, 0, 0}) o->Place().SetLocalEulerAngles(euler);
    auto* r = o->Add<MeshRenderer>();
    r->SetMesh(mesh);
    // Only the name reaches the file; the scene's material library supplies the material when loaded.
    r->SetSharedMaterial(0, std::make_shared<Material>(mBook.Use(material)));
    return o;
}

SceneObject* SceneKit::Box(SceneObject* parent, std::string name, const std::string& material, const Vec3& centre,
                           const Vec3& size, const Vec3& euler) const {
    return Piece(parent, std::move(name), MeshDesc::Shape(MeshShape::Box, size), material, centre, euler);
}

SceneObject* SceneKit::Span(SceneObject* parent, std::string name, const std::string& material, const Vec3& from,
                            const Vec3& to) const {
    // The two corners may come in any order, because abs keeps the size positive: {1, 0, 0} and
    // {-1, 2, 4} give centre {0, 1, 2} and size {2, 2, 4}.
    return Box(parent, std::move(name), material, (from + to) * 0.5f, glm::abs(to - from));
}

// Axis 0 is X and 2 is Z; any other value leaves the cylinder upright along Y.
SceneObject* SceneKit::Round(SceneObject* parent, std::string name, const std::string& material, const Vec3& centre,
                             float diameter, float length, int axis, int segments) const {
    // Cylinders stand along Y; turning about X lays them along Z, about Z along X.
    const Vec3 euler = axis == 2 ? Vec3{90, 0, 0} : axis == 0 ? Vec3{0, 0, 90} : Vec3{0, 0, 0};
    return Piece(parent, std::move(name), MeshDesc::Shape(MeshShape::Cylinder, {diameter, length, diameter}, segments),
                 material, centre, euler);
}

SceneObject* SceneKit::Ball(SceneObject* parent, std::string name, const std::string& material, const Vec3& centre,
                            const Vec3& size) const {
    return Piece(parent, std::move(name), MeshDesc::Shape(MeshShape::Sphere, size, 16), material, centre);
}

SceneObject* SceneKit::Wedge(SceneObject* parent, std::string name, const std::string& material, float x, float y,
                             float run, float rise, float width, float z) const {
    // A four-sided cylinder is a diamond with its corners on the X and Z axes; laid along Z (the width) its
    // corners sit at ±run on X and ±rise on Y, so the quarter towards +X and +Y (or −X) is the wedge.
    const float run2 = std::fabs(run) * 2.0f;
    // The whole diamond is built around {x, y, z}, not just the wanted quarter, so the other three
    // also take up space. With run 1.5 and rise 0.5 it is 3 wide and 1 high. The sign of run makes
    // no difference, as both sides exist.
    return Piece(parent, std::move(name), MeshDesc::Shape(MeshShape::Cylinder, {run2, width, rise * 2.0f}, 4), material,
                 {x, y, z}, {90, 0, 0});
}

// The line from a to b runs through the middle of the thickness, so half of it lies on either
// side. From {0, 0} to {3, 4} the box is 5 long, centred on {1.5, 2} and turned about 53 degrees
// around Z.
SceneObject* SceneKit::Slab(SceneObject* parent, std::string name, const std::string& material, const Vec2& a,
                            const Vec2& b, float thickness, float width, float z) const {
    const Vec2 d = b - a;
    const float length = glm::length(d);
    const float angle = glm::degrees(std::atan2(d.y, d.x));
    const Vec2 mid = (a + b) * 0.5f;
    return Box(parent, std::move(name), material, {mid.x, mid.y, z}, {length, thickness, width}, {0, 0, angle});
}

// The ends must differ: the direction comes from dividing by the length between them.
SceneObject* SceneKit::Bar(SceneObject* parent, std::string name, const std::string& material, const Vec3& a,
                           const Vec3& b, float thickness) const {
    const Vec3 d = b - a;
    const float length = glm::length(d);
    // The length goes along Z because the look rotation below turns local +Z onto the direction
    // from a to b.
    SceneObject* o = Box(parent, std::move(name), material, (a + b) * 0.5f, {thickness, thickness, length});
    const Vec3 dir = d / length;
    // Within about 8 degrees of vertical, Y is nearly parallel to the bar and cannot fix its roll,
    // so X serves as up there.
    const Vec3 up = std::fabs(dir.y) > 0.99f ? Vec3{1, 0, 0} : Vec3{0, 1, 0};
    o->Place().SetLocalRotation(glm::quatLookAtLH(dir, up));
    return o;
}

void SceneKit::MakePaintPanel(SceneObject& piece) {
    piece.SetLayer(PAINT_LAYER);
    // No mesh of its own: the collider takes the renderer's, so it follows any later change of the shape.
    piece.Add<MeshCollider>();
}

// Setting the same name again replaces the earlier value. Names and types are checked in ApplyTo,
// not here.
FieldSet& FieldSet::Int(std::string name, std::int32_t value) {
    mInts[std::move(name)] = value;
    return *this;
}
FieldSet& FieldSet::Bool(std::string name, bool value) {
    mBools[std::move(name)] = value;
    return *this;
}
FieldSet& FieldSet::Enum(std::string name, int value) {
    mEnums[std::move(name)] = value;
    return *this;
}
// Keeps the bare pointer, so the target must live until ApplyTo. A null target is a value too: it
// clears the reference.
FieldSet& FieldSet::Ref(std::string name, const Object* target) {
    mRefs[std::move(name)] = target;
    return *this;
}
FieldSet& FieldSet::Strings(std::string name, std::vector<std::string> values) {
    mStrings[std::move(name)] = std::move(values);
    return *this;
}

namespace {

/// Writes the values of a FieldSet into the fields it names; nested lists and structs are left alone.
class FieldWriter final : public FieldVisitor {
public:
    // The maps are held by reference and must outlive the writer.
    FieldWriter(const std::map<std::string, std::int32_t>& ints, const std::map<std::string, bool>& bools,
                const std::map<std::string, int>& enums, const std::map<std::string, const Object*>& refs,
                const std::map<std::string, std::vector<std::string>>& strings)
        : mInts(ints), mBools(bools), mEnums(enums), mRefs(refs), mStrings(strings) {}

    // Names that met a matching field; ApplyTo compares the collected values against this.
    std::set<std::string> written;

    void Int(const char* name, std::int32_t& value) override { Take(name, mInts, value); }
    void Float(const char*, float&) override {}
    void Bool(const char* name, bool& value) override { Take(name, mBools, value); }
    // Fills list elements in order while a list is open; with no open list, a plain string field
    // keeps its value.
    void String(const char*, std::string& value) override {
        if (mList && mListIndex < mList->size()) value = (*mList)[mListIndex++];
    }
    void Floats(const char*, float*, int) override {}
    void Enum(const char* name, int& value, std::span<const EnumEntry>) override { Take(name, mEnums, value); }
    void Reference(const char* name, HandleBase& handle, const RefKind& kind) override {
        if (mDepth != 0 || !name) return;
        const auto it = mRefs.find(name);
        if (it == mRefs.end()) return;
        Object* target = const_cast<Object*>(it->second);
        // Null skips the type test and is stored as an empty id.
        if (target && !kind.accepts(target))
            throw std::runtime_error(std::string("field ") + name + " cannot refer to that object");
        handle.SetId(target ? target->Id() : ObjectId{});
        written.insert(name);
    }
    // Depth rises first, so a top-level list sees 1 and anything inside it is kept from matching
    // by name. A refused list restores the depth at once, so EndList may follow only a true
    // return.
    bool BeginList(const char* name, std::size_t& count, bool) override {
        ++mDepth;
        if (mDepth == 1 && name)
            if (const auto it = mStrings.find(name); it != mStrings.end()) {
                mList = &it->second;
                mListIndex = 0;
                // Hands the wanted length back to the caller; an empty vector asks for 0 and still
                // counts as written.
                count = it->second.size();
                written.insert(name);
                return true;
            }
        --mDepth;
        return false;
    }
    void EndList() override {
        --mDepth;
        mList = nullptr;
    }
    bool BeginStruct(const char*) override { return false; }
    void EndStruct() override {}

private:
    template <class T>
    void Take(const char* name, const std::map<std::string, T>& from, T& value) {
        // The null test must come before the lookup, which builds a std::string from the name.
        if (mDepth != 0 || !name) return;
        if (const auto it = from.find(name); it != from.end()) {
            value = it->second;
            written.insert(name);
        }
    }

    const std::map<std::string, std::int32_t>& mInts;
    const std::map<std::string, bool>& mBools;
    const std::map<std::string, int>& mEnums;
    const std::map<std::string, const Object*>& mRefs;
    const std::map<std::string, std::vector<std::string>>& mStrings;
    int mDepth = 0;
    const std::vector<std::string>* mList = nullptr;
    std::size_t mListIndex = 0;
};

} // namespace

// Values are written before the check, so a throw leaves the component already changed. A name
// stored under the wrong type fails like an unknown one: an Int given for a float field is never
// taken, since Float does nothing.
void FieldSet::ApplyTo(Component& component) const {
    FieldWriter writer(mInts, mBools, mEnums, mRefs, mStrings);
    component.Fields(writer);
    auto check = [&](const auto& values) {
        for (const auto& [name, value] : values)
            if (!writer.written.count(name))
                throw std::runtime_error("no field " + name + " on " + component.Owner().Path());
    };
    check(mInts);
    check(mBools);
    check(mEnums);
    check(mRefs);
    check(mStrings);
}

} // namespace Orin::Velmora::Content
