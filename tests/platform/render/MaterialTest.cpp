/*
 * Follows materials from scene data through renderers down to single properties. The fixture
 * installs asset loaders before it loads the scene, so the one texture path in the scene text
 * resolves to its own noise texture, and then keeps the renderers of two cars that both name
 * Body_Red. The tests on it read a slot with SharedMaterial, split it off with MaterialInstance or
 * Materials, and check that the shared material, the other renderer and later copies of the object
 * stay as they were. Two tests stand apart: one uses a name that no library defines, the other a
 * Material without a world.
 */
#include <gtest/gtest.h>

#include "platform/core/SceneObject.h"
#include "platform/render/AssetSource.h"
#include "platform/render/MaterialLibrary.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/RenderScene.h"
#include "tests/harness/TestWorld.h"

using namespace Platform;

namespace {

/// Reads its renderer's material while being created, before later objects of the scene exist as created.
class ReadsMaterialOnCreate : public Behaviour {
    VELMORA_COMPONENT(ReadsMaterialOnCreate, Behaviour)
public:
    std::string seen;
    void OnCreate() override {
        // The renderer is used without a null check, so an object that carries this component must
        // carry a MeshRenderer too, as CarA does. An empty slot leaves seen empty, and the
        // comparison with "Body_Red" then fails.
        if (auto m = Owner().Get<MeshRenderer>()->SharedMaterial(0)) seen = m->Name();
    }
};

} // namespace

// The scene text below asks for this component by its type name, which LoadScene can only resolve
// once the type is registered.
VELMORA_REGISTER(ReadsMaterialOnCreate)

namespace {

// The library comes last on purpose: renderers must find it before it has been created.
const char* kScene = R"({"objects": [
  {"name": "CarA", "components": [
    {"type": "MeshRenderer", "mesh": {"shape": "Box"}, "materials": ["Body_Red", "Glass"]},
    {"type": "ReadsMaterialOnCreate"}]},
  {"name": "CarB", "components": [{"type": "MeshRenderer", "mesh": {"shape": "Box"}, "materials": ["Body_Red"]}]},
  {"name": "Materials", "active": false, "components": [{"type": "MaterialLibrary", "materials": [
    {"name": "Body_Red", "color": [0.8, 0.1, 0.1, 1], "floats": [{"name": "_Glossiness", "value": 0.6}],
     "colors": [{"name": "_RimColor", "value": [1, 1, 0, 1]}], "keywords": ["_EMISSION"]},
    {"name": "Body_Red_Alpha", "blend": "Transparent", "color": [0.8, 0.1, 0.1, 0.4]},
    {"name": "Glass", "shader": "Glass", "blend": "Transparent",
     "textures": [{"name": "_NoiseMap", "path": "Texture/Test/noise", "offset": [0.25, 0], "scale": [2, 2]}]}
  ]}]}
]})";

struct Materials : ::testing::Test {
    Testing::TestWorld t;
    // The loader hands out this one object, so a test can compare pointers to see that a material
    // holds what was loaded.
    std::shared_ptr<Texture> noise = std::make_shared<Texture>(4, 4, Color::White(), "noise");
    std::vector<std::string> texturePaths;
    // Both pointers are borrowed from the world and stay good while CarA and CarB exist; the tests
    // on this fixture destroy neither.
    MeshRenderer* a = nullptr;
    MeshRenderer* b = nullptr;

    void SetUp() override {
        AssetSource::Of(t.world).SetLoaders(
            [this](std::string_view path) -> std::shared_ptr<const Texture> {
                // Recording each request shows which path was asked for and also how often.
                texturePaths.emplace_back(path);
                return noise;
            },
            [](std::string_view) { return nullptr; });
        // A fatal failure in SetUp makes GoogleTest skip the test body, so no test runs on a scene
        // that did not load.
        ASSERT_TRUE(t.LoadScene("Level", kScene));
        a = t.FindComponent<MeshRenderer>("CarA");
        b = t.FindComponent<MeshRenderer>("CarB");
    }
};

