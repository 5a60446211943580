// The audio catalogue's lookup.
#include "game/framework/AudioAsset.h"

void AudioAsset::InitDic() {
    for (const AudioData& record : audioDataSet) {
        // emplace leaves a type that is already there alone.
        dicClips.emplace(record.audioType, record.audioClip);
    }
}

engine::AudioClip AudioAsset::GetClip(AudioType audioType) const {
    const auto it = dicClips.find(audioType);
    return it != dicClips.end() ? it->second : engine::AudioClip{};
}
