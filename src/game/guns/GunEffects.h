// The random stream of the guns' effects (casing spins), kept apart from the game's picks so
// that firing does not change which gun an offer shows; seeded with the game's seed.
#pragma once

#include <cstdint>

class GunEffects {
public:
    // A whole number of degrees from -720 to 719.
    [[nodiscard]] static int SpinDegrees();
    static void Seed(std::uint64_t seed);
};
