/*
 * Checks what a drawer reads from the world: the lists of the RenderScene, emitter state, texture
 * pixels, sprite bounds and assets loaded by path. The lists must follow activation, enabling and
 * destruction of the objects without being told. Emitters move on only when the world is stepped,
 * so their tests set the settings first, then activate and step. Sprite paths in scene data go
 * through the world's AssetSource to whatever loaders were installed there, and the result is
 * kept.
 */
#include <gtest/gtest.h>

#include "platform/core/SceneObject.h"
#include "platform/render/AssetSource.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleEmitter.h"
#include "platform/render/RenderScene.h"
#include "platform/render/SpriteRenderer.h"
#include "tests/harness/TestWorld.h"

using namespace Platform;

namespace {

TEST(RenderScene, ListsOnlyWhatIsLive) {
    Testing::TestWorld t;
    ASSERT_TRUE(t.LoadScene("S", R"({"objects": [
      {"name": "Car", "components": [{"type": "MeshRenderer", "mesh": {"shape": "Box"}}],
       "children": [
         {"name": "Lamp", "components": [{"type": "Light", "kind": "Point", "color": [1, 0.9, 0.6, 1], "range": 4}]},
         {"name": "Sparks", "components": [{"type": "ParticleEmitter", "playOnActivation": false}]},
         {"name": "Badge", "components": [{"type": "SpriteRenderer", "enabled": false}]}]},
      {"name": "Cam", "components": [{"type": "Camera", "main": true}]}
    ]})"));
    RenderScene& scene = RenderScene::Of(t.world);
    EXPECT_EQ(scene.Renderers().size(), 1u) << "the disabled sprite is not drawn";
    ASSERT_EQ(scene.Lights().size(), 1u);
    EXPECT_EQ(scene.Lights()[0]->kind, LightKind::Point);
    // Sparks does not play on activation, yet it is listed: a live emitter counts whether or not
    // it is playing.
    EXPECT_EQ(scene.Emitters().size(), 1u);
    EXPECT_EQ(scene.Cameras().size(), 1u);

    SceneObject* car = t.Find("Car");
    // The light and the emitter sit on children of Car, so this also shows that deactivating a
    // parent takes its children out of the lists.
    car->SetActive(false);
    EXPECT_TRUE(scene.Renderers().empty());
    EXPECT_TRUE(scene.Lights().empty());
    EXPECT_TRUE(scene.Emitters().empty());
    car->SetActive(true);
    t.FindComponent<SpriteRenderer>("Car/Badge")->SetEnabled(true);
    // The box is back, and the badge enabled just now makes the second.
    EXPECT_EQ(scene.Renderers().size(), 2u);

    t.world.Destroy(car);
    // The lists are read only after a step, so nothing is asked about the moment between Destroy
    // and that step. Cam lies outside Car's tree and must remain.
    t.Step();
    EXPECT_TRUE(scene.Renderers().empty());
    EXPECT_TRUE(scene.Lights().empty());
    EXPECT_EQ(scene.Cameras().size(), 1u);
}

struct Emitter : ::testing::Test {
    Testing::TestWorld t;
    SceneObject* object = nullptr;
    ParticleEmitter* e = nullptr;
    void SetUp() override {
        object = t.world.CreateObject("Spray");
        // The object has to be inactive before the emitter is added. Emitters play on activation
        // by default, so on an active object it could start before the settings below are made.
        object->SetActive(false);
        e = object->Add<ParticleEmitter>();
        e->looping = false;
        // Emission ends at 0.5 s, but a particle born then lives for another second, so one full
        // play lasts about 1.5 s.
        e->duration = 0.5f;
        e->lifetime = 1.0f;
    }
};

TEST_F(Emitter, PlaysOnEachActivationAndStopsWhenDeactivated) {
    e->Play();
    EXPECT_FALSE(e->IsPlaying()) << "an emitter on an inactive object cannot play";
    object->SetActive(true);
    EXPECT_TRUE(e->IsPlaying());
    // The refused Play on the inactive object was not counted.
    EXPECT_EQ(e->PlayCount(), 1u);
    object->SetActive(false);
    EXPECT_FALSE(e->IsPlaying());
    object->SetActive(true);
    // A drawer that looks only now and then could miss the short stop between two plays; the
    // higher count still tells it that a new one began.
    EXPECT_EQ(e->PlayCount(), 2u) << "the drawer starts a fresh cycle";

    e->playOnActivation = false;
    object->SetActive(false);
    object->SetActive(true);
    EXPECT_FALSE(e->IsPlaying());
}

TEST_F(Emitter, AOneShotEmitsForItsDurationAndPlaysUntilItsLastParticleDies) {
    object->SetActive(true);
    // The checks fall at 0.3 s, still emitting; at 0.6 s, past the duration but with particles
    // alive; and at 1.6 s, after the last one has died at about 1.5 s.
    t.StepSeconds(0.3f);
    EXPECT_TRUE(e->IsEmitting());
    EXPECT_NEAR(e->PlayTime(), 0.3f, 1e-3f);
    t.StepSeconds(0.3f);
    EXPECT_FALSE(e->IsEmitting());
    EXPECT_TRUE(e->IsPlaying());
    t.StepSeconds(1.0f);
    EXPECT_FALSE(e->IsPlaying());

    e->looping = true;
    e->Play();
    // Five seconds is far beyond the 1.5 s of a single play, so only looping can keep it emitting.
    t.StepSeconds(5.0f);
    EXPECT_TRUE(e->IsEmitting());
    // Stop ends the play at once and does not wait for living particles, unlike a play that runs
    // out.
    e->Stop();
    EXPECT_FALSE(e->IsPlaying());
    EXPECT_FALSE(e->IsEmitting());
}

