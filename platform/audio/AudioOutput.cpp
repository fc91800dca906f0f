/*
 * Implements the WAV file output and picks an output from its textual spec. The file output
 * gathers samples in memory and encodes them in one go when finished.
 */
#include "platform/audio/AudioOutput.h"

#include <fstream>

#include "platform/audio/AudioClip.h"
#include "platform/audio/Mixer.h"
#include "platform/core/Log.h"
#include "platform/core/LogText.h"

namespace Platform {

WavFileOutput::~WavFileOutput() { Finish(); }

void WavFileOutput::Write(const float* samples, std::size_t count) {
    if (!mFinished) mSamples.insert(mSamples.end(), samples, samples + count);
}

bool WavFileOutput::Finish() {
    if (mFinished) return true;
    // Set before writing, so the destructor's call after an explicit Finish does not write the
    // file again.
    mFinished = true;
    const std::string bytes = EncodeWav(mSamples, Mixer::RATE);
    std::ofstream out(mPath, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    // Closing flushes buffered bytes, so a late write error shows in the stream state only after
    // this.
    out.close();
    if (!out) {
        LogError("Audio: could not write {0}", LogSafe(mPath.string()));
        return false;
    }
    return true;
}

std::unique_ptr<AudioOutput> OutputFromSpec(std::string_view spec) {
    if (spec == "silent") return std::make_unique<SilentOutput>();
    if (spec == "device") {
        if (std::unique_ptr<AudioOutput> device = OpenDeviceOutput()) return device;
        return std::make_unique<SilentOutput>();
    }
    // A bare "wav:" without a file name is refused and yields null.
    if (spec.starts_with("wav:") && spec.size() > 4)
        return std::make_unique<WavFileOutput>(std::string(spec.substr(4)));
    return nullptr;
}

} // namespace Platform
