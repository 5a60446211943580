// The SDL audio device headless: SDL's dummy driver pulls the mixer like a sound card would,
// and a driver that cannot start leaves the game silent with one warning, never failing.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <thread>

#include "engine/AudioMixer.h"
#include "engine/Log.h"
#include "engine/sdl/SdlAudioDevice.h"

using namespace engine;

namespace {

// Waits for the device's own thread to have asked for sound (a condition, not a fixed sleep).
bool WaitForMixing(const AudioMixer& mixer, std::int64_t frames) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (mixer.MixedFrames() < frames) {
        if (std::chrono::steady_clock::now() > deadline) {
            return false;
        }
        std::this_thread::yield();
    }
    return true;
}

TEST(SdlAudioDeviceTest, TheDummyDriverPullsTheMixerUntilClosed) {
    AudioMixer mixer;
    sdl::SdlAudioDevice device({.driver = "dummy", .bufferFrames = 512});
    ASSERT_TRUE(device.Open(mixer));
    EXPECT_TRUE(device.IsOpen());
    EXPECT_FALSE(device.IsFallback());
    EXPECT_EQ(device.SampleRate(), AudioMixer::kSampleRate);
    EXPECT_EQ(device.Describe(), "sdl (dummy)");
    EXPECT_TRUE(WaitForMixing(mixer, 2048));
    device.Close();
    EXPECT_FALSE(device.IsOpen());
}

TEST(SdlAudioDeviceTest, ADriverThatCannotStartFallsBackToSilenceWithOneWarning) {
    const auto log = std::make_shared<MemorySink>();
    const ScopedLogSink scoped(log);
    AudioMixer mixer;
    sdl::SdlAudioDevice device({.driver = "no-such-driver", .bufferFrames = 512});
    EXPECT_TRUE(device.Open(mixer));
    EXPECT_TRUE(device.IsOpen());
    EXPECT_TRUE(device.IsFallback());
    EXPECT_FALSE(device.LastError().empty());
    EXPECT_TRUE(device.Open(mixer)) << "opening again is just as quiet";
    device.Close();

    const auto lines = log->Lines();
    EXPECT_EQ(std::count_if(lines.begin(), lines.end(),
                            [](const MemorySink::Line& l) { return l.level == LogLevel::Warning; }),
              1);
    EXPECT_TRUE(log->Contains(LogLevel::Warning, "No sound"));
    EXPECT_EQ(mixer.MixedFrames(), 0);
}

}  // namespace