TEST(Texture, KeepsBottomRowFirstPixelsAndCountsChanges) {
    Texture tex(3, 2, Color::Black());
    const std::uint64_t v0 = tex.Version();
    tex.SetPixel(2, 1, {10, 20, 30, 40});
    EXPECT_GT(tex.Version(), v0);
    EXPECT_EQ(tex.Pixel(2, 1), (Rgba8{10, 20, 30, 40}));
    // The offset is (y × width + x) × 4 bytes, here (1 × 3 + 2) × 4 = 20, where the red byte of
    // the pixel lies.
    EXPECT_EQ(tex.Data()[(1 * 3 + 2) * 4], 10) << "row 1 follows row 0 in memory";
    // (9, 9) is pulled back to the last column and row, (2, 1), which was set above.
    EXPECT_EQ(tex.Pixel(9, 9), (Rgba8{10, 20, 30, 40})) << "reads clamp to the edge";

    const std::uint64_t v1 = tex.Version();
    tex.SetPixel(-1, 0, {255, 255, 255, 255});
    EXPECT_EQ(tex.Version(), v1) << "writes outside change nothing";
    tex.SetPixelColor(0, 0, {1, 0.5f, 0, 1});
    // 0.5 × 255 = 127.5 is rounded up to 128 and not cut off to 127.
    EXPECT_EQ(tex.Pixel(0, 0), (Rgba8{255, 128, 0, 255}));
    tex.EditData()[0] = 7;
    EXPECT_GT(tex.Version(), v1);

    // A 2 × 2 texture needs 2 × 2 × 4 = 16 bytes, and only 5 are given.
    const Texture wrong(2, 2, std::vector<std::uint8_t>(5, 9));
    EXPECT_EQ(wrong.Data().size(), 16u) << "a buffer of the wrong size is replaced";
}

TEST(SpriteRenderer, BoundsFollowTheSpriteSizeAndPivot) {
    Testing::TestWorld t;
    auto tex = std::make_shared<Texture>(256, 128, Color::White(), "Texture/Test/sheet");
    // At 100 pixels per unit, 200 × 100 pixels make 2 × 1 units. The pivot (0, 0) is the
    // bottom-left corner, so the sprite's centre lies at (1, 0.5) with those same values as half
    // sizes.
    auto sprite = std::make_shared<const Sprite>(tex, PixelRect{0, 0, 200, 100}, Vec2{0, 0}, 100.0f, "sheet/0");
    auto* r = t.world.CreateObject("Sign")->Add<SpriteRenderer>();
    r->SetSprite(sprite);
    const Bounds b = r->LocalBounds();
    EXPECT_EQ(b.center, Vec3(1, 0.5f, 0)) << "a bottom-left pivot puts the sprite up and to the right";
    EXPECT_EQ(b.extents, Vec3(1, 0.5f, 0));
    EXPECT_EQ(sprite->UvMax(), Vec2(200.0f / 256.0f, 100.0f / 128.0f));

    // From x = 200 only 256 − 200 = 56 columns are left, and from y = 100 only 128 − 100 = 28
    // rows.
    const PixelRect clipped = Sprite(tex, {200, 100, 100, 100}).Rect();
    EXPECT_EQ(clipped, (PixelRect{200, 100, 56, 28})) << "a rect is clipped to its texture";
}

TEST(SpriteRenderer, LoadsItsSpriteByPathOnceThroughTheWorldsAssetSource) {
    Testing::TestWorld t;
    int loads = 0;
    auto tex = std::make_shared<const Texture>(8, 8, Color::White(), "Texture/Parts/icon_Part_001");
    // The texture loader gives nothing, so the sprite can only have come from the second loader.
    AssetSource::Of(t.world).SetLoaders([](std::string_view) { return nullptr; },
                                        [&](std::string_view path) -> std::shared_ptr<const Sprite> {
                                            ++loads;
                                            return path == "Texture/Parts/icon_Part_001" ? Sprite::Whole(tex) : nullptr;
                                        });
    ASSERT_TRUE(t.LoadScene("S", R"({"objects": [
      {"name": "Icon", "components": [{"type": "SpriteRenderer", "sprite": "Texture/Parts/icon_Part_001"}]}
    ]})"));
    auto* r = t.FindComponent<SpriteRenderer>("Icon");
    ASSERT_NE(r->GetSprite(), nullptr);
    // Asked a second time only for its effect on the counter, which must stay at 1.
    r->GetSprite();
    EXPECT_EQ(loads, 1);
    EXPECT_EQ(r->GetSprite()->GetTexture(), tex);

    SceneObject* copy = t.world.Instantiate(r->Owner());
    // Compares the texture and not the sprite, so the copy is free to load a sprite object of its
    // own.
    EXPECT_EQ(copy->Get<SpriteRenderer>()->GetSprite()->GetTexture(), tex);
}

TEST(AssetSource, WithoutLoadersReportsEachPathOnce) {
    Testing::TestWorld t;
    AssetSource& assets = AssetSource::Of(t.world);
    EXPECT_EQ(assets.LoadSprite("Texture/Chara/icon_Chara_001"), nullptr);
    EXPECT_EQ(assets.LoadTexture("Texture/Chara/icon_Chara_001"), nullptr);
    EXPECT_EQ(assets.LoadSprite("Texture/Chara/icon_Chara_002"), nullptr);
    // Three requests but two paths: asking for the same path as a sprite and as a texture is
    // reported once.
    EXPECT_EQ(t.ErrorCount(), 2u);
    EXPECT_TRUE(t.Logged("cannot load 'Texture/Chara/icon_Chara_001'"));
}

} // namespace
