// A pooled splash effect whose particle systems can all be tinted with one colour at once.
#pragma once

#include <vector>

#include "engine/Math.h"
#include "engine/ParticleSystem.h"
#include "engine/Ref.h"
#include "game/framework/PoolElement.h"

class ColoredParticleSystem : public PoolElement {
public:
    // Every listed system starts its particles in this single colour from now on.
    void SetColor(engine::Color color);

    std::vector<engine::Ref<engine::ParticleSystem>> splash_PSList;
};
