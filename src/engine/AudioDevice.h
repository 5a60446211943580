// Where the mixer's output goes: the sound card through a backend, or nowhere. Game code never
// checks which one it has; headless runs and machines without sound use the null device.
#pragma once

#include <string>

namespace engine {

class AudioMixer;

class AudioDevice {
public:
    AudioDevice() = default;
    virtual ~AudioDevice() = default;
    AudioDevice(const AudioDevice&) = delete;
    AudioDevice& operator=(const AudioDevice&) = delete;

    // Starts pulling the mixer's output. The mixer must outlive the device's open span: close
    // the device (or destroy it) before the mixer goes. Returns false with the reason in
    // LastError when the device cannot play.
    [[nodiscard]] virtual bool Open(AudioMixer& mixer) = 0;
    // Stops pulling; when it returns the mixer is no longer called. Safe to call twice.
    virtual void Close() = 0;
    [[nodiscard]] virtual bool IsOpen() const = 0;
    [[nodiscard]] virtual int SampleRate() const = 0;
    // What the device is, for the log: "null", "sdl (pulseaudio)", ...
    [[nodiscard]] virtual std::string Describe() const = 0;
    [[nodiscard]] const std::string& LastError() const { return lastError_; }

protected:
    std::string lastError_;
};

// No output at all. The mixer is never called, so voices stay where they are; what game code
// sees (sources playing on real time) does not depend on it.
class NullAudioDevice final : public AudioDevice {
public:
    [[nodiscard]] bool Open(AudioMixer& mixer) override;
    void Close() override { open_ = false; }
    [[nodiscard]] bool IsOpen() const override { return open_; }
    [[nodiscard]] int SampleRate() const override;
    [[nodiscard]] std::string Describe() const override { return "null"; }

private:
    bool open_ = false;
};

}  // namespace engine
