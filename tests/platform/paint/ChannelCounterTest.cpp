/*
 * Checks the counts of red, green and blue texels that a ChannelCounter keeps for a painted panel.
 * The fixture builds a panel, a counter and a brush; tests then paint through the brush or write
 * texels directly, and either let game time pass or call Recount before they read the counts. The
 * cases cover timing, masks, counting by blocks, agreement between repeated and fresh counts,
 * replaced settings, and the fill ratio summed over several counters.
 */
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/paint/ChannelCounter.h"
#include "platform/paint/ChannelFill.h"
#include "platform/paint/SphereBrush.h"
#include "platform/physics/RaycastHit.h"
#include "tests/harness/TestWorld.h"
#include "tests/platform/paint/PaintFixture.h"

using namespace Platform;
using Testing::Panel;
using Testing::RedTexels;

namespace {

struct Counts {
    int r, g, b;
    friend bool operator==(const Counts&, const Counts&) = default;
    // Lets gtest print the three numbers when a comparison fails.
    friend std::ostream& operator<<(std::ostream& os, const Counts& c) {
        return os << "(" << c.r << ", " << c.g << ", " << c.b << ")";
    }
};

Counts Read(const ChannelCounter& c) { return {c.Red(), c.Green(), c.Blue()}; }

class Counter : public ::testing::Test {
protected:
    // Called by each test instead of SetUp, because texture size and halving steps differ from
    // test to test. The pointers below are null until then.
    void Make(int texels, int steps = 0) {
        panel = Testing::MakePanel(t.world, "Panel", {0, 0, 0}, 1, texels);
        counter = panel.object->Add<ChannelCounter>();
        counter->SetDownsampleSteps(steps);
        brush = t.world.CreateObject("Brush")->Add<SphereBrush>();
        brush->hardness = 1;
        t.Step(); // the first count, when the counter starts
    }
    // Builds the hit by hand, with only the point and the collider set, so no ray is cast. Returns
    // whether the paint changed the texture.
    bool Stamp(Vec3 at, float radius, Color color) {
        brush->radius = radius;
        brush->color = color;
        RaycastHit hit;
        hit.point = at;
        hit.collider = panel.collider;
        return brush->PaintAt(hit);
    }
    /// Writes straight into the texture, as code other than the brush might.
    void FillRect(int x0, int y0, int x1, int y1, Rgba8 value) {
        // The upper bounds are exclusive: 0, 0, 8, 4 writes 8 × 4 = 32 texels.
        Texture& tex = *panel.paint->PaintTexture();
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x) tex.SetPixel(x, y, value);
    }

    Testing::TestWorld t;
    Panel panel;
    ChannelCounter* counter = nullptr;
    SphereBrush* brush = nullptr;
};

struct OverWhiteCase {
    const char* name;
    Color paint;
    bool changesTexture;
    /// Which channels keep their full count.
    bool keepsR, keepsG, keepsB;
};

class OverWhite : public Counter, public ::testing::WithParamInterface<OverWhiteCase> {};

TEST_P(OverWhite, ChannelsFallByThePaintedTexelsOnlyWhereThePaintLacksThem) {
    const OverWhiteCase& c = GetParam();
    Make(64);
    EXPECT_EQ(Read(*counter), (Counts{4096, 4096, 4096}));
    EXPECT_EQ(counter->CountedTexels(), 4096);
    EXPECT_EQ(Stamp({0, 0, 0}, 0.25f, c.paint), c.changesTexture);
    // The expected fall is measured from the texture, so the test does not depend on how the brush
    // rasterises its circle.
    const int painted = Testing::ChangedTexels(*panel.paint->PaintTexture(), {255, 255, 255, 255});
    if (c.changesTexture) {
        EXPECT_GT(painted, 0);
    }
    // Just over the default interval of 0.5 s, so one timed count has surely happened.
    t.StepSeconds(0.6f);
    const int fallen = 4096 - painted;
    EXPECT_EQ(Read(*counter), (Counts{c.keepsR ? 4096 : fallen, c.keepsG ? 4096 : fallen, c.keepsB ? 4096 : fallen}));
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Paint, OverWhite, ::testing::Values(
    OverWhiteCase{"red", Color::Red(), true, true, false, false},
    OverWhiteCase{"white_the_colour_it_has", Color::White(), false, true, true, true},
    OverWhiteCase{"yellow", Color{1, 1, 0, 1}, true, true, true, false}),
    [](const auto& info) { return std::string(info.param.name); });
// clang-format on

