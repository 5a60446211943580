// The device that plays nothing.
#include "engine/AudioDevice.h"

#include "engine/AudioMixer.h"

namespace engine {

bool NullAudioDevice::Open(AudioMixer& /*mixer*/) {
    open_ = true;
    return true;
}

int NullAudioDevice::SampleRate() const { return AudioMixer::kSampleRate; }

}  // namespace engine
