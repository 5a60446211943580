// The remote configuration service as the game sees it: local defaults per key, a fetch of the
// server's values, activation of what was fetched, the state of the last fetch, and values read
// as doubles. A fetch's answer arrives on the main thread through the dispatcher.
#pragma once

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "engine/Clock.h"

namespace platform {

// How the fetch task itself ended.
enum class FetchOutcome { Completed, Faulted, Canceled };

// What the service remembers of its last fetch.
enum class LastFetchStatus { Success, Failure, Pending };

// Why the last fetch failed; Other also stands for "no fetch yet".
enum class FetchFailureReason { Other, Throttled, Error };

struct FetchInfo {
    LastFetchStatus lastFetchStatus = LastFetchStatus::Failure;
    FetchFailureReason lastFetchFailureReason = FetchFailureReason::Other;
    engine::WallClock::TimePoint throttledEndTime{};  // fetching is refused until then
    engine::WallClock::TimePoint fetchTime{};         // when the last successful fetch ended
};

using RemoteDefaults = std::map<std::string, double, std::less<>>;

[[nodiscard]] std::string_view FetchOutcomeName(FetchOutcome outcome);

class RemoteConfigService {
public:
    using FetchCallback = std::function<void(FetchOutcome)>;

    virtual ~RemoteConfigService() = default;

    // The values a key reads when the server gives none; replaces earlier defaults. Takes
    // effect at once (the game does not wait for it).
    virtual void SetDefaults(const RemoteDefaults& defaults) = 0;
    // Asks the server for fresh values, accepting cached ones no older than the given seconds;
    // onDone runs on the main thread. Fetched values are used only after Activate.
    virtual void FetchAsync(double cacheExpirationSeconds, FetchCallback onDone) = 0;
    // Makes the last fetched values the active ones. Takes effect at once.
    virtual void Activate() = 0;
    [[nodiscard]] virtual FetchInfo Info() const = 0;
    // The active server value of a key, else its default, else none.
    [[nodiscard]] virtual std::optional<double> GetDouble(std::string_view key) const = 0;
};

}  // namespace platform