TEST_F(Materials, SceneDataBuildsSharedMaterialsFoundByName) {
    EXPECT_EQ(t.FindComponent<ReadsMaterialOnCreate>("CarA")->seen, "Body_Red")
        << "a renderer finds a library that was not created yet (here even an inactive one)";
    ASSERT_EQ(a->MaterialCount(), 2u);
    // Pointers are compared here, so two separate materials with equal contents would fail.
    EXPECT_EQ(a->SharedMaterial(0), b->SharedMaterial(0)) << "both renderers share one material";

    const Material& body = *a->SharedMaterial(0);
    EXPECT_EQ(body.MainColor(), (Color{0.8f, 0.1f, 0.1f, 1}));
    EXPECT_FLOAT_EQ(body.GetFloat("_Glossiness"), 0.6f);
    EXPECT_TRUE(body.HasProperty("_RimColor"));
    EXPECT_TRUE(body.IsKeywordEnabled("_EMISSION"));
    // Body_Red gives no "blend" in the scene text, so this is the default.
    EXPECT_EQ(body.Blend(), BlendMode::Opaque);

    const Material& glass = *a->SharedMaterial(1);
    EXPECT_EQ(glass.Shader(), "Glass");
    EXPECT_EQ(glass.Blend(), BlendMode::Transparent);
    EXPECT_EQ(glass.GetTexture("_NoiseMap"), noise);
    EXPECT_EQ(glass.GetTextureOffset("_NoiseMap"), Vec2(0.25f, 0));
    EXPECT_EQ(glass.GetTextureScale("_NoiseMap"), Vec2(2, 2));
    // Glass holds the only texture entry in the scene, so one path is expected; loading it a
    // second time would add another.
    EXPECT_EQ(texturePaths, std::vector<std::string>{"Texture/Test/noise"});
    EXPECT_EQ(t.ErrorCount(), 0u);
}

TEST_F(Materials, AnInstanceChangeLeavesTheSharedMaterialAndOtherRenderersAlone) {
    // Must be taken before MaterialInstance is called: afterwards SharedMaterial(0) returns the
    // renderer's own copy, and the original could no longer be reached through this slot.
    const std::shared_ptr<Material> shared = a->SharedMaterial(0);
    const Color original = shared->MainColor();
    // The version moves with every effective change, so comparing it later also catches a change
    // to a property that is not checked by name.
    const std::uint64_t sharedVersion = shared->Version();

    const std::shared_ptr<Material> mine = a->MaterialInstance(0);
    ASSERT_NE(mine, shared);
    EXPECT_EQ(a->MaterialInstance(0), mine) << "the copy is made once";
    EXPECT_TRUE(a->IsInstance(0));
    EXPECT_NE(mine->Name().find("Body_Red"), std::string::npos) << "name look-ups still find the copy";

    mine->SetMainColor(Color::Blue());
    mine->SetColor("_RimColor", Color::Green());
    // Body_Red has no _UseRim, so this adds a property to the copy, while the colours above
    // overwrite existing ones. Neither kind may show up in the shared material.
    mine->SetFloat("_UseRim", 1);
    mine->DisableKeyword("_EMISSION");

    EXPECT_EQ(shared->MainColor(), original);
    EXPECT_EQ(shared->GetColor("_RimColor"), (Color{1, 1, 0, 1}));
    EXPECT_FALSE(shared->HasProperty("_UseRim"));
    EXPECT_TRUE(shared->IsKeywordEnabled("_EMISSION"));
    EXPECT_EQ(shared->Version(), sharedVersion);
    EXPECT_EQ(b->SharedMaterial(0), shared);
    EXPECT_EQ(a->SharedMaterial(0), mine) << "the slot now holds the renderer's own copy";
}

TEST_F(Materials, AllInstancesCloneEverySlotAndASwapEndsTheInstance) {
    // Reading the whole list is enough to give each slot its own copy; no call to MaterialInstance
    // is needed for the two checks that follow.
    const auto& mats = a->Materials();
    ASSERT_EQ(mats.size(), 2u);
    EXPECT_TRUE(a->IsInstance(0) && a->IsInstance(1));

    auto alpha = RenderScene::Of(t.world).FindMaterial("Body_Red_Alpha");
    ASSERT_NE(alpha, nullptr);
    a->SetSharedMaterial(0, alpha);
    EXPECT_FALSE(a->IsInstance(0));
    EXPECT_EQ(a->SharedMaterial(0), alpha);
    // The slot holds a shared material again, so asking for an instance must give a copy once
    // more. If it returned alpha itself, clearing the colour would take alpha's 0.4 from the scene
    // data down to 0.
    auto alphaCopy = a->MaterialInstance(0);
    alphaCopy->SetMainColor(Color::Clear());
    EXPECT_EQ(alpha->MainColor().a, 0.4f);
}

