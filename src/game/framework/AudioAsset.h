// The audio catalogue authored with the scene: which clip each named sound plays.
#pragma once

#include <map>
#include <vector>

#include "engine/AudioClip.h"
#include "game/framework/AudioType.h"

struct AudioData {
    AudioType audioType = AudioType::BG_MUSIC;
    engine::AudioClip audioClip;
};

class AudioAsset {
public:
    // Fills the lookup from the records in order; the first record of a type wins.
    void InitDic();
    // The clip of a type, or an empty clip when it has none.
    [[nodiscard]] engine::AudioClip GetClip(AudioType audioType) const;

    std::vector<AudioData> audioDataSet;
    std::map<AudioType, engine::AudioClip> dicClips;
};
