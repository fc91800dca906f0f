// A sound on a scene object: which clip, how loud, how fast, looping or not. Content decides what sounds
// where: buttons and events call Play / PlayOneShot / Stop by name, and game code without an event reaches a
// source by its object's name (AudioSystem::Play).
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/audio/Mixer.h"
#include "platform/core/Component.h"

namespace Platform {

class AudioSource : public Behaviour {
    VELMORA_COMPONENT(AudioSource, Behaviour)
public:
    /// Content path of the clip ("Audio/snap.wav").
    std::string clip;
    float volume = 1.0f;
    float pitch = 1.0f;
    bool loop = false;
    /// Play each time the source becomes live (music, ambience).
    bool playOnEnable = false;
    /// Seconds of game time between becoming live and the play on enable (stars one after another).
    float delay = 0.0f;
    /// Voice stealing keeps higher priorities: music above effects.
    std::int32_t priority = 0;

    void Fields(FieldVisitor& v) override;
    void OnEnable() override;
    void OnDisable() override;

    /// Starts the clip, stopping this source's previous play.
    void Play();
    /// Starts the clip on a voice of its own, over any earlier play (ticks, taps).
    void PlayOneShot();
    /// Stops every play of this source, with a short fade.
    void Stop();
    /// The last play still sounds.
    bool IsPlaying() const;
    /// Plays started since the source was made (a play refused for want of a voice does not count).
    std::uint64_t Plays() const { return mPlays; }

private:
    VoiceId Start();

    std::shared_ptr<const AudioClip> mClip;
    std::string mClipName;
    VoiceId mVoice;
    std::vector<VoiceId> mShots;
    std::uint64_t mPlays = 0;
};

} // namespace Platform
