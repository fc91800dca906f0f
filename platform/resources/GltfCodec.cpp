/*
 * Turns a glTF binary into one Mesh and a Mesh back into such a binary. Decode lets tinygltf parse
 * the bytes with file access and image decoding switched off; a Collector then walks the node
 * tree, multiplying matrices on the way down, and appends the triangle primitives it meets to one
 * shared Mesh::Data. AccessorReader checks an accessor's layout before elements are read through
 * it. Take comes last, because it makes absent normals from the triangles stored so far. Encode
 * works on its own: it packs the vertex data into one byte block, describes it in JSON and frames
 * both as chunks.
 */
#include "platform/resources/GltfCodec.h"

#include <array>
#include <cstring>
#include <limits>

#include <glm/gtc/matrix_transform.hpp>
#include <nlohmann/json.hpp>
#include <tiny_gltf.h>

#include "platform/core/Format.h"
#include "platform/core/LogText.h"

namespace Platform {

namespace {

constexpr std::uint32_t GLB_MAGIC = 0x46546C67; // "glTF"
// Chunk type words; Put32 writes them lowest byte first, as the container expects.
constexpr std::uint32_t CHUNK_JSON = 0x4E4F534A;
constexpr std::uint32_t CHUNK_BIN = 0x004E4942;
// Buffer view targets: the first marks vertex attributes, the second triangle indices.
constexpr int ARRAY_BUFFER = 34962;
constexpr int ELEMENT_ARRAY_BUFFER = 34963;

// Everything a mesh needs is inside the binary; a file naming other files (buffers, images) is refused
// rather than read from wherever it points.
bool NoFileExists(const std::string&, void*) { return false; }
std::string NoExpand(const std::string& path, void*) { return path; }
// The text lands in the loader's error string, which Decode passes on to its caller as the reason.
bool NoRead(std::vector<unsigned char>*, std::string* err, const std::string& path, void*) {
    if (err) *err += "refused to read '" + path + "': mesh files must be self-contained\n";
    return false;
}
bool NoWrite(std::string* err, const std::string&, const std::vector<unsigned char>&, void*) {
    if (err) *err += "writing is not supported\n";
    return false;
}
// Reports success without touching the image; false would make the loader reject a whole file just
// because it carries a picture.
bool NoImage(tinygltf::Image*, const int, std::string*, std::string*, int, int, const unsigned char*, int, void*) {
    return true; // meshes only: pictures come as textures of their own
}

/// Element `i` of an accessor as `n` floats (float data only), or false when it lies outside its buffer.
class AccessorReader {
public:
    // Checks the chain accessor, buffer view, buffer link by link, since each index comes from the
    // file. mBase is set only at the end, so a reader that failed half-way has no data pointer;
    // callers must test Ok() before reading elements.
    AccessorReader(const tinygltf::Model& model, int index, std::string& error) : mError(error) {
        if (index < 0 || std::size_t(index) >= model.accessors.size()) {
            Fail("an accessor index is out of range");
            return;
        }
        mAccessor = &model.accessors[std::size_t(index)];
        if (mAccessor->sparse.isSparse) {
            Fail("sparse accessors are not supported");
            return;
        }
        if (mAccessor->bufferView < 0 || std::size_t(mAccessor->bufferView) >= model.bufferViews.size()) {
            Fail("an accessor has no buffer view");
            return;
        }
        const tinygltf::BufferView& view = model.bufferViews[std::size_t(mAccessor->bufferView)];
        if (view.buffer < 0 || std::size_t(view.buffer) >= model.buffers.size()) {
            Fail("a buffer view has no buffer");
            return;
        }
        const auto& data = model.buffers[std::size_t(view.buffer)].data;
        // The stride is the step from one element to the next, the size what one element occupies.
        // Position, normal and UV interleaved as floats give a stride of 32, while a position
        // alone has size 12.
        const int stride = mAccessor->ByteStride(view);
        const int size = tinygltf::GetComponentSizeInBytes(std::uint32_t(mAccessor->componentType)) *
                         tinygltf::GetNumComponentsInType(std::uint32_t(mAccessor->type));
        if (stride <= 0 || size <= 0) {
            Fail("an accessor has an invalid layout");
            return;
        }
        const std::size_t start = view.byteOffset + mAccessor->byteOffset;
        const std::size_t count = mAccessor->count;
        // The last element needs only its own size, not a full stride: 3 positions of 12 bytes at
        // stride 32 end at start + 2 * 32 + 12 = start + 76.
        const std::size_t end = count == 0 ? start : start + (count - 1) * std::size_t(stride) + std::size_t(size);
        // The offset is compared first so that the subtraction after it cannot wrap below zero.
        // The end is held against the view, not just the buffer, so an accessor may not run on
        // into a neighbouring view.
        if (view.byteOffset > data.size() || view.byteLength > data.size() - view.byteOffset ||
            end > view.byteOffset + view.byteLength || end < start) {
            Fail("an accessor reaches past its buffer");
            return;
        }
        mBase = data.data() + start;
        mStride = std::size_t(stride);
        mCount = count;
    }

