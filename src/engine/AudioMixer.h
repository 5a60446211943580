// Mixes every playing voice into the output the audio device asks for.
#pragma once

namespace engine {

class AudioMixer {
public:
    AudioMixer();
    ~AudioMixer();
    AudioMixer(const AudioMixer&) = delete;
    AudioMixer& operator=(const AudioMixer&) = delete;
};

}  // namespace engine