TEST_F(Materials, ACopyOfTheObjectNamesTheSharedMaterialsItsSlotsHold) {
    auto alpha = RenderScene::Of(t.world).FindMaterial("Body_Red_Alpha");
    // The two slots are prepared differently. Slot 0 holds another shared material than the scene
    // named, and slot 1 holds a private copy of Glass. Rebuilding from the scene text would bring
    // back Body_Red, and handing on the private copy would show a black Glass.
    a->SetSharedMaterial(0, alpha);
    a->MaterialInstance(1)->SetMainColor(Color::Black());

    SceneObject* copy = t.world.Instantiate(a->Owner());
    auto* c = copy->Get<MeshRenderer>();
    ASSERT_EQ(c->MaterialCount(), 2u);
    EXPECT_EQ(c->SharedMaterial(0), alpha);
    EXPECT_EQ(c->SharedMaterial(1), RenderScene::Of(t.world).FindMaterial("Glass"))
        << "own copies stay with their renderer";
    EXPECT_FALSE(c->IsInstance(1));
}

TEST(MaterialNames, AnUnknownNameIsReportedOnceAndGetsAPlainStandIn) {
    Testing::TestWorld t;
    ASSERT_TRUE(t.LoadScene("S", R"({"objects": [
      {"name": "Car", "children": [{"name": "Wheel",
        "components": [{"type": "MeshRenderer", "mesh": {"shape": "Cylinder"}, "materials": ["Rubber"]}]}]}
    ]})"));
    auto* r = t.FindComponent<MeshRenderer>("Car/Wheel");
    ASSERT_NE(r->SharedMaterial(0), nullptr);
    EXPECT_EQ(r->SharedMaterial(0)->Name(), "Rubber");
    r->MaterialInstance(0)->SetFloat("_Metallic", 0.5f);
    EXPECT_EQ(r->MaterialCount(), 1u);
    EXPECT_EQ(t.ErrorCount(), 1u);
    EXPECT_TRUE(t.Logged("MeshRenderer on 'Car/Wheel': no material named 'Rubber'"));
}

TEST(Material, PropertiesExistOnceSetAndAbsentOnesReadAsDefaults) {
    Material m("Body");
    EXPECT_FALSE(m.HasProperty("_Color"));
    // The main colour has a default of its own, white, while any other unset colour reads as
    // clear, as two lines below.
    EXPECT_EQ(m.MainColor(), Color::White());
    EXPECT_EQ(m.GetFloat("_UseRim"), 0.0f);
    EXPECT_EQ(m.GetColor("_RimColor"), Color::Clear());
    EXPECT_EQ(m.GetTexture("_MainTex"), nullptr);
    EXPECT_EQ(m.GetTextureScale("_NoiseMap"), Vec2(1, 1));

    std::uint64_t v = m.Version();
    // Compares with the version seen by the last call and then moves that mark, so each call
    // answers only for the steps since the one before. It has to be called after each change, or
    // two changes would be seen as one.
    const auto bumped = [&] {
        const bool changed = m.Version() != v;
        v = m.Version();
        return changed;
    };
    m.SetFloat("_UseRim", 1);
    EXPECT_TRUE(bumped());
    EXPECT_TRUE(m.HasFloat("_UseRim"));
    // A name is kept per kind of value: set as a float, it does not count as a colour.
    EXPECT_FALSE(m.HasColor("_UseRim"));
    m.SetMainColor(Color::Red());
    EXPECT_TRUE(bumped());
    // The main colour is stored under "_Color", so setting it makes that property exist.
    EXPECT_TRUE(m.HasProperty("_Color"));
    // An offset alone is enough for the texture property to exist, though no texture was ever
    // assigned to it.
    m.SetTextureOffset("_NoiseMap", {0.5f, 0.25f});
    EXPECT_TRUE(bumped());
    EXPECT_TRUE(m.HasTexture("_NoiseMap"));
    EXPECT_EQ(m.GetTextureOffset("_NoiseMap"), Vec2(0.5f, 0.25f));

    m.EnableKeyword("_EMISSION");
    EXPECT_TRUE(bumped());
    m.EnableKeyword("_EMISSION");
    EXPECT_FALSE(bumped()) << "enabling an enabled keyword changes nothing";
    EXPECT_EQ(m.Keywords().size(), 1u);
    m.DisableKeyword("_EMISSION");
    EXPECT_TRUE(bumped());
    EXPECT_FALSE(m.IsKeywordEnabled("_EMISSION"));

    auto copy = m.Clone("Body (Copy)");
    // Values set before Clone are carried over, but from then on the two are separate: this write
    // must not reach m.
    copy->SetFloat("_UseRim", 0);
    EXPECT_EQ(m.GetFloat("_UseRim"), 1.0f);
    EXPECT_EQ(copy->MainColor(), Color::Red());
    EXPECT_EQ(copy->Name(), "Body (Copy)");
}

} // namespace
