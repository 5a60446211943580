// A sound the mixer can play: a cheap, shared handle that exists at once. Its length is known
// from the start (from the recipe), so game code can reason about playback before the samples
// exist; the samples themselves arrive later, once, from the synthesis thread.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class AudioClip {
public:
    static constexpr int kSampleRate = 48000;
    static constexpr float kPackedScale = 32767.0f;  // a packed sample's value for 1.0

    // What the handles share. The samples are written once, before `ready` is set, and never
    // change afterwards, so a thread that sees `ready` may read them without a lock.
    struct Data {
        std::string name;
        double length = 0.0;      // seconds, known before the samples exist
        std::int64_t frames = 0;  // length in frames; the samples hold frames * channels values
        int channels = 1;         // 1 (mono) or 2 (stereo, interleaved left-right)
        // One of the two holds the samples: floats as given, or, for a clip handed over packed,
        // 16-bit values (a sample times 32767), half the memory at the device's own depth.
        std::vector<float> samples;
        std::vector<std::int16_t> packed;
        std::atomic<bool> ready{false};
    };

    // An empty handle: no clip. Playing it does nothing.
    AudioClip() = default;

    // A clip whose samples will be handed over later with SetSamples.
    [[nodiscard]] static AudioClip Pending(std::string name, double lengthSeconds, int channels);
    // A clip that is ready at once (tests, sounds made in code).
    [[nodiscard]] static AudioClip FromSamples(std::string name, std::vector<float> samples, int channels);

    // Hands over the samples (frames * channels interleaved floats; a shorter buffer is padded
    // with silence, a longer one cut). Only the first call counts: a clip's sound never changes
    // while a voice may be reading it. Any thread.
    bool SetSamples(std::vector<float> samples) const;
    // The same, kept as 16-bit samples (clamped to -1..1): for synthesised sounds, which are many
    // and long-lived.
    bool SetPackedSamples(std::vector<float> samples) const;

    [[nodiscard]] bool IsValid() const { return data_ != nullptr; }
    explicit operator bool() const { return IsValid(); }
    [[nodiscard]] bool IsReady() const { return data_ != nullptr && data_->ready.load(std::memory_order_acquire); }
    [[nodiscard]] double Length() const { return data_ != nullptr ? data_->length : 0.0; }
    [[nodiscard]] std::int64_t Frames() const { return data_ != nullptr ? data_->frames : 0; }
    [[nodiscard]] int Channels() const { return data_ != nullptr ? data_->channels : 0; }
    [[nodiscard]] const std::string& Name() const;
    // A copy of the samples as floats once ready; empty before.
    [[nodiscard]] std::vector<float> CopySamples() const;

    // The shared state, for the mixer.
    [[nodiscard]] const std::shared_ptr<Data>& data() const { return data_; }

    // Identity: two handles are equal when they share one clip.
    bool operator==(const AudioClip& other) const { return data_ == other.data_; }

private:
    explicit AudioClip(std::shared_ptr<Data> data) : data_(std::move(data)) {}
    bool HandOver(std::vector<float> samples, bool pack) const;

    std::shared_ptr<Data> data_;
};

}  // namespace engine
