// Logging, panel fades and the random stream.
#include "game/framework/FrameWorkUtility.h"

#include <string>

#include "engine/CanvasGroup.h"
#include "engine/Log.h"
#include "engine/Runtime.h"
#include "engine/Tween.h"

void FrameWorkUtility::Log(const std::exception& exception) {
    engine::Log::Error(std::string("[Exception]") + exception.what());
}

void FrameWorkUtility::SetActive(engine::CanvasGroup& group, bool isActive, float fadeTime) {
    // Kill comes first, or a fade still running would compete with the new one for the group.
    engine::Runtime::Current().tweens().Kill(&group);
    group.Fade(isActive ? 1.0f : 0.0f, fadeTime);
    group.blocksRaycasts = isActive;
}

std::mt19937& FrameWorkUtility::Random() {
    // Seeded on the first call and then shared, so successive picks continue one sequence.
    static std::mt19937 generator{std::random_device{}()};
    return generator;
}

void FrameWorkUtility::SeedRandom(std::uint64_t seed) {
    // Both halves enter the sequence, so the upper 32 bits count too: 0x100000002 goes in as 2 and
    // 1.
    std::seed_seq sequence{static_cast<std::uint32_t>(seed), static_cast<std::uint32_t>(seed >> 32U)};
    Random().seed(sequence);
}
