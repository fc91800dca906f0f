// The sound device: the mix is streamed through one OpenAL source with a small queue of buffers. The same
// calls serve the desktop's OpenAL and the browser's, so nothing here is platform-specific.
#include "platform/audio/AudioOutput.h"
#include "platform/core/Log.h"

#if VELMORA_OPENAL
#include <AL/al.h>
#include <AL/alc.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <vector>

#include "platform/audio/Mixer.h"

namespace Platform {
namespace {

class DeviceOutput final : public AudioOutput {
public:
    // About 23 ms per buffer; eight of them bound how far the mix may run ahead of the speaker.
    static constexpr std::size_t BLOCK = 512;
    static constexpr std::size_t BUFFERS = 8;

    bool Open() {
        mDevice = alcOpenDevice(nullptr);
        if (!mDevice) return false;
        mContext = alcCreateContext(mDevice, nullptr);
        if (!mContext || !alcMakeContextCurrent(mContext)) return false;
        alGenSources(1, &mSource);
        alGenBuffers(static_cast<ALsizei>(BUFFERS), mBuffers.data());
        if (alGetError() != AL_NO_ERROR) return false;
        mFree.assign(mBuffers.begin(), mBuffers.end());
        return true;
    }
    ~DeviceOutput() override {
        if (mSource) {
            alSourceStop(mSource);
            alDeleteSources(1, &mSource);
            alDeleteBuffers(static_cast<ALsizei>(BUFFERS), mBuffers.data());
        }
        if (mContext) {
            alcMakeContextCurrent(nullptr);
            alcDestroyContext(mContext);
        }
        if (mDevice) alcCloseDevice(mDevice);
    }

    void Write(const float* samples, std::size_t count) override {
        Reclaim();
        for (std::size_t i = 0; i < count; ++i)
            mPending.push_back(static_cast<std::int16_t>(std::lround(samples[i] * 32767.0f)));
        while (mPending.size() >= BLOCK) {
            if (mFree.empty()) {
                // The speaker is behind (a stalled frame): drop the oldest pending audio rather than lag.
                mPending.erase(mPending.begin(), mPending.begin() + static_cast<std::ptrdiff_t>(BLOCK));
                continue;
            }
            const ALuint buffer = mFree.back();
            mFree.pop_back();
            alBufferData(buffer, AL_FORMAT_MONO16, mPending.data(), static_cast<ALsizei>(BLOCK * 2), Mixer::RATE);
            alSourceQueueBuffers(mSource, 1, &buffer);
            Count(BLOCK);
            mPending.erase(mPending.begin(), mPending.begin() + static_cast<std::ptrdiff_t>(BLOCK));
        }
        ALint state = 0;
        alGetSourcei(mSource, AL_SOURCE_STATE, &state);
        if (state != AL_PLAYING && mFree.size() + 2 <= BUFFERS) alSourcePlay(mSource);
    }

    DeviceFigures Device() const override { return mFigures; }

private:
    // A tenth of full scale: a played sound, far above a fade's tail.
    static constexpr std::int16_t LOUD = 3277;

    void Count(std::size_t count) {
        mFigures.queued += count;
        for (std::size_t i = 0; i < count; ++i)
            if (mPending[i] > LOUD || mPending[i] < -LOUD) ++mFigures.loud;
    }

    void Reclaim() {
        ALint done = 0;
        alGetSourcei(mSource, AL_BUFFERS_PROCESSED, &done);
        while (done-- > 0) {
            ALuint buffer = 0;
            alSourceUnqueueBuffers(mSource, 1, &buffer);
            mFree.push_back(buffer);
        }
    }

    ALCdevice* mDevice = nullptr;
    ALCcontext* mContext = nullptr;
    ALuint mSource = 0;
    std::array<ALuint, BUFFERS> mBuffers{};
    std::vector<ALuint> mFree;
    std::vector<std::int16_t> mPending;
    DeviceFigures mFigures;
};

} // namespace

std::unique_ptr<AudioOutput> OpenDeviceOutput() {
    auto device = std::make_unique<DeviceOutput>();
    if (!device->Open()) {
        LogInfo("Audio: no sound device could be opened; the game plays silently");
        return nullptr;
    }
    return device;
}

} // namespace Platform

#else

namespace Platform {

std::unique_ptr<AudioOutput> OpenDeviceOutput() {
    LogInfo("Audio: this build has no sound device support; the game plays silently");
    return nullptr;
}

} // namespace Platform

#endif
