/*
 * Reads WAV bytes into mono float samples, writes samples back as 16-bit WAV, and keeps one
 * process-wide table of loaded clips. LoadClip turns the path into a key and, on a miss, reads the
 * file and passes its bytes to DecodeWav; the outcome, null included, is stored for later callers.
 * DecodeWav walks the chunks in file order and returns at the first data chunk, which must follow
 * a format chunk. The float form of EncodeWav converts its samples and hands them to the 16-bit
 * form.
 */
#include "platform/audio/AudioClip.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <map>
#include <mutex>

#include "platform/core/FileRead.h"
#include "platform/core/Log.h"
#include "platform/core/LogText.h"

namespace Platform {
namespace {

// Little-endian read with no bounds check: the caller makes sure that four bytes exist at `at`.
// Going through unsigned char keeps a byte such as 0xFF from sign-extending over the higher bits.
std::uint32_t U32(std::string_view b, std::size_t at) {
    return static_cast<std::uint32_t>(static_cast<unsigned char>(b[at])) |
           static_cast<std::uint32_t>(static_cast<unsigned char>(b[at + 1])) << 8 |
           static_cast<std::uint32_t>(static_cast<unsigned char>(b[at + 2])) << 16 |
           static_cast<std::uint32_t>(static_cast<unsigned char>(b[at + 3])) << 24;
}
std::uint16_t U16(std::string_view b, std::size_t at) {
    return static_cast<std::uint16_t>(static_cast<unsigned char>(b[at]) | static_cast<unsigned char>(b[at + 1]) << 8);
}
void Put32(std::string& out, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
}
void Put16(std::string& out, std::uint16_t v) {
    out.push_back(static_cast<char>(v & 0xFF));
    out.push_back(static_cast<char>(v >> 8));
}

/// Ten minutes of 16-bit stereo at 48 kHz: far above any clip of the game.
constexpr std::size_t MAX_CLIP_BYTES = std::size_t{128} << 20;

} // namespace

std::optional<AudioClip> DecodeWav(std::string_view b, std::string& error) {
    // The length test comes first because substr throws when its start lies past the end.
    if (b.size() < 12 || b.substr(0, 4) != "RIFF" || b.substr(8, 4) != "WAVE") {
        error = "not a RIFF WAVE file";
        return std::nullopt;
    }
    int channels = 0, rate = 0, bits = 0;
    bool haveFormat = false;
    std::size_t at = 12;
    while (at + 8 <= b.size()) {
        const std::string_view id = b.substr(at, 4);
        const std::size_t size = U32(b, at + 4);
        const std::size_t body = at + 8;
        // The loop condition guarantees body <= b.size(), so this subtraction cannot wrap, whereas
        // body + size could where size_t has 32 bits.
        if (size > b.size() - body) {
            error = "a chunk runs past the end of the file";
            return std::nullopt;
        }
        if (id == "fmt ") {
            // The fields below reach up to body + 16, hence the minimum size; format tag 1 is
            // plain PCM.
            if (size < 16 || U16(b, body) != 1) {
                error = "only uncompressed PCM is read";
                return std::nullopt;
            }
            channels = U16(b, body + 2);
            rate = static_cast<int>(U32(b, body + 4));
            bits = U16(b, body + 14);
            // These limits also keep frameBytes between 1 and 4, so the division in the data
            // branch never divides by zero.
            if ((channels != 1 && channels != 2) || (bits != 8 && bits != 16) || rate < 4000 || rate > 192000) {
                error = "unsupported format (mono or stereo, 8 or 16 bits, 4-192 kHz)";
                return std::nullopt;
            }
            haveFormat = true;
        } else if (id == "data") {
            if (!haveFormat) {
                error = "the data chunk comes before the format";
                return std::nullopt;
            }
            // An incomplete last frame is dropped: 10 bytes of 16-bit stereo give 10 / 4 = 2
            // frames, and 2 bytes are ignored.
            const std::size_t frameBytes = static_cast<std::size_t>(channels) * static_cast<std::size_t>(bits / 8);
            const std::size_t frames = size / frameBytes;
            AudioClip clip;
            clip.sampleRate = rate;
            clip.samples.resize(frames);
            for (std::size_t f = 0; f < frames; ++f) {
                float sum = 0;
                for (int c = 0; c < channels; ++c) {
                    const std::size_t p = body + f * frameBytes + static_cast<std::size_t>(c) * (bits / 8);
                    // 16-bit samples are signed, so -32768 becomes -1; 8-bit ones are unsigned
                    // around 128, so 0 becomes -1 and 128 becomes 0.
                    sum += bits == 16 ? static_cast<float>(static_cast<std::int16_t>(U16(b, p))) / 32768.0f
                                      : (static_cast<float>(static_cast<unsigned char>(b[p])) - 128.0f) / 128.0f;
                }
                // Averaging instead of adding keeps stereo within [-1, 1].
                clip.samples[f] = sum / static_cast<float>(channels);
            }
            return clip;
        }
        // Chunks are padded to an even length that their size field leaves out: a 5-byte body
        // advances `at` by 8 + 5 + 1 = 14.
        at = body + size + (size & 1);
    }
    error = "no data chunk";
    return std::nullopt;
}

std::string EncodeWav(const std::vector<std::int16_t>& samples, int sampleRate) {
    std::string out;
    const auto dataBytes = static_cast<std::uint32_t>(samples.size() * 2);
    out.reserve(44 + dataBytes);
    out += "RIFF";
    // The RIFF size leaves out its own first 8 bytes of the 44-byte header: 100 samples make 200
    // data bytes, 236 here and a 244-byte file.
    Put32(out, 36 + dataBytes);
    out += "WAVEfmt ";
    Put32(out, 16);
    Put16(out, 1);
    Put16(out, 1);
    Put32(out, static_cast<std::uint32_t>(sampleRate));
    Put32(out, static_cast<std::uint32_t>(sampleRate) * 2);
    Put16(out, 2);
    Put16(out, 16);
    out += "data";
    Put32(out, dataBytes);
    for (std::int16_t s : samples) Put16(out, static_cast<std::uint16_t>(s));
    return out;
}

std::string EncodeWav(const std::vector<float>& samples, int sampleRate) {
    std::vector<std::int16_t> pcm(samples.size());
    // Clamping before scaling keeps the rounded value within 16 bits; the ends become 32767 and
    // -32767.
    for (std::size_t i = 0; i < samples.size(); ++i)
        pcm[i] = static_cast<std::int16_t>(std::lround(std::clamp(samples[i], -1.0f, 1.0f) * 32767.0f));
    return EncodeWav(pcm, sampleRate);
}

std::shared_ptr<const AudioClip> LoadClip(const std::filesystem::path& contentDir, std::string_view name) {
    // Read-only once decoded, so worlds on other threads may share them; the lock guards the table only.
    static std::mutex mutex;
    static std::map<std::string, std::shared_ptr<const AudioClip>, std::less<>> clips;
    const std::filesystem::path path = contentDir / std::filesystem::path(std::string(name));
    // Normalizing is purely textual, so "Audio/x/../snap.wav" and "Audio/snap.wav" share one entry
    // without touching the disk.
    const std::string key = path.lexically_normal().string();
    // Decoded under the lock: worlds starting together on several threads still decode each clip once.
    std::lock_guard lock(mutex);
    if (auto it = clips.find(key); it != clips.end()) return it->second;
    std::shared_ptr<const AudioClip> clip;
    const FileText file = ReadRegularFile(path, MAX_CLIP_BYTES);
    if (!file.Ok()) {
        LogError("Audio clip {0}: {1}; it stays silent", LogSafe(key), Describe(file.status));
    } else {
        std::string error;
        if (std::optional<AudioClip> decoded = DecodeWav(file.text, error))
            clip = std::make_shared<const AudioClip>(std::move(*decoded));
        else
            LogError("Audio clip {0}: {1}; it stays silent", LogSafe(key), error);
    }
    // A failed load is stored as null too, so the next request returns early above and neither
    // reads nor logs again.
    return clips.emplace(key, std::move(clip)).first->second;
}

} // namespace Platform
