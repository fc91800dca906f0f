// Counts, per red, green and blue channel, the texels of a paint texture at or above `threshold` (channel
// values 0..1). The texture is first halved `downsampleSteps` times with a box filter: each texel of the
// small texture is the mean of a block of 2^steps × 2^steps texels (blocks at the right and top edges may
// be smaller), and a block at or above the threshold counts for every texel it stands for, so the counts
// are on the scale of the full texture. With a mask only the texels where the mask is bright (its red
// channel at or above one half, sampled at the nearest texel) take part: a block's mean is over those
// texels and it counts for that many.
//
// The counts are integers that change only when the counter re-counts: when it starts, then every
// `interval` seconds of game time. A re-count visits only the blocks whose texels changed since the last
// one (the paintable stamps the tiles it paints). Scene data:
//   {"type": "ChannelCounter", "threshold": 0.5, "interval": 0.5, "downsampleSteps": 6,
//    "maskPath": "Texture/Paint/BodyMask"}
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Enum.h"
#include "platform/render/Texture.h"

namespace Platform {

class Paintable;

/// Stored in scene files by name.
enum class PaintChannel { Red, Green, Blue };
VELMORA_ENUM_NAMES(PaintChannel, {0, "Red"}, {1, "Green"}, {2, "Blue"})

class ChannelCounter : public Behaviour {
    VELMORA_COMPONENT(ChannelCounter, Behaviour)
public:
    static constexpr std::int32_t MAX_DOWNSAMPLE_STEPS = 11;

    /// Empty: the paintable on this object.
    Handle<Paintable> paintable;
    float threshold = 0.5f;
    /// Seconds of game time between re-counts; 0 re-counts every frame.
    float interval = 0.5f;
    /// Halvings of the texture before counting.
    std::int32_t downsampleSteps = 0;
    /// Resource path of the mask image; empty counts every texel.
    std::string maskPath;

    void Fields(FieldVisitor& v) override;
    void OnCreate() override;
    void OnStart() override;
    void OnUpdate() override;

    void SetInterval(float seconds);
    void SetDownsampleSteps(std::int32_t steps);
    void SetThreshold(float value);
    /// Replaces the mask (null: count every texel); takes effect at the next re-count.
    void SetMask(std::shared_ptr<const Texture> mask);

    std::int32_t Red() const { return mCounts[0]; }
    std::int32_t Green() const { return mCounts[1]; }
    std::int32_t Blue() const { return mCounts[2]; }
    std::int32_t Count(PaintChannel channel) const { return mCounts[static_cast<int>(channel)]; }
    /// Texels taking part (the mask's bright area, or the whole texture): the most a channel can count.
    std::int32_t CountedTexels() const { return mCountedTexels; }

    /// Re-counts now (the next re-count is one interval later).
    void Recount();

private:
    struct Block {
        std::uint32_t sum[3] = {0, 0, 0};
        std::uint32_t texels = 0;
        std::uint8_t passed = 0; // bit c: channel c at or above the threshold
    };

    Paintable* FindPaintable() const;
    /// Blocks for the texture, the steps and the mask as they are now, every one summed.
    void Layout(const Texture& texture);
    /// Threshold tests and totals again from the cached block sums.
    void RefreshPasses();
    void UpdateChangedBlocks(const Paintable& paint, const Texture& texture);
    void SumBlock(const Texture& texture, Block& block, int bx, int by) const;
    void SumAll(const Texture& texture);
    /// Adds the channels of texels [x0, x1) of row y to `sum`.
    void AddRun(const Texture& texture, int y, int x0, int x1, std::uint32_t* sum) const;
    std::uint8_t Passed(const Block& block) const;
    void Apply(const Block& block, int sign);
    void ScheduleNext();

    std::shared_ptr<Texture> mTexture;
    std::shared_ptr<const Texture> mMask;
    bool mMaskResolved = false;
    std::vector<std::uint8_t> mMaskBits; // per texel of the paint texture; empty: every texel counts
    std::vector<Block> mBlocks;
    std::vector<std::uint8_t> mDirty;
    std::vector<std::uint32_t> mDirtyList;
    int mShift = 0;
    int mBlocksX = 0;
    int mBlocksY = 0;
    bool mLayoutValid = false;
    bool mPassValid = false;
    std::uint64_t mCountedSerial = 0;
    std::int64_t mTotals[3] = {0, 0, 0};
    std::int32_t mCounts[3] = {0, 0, 0};
    std::int32_t mCountedTexels = 0;
    double mNextCount = 0;
    double mLastCount = 0;
    bool mReportedNoPaintable = false;
};

} // namespace Platform
