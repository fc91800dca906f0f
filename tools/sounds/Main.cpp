// velmora-sounds: synthesises the game's sounds into content/Audio/ (16-bit mono WAV, 22.05 kHz). Everything
// is made from oscillators, noise and envelopes with a fixed seed, so a run writes the same bytes every time.
//   velmora-sounds [--out CONTENT_DIR]
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "platform/audio/AudioClip.h"

namespace {

// Builds each game sound from a recipe and writes it as a WAV file. A recipe starts with a silent
// buffer of doubles, Tone, Bell and Hiss add layers to it at given start times, and Finish turns
// the sum into floats at a chosen peak; the two loops pass through Wrap just before that. Pluck
// and small lambdas shape the layers, with time counted from the start of the layer and not of the
// clip. main runs the recipes one after another, encodes each result and stops at the first file
// that cannot be written.
constexpr int RATE = 22050;
constexpr double PI = 3.14159265358979323846;
constexpr double TAU = 2 * PI;

using Buffer = std::vector<double>;

/// A small deterministic noise source (the same stream on every machine).
class Noise {
public:
    // One step of a 64-bit linear congruential generator that relies on unsigned wrap-around. The
    // top 53 bits fill a double exactly, giving 0 up to but not including 1, which is then
    // stretched to -1 up to but not including 1.
    double Next() {
        mState = mState * 6364136223846793005ull + 1442695040888963407ull;
        return static_cast<double>(mState >> 11) / static_cast<double>(1ull << 53) * 2.0 - 1.0;
    }

private:
    // Every Noise starts from this same state, so a recipe with its own Noise keeps its sound when
    // other recipes are added, removed or reordered.
    std::uint64_t mState = 0x5EED'50D5ull;
};

// Rounds to the nearest sample: 0.004 s is 88.2, so 88. Seconds must not be negative, because the
// unsigned result would be a huge count.
std::size_t Samples(double seconds) { return static_cast<std::size_t>(std::lround(seconds * RATE)); }
// Equal-tempered pitch in Hz: note 69 is 440, and 12 notes more double it, so 81 is 880. Fractions
// of a note work too.
double Midi(double note) { return 440.0 * std::pow(2.0, (note - 69.0) / 12.0); }

/// Attack-then-exponential-decay envelope, zero at t = 0.
double Pluck(double t, double attack, double decay) {
    if (t < 0) return 0;
    // A quarter sine rises from 0 to 1 and meets the decay below at exactly 1, so there is no step
    // between them. The decay is a time constant: the level falls to about 37 % for every `decay`
    // seconds after the attack.
    if (t < attack) return std::sin(0.5 * PI * t / attack);
    return std::exp(-(t - attack) / decay);
}

/// Adds a tone whose frequency glides from f0 to f1 over `length` seconds, shaped by `env(t)`.
void Tone(Buffer& b, double start, double length, double f0, double f1, double gain,
          const std::function<double(double)>& env, double harmonics = 0.0) {
    // Phase is summed sample by sample because the frequency moves. Taking the sine of the current
    // frequency times t would bend the pitch further than f1 and break the wave's continuity.
    double phase = 0;
    const std::size_t from = Samples(start);
    const std::size_t n = Samples(length);
    // A layer that runs past the buffer is cut off without an error, so the recipe's buffer length
    // has the last word.
    for (std::size_t i = 0; i < n && from + i < b.size(); ++i) {
        const double t = static_cast<double>(i) / RATE;
        const double f = f0 + (f1 - f0) * (t / length);
        phase += TAU * f / RATE;
        double v = std::sin(phase);
        // Adds the second and third harmonic at a half and a quarter of `harmonics`: 0.6 gives 0.3
        // and 0.15. The sum may exceed 1, which is fine since Finish rescales it.
        if (harmonics > 0) v += harmonics * (std::sin(2 * phase) * 0.5 + std::sin(3 * phase) * 0.25);
        b[from + i] += gain * env(t) * v;
    }
}

/// A bell-like note: a few inharmonic partials decaying at different speeds.
void Bell(Buffer& b, double start, double freq, double gain, double decay) {
    // The columns are frequency ratio, relative gain and relative decay time; higher partials are
    // quieter and die sooner, as in struck metal.
    const double partials[][3] = {{1.0, 1.0, 1.0}, {2.01, 0.45, 0.6}, {3.02, 0.25, 0.4}, {4.17, 0.12, 0.3}};
    for (const auto& p : partials) {
        // Partials near the file's Nyquist limit would only alias into a harsh fizz.
        if (freq * p[0] > 8000) continue;
        // Five decay times leave the slowest partial below 1 % when it is cut. For note 100 (about
        // 2637 Hz) the third partial lands near 7964 Hz and is kept, while the fourth, near 10996
        // Hz, has been skipped.
        Tone(b, start, decay * 5, freq * p[0], freq * p[0], gain * p[1],
             [&](double t) { return Pluck(t, 0.003, decay * p[2]); });
    }
}

/// Adds low-passed noise (one-pole at `cutoff` Hz) shaped by `env(t)`.
void Hiss(Buffer& b, Noise& noise, double start, double length, double cutoff, double gain,
          const std::function<double(double)>& env, bool highPass = false) {
    // The filter's memory per sample: a 3000 Hz cutoff gives about 0.43, and a lower cutoff moves
    // it towards 1, which smooths more.
    const double a = std::exp(-TAU * cutoff / RATE);
    double low = 0;
    const std::size_t from = Samples(start);
    const std::size_t n = Samples(length);
    for (std::size_t i = 0; i < n && from + i < b.size(); ++i) {
        // Each sample written takes one number from the caller's stream, so changing a hiss's
        // length or order alters every later use of the same Noise.
        const double x = noise.Next();
        low = (1 - a) * x + a * low;
        // Taking the low-passed signal away from the input leaves the part above the cutoff.
        const double v = highPass ? x - low : low * 3.0;
        b[from + i] += gain * env(static_cast<double>(i) / RATE) * v;
    }
}

/// Scales to `peak` and fades the first and last few milliseconds, so no clip starts or ends with a click.
std::vector<float> Finish(Buffer b, double peak, bool edges = true) {
    // The loudest sample sets the scale, so gains inside a recipe only balance its layers against
    // each other. A silent buffer gets scale 0 instead of a division by zero.
    double top = 0;
    for (double v : b) top = std::max(top, std::fabs(v));
    const double scale = top > 0 ? peak / top : 0;
    // 88 samples at each end, or a quarter of a very short clip so that the two fades cannot
    // overlap. With `edges` off this is 0 and neither ramp below runs; loops need that, as a fade
    // would leave a gap at every repeat.
    const std::size_t fade = edges ? std::min(Samples(0.004), b.size() / 4) : 0;
    std::vector<float> out(b.size());
    for (std::size_t i = 0; i < b.size(); ++i) {
        double g = scale;
        if (i < fade) g *= static_cast<double>(i) / static_cast<double>(fade);
        if (b.size() - 1 - i < fade) g *= static_cast<double>(b.size() - 1 - i) / static_cast<double>(fade);
        out[i] = static_cast<float>(b[i] * g);
    }
    return out;
}

/// Folds a tail past `length` seconds back onto the start: a loop whose end runs into its beginning.
Buffer Wrap(const Buffer& b, double length) {
    // `length` must come to at least one sample, since the loop below takes the remainder by this
    // size.
    Buffer out(Samples(length), 0.0);
    for (std::size_t i = 0; i < b.size(); ++i) out[i % out.size()] += b[i];
    return out;
}

// A recipe and the stem of its file name. Nothing is synthesised until `make` is called, so
// building the list is cheap.
struct Sound {
    const char* name;
    std::function<std::vector<float>()> make;
};

// The list's order is the order in which files are written. To add a sound, append an entry whose
// name is not yet used; a repeated name would overwrite the earlier file.
std::vector<Sound> Sounds() {
    return {
        {"tap",
         [] {
             Buffer b(Samples(0.07));
             Tone(b, 0, 0.07, 1300, 900, 1.0, [](double t) { return Pluck(t, 0.002, 0.012); });
             return Finish(b, 0.45);
         }},
        {"pickup",
         [] {
             Buffer b(Samples(0.14));
             Tone(
                 b, 0, 0.14, 520, 980, 1.0, [](double t) { return Pluck(t, 0.006, 0.04); }, 0.3);
             return Finish(b, 0.5);
         }},
        {"snap",
         [] {
             Noise noise;
             Buffer b(Samples(0.12));
             // A 20 ms burst of high noise gives the click; the two short tones under it add a
             // bright ring and a low thump.
             Hiss(
                 b, noise, 0, 0.02, 3000, 0.6, [](double t) { return Pluck(t, 0.0005, 0.004); }, true);
             Tone(b, 0, 0.12, 1900, 1700, 0.8, [](double t) { return Pluck(t, 0.001, 0.018); });
             Tone(b, 0, 0.12, 190, 140, 0.9, [](double t) { return Pluck(t, 0.002, 0.03); });
             return Finish(b, 0.8);
         }},
        {"miss",
         [] {
             Buffer b(Samples(0.36));
             Tone(
                 b, 0, 0.16, 392, 330, 1.0, [](double t) { return Pluck(t, 0.005, 0.08); }, 0.6);
             // The second, lower tone starts 20 ms before the first ends, so the two falling notes
             // join up.
             Tone(
                 b, 0.14, 0.22, 311, 233, 1.0, [](double t) { return Pluck(t, 0.005, 0.1); }, 0.6);
             return Finish(b, 0.5);
         }},
        {"saw",
         [] {
             Noise noise;
             Buffer b(Samples(0.7));
             // A rasping tooth rate under a metallic whine, rising and falling as the blade bites.
             Tone(
                 b, 0, 0.7, 95, 110, 0.7,
                 [](double t) {
                     // Fades in over 30 ms and out over the last 100 ms, times a 14 Hz throb
                     // between 0.2 and 1.
                     return std::min(1.0, t / 0.03) * std::min(1.0, (0.7 - t) / 0.1) *
                            (0.6 + 0.4 * std::sin(TAU * 14 * t));
                 },
                 1.5);
             Tone(b, 0, 0.7, 2400, 2200, 0.12,
                  [](double t) { return std::min(1.0, t / 0.05) * std::min(1.0, (0.7 - t) / 0.1); });
             Hiss(
                 b, noise, 0, 0.7, 2500, 0.35,
                 [](double t) {
                     // The absolute value makes the noise swell on both halves of the sine, 28
                     // times a second against the tone's 14.
                     return std::min(1.0, t / 0.02) * std::min(1.0, (0.7 - t) / 0.1) *
                            (0.5 + 0.5 * std::fabs(std::sin(TAU * 14 * t)));
                 },
                 true);
             return Finish(b, 0.45);
         }},
        {"stretch",
         [] {
             Buffer b(Samples(0.55));
             Tone(
                 b, 0, 0.55, 180, 620, 1.0,
                 [](double t) { return std::sin(PI * t / 0.55) * (0.8 + 0.2 * std::sin(TAU * 18 * t)); }, 0.4);
             return Finish(b, 0.45);
         }},
        {"spray",
         [] {
             // A seamless loop: the noise's tail folds onto its start, so the hiss never pops when it repeats.
             Noise noise;
             Buffer b(Samples(1.2));
             Hiss(
                 b, noise, 0, 1.2, 1500, 1.0,
                 [](double t) {
                     // A smooth ramp over 0.1 s at both ends, the same 0.1 s that Wrap folds back.
                     // The overlapping weights add up to 1: 0.03 s in, the start has 0.216 and the
                     // tail at 1.13 s has 0.784. Change the buffer, ramp and loop lengths
                     // together.
                     const double edge = std::min(1.0, std::min(t, 1.2 - t) / 0.1);
                     return edge * edge * (3 - 2 * edge);
                 },
                 true);
             return Finish(Wrap(b, 1.1), 0.3, false);
         }},
        {"paint_done",
         [] {
             Buffer b(Samples(0.9));
             const double notes[] = {84, 88, 91, 96};
             for (int i = 0; i < 4; ++i) Bell(b, 0.07 * i, Midi(notes[i]), 0.6, 0.12);
             return Finish(b, 0.55);
         }},
        {"coin",
         [] {
             Buffer b(Samples(0.12));
             Tone(b, 0, 0.03, Midi(83), Midi(83), 0.8, [](double t) { return Pluck(t, 0.001, 0.015); });
             Tone(b, 0.03, 0.09, Midi(88), Midi(88), 0.8, [](double t) { return Pluck(t, 0.001, 0.025); });
             return Finish(b, 0.35);
         }},
        {"cash",
         [] {
             Noise noise;
             Buffer b(Samples(0.9));
             // The drawer's clatter, then the bell.
             Hiss(
                 b, noise, 0, 0.1, 4000, 0.8, [](double t) { return Pluck(t, 0.002, 0.02); }, true);
             Hiss(
                 b, noise, 0.05, 0.1, 3000, 0.5, [](double t) { return Pluck(t, 0.002, 0.02); }, true);
             Bell(b, 0.12, Midi(93), 0.8, 0.12);
             Bell(b, 0.12, Midi(100), 0.5, 0.10);
             return Finish(b, 0.7);
         }},
        {"star",
         [] {
             Buffer b(Samples(0.7));
             Bell(b, 0, Midi(88), 0.7, 0.1);
             Bell(b, 0.05, Midi(95), 0.4, 0.09);
             return Finish(b, 0.55);
         }},
        {"rankup",
         [] {
             Buffer b(Samples(1.0));
             const double notes[] = {72, 76, 79, 84};
             for (int i = 0; i < 4; ++i)
                 Tone(
                     b, 0.09 * i, 0.6, Midi(notes[i]), Midi(notes[i]), 0.6,
                     [](double t) { return Pluck(t, 0.005, 0.15); }, 0.5);
             // This bell would last until 1.11 s but the buffer ends at 1.0 s; by then it is very
             // faint, and Finish fades the cut.
             Bell(b, 0.36, Midi(96), 0.4, 0.15);
             return Finish(b, 0.6);
         }},
        {"unlock",
         [] {
             // A short fanfare: a pickup of two notes and a held major chord.
             Buffer b(Samples(1.5));
             Tone(
                 b, 0, 0.2, Midi(67), Midi(67), 0.6, [](double t) { return Pluck(t, 0.008, 0.08); }, 0.8);
             Tone(
                 b, 0.13, 0.2, Midi(67), Midi(67), 0.6, [](double t) { return Pluck(t, 0.008, 0.08); }, 0.8);
             for (double note : {72.0, 76.0, 79.0, 84.0})
                 Tone(
                     b, 0.27, 1.2, Midi(note), Midi(note), 0.45,
                     [](double t) {
                         return std::min(1.0, t / 0.02) * std::exp(-t / 0.45) * (1 + 0.05 * std::sin(TAU * 5 * t));
                     },
                     0.8);
             return Finish(b, 0.65);
         }},
        {"reward",
         [] {
             Buffer b(Samples(0.9));
             // Eight bells climb in whole tones from note 84 to 98, 45 ms apart, each still
             // ringing as the next ones start.
             for (int i = 0; i < 8; ++i) Bell(b, 0.045 * i, Midi(84 + 2 * i), 0.4, 0.06);
             return Finish(b, 0.55);
         }},
        {"cheer",
         [] {
             Noise noise;
             Buffer b(Samples(1.4));
             // Clapping hands under a bright rising chord.
             for (int i = 0; i < 18; ++i) {
                 // Claps come every 65 ms, shifted by up to 20 ms either way, so they sound uneven
                 // yet keep their order. The shift and the clap's noise share one stream, so a new
                 // clap length also moves the later claps.
                 const double at = 0.03 + 0.065 * i + 0.02 * noise.Next();
                 // Each clap is a little softer than the one before; the last has about 30 % of
                 // the first one's gain.
                 Hiss(
                     b, noise, std::max(0.0, at), 0.06, 2000, 0.35 * std::exp(-i / 14.0),
                     [](double t) { return Pluck(t, 0.001, 0.01); }, true);
             }
             const double notes[] = {72, 76, 79, 84, 88};
             for (int i = 0; i < 5; ++i)
                 Tone(
                     b, 0.06 * i, 1.0, Midi(notes[i]), Midi(notes[i]), 0.35,
                     [](double t) { return Pluck(t, 0.01, 0.35); }, 0.3);
             return Finish(b, 0.65);
         }},
        {"music",
         [] {
             // Eight bars at 112 beats a minute: I-vi-IV-V twice, a soft pad, a bass and a plucked tune.
             const double beat = 60.0 / 112.0;
             const double length = 32 * beat;
             // The extra 2 s hold what rings past the loop point: the last tune note runs about
             // 0.46 s over and the last pad 0.3 s. Wrap adds these tails to the opening bar.
             Buffer b(Samples(length + 2.0));
             const int chords[4][3] = {{60, 64, 67}, {57, 60, 64}, {53, 57, 60}, {55, 59, 62}};
             // One note per beat, four to a bar, so the tune must keep 32 entries to match the
             // eight bars.
             const int tune[32] = {76, 79, 81, 79, 76, 72, 74, 76, 72, 76, 79, 76, 74, 72, 69, 72,
                                   69, 72, 77, 76, 74, 72, 74, 77, 79, 77, 74, 71, 74, 76, 74, 71};
             for (int bar = 0; bar < 8; ++bar) {
                 const int* chord = chords[bar % 4];
                 const double at = bar * 4 * beat;
                 for (int k = 0; k < 3; ++k)
                     Tone(b, at, 4 * beat + 0.3, Midi(chord[k]), Midi(chord[k]), 0.12, [&](double t) {
                         const double in = std::min(1.0, t / 0.25);
                         // The pad fades out over its last 0.5 s, which reaches 0.3 s into the
                         // next bar while the new chord fades in, so the harmony changes without a
                         // hole.
                         const double out = std::clamp((4 * beat + 0.3 - t) / 0.5, 0.0, 1.0);
                         return in * out;
                     });
                 // The bass plays the chord's lowest note two octaves down, stronger on the first
                 // and third beat. chord[0] therefore has to stay the root.
                 for (int q = 0; q < 4; ++q)
                     Tone(
                         b, at + q * beat, beat, Midi(chord[0] - 24), Midi(chord[0] - 24), q % 2 ? 0.2 : 0.3,
                         [](double t) { return Pluck(t, 0.01, 0.18); }, 0.4);
             }
             for (int n = 0; n < 32; ++n)
                 Tone(
                     b, n * beat, 1.0, Midi(tune[n]), Midi(tune[n]), 0.22,
                     [](double t) { return Pluck(t, 0.004, 0.22); }, 0.2);
             return Finish(Wrap(b, length), 0.3, false);
         }},
    };
}

} // namespace

