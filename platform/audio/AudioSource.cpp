/*
 * Connects a scene object's sound settings to voices in its world's mixer. Enabling registers the
 * source with the AudioSystem and may start it; Play keeps one replaceable voice, while
 * PlayOneShot collects separate ones, and both start through Start.
 */
#include "platform/audio/AudioSource.h"

#include "platform/audio/AudioSystem.h"
#include "platform/core/World.h"

namespace Platform {

VELMORA_REGISTER_WITH(AudioSource, [](auto& t) {
    t.Operation("Play", &AudioSource::Play);
    t.Operation("PlayOneShot", &AudioSource::PlayOneShot);
    t.Operation("Stop", &AudioSource::Stop);
})

void AudioSource::Fields(FieldVisitor& v) {
    Behaviour::Fields(v);
    v("clip", clip);
    v("volume", volume);
    v("pitch", pitch);
    v("loop", loop);
    v("playOnEnable", playOnEnable);
    v("delay", delay);
    v("priority", priority);
}

void AudioSource::OnEnable() {
    AudioSystem::Of(GetWorld()).Add(*this);
    if (!playOnEnable) return;
    if (delay > 0)
        Invoke("Play", delay);
    else
        Play();
}

void AudioSource::OnDisable() {
    // Without this, a delayed play still pending could come due after the source was disabled.
    CancelInvoke("Play");
    Stop();
    AudioSystem::Of(GetWorld()).Remove(*this);
}

VoiceId AudioSource::Start() {
    if (!IsLive() || clip.empty()) return {};
    AudioSystem& audio = AudioSystem::Of(GetWorld());
    // The clip is fetched again only when its name has changed, so assigning `clip` at run time
    // takes effect at the next start.
    if (clip != mClipName) {
        mClipName = clip;
        mClip = audio.Clip(clip);
    }
    const VoiceId id =
        audio.GetMixer().Play(mClip, {.volume = volume, .pitch = pitch, .loop = loop, .priority = priority});
    if (id) ++mPlays;
    return id;
}

void AudioSource::Play() {
    if (!IsLive()) return;
    AudioSystem::Of(GetWorld()).GetMixer().Stop(mVoice);
    mVoice = Start();
}

void AudioSource::PlayOneShot() {
    if (!IsLive()) return;
    Mixer& mixer = AudioSystem::Of(GetWorld()).GetMixer();
    // Drops ids of ended or stopping voices, so the list does not grow with each tap.
    std::erase_if(mShots, [&mixer](VoiceId id) { return !mixer.IsPlaying(id); });
    if (VoiceId id = Start()) mShots.push_back(id);
}

void AudioSource::Stop() {
    Mixer& mixer = AudioSystem::Of(GetWorld()).GetMixer();
    mixer.Stop(mVoice);
    mVoice = {};
    for (VoiceId id : mShots) mixer.Stop(id);
    mShots.clear();
}

// Asks about mVoice alone; one-shots do not count.
bool AudioSource::IsPlaying() const { return IsLive() && AudioSystem::Of(GetWorld()).GetMixer().IsPlaying(mVoice); }

} // namespace Platform
