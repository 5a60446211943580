// The effects' random stream.
#include "game/guns/GunEffects.h"

#include <random>

namespace {

// Both methods share one generator, built from a fixed seed on first use, so equal seeds replay
// equal spins.
std::mt19937& Stream() {
    static std::mt19937 stream(0x5eed5u);
    return stream;
}

}  // namespace

int GunEffects::SpinDegrees() {
    std::uniform_int_distribution<int> degrees(-720, 719);
    return degrees(Stream());
}

// Seed 0 restarts the default stream, as 0 ^ 0x5eed5 is 0x5eed5.
void GunEffects::Seed(std::uint64_t seed) { Stream().seed(static_cast<std::mt19937::result_type>(seed ^ 0x5eed5u)); }
