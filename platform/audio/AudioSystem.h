// The audio of one world: its mixer, its output and the live audio sources by object name. At the end of
// every frame it mixes as many samples as the frame's unscaled time holds (the fixed step headless, so a run
// renders the same file every time) and hands them to the output. Muted (the player's sound switch), the
// voices run on but the output hears silence.
#pragma once

#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "platform/audio/AudioOutput.h"
#include "platform/audio/Mixer.h"
#include "platform/core/World.h"

namespace Platform {

class AudioSource;

class AudioSystem final : public FrameSystem {
public:
    explicit AudioSystem(World& world);
    ~AudioSystem() override;
    AudioSystem(const AudioSystem&) = delete;
    AudioSystem& operator=(const AudioSystem&) = delete;

    static AudioSystem& Of(World& world);

    /// Replaces the output (a silent one until then); the old one is finished first.
    void SetOutput(std::unique_ptr<AudioOutput> output);
    AudioOutput& Output() { return *mOutput; }
    /// Finishes the output (a WAV file is written); false when that failed.
    bool Finish();

    void SetMuted(bool muted) { mMuted = muted; }
    bool Muted() const { return mMuted; }

    Mixer& GetMixer() { return mMixer; }
    /// The clip under the world's content folder, shared by the process.
    std::shared_ptr<const AudioClip> Clip(std::string_view name);

    /// Plays the live source on the object named `objectName` as a one-shot; false when there is none.
    bool Play(std::string_view objectName);
    /// Stops the live source on the object named `objectName`.
    void Stop(std::string_view objectName);
    AudioSource* Find(std::string_view objectName) const;

    /// Samples handed to the output so far (Mixer::RATE a second).
    std::uint64_t SamplesWritten() const { return mWritten; }

    // Live sources register themselves (enable) and leave (disable).
    void Add(AudioSource& source);
    void Remove(AudioSource& source);

    void OnEndOfFrame() override;
    /// Mixes `count` samples into the output: what the end of a frame does with the frame's share.
    void Render(std::size_t count);

private:
    World& mWorld;
    Mixer mMixer;
    std::unique_ptr<AudioOutput> mOutput;
    std::vector<AudioSource*> mSources;
    std::vector<float> mBlock;
    double mOwed = 0;
    std::uint64_t mWritten = 0;
    bool mMuted = false;
};

} // namespace Platform
