// The recycler of the sound sources: a source is in use while it plays.
#pragma once

#include "engine/AudioSource.h"
#include "engine/Prefab.h"
#include "game/framework/PoolPolling.h"

class AudioSourcePool : public PoolPolling<engine::AudioSource> {
public:
    // Copies of `audioPrefab`; without one, bare objects carrying a default source.
    explicit AudioSourcePool(const engine::Prefab* audioPrefab);

    [[nodiscard]] bool IsActive(const engine::AudioSource& item) const override { return item.IsPlaying(); }

    // The next recycled or new source.
    engine::AudioSource* GetSource() { return Get(); }

    // The template used when the scene gives none.
    [[nodiscard]] static const engine::Prefab& PlainSource();
};