    // An accessor without elements over an empty buffer may leave mBase null and still be valid;
    // the second half accepts it as long as no error was recorded.
    bool Ok() const { return mBase != nullptr || (mAccessor && mAccessor->count == 0 && mError.empty()); }
    std::size_t Count() const { return mCount; }
    int Type() const { return mAccessor ? mAccessor->type : -1; }
    int ComponentType() const { return mAccessor ? mAccessor->componentType : -1; }

    // Does no checks: `i` must be below Count(), and the caller must have confirmed float
    // components and enough of them for `c`. The copy avoids reading a float through a pointer
    // that may be misaligned.
    float Float(std::size_t i, int c) const {
        float f;
        std::memcpy(&f, mBase + i * mStride + std::size_t(c) * sizeof(float), sizeof f);
        return f;
    }
    // Widens the three index types to 32 bits. The default case reads four bytes, so Primitive
    // refuses other component types before calling this.
    std::uint32_t Index(std::size_t i) const {
        const std::uint8_t* p = mBase + i * mStride;
        switch (mAccessor->componentType) {
        case TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE:
            return *p;
        case TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT: {
            std::uint16_t v;
            std::memcpy(&v, p, sizeof v);
            return v;
        }
        default: {
            std::uint32_t v;
            std::memcpy(&v, p, sizeof v);
            return v;
        }
        }
    }

private:
    // Keeps the first reason; Collector::Fail, in contrast, overwrites what is there.
    void Fail(const char* why) {
        if (mError.empty()) mError = why;
    }
    std::string& mError;
    const tinygltf::Accessor* mAccessor = nullptr;
    const std::uint8_t* mBase = nullptr;
    std::size_t mStride = 0;
    std::size_t mCount = 0;
};

// The node's transform relative to its parent, identity when the file gives none. A full matrix
// wins over separate translation, rotation and scale.
Mat4 NodeMatrix(const tinygltf::Node& node) {
    if (node.matrix.size() == 16) {
        Mat4 m;
        // The file stores columns one after another, as glm does: element 12 is column 3, row 0,
        // the X translation.
        for (int c = 0; c < 4; ++c)
            for (int r = 0; r < 4; ++r) m[c][r] = static_cast<float>(node.matrix[std::size_t(c * 4 + r)]);
        return m;
    }
    // Multiplied in the order translation, rotation, scale, so a point is scaled first and moved
    // last.
    Mat4 m(1.0f);
    if (node.translation.size() == 3)
        m = glm::translate(m, Vec3(node.translation[0], node.translation[1], node.translation[2]));
    // The file orders a quaternion x, y, z, w, but the constructor takes w first, hence index 3 in
    // front.
    if (node.rotation.size() == 4)
        m *= glm::mat4_cast(Quat(static_cast<float>(node.rotation[3]), static_cast<float>(node.rotation[0]),
                                 static_cast<float>(node.rotation[1]), static_cast<float>(node.rotation[2])));
    if (node.scale.size() == 3) m = glm::scale(m, Vec3(node.scale[0], node.scale[1], node.scale[2]));
    return m;
}

// Gathers primitives from the whole node tree into one Mesh::Data. Positions, normals and UVs stay
// parallel: a primitive adds as many of each as it has vertices, and its indices are shifted to
// where its vertices begin. After a false return the data may be half filled and must be dropped.
class Collector {
public:
    Collector(const tinygltf::Model& model, std::string& error) : mModel(model), mError(error) {}

