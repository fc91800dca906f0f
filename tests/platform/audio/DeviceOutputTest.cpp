// The sound device path through OpenAL: OpenAL Soft's file backend stands in for a speaker, so the mix that
// went into the device can be read back from the file it wrote, beside the figures of what was queued on it.
#include <gtest/gtest.h>

#include <stdlib.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "platform/audio/AudioOutput.h"
#include "platform/audio/Mixer.h"
#include "tests/harness/ScratchDir.h"

namespace Platform {
namespace {

TEST(DeviceOutputTest, TheMixStreamsThroughTheDevice) {
    const Testing::ScratchDir dir;
    const std::filesystem::path heard = dir / "heard.wav";
    std::ofstream(dir / "alsoft.conf") << "[wave]\nfile = " << heard.string() << "\n";
    ::setenv("ALSOFT_CONF", (dir / "alsoft.conf").c_str(), 1);
    ::setenv("ALSOFT_DRIVERS", "wave", 1);
    {
        std::unique_ptr<AudioOutput> device = OpenDeviceOutput();
        ASSERT_NE(device, nullptr) << "no OpenAL device (is this build without OpenAL?)";
        // A quarter second of a loud square wave, handed over a frame at a time as a world would.
        std::vector<float> block(735);
        for (std::size_t i = 0; i < block.size(); ++i) block[i] = (i / 25) % 2 ? 0.8f : -0.8f;
        for (int frame = 0; frame < 8; ++frame) {
            device->Write(block.data(), block.size());
            std::this_thread::sleep_for(std::chrono::milliseconds(33));
        }
        // What went on the device is counted, every sample of the square as far from silence.
        const DeviceFigures figures = device->Device();
        EXPECT_GT(figures.queued, 0u);
        EXPECT_EQ(figures.loud, figures.queued);
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
    }
    ::unsetenv("ALSOFT_DRIVERS");
    ::unsetenv("ALSOFT_CONF");
    std::ifstream file(heard, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    ASSERT_GT(bytes.size(), 44u) << "the device wrote nothing";
    // Past the header, some of what the device played is far from silence.
    std::size_t loud = 0;
    for (std::size_t i = 44; i + 1 < bytes.size(); i += 2) {
        const auto s = static_cast<std::int16_t>(static_cast<unsigned char>(bytes[i]) |
                                                 static_cast<unsigned char>(bytes[i + 1]) << 8);
        if (s > 8000 || s < -8000) ++loud;
    }
    EXPECT_GT(loud, 1000u);
}

} // namespace
} // namespace Platform
