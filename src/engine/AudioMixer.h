// Mixes every playing voice into the output the audio device asks for.
//
// Two threads meet here. The game thread starts, stops and changes voices; the audio thread
// (the device's callback) calls Mix. They share one small table of voice settings behind a
// mutex that either side holds only to copy a few words, never while mixing, so neither waits
// on the other's work. The audio thread owns the play positions and only reads the settings;
// all it ever tells the game side is that a one-shot voice ran out, which frees its slot.
//
// Output is 48 kHz stereo interleaved float. The sum of the voices goes through a soft limiter,
// so many loud voices at once never leave [-1, 1].
#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

#include "engine/AudioClip.h"

namespace engine {

class AudioMixer {
public:
    static constexpr int kSampleRate = AudioClip::kSampleRate;
    static constexpr int kChannels = 2;
    static constexpr int kMaxVoices = 64;

    // A handle to one playing voice. It goes stale when the voice stops, runs out or is stolen;
    // commands on a stale handle do nothing.
    struct Voice {
        int slot = -1;
        std::uint32_t generation = 0;
        [[nodiscard]] bool IsValid() const { return slot >= 0; }
        bool operator==(const Voice&) const = default;
    };

    struct PlayOptions {
        float volume = 1.0f;
        bool loop = false;
        bool muted = false;
        bool paused = false;
    };

    AudioMixer();
    ~AudioMixer();
    AudioMixer(const AudioMixer&) = delete;
    AudioMixer& operator=(const AudioMixer&) = delete;

    // Game thread. Starts the clip from its beginning; a clip that is not ready yet waits
    // silently and sounds from its start once its samples arrive. When every slot is taken the
    // oldest voice that does not loop is stolen; if all of them loop, nothing plays and the
    // handle is invalid.
    Voice Play(const AudioClip& clip, const PlayOptions& options);
    Voice Play(const AudioClip& clip) { return Play(clip, PlayOptions{}); }
    void Stop(Voice voice);
    void StopAll();
    void SetVolume(Voice voice, float volume);
    void SetLoop(Voice voice, bool loop);
    void SetMuted(Voice voice, bool muted);
    void SetVoicePaused(Voice voice, bool paused);

    // The whole game's sound: paused while the app is in the background (output is silent and
    // every voice keeps its place), and a master volume over everything.
    void SetPaused(bool paused);
    [[nodiscard]] bool IsPaused() const;
    void SetMasterVolume(float volume);
    [[nodiscard]] float MasterVolume() const;

    // Game thread's view: the voice still holds its slot (not stopped, stolen or run out).
    [[nodiscard]] bool IsVoiceActive(Voice voice) const;
    [[nodiscard]] int ActiveVoiceCount() const;

    // Audio thread. Writes `frames` stereo frames (2 * frames floats) to `out`.
    void Mix(float* out, int frames);
    // Frames mixed since the mixer was made (for diagnostics and device checks).
    [[nodiscard]] std::int64_t MixedFrames() const { return mixedFrames_.load(std::memory_order_relaxed); }

private:
    // The settings of one slot that the audio thread copies at the start of every mix.
    struct SharedVoice {
        const AudioClip::Data* clip = nullptr;
        std::uint32_t generation = 0;
        float volume = 1.0f;
        bool active = false;
        bool loop = false;
        bool muted = false;
        bool paused = false;
    };
    // What only the game thread needs about a slot.
    struct GameVoice {
        std::shared_ptr<AudioClip::Data> clip;
        std::uint64_t startOrder = 0;
    };
    // What only the audio thread knows about a slot.
    struct AudioVoice {
        std::uint32_t generation = 0;
        std::int64_t position = 0;  // frames into the clip
        float gain = 0.0f;          // the gain the last buffer ended on, ramped toward the target
        bool finished = false;
    };
    // A clip a slot let go of; an audio-thread mix that copied its pointer before may still be
    // reading it, so it is kept until every such mix has completed.
    struct RetiredClip {
        std::shared_ptr<AudioClip::Data> clip;
        std::uint64_t lastMixThatMaySeeIt = 0;
    };

    [[nodiscard]] bool Owns(Voice voice) const;
    [[nodiscard]] bool SlotIsFree(int slot) const;
    [[nodiscard]] int ChooseSlot();
    void Release(int slot);
    void CollectRetired();

    // Game thread only.
    std::array<GameVoice, kMaxVoices> game_{};
    std::vector<RetiredClip> retired_;
    std::uint64_t nextStartOrder_ = 1;
    bool warnedAllLooping_ = false;

    // Guarded by mutex_.
    mutable std::mutex mutex_;
    std::array<SharedVoice, kMaxVoices> shared_{};
    bool paused_ = false;
    float masterVolume_ = 1.0f;
    std::uint64_t mixesStarted_ = 0;

    // Audio thread only.
    std::array<SharedVoice, kMaxVoices> snapshot_{};
    std::array<AudioVoice, kMaxVoices> audio_{};

    // Written by the audio thread, read by the game thread.
    std::array<std::atomic<std::uint32_t>, kMaxVoices> finishedGeneration_{};
    std::atomic<std::uint64_t> mixesCompleted_{0};
    std::atomic<std::int64_t> mixedFrames_{0};
};

}  // namespace engine