    // Adds this node's mesh, then its children, each under the product of the matrices above it. A
    // mesh named by two nodes is added twice, once in each place.
    bool Node(int index, const Mat4& parent, int depth) {
        // A node graph is a tree by the format's rules; a cycle in a broken file must not recurse forever.
        if (depth > 64 || index < 0 || std::size_t(index) >= mModel.nodes.size()) {
            mError = "the node tree is broken";
            return false;
        }
        const tinygltf::Node& node = mModel.nodes[std::size_t(index)];
        const Mat4 world = parent * NodeMatrix(node);
        if (node.mesh >= 0) {
            if (std::size_t(node.mesh) >= mModel.meshes.size()) {
                mError = "a node names a missing mesh";
                return false;
            }
            for (const tinygltf::Primitive& p : mModel.meshes[std::size_t(node.mesh)].primitives)
                if (!Primitive(p, world)) return false;
        }
        for (int child : node.children)
            if (!Node(child, world, depth + 1)) return false;
        return true;
    }

    // Returns true for a primitive it skips and false only for an error, which ends the whole
    // walk.
    bool Primitive(const tinygltf::Primitive& p, const Mat4& world) {
        if (p.mode != TINYGLTF_MODE_TRIANGLES && p.mode != -1) return true; // lines and points draw nothing here
        const auto attribute = [&](const char* name) {
            auto it = p.attributes.find(name);
            return it == p.attributes.end() ? -1 : it->second;
        };
        // The map holds accessor indices, so -1 can stand for an absent attribute.
        const int position = attribute("POSITION");
        if (position < 0) return Fail("a primitive has no POSITION");
        AccessorReader positions(mModel, position, mError);
        if (!positions.Ok()) return false;
        if (positions.Type() != TINYGLTF_TYPE_VEC3 || positions.ComponentType() != TINYGLTF_COMPONENT_TYPE_FLOAT)
            return Fail("POSITION is not three floats");
        const std::size_t n = positions.Count();
        // Where this primitive's vertices begin in the shared arrays; its own indices count from
        // zero and get this added below.
        const std::size_t first = mData.positions.size();
        // Keeps the combined vertex count within 32 bits, so that the casts and sums on the
        // indices below cannot wrap.
        if (n > std::numeric_limits<std::uint32_t>::max() - first) return Fail("too many vertices");

        // The inverse transpose keeps normals at right angles to their surface under uneven scale.
        // With X scaled by 2, the normal (1, 1, 0) becomes (0.5, 1, 0), which is still
        // perpendicular to the stretched edge (2, -1, 0).
        const glm::mat3 normalTurn = glm::transpose(glm::inverse(glm::mat3(world)));
        for (std::size_t i = 0; i < n; ++i) {
            // The world matrix is applied in the file's own axes and Z is mirrored afterwards;
            // mirroring first would make the node matrices turn and move points the wrong way.
            const Vec3 v = Vec3(world * Vec4(positions.Float(i, 0), positions.Float(i, 1), positions.Float(i, 2), 1));
            mData.positions.push_back({v.x, v.y, -v.z});
        }
        if (const int normal = attribute("NORMAL"); normal >= 0) {
            AccessorReader normals(mModel, normal, mError);
            if (!normals.Ok()) return false;
            if (normals.Type() != TINYGLTF_TYPE_VEC3 || normals.ComponentType() != TINYGLTF_COMPONENT_TYPE_FLOAT ||
                normals.Count() != n)
                return Fail("NORMAL is not three floats per vertex");
            for (std::size_t i = 0; i < n; ++i) {
                Vec3 v = normalTurn * Vec3(normals.Float(i, 0), normals.Float(i, 1), normals.Float(i, 2));
                // Scale in the matrix changes the length, so it is set back to one. A zero normal
                // becomes +Y, which also keeps it apart from the zero that marks an absent one.
                const float len = glm::length(v);
                v = len > 0 ? v / len : Vec3(0, 1, 0);
                mData.normals.push_back({v.x, v.y, -v.z});
            }
        } else {
            // Resizing fills only the entries of the new vertices. The zeros are placeholders that
            // Take looks for, so earlier normals from the file stay as they are.
            mData.normals.resize(mData.positions.size(), Vec3(0));
            mMakeNormals = true;
        }
        if (const int uv = attribute("TEXCOORD_0"); uv >= 0) {
            AccessorReader uvs(mModel, uv, mError);
            if (!uvs.Ok()) return false;
            if (uvs.Type() != TINYGLTF_TYPE_VEC2 || uvs.ComponentType() != TINYGLTF_COMPONENT_TYPE_FLOAT ||
                uvs.Count() != n)
                return Fail("TEXCOORD_0 is not two floats per vertex");
            // V is counted from the other edge: 0.25 in the file becomes 0.75 here.
            for (std::size_t i = 0; i < n; ++i) mData.uvs.push_back({uvs.Float(i, 0), 1.0f - uvs.Float(i, 1)});
        } else {
            mData.uvs.resize(mData.positions.size(), Vec2(0));
        }

        std::vector<std::uint32_t> indices;
        if (p.indices >= 0) {
            AccessorReader reader(mModel, p.indices, mError);
            if (!reader.Ok()) return false;
            const int type = reader.ComponentType();
            if (reader.Type() != TINYGLTF_TYPE_SCALAR ||
                (type != TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE && type != TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT &&
                 type != TINYGLTF_COMPONENT_TYPE_UNSIGNED_INT))
                return Fail("the indices are not unsigned integers");
            for (std::size_t i = 0; i < reader.Count(); ++i) indices.push_back(reader.Index(i));
        } else {
            // Without an index list the vertices are taken in order, three to a triangle.
            for (std::size_t i = 0; i < n; ++i) indices.push_back(std::uint32_t(i));
        }
        if (indices.size() % 3 != 0) return Fail("the indices are not whole triangles");
        // Mirroring Z turns every triangle inside out; swapping two corners turns it back.
        const bool mirrored = glm::determinant(glm::mat3(world)) < 0;
        for (std::size_t i = 0; i < indices.size(); i += 3) {
            for (int k = 0; k < 3; ++k)
                if (indices[i + std::size_t(k)] >= n) return Fail("an index is out of range");
            // With 4 vertices already stored, the file's triangle 0, 1, 2 becomes 4, 5, 6 and is
            // stored as 4, 6, 5 unless its node mirrors it. The range check above is against this
            // primitive's own count, so it cannot reach another primitive's vertices.
            const auto a = std::uint32_t(first) + indices[i];
            const auto b = std::uint32_t(first) + indices[i + 1];
            const auto c = std::uint32_t(first) + indices[i + 2];
            // A negative determinant means the node has already turned the triangle over once.
            // Together with the mirrored Z that makes two turns, which cancel, so the order stays.
            if (mirrored)
                mData.indices.insert(mData.indices.end(), {a, b, c});
            else
                mData.indices.insert(mData.indices.end(), {a, c, b});
        }
        return true;
    }