TEST_F(Counter, CountsChangeOnlyWhenTheIntervalOfGameTimeHasPassed) {
    Make(32);
    const Counts white = Read(*counter);
    // Frames until the paint shows: 30 fps, 0.5 s by default.
    auto framesUntilCounted = [&](Color paint) {
        // A radius of 10 covers the whole panel of size 1, so the counts are bound to change once
        // they are taken.
        Stamp({0, 0, 0}, 10, paint);
        const Counts before = Read(*counter);
        int frames = 0;
        // The limit ends the loop if the counts stay the same; the result of 200 then fails the
        // comparison.
        while (Read(*counter) == before && frames < 200) {
            t.Step();
            ++frames;
        }
        return frames;
    };
    // 0.5 s × 30 frames per second = 15. The later cases give 0.2 × 30 = 6, and 12 when time runs
    // at half speed. Each stamp directly follows a count, so a full interval lies ahead.
    EXPECT_EQ(framesUntilCounted(Color::Red()), 15);
    EXPECT_NE(Read(*counter), white);
    counter->SetInterval(0.2f);
    EXPECT_EQ(framesUntilCounted(Color::White()), 6);
    t.world.GetClock().timeScale = 0.5f;
    EXPECT_EQ(framesUntilCounted(Color::Blue()), 12) << "seconds of scaled game time";
}

TEST_F(Counter, AMaskLimitsWhatIsCounted) {
    Make(64);
    // Two texels, stretched over the paint texture: the left half counts, the right half does not.
    std::vector<std::uint8_t> mask = {255, 255, 255, 255, 0, 0, 0, 255};
    counter->SetMask(std::make_shared<Texture>(2, 1, std::move(mask)));
    // Counts at once, without waiting for the interval.
    counter->Recount();
    EXPECT_EQ(counter->CountedTexels(), 2048);
    EXPECT_EQ(Read(*counter), (Counts{2048, 2048, 2048}));

    // The stamp spans x 0.15 to 0.45, entirely in the right half that the mask leaves out.
    ASSERT_TRUE(Stamp({0.3f, 0, 0}, 0.15f, Color::Red()));
    counter->Recount();
    EXPECT_EQ(Read(*counter), (Counts{2048, 2048, 2048})) << "paint outside the mask";

    ASSERT_TRUE(Stamp({-0.3f, 0, 0}, 0.15f, Color::Red()));
    // The two stamps mirror each other across the middle, so half of all red texels lie in the
    // counted half.
    const int inside = RedTexels(*panel.paint->PaintTexture()) / 2;
    counter->Recount();
    EXPECT_EQ(Read(*counter), (Counts{2048, 2048 - inside, 2048 - inside}));
}

struct BlockCase {
    const char* name;
    int texels;
    int steps;
    int x0, y0, x1, y1; // painted red
    // The green count expected afterwards, in texels of the full texture, not in blocks.
    int green;
};

class Downsampled : public Counter, public ::testing::WithParamInterface<BlockCase> {};

TEST_P(Downsampled, BlocksAtOrAboveTheThresholdCountForEveryTexelTheyStandFor) {
    const BlockCase& c = GetParam();
    Make(c.texels, c.steps);
    FillRect(c.x0, c.y0, c.x1, c.y1, {255, 0, 0, 255});
    t.StepSeconds(0.6f);
    // Three halvings give blocks of 8 × 8. With 8 × 5 texels red, the green mean is 24 / 64 =
    // 0.375, below one half, so all 64 texels drop out.
    EXPECT_EQ(counter->Green(), c.green);
    // Red paint leaves the red channel at 255, so no block loses it.
    EXPECT_EQ(counter->Red(), c.texels * c.texels);
    EXPECT_EQ(counter->CountedTexels(), c.texels * c.texels);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Paint, Downsampled, ::testing::Values(
    BlockCase{"no_halving", 64, 0, 0, 0, 8, 4, 4096 - 32},
    // An 8 × 8 block half red has a green mean of exactly one half: still counted.
    BlockCase{"half_a_block_is_at_the_threshold", 64, 3, 0, 0, 8, 4, 4096},
    BlockCase{"most_of_a_block", 64, 3, 0, 0, 8, 5, 4096 - 64},
    BlockCase{"two_blocks", 64, 3, 4, 0, 12, 8, 4096},
    BlockCase{"six_halvings_half", 64, 6, 0, 0, 64, 32, 4096},
    BlockCase{"six_halvings_most", 64, 6, 0, 0, 64, 33, 0},
    // 20 = 8 + 8 + 4: the corner block stands for its 16 texels.
    BlockCase{"edge_block", 20, 3, 16, 16, 20, 20, 400 - 16},
    BlockCase{"more_halvings_than_the_texture_has", 20, 6, 0, 0, 20, 11, 0}),
    [](const auto& info) { return std::string(info.param.name); });
