// Software mixing of voices.
#include "engine/AudioMixer.h"

namespace engine {

AudioMixer::AudioMixer() = default;
AudioMixer::~AudioMixer() = default;

}  // namespace engine
