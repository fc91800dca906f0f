// Meshes to and from glTF 2.0 binary files (.glb). glTF is right-handed with +Y up and its UVs start at the
// top-left; this world is left-handed with UVs from the bottom-left. Reading mirrors Z, turns each triangle
// over and flips V; writing does the reverse, so a file written here opens the right way round in any
// modelling tool, and one exported from there loads here unchanged.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "platform/render/Mesh.h"

namespace Platform {

class GltfCodec {
public:
    /// One mesh from the triangles of every node of the file's scene, each in its node's place; normals
    /// the file lacks are made smooth, missing UVs are zero. Null with the reason in `error`.
    static std::shared_ptr<const Mesh> Decode(std::span<const std::uint8_t> bytes, std::string name,
                                              std::string* error = nullptr);
    /// A glTF binary holding `mesh` as one node with one triangle primitive named `name`.
    static std::vector<std::uint8_t> Encode(const Mesh& mesh, const std::string& name);
};

} // namespace Platform