int main(int argc, char** argv) {
    std::filesystem::path out = VELMORA_CONTENT_DIR;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        // A trailing --out without a directory falls through to the usage message, like any
        // unknown argument. If it is given twice, the last one wins.
        if (arg == "--out" && i + 1 < argc) {
            out = argv[++i];
        } else {
            std::fprintf(stderr, "usage: velmora-sounds [--out CONTENT_DIR]\n");
            return 2;
        }
    }
    const std::filesystem::path dir = out / "Audio";
    std::error_code ec;
    // The error code is not examined here; if the directory could not be made, opening the first
    // file fails and is reported below.
    std::filesystem::create_directories(dir, ec);
    std::size_t bytes = 0;
    for (const Sound& s : Sounds()) {
        const std::string wav = Platform::EncodeWav(s.make(), RATE);
        const std::filesystem::path path = dir / (std::string(s.name) + ".wav");
        std::ofstream file(path, std::ios::binary | std::ios::trunc);
        file.write(wav.data(), static_cast<std::streamsize>(wav.size()));
        // Closing flushes the buffered data, so the test after it also catches a write that fails
        // only at this point, such as on a full disk. Files written before a failure stay in
        // place.
        file.close();
        if (!file) {
            std::fprintf(stderr, "velmora-sounds: could not write %s\n", path.string().c_str());
            return 1;
        }
        bytes += wav.size();
    }
    // Calling Sounds() again only rebuilds the list for its count and synthesises nothing.
    std::printf("velmora-sounds: %zu sounds, %zu kB in %s\n", Sounds().size(), bytes / 1024, dir.string().c_str());
    return 0;
}