// clang-format on

class Incremental : public Counter, public ::testing::WithParamInterface<int> {};

TEST_P(Incremental, ReCountsOfThePaintedBlocksAgreeWithACountFromScratch) {
    Make(128, GetParam());
    const Color colours[] = {Color::Red(), {0, 0.6f, 0, 1}, Color::Blue(), {0.5f, 0.5f, 0.5f, 1}, Color::White()};
    for (int i = 0; i < 40; ++i) {
        // Multiplying by 37 modulo 100 scatters the stamps over the panel in the same way on each
        // run: i = 1 gives -0.13, i = 2 gives 0.24.
        const float x = static_cast<float>((i * 37) % 100) / 100.0f - 0.5f;
        const float y = static_cast<float>((i * 61) % 100) / 100.0f - 0.5f;
        brush->hardness = static_cast<float>(i % 3) * 0.4f;
        brush->opacity = i % 4 == 0 ? 0.5f : 1.0f;
        Stamp({x, y, 0}, 0.05f + static_cast<float>(i % 5) * 0.04f, colours[i % 5]);
        // Counting after each stamp makes the counter carry its result through 40 updates, where a
        // small error would add up.
        counter->Recount();
    }
    // A second counter on the same panel has no earlier result to build on, so it serves as the
    // reference.
    auto* fresh = panel.object->Add<ChannelCounter>();
    fresh->SetDownsampleSteps(GetParam());
    fresh->Recount();
    EXPECT_EQ(Read(*counter), Read(*fresh));
    EXPECT_NE(Read(*counter), (Counts{128 * 128, 128 * 128, 128 * 128})) << "the stamps should show";
}

INSTANTIATE_TEST_SUITE_P(Paint, Incremental, ::testing::Values(0, 2, 4, 6));

TEST(ChannelCounterData, BadValuesAreReportedAndReplaced) {
    Testing::TestWorld t;
    ASSERT_TRUE(t.LoadScene("S", R"({"objects": [
      {"name": "Body", "components": [
        {"type": "MeshRenderer", "mesh": {"shape": "Quad", "size": [1, 1, 0]}},
        {"type": "MeshCollider"},
        {"type": "Paintable", "width": 0, "height": 16, "color": [0, 0, 0, 1]},
        {"type": "ChannelCounter", "downsampleSteps": 40, "threshold": 3.5, "interval": -1, "maskPath": "Nope"}]},
      {"name": "Loose", "components": [{"type": "ChannelCounter"}]}
    ]})"));
    t.Step();
    EXPECT_TRUE(t.Logged("Paintable on 'Body': texture size 0 x 16 is outside 1..4096; using 512 x 16"));
    EXPECT_TRUE(t.Logged("ChannelCounter on 'Body': downsampleSteps 40 is outside 0..11; using 11"));
    EXPECT_TRUE(t.Logged("ChannelCounter on 'Body': threshold 3.5 is outside 0..1; using 1"));
    EXPECT_TRUE(t.Logged("ChannelCounter on 'Body': interval -1 is not a duration; using 0.5"));
    EXPECT_TRUE(t.Logged("ChannelCounter on 'Body': no mask image 'Nope'; counting every texel"));
    EXPECT_TRUE(t.Logged("ChannelCounter on 'Loose': no Paintable set or on the object"));
    auto* counter = t.FindComponent<ChannelCounter>("Body");
    // The replaced width is used for real: 512 × 16 = 8192 texels, and the missing mask excludes
    // none.
    EXPECT_EQ(counter->CountedTexels(), 512 * 16);
    EXPECT_EQ(Read(*counter), (Counts{0, 0, 0})) << "black under a threshold of 1";
}

TEST_F(Counter, AFillIndicatorSumsItsCountersUntilEmptied) {
    Make(32);
    Panel second = Testing::MakePanel(t.world, "Second", {5, 0, 0}, 1, 32);
    auto* other = second.object->Add<ChannelCounter>();
    FillRect(0, 0, 32, 16, {255, 0, 0, 255});
    auto* fill = t.world.CreateObject("Fill")->Add<ChannelFill>();
    fill->channel = PaintChannel::Green;
    fill->AddCounter(*counter);
    fill->AddCounter(*other);
    t.StepSeconds(0.6f);
    // The painted panel keeps 512 of its 1024 green texels and the other all 1024: 1536 / 2048 =
    // 0.75.
    EXPECT_FLOAT_EQ(fill->Ratio(), 0.75f) << "half of one panel lost its green";
    fill->ClearCounters();
    // With no counters there is nothing to divide by, and the ratio is a plain 0.
    EXPECT_EQ(fill->Ratio(), 0.0f);
}

} // namespace
