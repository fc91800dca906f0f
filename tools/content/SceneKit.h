// Small building blocks for generated scenes: groups, marker points, primitive pieces with one material,
// wedges and slanted slabs, and the paint panels of the bodywork.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/SceneObject.h"
#include "platform/core/World.h"
#include "platform/render/MeshDesc.h"

namespace Orin::Velmora::Content {

class MaterialBook;

/// The layer of every body panel the spray paint may hit (its mesh collider sits there).
inline constexpr int PAINT_LAYER = 8;

/// The faces of a box piece as bits, in the order of the box's texture charts: +X, −X and +Y on the bottom
/// row of its texture, −Y, +Z and −Z on the top row, one equal cell each.
enum BoxFace : std::uint8_t {
    FACE_POS_X = 1 << 0,
    FACE_NEG_X = 1 << 1,
    FACE_POS_Y = 1 << 2,
    FACE_NEG_Y = 1 << 3,
    FACE_POS_Z = 1 << 4,
    FACE_NEG_Z = 1 << 5,
};
inline constexpr int BOX_FACE_COLUMNS = 3;
inline constexpr int BOX_FACE_ROWS = 2;
/// A box standing free on its own: the underside never faces a spray aimed from above.
inline constexpr std::uint8_t FACES_BUT_UNDERSIDE = 0x3F & ~FACE_NEG_Y;

class SceneKit {
public:
    /// Pieces name their materials through `book`, which refuses names it does not define.
    SceneKit(Platform::World& world, MaterialBook& book) : mWorld(world), mBook(book) {}

    Platform::World& GetWorld() const { return mWorld; }
    MaterialBook& Book() const { return mBook; }

    /// An empty object: a folder, a section pivot or a marker point.
    Platform::SceneObject* Group(Platform::SceneObject* parent, std::string name,
                                 const Platform::Vec3& position = {0, 0, 0}) const;

    /// One primitive with one material, centred on `centre`, turned by `euler` (degrees).
    Platform::SceneObject* Piece(Platform::SceneObject* parent, std::string name, const Platform::MeshDesc& mesh,
                                 const std::string& material, const Platform::Vec3& centre,
                                 const Platform::Vec3& euler = {0, 0, 0}) const;
    Platform::SceneObject* Box(Platform::SceneObject* parent, std::string name, const std::string& material,
                               const Platform::Vec3& centre, const Platform::Vec3& size,
                               const Platform::Vec3& euler = {0, 0, 0}) const;
    /// A box given by its two opposite corners.
    Platform::SceneObject* Span(Platform::SceneObject* parent, std::string name, const std::string& material,
                                const Platform::Vec3& from, const Platform::Vec3& to) const;
    /// A round piece whose axis runs along X, Y or Z (0, 1, 2): wheels along Z, barrels and pipes along X.
    Platform::SceneObject* Round(Platform::SceneObject* parent, std::string name, const std::string& material,
                                 const Platform::Vec3& centre, float diameter, float length, int axis,
                                 int segments = 0) const;
    Platform::SceneObject* Ball(Platform::SceneObject* parent, std::string name, const std::string& material,
                                const Platform::Vec3& centre, const Platform::Vec3& size) const;
    /// A sloped face across the width (a windscreen, a glacis): the right triangle with its square corner at
    /// (x, y), running `run` along +X (negative: along −X) and `rise` up. It is one quarter of a diamond
    /// prism; the other three quarters must lie inside neighbouring pieces.
    Platform::SceneObject* Wedge(Platform::SceneObject* parent, std::string name, const std::string& material, float x,
                                 float y, float run, float rise, float width, float z = 0) const;
    /// A flat bar from `a` to `b` in the side (XY) plane, `thickness` thick and `width` wide across Z.
    Platform::SceneObject* Slab(Platform::SceneObject* parent, std::string name, const std::string& material,
                                const Platform::Vec2& a, const Platform::Vec2& b, float thickness, float width,
                                float z = 0) const;

    /// A square bar from `a` to `b` (frames, struts, forks).
    Platform::SceneObject* Bar(Platform::SceneObject* parent, std::string name, const std::string& material,
                               const Platform::Vec3& a, const Platform::Vec3& b, float thickness) const;

    /// Puts a piece on the paint layer with a mesh collider over its own mesh.
    static void MakePaintPanel(Platform::SceneObject& piece);

private:
    Platform::World& mWorld;
    MaterialBook& mBook;
};

/// Top-level fields of a component by their scene-data names, private ones included: the generator's way of
/// authoring what the game only reads. Applying throws when a named field is not among the component's.
class FieldSet {
public:
    FieldSet& Int(std::string name, std::int32_t value);
    FieldSet& Bool(std::string name, bool value);
    /// An enumeration field, by its numeric value.
    FieldSet& Enum(std::string name, int value);
    /// A reference to an object or a component (null clears it).
    FieldSet& Ref(std::string name, const Platform::Object* target);
    FieldSet& Strings(std::string name, std::vector<std::string> values);

    void ApplyTo(Platform::Component& component) const;

private:
    std::map<std::string, std::int32_t> mInts;
    std::map<std::string, bool> mBools;
    std::map<std::string, int> mEnums;
    std::map<std::string, const Platform::Object*> mRefs;
    std::map<std::string, std::vector<std::string>> mStrings;
};

} // namespace Orin::Velmora::Content
