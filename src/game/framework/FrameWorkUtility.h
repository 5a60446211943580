// Small shared helpers: the game's exception log line, fading a panel in or out, and random
// picks from a seedable generator so runs with a fixed seed repeat exactly.
#pragma once

#include <algorithm>
#include <cstdint>
#include <exception>
#include <optional>
#include <random>
#include <vector>

namespace engine {
class CanvasGroup;
}

class FrameWorkUtility {
public:
    // "[Exception]<message>" on the error log.
    static void Log(const std::exception& exception);

    // Stops the group's running fades, fades it to opaque (active) or clear over `fadeTime`
    // seconds, and lets it take touches exactly when active.
    static void SetActive(engine::CanvasGroup& group, bool isActive, float fadeTime);

    // One element, uniformly, as a copy; none from an empty sequence (an offer with every gun
    // already open has nothing to pick, and must not read past the list).
    template <typename T>
    [[nodiscard]] static std::optional<T> PickRandom(const std::vector<T>& source) {
        if (source.empty()) {
            return std::nullopt;
        }
        std::uniform_int_distribution<std::size_t> index(0, source.size() - 1);
        return source[index(Random())];
    }

    // `count` different elements (all of them when there are fewer) in random order.
    template <typename T>
    [[nodiscard]] static std::vector<T> PickRandom(const std::vector<T>& source, std::size_t count) {
        std::vector<T> shuffled = source;
        std::shuffle(shuffled.begin(), shuffled.end(), Random());
        shuffled.resize(std::min(count, shuffled.size()));
        return shuffled;
    }

    // Restarts the random stream from a seed (tests, --seed).
    static void SeedRandom(std::uint64_t seed);
    // The stream every random pick draws from; seeded from the device until SeedRandom is called.
    [[nodiscard]] static std::mt19937& Random();
};
