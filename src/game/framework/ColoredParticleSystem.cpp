// Tinting of every splash system.
#include "game/framework/ColoredParticleSystem.h"

void ColoredParticleSystem::SetColor(engine::Color color) {
    for (const engine::Ref<engine::ParticleSystem>& system : splash_PSList) {
        // An empty reference yields null and is skipped, so the remaining systems still get the
        // colour.
        if (engine::ParticleSystem* ps = system.Get()) {
            ps->SetStartColor(color);
        }
    }
}
