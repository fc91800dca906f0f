/*
 * Drives one world's mixer from its frame clock and passes the blocks to the current output.
 * Sources add and remove themselves, and lookups by object name search that list. OnEndOfFrame
 * turns elapsed time into a sample count, and Render mixes or merely advances that many.
 */
#include "platform/audio/AudioSystem.h"

#include <algorithm>
#include <cmath>

#include "platform/audio/AudioSource.h"
#include "platform/core/SceneObject.h"

namespace Platform {

AudioSystem::AudioSystem(World& world) : mWorld(world), mOutput(std::make_unique<SilentOutput>()) {
    mWorld.AddSystem(*this);
}

AudioSystem::~AudioSystem() {
    mOutput->Finish();
    mWorld.RemoveSystem(*this);
}

AudioSystem& AudioSystem::Of(World& world) { return world.Ensure<AudioSystem>(); }

void AudioSystem::SetOutput(std::unique_ptr<AudioOutput> output) {
    mOutput->Finish();
    // Null falls back to silence, so mOutput can be dereferenced everywhere without a check.
    mOutput = output ? std::move(output) : std::make_unique<SilentOutput>();
}

bool AudioSystem::Finish() { return mOutput->Finish(); }

std::shared_ptr<const AudioClip> AudioSystem::Clip(std::string_view name) {
    return LoadClip(mWorld.Options().contentDir, name);
}

// When several live sources share an object name, the one registered first wins.
AudioSource* AudioSystem::Find(std::string_view objectName) const {
    for (AudioSource* s : mSources)
        if (s->Owner().Name() == objectName) return s;
    return nullptr;
}

bool AudioSystem::Play(std::string_view objectName) {
    AudioSource* source = Find(objectName);
    if (!source) return false;
    // A loop asked again keeps playing; a one-shot plays over its earlier plays.
    if (!source->loop)
        source->PlayOneShot();
    else if (!source->IsPlaying())
        source->Play();
    return true;
}

void AudioSystem::Stop(std::string_view objectName) {
    if (AudioSource* source = Find(objectName)) source->Stop();
}

void AudioSystem::Add(AudioSource& source) {
    if (std::find(mSources.begin(), mSources.end(), &source) == mSources.end()) mSources.push_back(&source);
}

void AudioSystem::Remove(AudioSource& source) { std::erase(mSources, &source); }

void AudioSystem::OnEndOfFrame() {
    const float delta = mWorld.GetClock().unscaledDeltaTime;
    // Written as a negation so that NaN is rejected along with zero and negative times.
    if (!(delta > 0) || !std::isfinite(delta)) return;
    // A stall (a debugger, a slow load) is not made up for: a quarter second at most per frame.
    mOwed += std::min(static_cast<double>(delta), 0.25) * Mixer::RATE;
    // Only whole samples are rendered and the fraction carries over: at 60 frames a second about
    // 367.5 are owed, so one frame renders 367 and the next 368.
    const auto count = static_cast<std::size_t>(mOwed);
    mOwed -= static_cast<double>(count);
    Render(count);
}

void AudioSystem::Render(std::size_t count) {
    if (count == 0) return;
    mWritten += count;
    if (mOutput->Discards()) {
        // Voices must move on even when unheard, or one-shots would never end and would keep their
        // places in the mixer.
        mMixer.Advance(count);
        return;
    }
    mBlock.resize(count);
    if (mMuted) {
        // Nothing is heard, but loops and one-shots move on as if they were.
        mMixer.Advance(count);
        std::fill(mBlock.begin(), mBlock.end(), 0.0f);
    } else {
        mMixer.Mix(mBlock.data(), count);
    }
    mOutput->Write(mBlock.data(), count);
}

} // namespace Platform
