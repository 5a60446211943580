// Software mixing of voices, and the hand-over of settings between the game and audio threads.
#include "engine/AudioMixer.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/Log.h"

namespace engine {

namespace {

// Adds `run` frames of a clip's samples (`scale` turns one into -1..1) onto the stereo output, the
// gain gliding from `startGain` by `gainStep` a frame from frame `written` of the buffer.
template <typename Sample>
void AddRun(const Sample* src, float scale, int channels, float* dst, int run, float startGain, float gainStep,
            int written) {
    if (channels == 1) {
        for (std::ptrdiff_t i = 0; i < run; ++i) {
            const float gain = (startGain + gainStep * static_cast<float>(written + i)) * scale;
            const float value = static_cast<float>(src[i]) * gain;
            dst[2 * i] += value;
            dst[2 * i + 1] += value;
        }
        return;
    }
    for (std::ptrdiff_t i = 0; i < run; ++i) {
        const float gain = (startGain + gainStep * static_cast<float>(written + i)) * scale;
        dst[2 * i] += static_cast<float>(src[2 * i]) * gain;
        dst[2 * i + 1] += static_cast<float>(src[2 * i + 1]) * gain;
    }
}

// Below the knee the sum passes untouched; above it the level bends smoothly toward full scale
// and never reaches it, so a pile of gunshots gets louder and denser but never wraps or
// square-clips. A stateless curve rather than a gain-riding limiter: it cannot pump, and a
// sum that stays below the knee (the usual case) is bit-exact.
constexpr float kLimiterKnee = 0.9f;

float SoftLimit(float x) {
    const float magnitude = std::fabs(x);
    if (magnitude <= kLimiterKnee) {
        return x;
    }
    constexpr float kRoom = 1.0f - kLimiterKnee;
    const float bent = kLimiterKnee + kRoom * std::tanh((magnitude - kLimiterKnee) / kRoom);
    return std::copysign(std::min(bent, 1.0f), x);
}

bool IsFiniteNonNegative(float value) { return std::isfinite(value) && value >= 0.0f; }

}  // namespace

AudioMixer::AudioMixer() {
    // Enough that retiring clips never allocates unless the audio thread stalls for a long time.
    retired_.reserve(static_cast<std::size_t>(kMaxVoices) * 4);
}

AudioMixer::~AudioMixer() = default;

bool AudioMixer::SlotIsFree(int slot) const {
    const SharedVoice& voice = shared_[static_cast<std::size_t>(slot)];
    if (!voice.active) {
        return true;
    }
    // Once the audio thread reports a voice run out it never sounds again, even if it is
    // switched back to looping afterwards.
    return finishedGeneration_[static_cast<std::size_t>(slot)].load(std::memory_order_acquire) == voice.generation;
}

bool AudioMixer::Owns(Voice voice) const {
    if (voice.slot < 0 || voice.slot >= kMaxVoices) {
        return false;
    }
    return shared_[static_cast<std::size_t>(voice.slot)].generation == voice.generation && !SlotIsFree(voice.slot);
}

int AudioMixer::ChooseSlot() {
    for (int slot = 0; slot < kMaxVoices; ++slot) {
        if (SlotIsFree(slot)) {
            return slot;
        }
    }
    int oldest = -1;
    for (int slot = 0; slot < kMaxVoices; ++slot) {
        if (shared_[static_cast<std::size_t>(slot)].loop) {
            continue;
        }
        if (oldest < 0 ||
            game_[static_cast<std::size_t>(slot)].startOrder < game_[static_cast<std::size_t>(oldest)].startOrder) {
            oldest = slot;
        }
    }
    return oldest;
}

void AudioMixer::CollectRetired() {
    const std::uint64_t completed = mixesCompleted_.load(std::memory_order_acquire);
    std::erase_if(retired_, [completed](const RetiredClip& r) { return r.lastMixThatMaySeeIt <= completed; });
}

AudioMixer::Voice AudioMixer::Play(const AudioClip& clip, const PlayOptions& options) {
    if (!clip.IsValid()) {
        return {};
    }
    CollectRetired();
    const int slot = ChooseSlot();
    if (slot < 0) {
        if (!warnedAllLooping_) {
            warnedAllLooping_ = true;
            Log::Warning("Sound '" + clip.Name() + "' was not played: all " + std::to_string(kMaxVoices) +
                         " voices are looping");
        }
        return {};
    }
    const auto index = static_cast<std::size_t>(slot);
    GameVoice& game = game_[index];
    Voice voice;
    {
        const std::lock_guard lock(mutex_);
        SharedVoice& shared = shared_[index];
        if (game.clip != nullptr) {
            retired_.push_back(RetiredClip{std::move(game.clip), mixesStarted_});
        }
        // Zero stays the "never finished" mark of finishedGeneration_.
        shared.generation = shared.generation + 1 == 0 ? 1 : shared.generation + 1;
        shared.clip = clip.data().get();
        shared.volume = IsFiniteNonNegative(options.volume) ? options.volume : 0.0f;
        shared.active = true;
        shared.loop = options.loop;
        shared.muted = options.muted;
        shared.paused = options.paused;
        voice = Voice{slot, shared.generation};
    }
    game.clip = clip.data();
    game.startOrder = nextStartOrder_++;
    return voice;
}

void AudioMixer::Release(int slot) {
    const auto index = static_cast<std::size_t>(slot);
    const std::lock_guard lock(mutex_);
    shared_[index].active = false;
    shared_[index].clip = nullptr;
    if (game_[index].clip != nullptr) {
        retired_.push_back(RetiredClip{std::move(game_[index].clip), mixesStarted_});
    }
}

void AudioMixer::Stop(Voice voice) {
    if (Owns(voice)) {
        Release(voice.slot);
    }
    CollectRetired();
}

void AudioMixer::StopAll() {
    for (int slot = 0; slot < kMaxVoices; ++slot) {
        if (shared_[static_cast<std::size_t>(slot)].active) {
            Release(slot);
        }
    }
    CollectRetired();
}

void AudioMixer::SetVolume(Voice voice, float volume) {
    if (Owns(voice)) {
        const std::lock_guard lock(mutex_);
        shared_[static_cast<std::size_t>(voice.slot)].volume = IsFiniteNonNegative(volume) ? volume : 0.0f;
    }
}

void AudioMixer::SetLoop(Voice voice, bool loop) {
    if (Owns(voice)) {
        const std::lock_guard lock(mutex_);
        shared_[static_cast<std::size_t>(voice.slot)].loop = loop;
    }
}

void AudioMixer::SetMuted(Voice voice, bool muted) {
    if (Owns(voice)) {
        const std::lock_guard lock(mutex_);
        shared_[static_cast<std::size_t>(voice.slot)].muted = muted;
    }
}

void AudioMixer::SetVoicePaused(Voice voice, bool paused) {
    if (Owns(voice)) {
        const std::lock_guard lock(mutex_);
        shared_[static_cast<std::size_t>(voice.slot)].paused = paused;
    }
}

void AudioMixer::SetPaused(bool paused) {
    const std::lock_guard lock(mutex_);
    paused_ = paused;
}

bool AudioMixer::IsPaused() const {
    const std::lock_guard lock(mutex_);
    return paused_;
}

void AudioMixer::SetMasterVolume(float volume) {
    const std::lock_guard lock(mutex_);
    masterVolume_ = IsFiniteNonNegative(volume) ? volume : 0.0f;
}

float AudioMixer::MasterVolume() const {
    const std::lock_guard lock(mutex_);
    return masterVolume_;
}

bool AudioMixer::IsVoiceActive(Voice voice) const { return Owns(voice); }

int AudioMixer::ActiveVoiceCount() const {
    int count = 0;
    for (int slot = 0; slot < kMaxVoices; ++slot) {
        count += SlotIsFree(slot) ? 0 : 1;
    }
    return count;
}

void AudioMixer::Mix(float* out, int frames) {
    if (frames <= 0) {
        return;
    }
    bool paused = false;
    float master = 1.0f;
    {
        const std::lock_guard lock(mutex_);
        snapshot_ = shared_;
        paused = paused_;
        master = masterVolume_;
        ++mixesStarted_;
    }
    std::memset(out, 0, sizeof(float) * static_cast<std::size_t>(frames) * kChannels);

    if (!paused) {
        for (std::size_t slot = 0; slot < kMaxVoices; ++slot) {
            const SharedVoice& settings = snapshot_[slot];
            AudioVoice& voice = audio_[slot];
            if (!settings.active || settings.clip == nullptr) {
                continue;
            }
            const float target = settings.muted ? 0.0f : settings.volume * master;
            if (voice.generation != settings.generation) {
                // A new voice in this slot: from the clip's start, at its own level at once (a
                // ramp from the previous voice's gain would soften the attack of a gunshot).
                voice = AudioVoice{settings.generation, 0, target, false};
            }
            if (voice.finished || settings.paused) {
                continue;
            }
            const AudioClip::Data& clip = *settings.clip;
            // Not synthesised yet: wait at the start, silently.
            if (!clip.ready.load(std::memory_order_acquire)) {
                continue;
            }
            if (clip.frames <= 0) {
                voice.finished = true;
                finishedGeneration_[slot].store(settings.generation, std::memory_order_release);
                continue;
            }
            // Volume changes glide over one buffer so that they do not click.
            const float startGain = voice.gain;
            const float gainStep = (target - startGain) / static_cast<float>(frames);
            const bool silent = startGain == 0.0f && target == 0.0f;
            int written = 0;
            while (written < frames) {
                const auto run =
                    static_cast<int>(std::min<std::int64_t>(frames - written, clip.frames - voice.position));
                if (!silent) {
                    float* dst = out + static_cast<std::ptrdiff_t>(written) * kChannels;
                    const std::ptrdiff_t from = static_cast<std::ptrdiff_t>(voice.position) * clip.channels;
                    if (clip.packed.empty()) {
                        AddRun(clip.samples.data() + from, 1.0f, clip.channels, dst, run, startGain, gainStep, written);
                    } else {
                        AddRun(clip.packed.data() + from, 1.0f / AudioClip::kPackedScale, clip.channels, dst, run,
                               startGain, gainStep, written);
                    }
                }
                written += run;
                voice.position += run;
                if (voice.position >= clip.frames) {
                    if (!settings.loop) {
                        voice.finished = true;
                        finishedGeneration_[slot].store(settings.generation, std::memory_order_release);
                        break;
                    }
                    voice.position = 0;
                }
            }
            voice.gain = target;
        }
        const int samples = frames * kChannels;
        for (int i = 0; i < samples; ++i) {
            out[i] = SoftLimit(out[i]);
        }
    }
    mixedFrames_.fetch_add(frames, std::memory_order_relaxed);
    mixesCompleted_.fetch_add(1, std::memory_order_release);
}

}  // namespace engine
