// Mesh assets: glTF binaries below the content folder, named by scene data as {"asset": "Mesh/..."}.
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "platform/core/SceneObject.h"
#include "platform/render/MeshLibrary.h"
#include "platform/render/MeshRenderer.h"
#include "platform/resources/GltfCodec.h"
#include "platform/resources/Resources.h"
#include "tests/harness/ScratchDir.h"
#include "tests/harness/TestWorld.h"

using namespace Platform;
namespace fs = std::filesystem;

namespace {

/// One triangle that faces −Z in this world (towards a camera looking along +Z), UVs from the bottom-left.
std::shared_ptr<const Mesh> FacingTriangle() {
    Mesh::Data d;
    // Lies at z = 0.5 rather than 0 so that mirroring Z shows up as a change of sign.
    d.positions = {{0, 0, 0.5f}, {0, 1, 0.5f}, {1, 0, 0.5f}};
    d.normals = {{0, 0, -1}, {0, 0, -1}, {0, 0, -1}};
    d.uvs = {{0, 0}, {0, 1}, {1, 0}};
    d.indices = {0, 1, 2};
    return Mesh::Make("Tri", std::move(d));
}

/// The JSON chunk of a glTF binary, and the binary rebuilt around an edited one.
nlohmann::json JsonOf(const std::vector<std::uint8_t>& glb) {
    std::uint32_t length;
    std::memcpy(&length, glb.data() + 12, 4);
    return nlohmann::json::parse(std::string(glb.begin() + 20, glb.begin() + 20 + length));
}
// Keeps the header and whatever follows the old JSON chunk, and puts the new text between them.
// Length here is the old chunk's, needed to find where the rest begins; the new text may be longer
// or shorter.
std::vector<std::uint8_t> WithJson(const std::vector<std::uint8_t>& glb, const nlohmann::json& doc) {
    std::uint32_t length;
    std::memcpy(&length, glb.data() + 12, 4);
    // Chunks have to end on a multiple of four bytes and JSON is padded with spaces, so 101
    // characters become 104. The length written below includes the padding.
    std::string text = doc.dump();
    while (text.size() % 4 != 0) text.push_back(' ');
    std::vector<std::uint8_t> out(glb.begin(), glb.begin() + 12);
    // Appends a number lowest byte first, the byte order of glTF binaries.
    const auto put = [&](std::uint32_t v) {
        for (int i = 0; i < 4; ++i) out.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
    };
    put(static_cast<std::uint32_t>(text.size()));
    put(0x4E4F534A);
    out.insert(out.end(), text.begin(), text.end());
    out.insert(out.end(), glb.begin() + 20 + length, glb.end());
    // The copied header still holds the old file's total size at byte 8. It can be replaced only
    // now that the new size is known.
    const auto total = static_cast<std::uint32_t>(out.size());
    std::memcpy(out.data() + 8, &total, 4);
    return out;
}

// What a modelling tool writes (right-handed, V from the top) is what the writer writes: reading mirrors Z,
// keeps each triangle facing out and flips V, so a mesh comes back exactly as it went in.
TEST(GltfCodec, AMeshComesBackAsWrittenFacingTheSameWay) {
    // Encodes, looks into the JSON to see that the file really is mirrored, then decodes. Without
    // that look, a writer and reader that both forgot the mirroring would pass.
    const auto mesh = FacingTriangle();
    const auto glb = GltfCodec::Encode(*mesh, "Tri");
    const nlohmann::json doc = JsonOf(glb);
    EXPECT_EQ(doc["asset"]["version"], "2.0");
    EXPECT_EQ(doc["accessors"][0]["min"][2], -0.5) << "glTF's +Z is this world's −Z";

    std::string error;
    const auto back = GltfCodec::Decode(glb, "Tri", &error);
    ASSERT_NE(back, nullptr) << error;
    // Exact comparison works because changing a sign and turning V into 1 − V lose nothing for
    // values such as 0, 0.5 and 1.
    EXPECT_EQ(back->Positions(), mesh->Positions());
    EXPECT_EQ(back->Normals(), mesh->Normals());
    EXPECT_EQ(back->Uvs(), mesh->Uvs());
    // Only the number of indices is compared. Their order may come back rotated or otherwise
    // rearranged, so the facing is checked from the geometry instead.
    ASSERT_EQ(back->Indices().size(), 3u);
    const auto& p = back->Positions();
    const auto& i = back->Indices();
    const Vec3 face = glm::cross(p[i[1]] - p[i[0]], p[i[2]] - p[i[0]]);
    EXPECT_LT(face.z, 0) << "the triangle still faces −Z";
}

// The spoil function receives a good file and returns a damaged copy; the reason is a fragment
// expected in the decoder's error.
struct BrokenCase {
    const char* name;
    std::function<std::vector<std::uint8_t>(const std::vector<std::uint8_t>&)> spoil;
    const char* reason;
};
// GoogleTest finds this by argument lookup and prints the case's name in place of the struct's raw
// bytes.
void PrintTo(const BrokenCase& c, std::ostream* os) { *os << c.name; }

class BrokenGlb : public ::testing::TestWithParam<BrokenCase> {};

// The good file is encoded afresh for each case, so the damage under test is the one thing wrong
// with it.
TEST_P(BrokenGlb, IsRefusedWithItsReason) {
    const auto glb = GltfCodec::Encode(*FacingTriangle(), "Tri");
    std::string error;
    EXPECT_EQ(GltfCodec::Decode(GetParam().spoil(glb), "Tri", &error), nullptr);
    EXPECT_NE(error.find(GetParam().reason), std::string::npos) << error;
}

// Changes the document while keeping chunk and file lengths consistent, so a refusal comes from
// the edited content and not from a container that no longer adds up.
std::vector<std::uint8_t> Edit(const std::vector<std::uint8_t>& glb, const std::function<void(nlohmann::json&)>& f) {
    nlohmann::json doc = JsonOf(glb);
    f(doc);
    return WithJson(glb, doc);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, BrokenGlb,
    ::testing::Values(
        BrokenCase{"NotGltf", [](const auto&) { return std::vector<std::uint8_t>(64, 'x'); }, "no 'glTF' header"},
        BrokenCase{"Truncated",
                   [](const auto& g) { return std::vector<std::uint8_t>(g.begin(), g.begin() + g.size() / 2); },
                   "not a readable glTF binary"},
        BrokenCase{"IndexOutOfRange",
                   [](const auto& g) {
                       auto out = g;
                       // The last index of the one triangle points far past the three vertices.
                       const std::uint32_t far = 1000;
                       // Relies on the index data being the last thing in the encoded file. If the
                       // writer placed another block after it, this would spoil that block
                       // instead.
                       std::memcpy(out.data() + out.size() - 4, &far, 4);
                       return out;
                   },
                   "an index is out of range"},
        BrokenCase{"AccessorPastItsBuffer",
                   [](const auto& g) { return Edit(g, [](nlohmann::json& d) { d["accessors"][0]["count"] = 4000; }); },
                   ""},
        BrokenCase{"OtherFilesNamed",
                   [](const auto& g) {
                       // The buffer now claims to live in a separate file. Decoding is expected to
                       // fail instead of going to fetch it.
                       return Edit(g, [](nlohmann::json& d) { d["buffers"][0]["uri"] = "../../secret.bin"; });
                   },
                   "not a readable glTF binary"},
        BrokenCase{"NoTriangles",
                   [](const auto& g) { return Edit(g, [](nlohmann::json& d) { d["scenes"][0]["nodes"] = {}; }); },
                   "no triangles"},
        BrokenCase{"NodeCycle",
                   [](const auto& g) { return Edit(g, [](nlohmann::json& d) { d["nodes"][0]["children"] = {0}; }); },
                   "node tree is broken"}),
    [](const auto& info) { return std::string(info.param.name); });

/// A world whose content folder is a fresh temporary folder.
struct MeshContent : ::testing::Test {
    // The order of these members matters: content refers into scratch and so comes after it, and
    // the world, declared last, is destroyed before the folder object it works with.
    Testing::ScratchDir scratch;
    const fs::path& content = scratch.Path();
    // Held by pointer because the world can be built only once SetUp has put the content folder
    // into its options.
    std::unique_ptr<Testing::TestWorld> t;

