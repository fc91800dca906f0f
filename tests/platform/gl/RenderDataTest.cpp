// What the drawer reads from render data, checked without a display: material parameters and particles.
#include <gtest/gtest.h>

#include "platform/gl/MaterialParams.h"
#include "platform/gl/ParticleSimulation.h"
#include "platform/render/Material.h"
#include "platform/render/ParticleEmitter.h"
#include "platform/render/RenderScene.h"
#include "tests/harness/TestWorld.h"

using namespace Platform;

namespace {

// The colour stays stored whatever the keyword does: it is set once and reads as black before
// _EMISSION goes on, as (0.5, 0.25, 0) while it is on, and as black again after.
TEST(MaterialParams, EmissionCountsOnlyWhileItsKeywordIsOn) {
    Material m("Part");
    m.SetColor("_EmissionColor", {0.5f, 0.25f, 0, 1});
    EXPECT_EQ(MaterialParams::From(m).emission, Vec3(0, 0, 0));
    m.EnableKeyword("_EMISSION");
    EXPECT_EQ(MaterialParams::From(m).emission, Vec3(0.5f, 0.25f, 0));
    m.DisableKeyword("_EMISSION");
    EXPECT_EQ(MaterialParams::From(m).emission, Vec3(0, 0, 0));
}

TEST(MaterialParams, TheRimShowsWhereAColourIsSetAndUseRimDoesNotSwitchItOff) {
    Material plain("Body");
    EXPECT_FALSE(MaterialParams::From(plain).rim);

    Material part("Part", "Rim");
    part.SetColor("_RimColor", {1, 1, 0, 0.5f});
    // With alpha 0.5 the stored (1, 1, 0) must read back as (0.5, 0.5, 0). No falloff has been set
    // yet, so the power is the default.
    MaterialParams p = MaterialParams::From(part);
    EXPECT_TRUE(p.rim);
    EXPECT_EQ(p.rimColor, Vec3(0.5f, 0.5f, 0)) << "the rim's alpha scales it";
    EXPECT_FLOAT_EQ(p.rimPower, MaterialParams::DEFAULT_RIM_POWER);

    part.SetFloat("_UseRim", 0);
    EXPECT_FALSE(MaterialParams::From(part).rim);
    part.SetFloat("_UseRim", 1);
    part.SetFloat("_RimFalloff", 4);
    p = MaterialParams::From(part);
    EXPECT_TRUE(p.rim);
    EXPECT_FLOAT_EQ(p.rimPower, 4);
}

TEST(MaterialParams, ColourTextureBlendAndShaderComeThrough) {
    Material m("Ghost", "Unlit/Color");
    m.SetMainColor({0.2f, 0.4f, 0.6f, 0.3f});
    m.SetBlend(BlendMode::Transparent);
    // The texture is compared by pointer below, so From must hand on the same object and not a
    // copy of its pixels.
    auto paint = std::make_shared<const Texture>(4, 4, Color::White(), "paint");
    m.SetTexture("_MainTex", paint);
    m.SetTextureScale("_MainTex", {2, 3});
    const MaterialParams p = MaterialParams::From(m);
    EXPECT_EQ(p.color, (Color{0.2f, 0.4f, 0.6f, 0.3f}));
    EXPECT_EQ(p.texture, paint);
    EXPECT_EQ(p.textureScale, Vec2(2, 3));
    EXPECT_TRUE(p.SeeThrough());
    EXPECT_TRUE(p.unlit);
    EXPECT_FALSE(MaterialParams::From(Material("Body")).SeeThrough());
}

TEST(MaterialParams, ShineAndMetalAreReadUnderThePalettesNamesAndHeldToZeroToOne) {
    // The palette writes these two names (game/paint); a value from a scene file may be out of range.
    const struct { float stored, read; } cases[] = {{0.3f, 0.3f}, {-0.5f, 0}, {2, 1}};
    // One stored number goes to both parameters, so each must be clamped: 0.3 stays, -0.5 becomes
    // 0 and 2 becomes 1.
    for (const auto& c : cases) {
        Material m("Body");
        m.SetFloat("_Glossiness", c.stored);
        m.SetFloat("_Metallic", c.stored);
        const MaterialParams p = MaterialParams::From(m);
        EXPECT_FLOAT_EQ(p.glossiness, c.read) << c.stored;
        EXPECT_FLOAT_EQ(p.metallic, c.read) << c.stored;
    }
    EXPECT_FLOAT_EQ(MaterialParams::From(Material("Plain")).metallic, 0) << "no metal unless asked for";
}

struct ParticleFlight : ::testing::Test {
    Testing::TestWorld t;
    SceneObject* object = nullptr;
    ParticleEmitter* e = nullptr;
    ParticleSimulation sim;
    void SetUp() override {
        object = t.world.CreateObject("Sparks");
        // The emitter is filled in while its object is inactive, so that the burst, the rate and
        // the position are in place by the time it is activated.
        object->SetActive(false);
        e = object->Add<ParticleEmitter>();
        e->rate = 100;
        e->burst = 20;
        e->lifetime = 0.5f;
        e->speed = 2;
        e->spread = 10;
        e->startColor = {1, 0.8f, 0.2f, 1};
        object->Place().SetPosition({1, 2, 3});
        object->SetActive(true);
    }
    void Run(float seconds) {
        // The steps are added up in floats, so s can end a hair under the target; the margin of
        // 1e-6 keeps that from adding one more step.
        for (float s = 0; s < seconds - 1e-6f; s += FIXED_STEP_SECONDS) {
            t.Step();
            sim.Update(RenderScene::Of(t.world).Emitters(), FIXED_STEP_SECONDS);
        }
    }
};

TEST_F(ParticleFlight, ABurstGoesOutAtPlayAndTheRateKeepsEmitting) {
    // A step of zero seconds gives the rate no time to emit, so the 20 counted here are the burst
    // alone.
    sim.Update(RenderScene::Of(t.world).Emitters(), 0);
    EXPECT_EQ(sim.ParticleCount(), 20u) << "the burst, at once";
    Run(0.3f);
    // 20 burst + about 30 at 100 per second, none dead yet (lifetime 0.5 s).
    EXPECT_NEAR(static_cast<double>(sim.ParticleCount()), 50.0, 2.0);
    // Now 1.3 s in, the burst has outlived its 0.5 s, which leaves 100 per second × 0.5 s = 50.
    Run(1.0f);
    // Steady state: rate × lifetime alive.
    EXPECT_NEAR(static_cast<double>(sim.ParticleCount()), 50.0, 4.0);
}

TEST_F(ParticleFlight, TheyLeaveAlongTheForwardWithinTheSpreadAndFade) {
    Run(0.2f);
    std::vector<ParticleSimulation::Billboard> out;
    sim.Collect(out);
    ASSERT_FALSE(out.empty());
    for (const auto& b : out) {
        // With the object unrotated, forward is +z from its position (1, 2, 3). The spread is a
        // half angle in degrees: 0.2 along the axis allows about 0.035 across. Speed 2 for a whole
        // lifetime of 0.5 s bounds the distance at 1.
        const Vec3 d = b.position - Vec3{1, 2, 3};
        const float along = d.z;
        const float across = std::sqrt(d.x * d.x + d.y * d.y);
        EXPECT_GE(along, 0);
        EXPECT_LE(across, along * std::tan(glm::radians(10.0f)) + 1e-4f);
        EXPECT_LE(glm::length(d), 2 * 0.5f + 1e-3f);
        EXPECT_LE(b.color.a, 1.0f);
        EXPECT_EQ(b.color.r, 1.0f);
        EXPECT_FLOAT_EQ(b.size, 0.1f);
    }
}

TEST_F(ParticleFlight, StoppingLetsThemFadeAndDeactivatingTakesThemAway) {
    Run(0.2f);
    e->Stop();
    const std::size_t before = sim.ParticleCount();
    Run(0.1f);
    EXPECT_GT(sim.ParticleCount(), 0u);
    EXPECT_LE(sim.ParticleCount(), before) << "no new ones after the stop";
    // 0.6 s is longer than a lifetime, so even a particle born just before the stop has died.
    Run(0.6f);
    EXPECT_EQ(sim.ParticleCount(), 0u);

    e->Play();
    // About 20 come from the burst and 10 from the rate, so more than 20 needs both.
    Run(0.1f);
    EXPECT_GT(sim.ParticleCount(), 20u) << "a new play: a new burst";
    object->SetActive(false);
    // 0.1 s is too short for the newest particles to expire, so an empty count means that
    // deactivation removed them.
    Run(0.1f);
    EXPECT_EQ(sim.ParticleCount(), 0u);
    EXPECT_EQ(sim.EmitterCount(), 0u);
}

TEST_F(ParticleFlight, NothingMovesWhileGameTimeStands) {
    sim.Update(RenderScene::Of(t.world).Emitters(), 0);
    std::vector<ParticleSimulation::Billboard> a, b;
    sim.Collect(a);
    for (int i = 0; i < 5; ++i) sim.Update(RenderScene::Of(t.world).Emitters(), 0);
    sim.Collect(b);
    ASSERT_EQ(a.size(), b.size());
    for (std::size_t i = 0; i < a.size(); ++i) EXPECT_EQ(a[i].position, b[i].position);
}

TEST_F(ParticleFlight, AnAbsurdRateIsCappedPerEmitter) {
    // Uncapped, this rate with a 0.5 s lifetime would keep about 500 million particles alive.
    e->rate = 1e9f;
    Run(1.0f);
    EXPECT_LE(sim.ParticleCount(), ParticleSimulation::MAX_PER_EMITTER);
}

} // namespace
