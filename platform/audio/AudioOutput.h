// Where a world's mix goes: nowhere (headless default), into a WAV file, or to the sound device.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string_view>
#include <vector>

namespace Platform {

/// What an output handed on to a sound device: samples queued for playing, and those of them far from
/// silence (a sound, not the quiet between). Nothing for the outputs that are not a device.
struct DeviceFigures {
    std::uint64_t queued = 0;
    std::uint64_t loud = 0;
};

class AudioOutput {
public:
    virtual ~AudioOutput() = default;
    /// One block of mono samples at Mixer::RATE, in play order.
    virtual void Write(const float* samples, std::size_t count) = 0;
    /// Ends the output (a file is written out); false when that failed. Called once, also by the destructor.
    virtual bool Finish() { return true; }
    /// Throws every sample away: the mixer then only moves its voices on, without summing them.
    virtual bool Discards() const { return false; }
    virtual DeviceFigures Device() const { return {}; }
};

/// Discards the mix: headless runs and tests.
class SilentOutput final : public AudioOutput {
public:
    void Write(const float*, std::size_t) override {}
    bool Discards() const override { return true; }
};

/// Keeps the whole mix and writes it as a 16-bit mono WAV when finished.
class WavFileOutput final : public AudioOutput {
public:
    explicit WavFileOutput(std::filesystem::path path) : mPath(std::move(path)) {}
    ~WavFileOutput() override;
    void Write(const float* samples, std::size_t count) override;
    bool Finish() override;
    const std::vector<float>& Samples() const { return mSamples; }

private:
    std::filesystem::path mPath;
    std::vector<float> mSamples;
    bool mFinished = false;
};

/// The default sound device through OpenAL; null after one log line when there is none.
std::unique_ptr<AudioOutput> OpenDeviceOutput();

/// "silent", "device" or "wav:FILE" as an output; null when `spec` is none of those.
std::unique_ptr<AudioOutput> OutputFromSpec(std::string_view spec);

} // namespace Platform