    void SetUp() override {
        // Opening an output file does not create missing folders, so Write depends on this one.
        fs::create_directories(content / "Mesh");
        Platform::WorldOptions options = Testing::QuietOptions();
        options.contentDir = content;
        t = std::make_unique<Testing::TestWorld>(options);
        t->world.Boot();
    }
    // Binary mode keeps line-feed bytes in the mesh data from being translated on Windows. The
    // stream closes on return, so the file is complete before a Load that follows.
    void Write(const std::string& file, const std::vector<std::uint8_t>& bytes) {
        std::ofstream out(content / file, std::ios::binary);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }
    // Loads a scene with a single object, Car, whose renderer names the asset. The name is pasted
    // into the JSON unescaped, so it must not contain quotes or backslashes.
    bool Load(const std::string& asset) {
        return t->LoadScene(
            "S", R"({"objects": [{"name": "Car", "components": [{"type": "MeshRenderer", "mesh": {"asset": ")" + asset +
                     R"("}}]}]})");
    }
};

TEST_F(MeshContent, ASceneNamesAnAssetThatLoadsOnceAndIsShared) {
    Write("Mesh/Tri.glb", GltfCodec::Encode(*FacingTriangle(), "Tri"));
    ASSERT_TRUE(Load("Mesh/Tri"));
    MeshRenderer* r = t->Find("Car")->Get<MeshRenderer>();
    const auto mesh = r->GetMesh();
    ASSERT_NE(mesh, nullptr);
    EXPECT_EQ(mesh->TriangleCount(), 1u);
    // GetMesh has to come before this. With the file gone, the library can answer the next request
    // only from what it kept.
    fs::remove(content / "Mesh/Tri.glb");
    EXPECT_EQ(MeshLibrary::Of(t->world).Get(MeshDesc::Asset("Mesh/Tri")), mesh) << "loaded once, then kept";
    EXPECT_EQ(t->ErrorCount(), 0u);
}

