// Opening SDL's audio device, its callback into the mixer, and the quiet fallback.
#include "engine/sdl/SdlAudioDevice.h"

#include <SDL.h>

#include "engine/AudioMixer.h"
#include "engine/Log.h"
#include "engine/sdl/SdlLibrary.h"

namespace engine::sdl {

namespace {

// SDL's audio thread. The device was opened for exactly the mixer's format, so the bytes are
// the mixer's frames as they are.
void SDLCALL FillAudio(void* userdata, Uint8* stream, int length) {
    auto* mixer = static_cast<AudioMixer*>(userdata);
    const int frames = length / static_cast<int>(sizeof(float) * AudioMixer::kChannels);
    mixer->Mix(reinterpret_cast<float*>(stream), frames);
}

// Starts SDL's audio with a chosen driver, or SDL's own choice when `driver` is empty.
bool StartAudio(const std::string& driver, std::string& error) {
    if (driver.empty()) {
        return AcquireSubsystems(SDL_INIT_AUDIO, error);
    }
    // The hint is read when the subsystem starts. It must override SDL_AUDIODRIVER, which
    // otherwise wins; afterwards whatever was there before is put back, so this device's choice
    // does not leak into later starts.
    const char* previous = SDL_GetHint(SDL_HINT_AUDIODRIVER);
    const std::string saved = previous != nullptr ? previous : "";
    const bool hadHint = previous != nullptr;
    SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, driver.c_str(), SDL_HINT_OVERRIDE);
    const bool started = AcquireSubsystems(SDL_INIT_AUDIO, error);
    SDL_ResetHint(SDL_HINT_AUDIODRIVER);
    const char* restored = SDL_GetHint(SDL_HINT_AUDIODRIVER);
    if (hadHint && (restored == nullptr || saved != restored)) {
        SDL_SetHint(SDL_HINT_AUDIODRIVER, saved.c_str());
    }
    return started;
}

}  // namespace

SdlAudioDevice::SdlAudioDevice(Options options) : options_(std::move(options)) {}

SdlAudioDevice::~SdlAudioDevice() { Close(); }

bool SdlAudioDevice::Open(AudioMixer& mixer) {
    Close();
    std::string error;
    if (StartAudio(options_.driver, error)) {
        holdsSubsystem_ = true;
        SDL_AudioSpec wanted{};
        wanted.freq = AudioMixer::kSampleRate;
        wanted.format = AUDIO_F32SYS;
        wanted.channels = AudioMixer::kChannels;
        wanted.samples = static_cast<Uint16>(options_.bufferFrames > 0 ? options_.bufferFrames : 512);
        wanted.callback = FillAudio;
        wanted.userdata = &mixer;
        SDL_AudioSpec granted{};
        // No allowed changes: SDL converts to whatever the hardware wants, so the mixer always
        // runs at its own rate and format.
        deviceId_ = SDL_OpenAudioDevice(nullptr, 0, &wanted, &granted, 0);
        if (deviceId_ != 0) {
            sampleRate_ = granted.freq;
            bufferFrames_ = granted.samples;
            const char* name = SDL_GetCurrentAudioDriver();
            driverName_ = name != nullptr ? name : "unknown";
            lastError_.clear();
            SDL_PauseAudioDevice(deviceId_, 0);
            return true;
        }
        error = SDL_GetError();
        ReleaseSubsystems(SDL_INIT_AUDIO);
        holdsSubsystem_ = false;
    }
    lastError_ = error;
    if (!warned_) {
        warned_ = true;
        Log::Warning("No sound: the audio device could not be opened (" + error + "); the game plays silently");
    }
    sampleRate_ = AudioMixer::kSampleRate;
    bufferFrames_ = 0;
    driverName_.clear();
    return fallback_.Open(mixer);
}

void SdlAudioDevice::Close() {
    if (deviceId_ != 0) {
        // Returns once the callback has finished: the mixer is not touched after this.
        SDL_CloseAudioDevice(deviceId_);
        deviceId_ = 0;
    }
    if (holdsSubsystem_) {
        ReleaseSubsystems(SDL_INIT_AUDIO);
        holdsSubsystem_ = false;
    }
    fallback_.Close();
}

std::string SdlAudioDevice::Describe() const {
    if (deviceId_ != 0) {
        return "sdl (" + driverName_ + ")";
    }
    return fallback_.IsOpen() ? "null (no audio driver)" : "closed";
}

}  // namespace engine::sdl
