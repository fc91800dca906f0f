// A decoded sound: mono float samples at the file's rate. Clips are decoded once per process and shared by
// every world that plays them (they are never changed after decoding).
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Platform {

struct AudioClip {
    int sampleRate = 22050;
    std::vector<float> samples;
    double Seconds() const { return sampleRate > 0 ? static_cast<double>(samples.size()) / sampleRate : 0.0; }
};

/// Decodes a RIFF WAV of 8- or 16-bit PCM, mono or stereo (mixed down), or says why not in `error`.
std::optional<AudioClip> DecodeWav(std::string_view bytes, std::string& error);
/// A 16-bit mono RIFF WAV of `samples` (clamped to [-1, 1]).
std::string EncodeWav(const std::vector<float>& samples, int sampleRate);
std::string EncodeWav(const std::vector<std::int16_t>& samples, int sampleRate);

/// The clip `name` ("Audio/snap.wav") under `contentDir`, decoded on first use and shared afterwards. Null
/// after one error line when the file is missing or broken (asked again, it stays null without more lines).
std::shared_ptr<const AudioClip> LoadClip(const std::filesystem::path& contentDir, std::string_view name);

} // namespace Platform
