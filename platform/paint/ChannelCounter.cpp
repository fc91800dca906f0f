/*
 * Keeps a cached channel sum for each block of the paint texture and turns those sums into three
 * texel counts. Recount is the one entry to counting: it lays everything out anew when the
 * texture, steps or mask changed, and otherwise re-sums only blocks under tiles stamped since the
 * last count. Each block remembers which channels passed, so its share can be taken out of the
 * running totals before it is summed again. The setters only mark cached state as stale; the
 * public counts move when Recount finishes.
 */
#include "platform/paint/ChannelCounter.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>
#include <limits>

#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"
#include "platform/core/World.h"
#include "platform/paint/Paintable.h"
#include "platform/render/AssetSource.h"

namespace Platform {

VELMORA_REGISTER_WITH(ChannelCounter, [](auto& t) { t.Operation("Recount", &ChannelCounter::Recount); })

namespace {

static_assert(std::endian::native == std::endian::little, "block sums read a texel as one little-endian word");

// Below a frame at any rate the game runs at, so that a re-count due at exactly this frame's time is not
// pushed to the next frame by rounding in the summed frame times.
constexpr double DUE_EPSILON = 1e-4;
// Red and blue add in 16-bit lanes of one word: 256 × 255 still fits.
constexpr int LANE_RUN = 256;
// In a little-endian word red is bits 0 to 7, green 8 to 15 and blue 16 to 23. Masking with this
// leaves eight free bits above red and above blue for carries; alpha is dropped by both masks.
constexpr std::uint32_t RED_BLUE = 0x00FF00FFu;
constexpr std::uint32_t GREEN = 0x0000FF00u;
// Runs of a fixed length, so that the compiler turns the inner loop into vector adds.
constexpr int CHUNK = 64;

// Copies the four bytes instead of casting the pointer, which keeps the read valid for any
// alignment and under the aliasing rules.
std::uint32_t Word(const std::uint8_t* p) {
    std::uint32_t v;
    std::memcpy(&v, p, sizeof v);
    return v;
}

} // namespace

void ChannelCounter::Fields(FieldVisitor& v) {
    Behaviour::Fields(v);
    v("paintable", paintable);
    v("threshold", threshold);
    v("interval", interval);
    v("downsampleSteps", downsampleSteps);
    v("maskPath", maskPath);
}

void ChannelCounter::OnCreate() {
    // Scene data goes through the setters so that bad values are reported and replaced the same way.
    SetThreshold(threshold);
    SetInterval(interval);
    SetDownsampleSteps(downsampleSteps);
}

void ChannelCounter::OnStart() { Recount(); }

void ChannelCounter::OnUpdate() {
    // With interval 0 the next count time equals the last one, so each update is due.
    if (GetWorld().GetClock().time + DUE_EPSILON >= mNextCount) Recount();
}

void ChannelCounter::SetInterval(float seconds) {
    // Written as a negated comparison so that NaN fails it as well; the second test catches
    // infinity.
    if (!(seconds >= 0) || !std::isfinite(seconds)) {
        LogError("ChannelCounter on '{0}': interval {1} is not a duration; using 0.5", Owner().Path(), seconds);
        seconds = 0.5f;
    }
    interval = seconds;
    // Measured from the last count, not from now: going from 0.5 to 0.1 when 0.3 seconds have
    // passed makes the next update re-count at once.
    mNextCount = mLastCount + interval;
}

void ChannelCounter::SetDownsampleSteps(std::int32_t steps) {
    if (steps < 0 || steps > MAX_DOWNSAMPLE_STEPS) {
        const std::int32_t fixed = std::clamp(steps, 0, MAX_DOWNSAMPLE_STEPS);
        LogError("ChannelCounter on '{0}': downsampleSteps {1} is outside 0..{2}; using {3}", Owner().Path(), steps,
                 MAX_DOWNSAMPLE_STEPS, fixed);
        steps = fixed;
    }
    // mShift is the step count the present blocks were built with. The new value waits in
    // downsampleSteps until Layout copies it, so mShift and the block arrays always agree.
    if (steps != mShift) mLayoutValid = false;
    downsampleSteps = steps;
}

void ChannelCounter::SetThreshold(float value) {
    if (!(value >= 0 && value <= 1)) {
        const float fixed = std::isfinite(value) ? std::clamp(value, 0.0f, 1.0f) : 0.5f;
        LogError("ChannelCounter on '{0}': threshold {1} is outside 0..1; using {2}", Owner().Path(), value, fixed);
        value = fixed;
    }
    // The block sums do not depend on the threshold, so only the pass bits go stale and no texel
    // has to be read again.
    if (value != threshold) mPassValid = false;
    threshold = value;
}

void ChannelCounter::SetMask(std::shared_ptr<const Texture> mask) {
    mMask = std::move(mask);
    // Marks the mask as settled even when it is null, so that Layout does not load maskPath over
    // the caller's choice.
    mMaskResolved = true;
    mLayoutValid = false;
}

Paintable* ChannelCounter::FindPaintable() const {
    if (Paintable* p = paintable.Get()) return p;
    return Owner().Get<Paintable>();
}

void ChannelCounter::ScheduleNext() {
    // Counts from the current time, not from the time that was due, so a long frame leads to one
    // re-count and not a series of them.
    mLastCount = GetWorld().GetClock().time;
    mNextCount = mLastCount + interval;
}

void ChannelCounter::Recount() {
    // Scheduled before the early return, so that a missing paintable is looked for once per
    // interval instead of on each update. That return leaves the counts as they were.
    ScheduleNext();
    Paintable* p = FindPaintable();
    if (!p) {
        if (!mReportedNoPaintable)
            LogError("ChannelCounter on '{0}': no Paintable set or on the object; the counts stay 0", Owner().Path());
        mReportedNoPaintable = true;
        return;
    }
    const std::shared_ptr<Texture>& texture = p->PaintTexture();
    // Comes before the tile stamps and the change serial are read, so that both are taken after
    // the sync.
    p->SyncExternalChanges();
    if (!mLayoutValid || texture != mTexture) {
        mTexture = texture;
        Layout(*texture);
    } else {
        // A new threshold can flip blocks that no paint touched, so all of them are tested again,
        // not just the changed ones.
        if (!mPassValid) RefreshPasses();
        UpdateChangedBlocks(*p, *texture);
    }
    mCountedSerial = p->ChangeSerial();
    // Totals are 64-bit and the public counts 32-bit, so a total too large for them is held at the
    // limit instead of wrapping.
    for (int c = 0; c < 3; ++c)
        mCounts[c] = static_cast<std::int32_t>(
            std::clamp<std::int64_t>(mTotals[c], 0, std::numeric_limits<std::int32_t>::max()));
}

void ChannelCounter::RefreshPasses() {
    std::fill(std::begin(mTotals), std::end(mTotals), 0);
    for (Block& b : mBlocks) {
        b.passed = Passed(b);
        Apply(b, +1);
    }
    mPassValid = true;
}

void ChannelCounter::UpdateChangedBlocks(const Paintable& paint, const Texture& texture) {
    // Blocks under the tiles painted since the last count; the rest keep their cached sums.
    const auto stamps = paint.TileStamps();
    const int tilesX = paint.TilesX();
    const int w = texture.Width(), h = texture.Height();
    for (std::size_t t = 0; t < stamps.size(); ++t) {
        // Stamps up to the serial recorded by the last count are already in the sums.
        if (stamps[t] <= mCountedSerial) continue;
        const int x0 = static_cast<int>(t % static_cast<std::size_t>(tilesX)) << Paintable::TILE_SHIFT;
        const int y0 = static_cast<int>(t / static_cast<std::size_t>(tilesX)) << Paintable::TILE_SHIFT;
        // x1 and y1 are inclusive here, so that shifting them gives the last block touched; in the
        // summing methods the ends are exclusive.
        const int x1 = std::min(w, x0 + (1 << Paintable::TILE_SHIFT)) - 1;
        const int y1 = std::min(h, y0 + (1 << Paintable::TILE_SHIFT)) - 1;
        for (int by = y0 >> mShift; by <= y1 >> mShift; ++by)
            for (int bx = x0 >> mShift; bx <= x1 >> mShift; ++bx) {
                const auto i = static_cast<std::uint32_t>(by * mBlocksX + bx);
                // With blocks larger than tiles, several tiles land in one block. The flag lists
                // it once, which the size comparison below relies on to recognise that every block
                // changed.
                if (mDirty[i]) continue;
                mDirty[i] = 1;
                mDirtyList.push_back(i);
            }
    }
    if (mDirtyList.size() == mBlocks.size()) {
        // Everything changed (a write past the paintable): one front-to-back pass.
        for (const Block& b : mBlocks) Apply(b, -1);
        SumAll(texture);
        for (Block& b : mBlocks) {
            b.passed = Passed(b);
            Apply(b, +1);
        }
    } else {
        for (const std::uint32_t i : mDirtyList) {
            Block& b = mBlocks[i];
            // Must run while b.passed still holds the old bits: it takes out exactly what was
            // added before. Once passed is overwritten, the old share can no longer be undone.
            Apply(b, -1);
            SumBlock(texture, b, static_cast<int>(i % static_cast<std::uint32_t>(mBlocksX)),
                     static_cast<int>(i / static_cast<std::uint32_t>(mBlocksX)));
            b.passed = Passed(b);
            Apply(b, +1);
        }
    }
    // Clears just the flags that were set, leaving the array all zero for the next count without
    // walking it whole.
    for (const std::uint32_t i : mDirtyList) mDirty[i] = 0;
    mDirtyList.clear();
}

void ChannelCounter::Layout(const Texture& texture) {
    const int w = texture.Width(), h = texture.Height();
    mShift = downsampleSteps;
    const int size = 1 << mShift;
    // Rounds up so that a partial block at the edge is kept: width 100 with 6 steps gives (100 +
    // 63) >> 6 = 2 blocks, 64 and 36 texels wide.
    mBlocksX = (w + size - 1) >> mShift;
    mBlocksY = (h + size - 1) >> mShift;

    if (!mMaskResolved) {
        mMaskResolved = true;
        if (!maskPath.empty()) {
            mMask = AssetSource::Of(GetWorld()).LoadTexture(maskPath);
            if (!mMask)
                LogError("ChannelCounter on '{0}': no mask image '{1}'; counting every texel", Owner().Path(),
                         maskPath);
        }
    }
    mMaskBits.clear();
    if (mMask) {
        mMaskBits.resize(static_cast<std::size_t>(w) * static_cast<std::size_t>(h));
        const int mw = mMask->Width(), mh = mMask->Height();
        for (int y = 0; y < h; ++y) {
            const int my = static_cast<int>(static_cast<std::int64_t>(y) * mh / h);
            for (int x = 0; x < w; ++x) {
                // Scales the mask to the paint texture: with a mask 256 wide and a texture 1024
                // wide, x = 5 reads mask column 5 * 256 / 1024 = 1. The product is 64-bit so that
                // it cannot overflow.
                const int mx = static_cast<int>(static_cast<std::int64_t>(x) * mw / w);
                mMaskBits[static_cast<std::size_t>(y) * w + x] = mMask->Pixel(mx, my).r >= 128 ? 1 : 0;
            }
        }
    }

    mBlocks.assign(static_cast<std::size_t>(mBlocksX) * mBlocksY, Block{});
    mDirty.assign(mBlocks.size(), 0);
    mDirtyList.clear();
    std::fill(std::begin(mTotals), std::end(mTotals), 0);
    std::int64_t counted = 0;
    for (int by = 0; by < mBlocksY; ++by)
        for (int bx = 0; bx < mBlocksX; ++bx) {
            Block& b = mBlocks[static_cast<std::size_t>(by) * mBlocksX + bx];
            const int x0 = bx << mShift, y0 = by << mShift;
            const int x1 = std::min(w, x0 + size), y1 = std::min(h, y0 + size);
            if (mMaskBits.empty()) {
                b.texels = static_cast<std::uint32_t>((x1 - x0) * (y1 - y0));
            } else {
                for (int y = y0; y < y1; ++y)
                    for (int x = x0; x < x1; ++x) b.texels += mMaskBits[static_cast<std::size_t>(y) * w + x];
            }
            counted += b.texels;
        }
    // RefreshPasses tests the cached sums against each block's texel count, so both must be filled
    // in first.
    SumAll(texture);
    RefreshPasses();
    mCountedTexels =
        static_cast<std::int32_t>(std::min<std::int64_t>(counted, std::numeric_limits<std::int32_t>::max()));
    mLayoutValid = true;
}

void ChannelCounter::SumBlock(const Texture& texture, Block& block, int bx, int by) const {
    const int w = texture.Width();
    const int x0 = bx << mShift, y0 = by << mShift;
    const int x1 = std::min(w, x0 + (1 << mShift)), y1 = std::min(texture.Height(), y0 + (1 << mShift));
    std::uint32_t sum[3] = {0, 0, 0};
    for (int y = y0; y < y1; ++y) AddRun(texture, y, x0, x1, sum);
    std::copy(std::begin(sum), std::end(sum), block.sum);
}

void ChannelCounter::SumAll(const Texture& texture) {
    // Row after row across every block of a block row: the texture is read once, front to back.
    const int w = texture.Width(), h = texture.Height();
    // AddRun adds to what is there, so old sums have to be zeroed before the pass.
    for (Block& b : mBlocks) std::fill(std::begin(b.sum), std::end(b.sum), 0u);
    for (int y = 0; y < h; ++y) {
        Block* row = &mBlocks[static_cast<std::size_t>(y >> mShift) * mBlocksX];
        for (int bx = 0; bx < mBlocksX; ++bx) {
            const int x0 = bx << mShift;
            AddRun(texture, y, x0, std::min(w, x0 + (1 << mShift)), row[bx].sum);
        }
    }
}

void ChannelCounter::AddRun(const Texture& texture, int y, int x0, int x1, std::uint32_t* sum) const {
    const std::size_t rowStart = static_cast<std::size_t>(y) * texture.Width();
    const std::uint8_t* row = texture.Data().data() + rowStart * 4;
    const std::uint8_t* maskRow = mMaskBits.empty() ? nullptr : mMaskBits.data() + rowStart;
    for (int run = x0; run < x1; run += LANE_RUN) {
        const int end = std::min(x1, run + LANE_RUN);
        // Red and blue add in 16-bit lanes of one word; green, kept in its byte, has the word to itself.
        std::uint32_t redBlue = 0, green = 0;
        int x = run;
        if (maskRow) {
            for (; x + CHUNK <= end; x += CHUNK)
                for (int k = 0; k < CHUNK; ++k) {
                    // The mask byte is 0 or 1, so 0u - 1 gives all ones and keeps the texel while
                    // 0 clears it, without a branch in the inner loop.
                    const std::uint32_t v = Word(row + (x + k) * 4) & (0u - maskRow[x + k]);
                    redBlue += v & RED_BLUE;
                    green += v & GREEN;
                }
        } else {
            for (; x + CHUNK <= end; x += CHUNK)
                for (int k = 0; k < CHUNK; ++k) {
                    const std::uint32_t v = Word(row + (x + k) * 4);
                    redBlue += v & RED_BLUE;
                    green += v & GREEN;
                }
        }
        for (; x < end; ++x) {
            const std::uint32_t v = Word(row + x * 4) & (maskRow ? 0u - maskRow[x] : ~0u);
            redBlue += v & RED_BLUE;
            green += v & GREEN;
        }
        // Lanes are emptied into the full 32-bit sums after each run, before red could carry into
        // blue.
        sum[0] += redBlue & 0xFFFFu;
        sum[1] += green >> 8;
        sum[2] += redBlue >> 16;
    }
}

std::uint8_t ChannelCounter::Passed(const Block& block) const {
    if (block.texels == 0) return 0;
    // Compares the sum with threshold * 255 * texels instead of dividing: 64 texels at 0.5 need a
    // sum of 8160. The guard above keeps a fully masked block from passing with 0 >= 0.
    const double need = static_cast<double>(threshold) * 255.0 * block.texels;
    std::uint8_t bits = 0;
    for (int c = 0; c < 3; ++c)
        if (static_cast<double>(block.sum[c]) >= need) bits |= static_cast<std::uint8_t>(1u << c);
    return bits;
}

void ChannelCounter::Apply(const Block& block, int sign) {
    for (int c = 0; c < 3; ++c)
        if (block.passed & (1u << c)) mTotals[c] += sign * static_cast<std::int64_t>(block.texels);
}

} // namespace Platform