// A null file means nothing is written and the asset is simply absent; otherwise junk is placed
// there first.
struct MissingCase {
    const char* name;
    const char* asset;
    const char* file; // written broken when set
    const char* reason;
};
void PrintTo(const MissingCase& c, std::ostream* os) { *os << c.name; }

// MeshContent already derives from Test, so only the parameter interface is added; TestWithParam
// would bring in a second Test base.
class BadAsset : public MeshContent, public ::testing::WithParamInterface<MissingCase> {};

// One line names the object, the component, the field, the asset and its file; the object draws nothing
// and the rest of the scene loads.
TEST_P(BadAsset, GivesOneLineNamingObjectComponentFieldAndFile) {
    const MissingCase& c = GetParam();
    if (c.file) Write(c.file, std::vector<std::uint8_t>(100, 'x'));
    // A bad mesh does not fail the scene: loading still succeeds, and the trouble shows up in the
    // log.
    ASSERT_TRUE(Load(c.asset));
    EXPECT_EQ(t->Find("Car")->Get<MeshRenderer>()->GetMesh(), nullptr);
    // The step gives the renderer another occasion to report, after loading and the direct request
    // above, and the total must still be one error.
    t->Step();
    EXPECT_EQ(t->ErrorCount(), 1u);
    EXPECT_TRUE(t->Logged("MeshRenderer on 'Car'"));
    EXPECT_TRUE(t->Logged("(field 'mesh')"));
    EXPECT_TRUE(t->Logged(std::string("'") + c.asset + "'"));
    EXPECT_TRUE(t->Logged(c.reason));
}

INSTANTIATE_TEST_SUITE_P(Cases, BadAsset,
                         ::testing::Values(MissingCase{"Missing", "Mesh/Nope", nullptr, "Nope.glb is missing"},
                                           MissingCase{"Broken", "Mesh/Bad", "Mesh/Bad.glb", "Bad.glb is not a glTF"},
                                           MissingCase{"Escaping", "../Mesh/Out", nullptr, "refused"}),
                         [](const auto& info) { return std::string(info.param.name); });

// Every mesh the game ships loads: what the generators wrote, or a modelling tool's export in its place.
TEST(ShippedMeshes, EveryAssetInTheContentFolderLoads) {
    Testing::TestWorld t;
    t.world.Boot();
    const fs::path root = fs::path(VELMORA_CONTENT_DIR);
    std::size_t count = 0;
    for (const auto& entry : fs::recursive_directory_iterator(root / "Mesh")) {
        if (entry.path().extension() != ".glb") continue;
        // Turns a path into the form scene data uses: Mesh/Car.glb below the root becomes
        // \"Mesh/Car\", with forward slashes on Windows too.
        const std::string asset = fs::relative(entry.path(), root).replace_extension().generic_string();
        std::string error;
        const auto mesh = Resources::Of(t.world).LoadMesh(asset, error);
        // Stops at the first asset that fails, since the next line reads the mesh.
        ASSERT_NE(mesh, nullptr) << asset << ": " << error;
        EXPECT_GT(mesh->TriangleCount(), 0u) << asset;
        ++count;
    }
    // Without this the test would pass on a folder with no meshes in it, having checked nothing.
    EXPECT_GT(count, 0u) << "content/Mesh holds no mesh assets";
}

} // namespace