    // Finishes the absent normals and hands over the data by moving it out; call it once, after
    // the last node.
    Mesh::Data Take() {
        if (mMakeNormals) {
            // Area-weighted face normals summed at each vertex the file gave none for.
            std::vector<Vec3> sum(mData.positions.size(), Vec3(0));
            for (std::size_t i = 0; i + 2 < mData.indices.size(); i += 3) {
                const auto a = mData.indices[i], b = mData.indices[i + 1], c = mData.indices[i + 2];
                // The cross product is twice the triangle's area long, which gives the weighting.
                // Its direction agrees with normals read from the file: the triangle (0,0,0),
                // (1,0,0), (0,1,0) faces +Z there, and its swapped corners give (0, 0, -1) here,
                // the same as +Z mirrored.
                const Vec3 face =
                    glm::cross(mData.positions[b] - mData.positions[a], mData.positions[c] - mData.positions[a]);
                sum[a] += face;
                sum[b] += face;
                sum[c] += face;
            }
            // Sums exist for vertices that have a normal too, but only zero entries are replaced.
            // Smoothing follows shared indices, so two vertices at the same spot keep separate
            // normals.
            for (std::size_t i = 0; i < sum.size(); ++i)
                if (mData.normals[i] == Vec3(0)) {
                    const float len = glm::length(sum[i]);
                    // A vertex used by no triangle, or only by triangles without area, has a zero
                    // sum and gets +Y.
                    mData.normals[i] = len > 0 ? sum[i] / len : Vec3(0, 1, 0);
                }
        }
        return std::move(mData);
    }

private:
    bool Fail(const char* why) {
        mError = why;
        return false;
    }
    // Both references must outlive the collector; Decode keeps the model and the string as locals
    // beside it.
    const tinygltf::Model& mModel;
    std::string& mError;
    Mesh::Data mData;
    // Set by any primitive without normals, so Take skips its pass when none needs it.
    bool mMakeNormals = false;
};

void Put32(std::vector<std::uint8_t>& out, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
}

template <class T>
void Append(std::vector<std::uint8_t>& out, const T& value) {
    const auto* p = reinterpret_cast<const std::uint8_t*>(&value);
    out.insert(out.end(), p, p + sizeof value);
}

} // namespace

// Runs the load in stages, each of which returns null with its own reason: header, parse, node
// walk, triangle count, and finally Mesh::Make.
std::shared_ptr<const Mesh> GltfCodec::Decode(std::span<const std::uint8_t> bytes, std::string name,
                                              std::string* error) {
    const auto fail = [&](const std::string& why) -> std::shared_ptr<const Mesh> {
        if (error) *error = why;
        return nullptr;
    };
    // 12 bytes is the length of the binary's header; the upper limit is there because the loader
    // takes the length as an unsigned int.
    if (bytes.size() < 12 || bytes.size() > std::numeric_limits<unsigned int>::max())
        return fail("not a glTF binary (too short)");
    std::uint32_t magic;
    std::memcpy(&magic, bytes.data(), sizeof magic);
    if (magic != GLB_MAGIC) return fail("not a glTF binary (no 'glTF' header)");

    tinygltf::TinyGLTF loader;
    // Must be set before loading, since the loader calls these while it parses.
    loader.SetFsCallbacks({&NoFileExists, &NoExpand, &NoRead, &NoWrite, nullptr});
    loader.SetImageLoader(&NoImage, nullptr);
    tinygltf::Model model;
    std::string err, warn;
    if (!loader.LoadBinaryFromMemory(&model, &err, &warn, bytes.data(), static_cast<unsigned int>(bytes.size())))
        // The library quotes the file's own bytes in its messages.
        return fail("not a readable glTF binary: " + (err.empty() ? std::string("unknown fault") : LogSafe(err)));

    std::string why;
    Collector collect(model, why);
    const Mat4 root(1.0f);
    if (!model.scenes.empty()) {
        // A file that names no default scene has a negative value here, and its first scene is
        // used.
        const std::size_t scene = model.defaultScene >= 0 ? std::size_t(model.defaultScene) : 0;
        if (scene >= model.scenes.size()) return fail("the default scene is missing");
        for (int node : model.scenes[scene].nodes)
            if (!collect.Node(node, root, 0)) return fail(why);
    } else {
        for (std::size_t i = 0; i < model.nodes.size(); ++i)
            if (!collect.Node(static_cast<int>(i), root, 0)) return fail(why);
    }
    Mesh::Data data = collect.Take();
    // Reached, for example, by a file that holds only lines or points, which Primitive skips
    // without an error.
    if (data.indices.empty()) return fail("it holds no triangles");
    std::string meshError;
    auto mesh = Mesh::Make(std::move(name), std::move(data), &meshError);
    if (!mesh) return fail(meshError);
    return mesh;
}

// Lays out positions, normals, UVs and indices as four blocks, noting the offset where each
// begins. A quad with 4 vertices and 6 indices gives offsets 0, 48, 96 and 128 and ends at 152.
// Normals and UVs must have one entry per vertex, as their accessors state the vertex count.
std::vector<std::uint8_t> GltfCodec::Encode(const Mesh& mesh, const std::string& name) {
    const std::size_t n = mesh.VertexCount();
    std::vector<std::uint8_t> bin;
    // Start values that the first vertex replaces on both sides.
    Vec3 lo(std::numeric_limits<float>::max()), hi(std::numeric_limits<float>::lowest());
    for (const Vec3& p : mesh.Positions()) {
        // The bounds are taken from the mirrored point, because they must describe the numbers in
        // the file and not those in the mesh.
        const Vec3 q{p.x, p.y, -p.z};
        lo = glm::min(lo, q);
        hi = glm::max(hi, q);
        Append(bin, q.x);
        Append(bin, q.y);
        Append(bin, q.z);
    }
    const std::size_t normalsAt = bin.size();
    for (const Vec3& v : mesh.Normals()) {
        Append(bin, v.x);
        Append(bin, v.y);
        Append(bin, -v.z);
    }
    const std::size_t uvsAt = bin.size();
    for (const Vec2& uv : mesh.Uvs()) {
        Append(bin, uv.x);
        Append(bin, 1.0f - uv.y);
    }
    const std::size_t indicesAt = bin.size();
    const auto& indices = mesh.Indices();
    // Swapping the last two corners undoes the swap made on reading: 4, 6, 5 goes out as 4, 5, 6.
    for (std::size_t i = 0; i + 2 < indices.size(); i += 3) {
        Append(bin, indices[i]);
        Append(bin, indices[i + 2]);
        Append(bin, indices[i + 1]);
    }
    const std::size_t indicesEnd = bin.size();
    // Without vertices the start values would remain, and the file would claim a minimum above its
    // maximum.
    if (n == 0) lo = hi = Vec3(0);

    using nlohmann::json;
    const auto view = [](std::size_t offset, std::size_t length, int target) {
        return json{{"buffer", 0}, {"byteOffset", offset}, {"byteLength", length}, {"target", target}};
    };
    // No byte offset is written, which means zero: each accessor begins where its view does.
    const auto accessor = [](int view, std::size_t count, int componentType, const char* type) {
        return json{{"bufferView", view}, {"componentType", componentType}, {"count", count}, {"type", type}};
    };
    // The format requires min and max on the position accessor.
    json positions = accessor(0, n, TINYGLTF_COMPONENT_TYPE_FLOAT, "VEC3");
    positions["min"] = {lo.x, lo.y, lo.z};
    positions["max"] = {hi.x, hi.y, hi.z};
    // In nlohmann's brace lists, pairs that start with a string become objects; json::array is
    // spelled out where a list must stay an array. The accessor numbers in the primitive follow
    // the order of the accessors below, so the two must change together.
    const json doc = {
        {"asset", {{"version", "2.0"}, {"generator", "velmora-content"}}},
        {"scene", 0},
        {"scenes", json::array({{{"nodes", {0}}}})},
        {"nodes", json::array({{{"name", name}, {"mesh", 0}}})},
        {"meshes",
         json::array({{{"name", name},
                       {"primitives", json::array({{{"attributes", {{"POSITION", 0}, {"NORMAL", 1}, {"TEXCOORD_0", 2}}},
                                                    {"indices", 3},
                                                    {"mode", TINYGLTF_MODE_TRIANGLES}}})}}})},
        {"accessors", json::array({positions, accessor(1, n, TINYGLTF_COMPONENT_TYPE_FLOAT, "VEC3"),
                                   accessor(2, n, TINYGLTF_COMPONENT_TYPE_FLOAT, "VEC2"),
                                   accessor(3, indices.size(), TINYGLTF_COMPONENT_TYPE_UNSIGNED_INT, "SCALAR")})},
        {"bufferViews", json::array({view(0, normalsAt, ARRAY_BUFFER), view(normalsAt, uvsAt - normalsAt, ARRAY_BUFFER),
                                     view(uvsAt, indicesAt - uvsAt, ARRAY_BUFFER),
                                     view(indicesAt, indicesEnd - indicesAt, ELEMENT_ARRAY_BUFFER)})},
        {"buffers", json::array({{{"byteLength", bin.size()}}})},
    };
    // Chunks are padded to four bytes, JSON with spaces because they are legal after the document.
    // The text is made before the block is padded, so the stated buffer length leaves padding out.
    std::string text = doc.dump();
    while (text.size() % 4 != 0) text.push_back(' ');
    while (bin.size() % 4 != 0) bin.push_back(0);

    std::vector<std::uint8_t> out;
    Put32(out, GLB_MAGIC);
    Put32(out, 2);
    // The total counts the 12-byte header and 8 bytes in front of each chunk: 600 bytes of text
    // and 152 of data give 12 + 8 + 600 + 8 + 152 = 780.
    Put32(out, static_cast<std::uint32_t>(12 + 8 + text.size() + 8 + bin.size()));
    // A chunk's length covers its padded content but not its own 8-byte header.
    Put32(out, static_cast<std::uint32_t>(text.size()));
    Put32(out, CHUNK_JSON);
    out.insert(out.end(), text.begin(), text.end());
    Put32(out, static_cast<std::uint32_t>(bin.size()));
    Put32(out, CHUNK_BIN);
    out.insert(out.end(), bin.begin(), bin.end());
    return out;
}

} // namespace Platform
