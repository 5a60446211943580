// The sound card through SDL: 48 kHz stereo float with a small buffer, so a shot is heard
// within one frame plus one buffer (about 11 ms) of the input. When the driver cannot start
// (no sound card, a bad SDL_AUDIODRIVER) it says so once in the log and plays into the null
// device instead: the game never fails for want of sound.
#pragma once

#include <cstdint>
#include <string>

#include "engine/AudioDevice.h"

namespace engine::sdl {

class SdlAudioDevice final : public AudioDevice {
public:
    struct Options {
        // SDL's driver name ("pulseaudio", "alsa", "dummy"); empty lets SDL choose, honouring
        // SDL_AUDIODRIVER.
        std::string driver;
        int bufferFrames = 512;
    };

    SdlAudioDevice() : SdlAudioDevice(Options{}) {}
    explicit SdlAudioDevice(Options options);
    ~SdlAudioDevice() override;

    // Always succeeds: on a driver failure the device falls back to silence (see IsFallback).
    [[nodiscard]] bool Open(AudioMixer& mixer) override;
    void Close() override;
    [[nodiscard]] bool IsOpen() const override { return deviceId_ != 0 || fallback_.IsOpen(); }
    [[nodiscard]] int SampleRate() const override { return sampleRate_; }
    [[nodiscard]] std::string Describe() const override;
    // The frames SDL asks for at a time (what the driver granted).
    [[nodiscard]] int BufferFrames() const { return bufferFrames_; }
    // True when the driver failed and nothing is heard.
    [[nodiscard]] bool IsFallback() const { return fallback_.IsOpen(); }

private:
    Options options_;
    std::uint32_t deviceId_ = 0;  // SDL_AudioDeviceID; 0 when not open
    bool holdsSubsystem_ = false;
    bool warned_ = false;
    int sampleRate_ = 0;
    int bufferFrames_ = 0;
    std::string driverName_;
    NullAudioDevice fallback_;
};

}  // namespace engine::sdl
