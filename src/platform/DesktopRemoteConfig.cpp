// The desktop remote configuration: values from a local JSON file after a short delay.
#include "platform/DesktopRemoteConfig.h"

#include <cmath>
#include <fstream>
#include <sstream>
#include <system_error>
#include <utility>

#include <nlohmann/json.hpp>

#include "engine/Log.h"
#include "engine/Runtime.h"
#include "platform/RemoteValueRange.h"

namespace platform {

namespace {

// What the stand-in's server answers for the app-open timings when the file leaves them out.
const RemoteDefaults& ServerTimings() {
    // Used in two ways: as the whole answer when there is no file, and as the base that a file
    // overrides key by key. A rejected value for one of these keys therefore leaves the timing
    // given here, not the game's default.
    static const RemoteDefaults timings = {
        {"m_AoaTimeBetweenStep", 15.0},
        {"m_AoaPauseTimeNeedToShowAds", 15.0},
        {"m_AoaTimeNeedToChangeFlag", 10.0},
    };
    return timings;
}

// Compared with the absolute value, so the limit is symmetric: -2147483647 passes and -2147483648
// is refused.
constexpr double kLargestValue = 2147483647.0;

}  // namespace

// The ticker captures a weak pointer to alive_, which expires when the service is destroyed;
// checking it first keeps a later tick from using a dead this.
DesktopRemoteConfig::DesktopRemoteConfig(engine::Runtime& runtime, std::filesystem::path file, bool offline)
    : runtime_(&runtime), file_(std::move(file)), offline_(offline) {
    std::weak_ptr<bool> alive = alive_;
    runtime.AddTicker([this, alive](double) {
        if (!alive.expired()) {
            Tick();
        }
    });
}

DesktopRemoteConfig::~DesktopRemoteConfig() = default;

void DesktopRemoteConfig::CheckAndFixDependencies(Callback onDone) {
    // Asked at 10.0, the check is answered by the first tick at or after 10.2. Requests queue
    // separately, so each callback gets its own answer.
    checks_.push_back({runtime_->wallClock().Seconds() + kCheckSeconds, std::move(onDone)});
}

void DesktopRemoteConfig::FetchAsync(double cacheExpirationSeconds, FetchCallback onDone) {
    (void)cacheExpirationSeconds;  // every fetch reads the file afresh
    // The status turns Pending at once, but the file and the offline flag are looked at only when
    // the deadline passes. Changes made to either during the wait decide the outcome.
    info_.lastFetchStatus = LastFetchStatus::Pending;
    fetches_.push_back({runtime_->wallClock().Seconds() + kFetchSeconds, std::move(onDone)});
}

std::optional<double> DesktopRemoteConfig::GetDouble(std::string_view key) const {
    // Activated values win over defaults. Fetched values are not consulted here, so a finished
    // fetch changes nothing for readers until Activate copies them over.
    if (const auto it = active_.find(key); it != active_.end()) {
        return it->second;
    }
    if (const auto it = defaults_.find(key); it != defaults_.end()) {
        return it->second;
    }
    return std::nullopt;
}

void DesktopRemoteConfig::Tick() {
    const double now = runtime_->wallClock().Seconds();
    // Answers are taken out before they are posted, so a callback that asks again (it runs
    // later, from the dispatcher) never meets a half-walked list.
    for (auto it = checks_.begin(); it != checks_.end();) {
        if (it->due <= now) {
            runtime_->dispatcher().Post([onDone = std::move(it->onDone)] { onDone(DependencyStatus::Available); });
            // erase returns the next element, so the iterator must not be advanced as well; doing
            // both would skip a request.
            it = checks_.erase(it);
        } else {
            ++it;
        }
    }
    for (auto it = fetches_.begin(); it != fetches_.end();) {
        if (it->due > now) {
            ++it;
            continue;
        }
        FetchOutcome outcome = FetchOutcome::Completed;
        if (ReadServerValues()) {
            // The fetch info is settled before the callback is posted, so the callback can read
            // the result through Info. A failure leaves fetchTime at the last success.
            info_.lastFetchStatus = LastFetchStatus::Success;
            // Replaces the Error that an earlier failed fetch may have left.
            info_.lastFetchFailureReason = FetchFailureReason::Other;
            info_.fetchTime = runtime_->wallClock().NowUtc();
        } else {
            outcome = FetchOutcome::Faulted;
            info_.lastFetchStatus = LastFetchStatus::Failure;
            info_.lastFetchFailureReason = FetchFailureReason::Error;
        }
        runtime_->dispatcher().Post([onDone = std::move(it->onDone), outcome] { onDone(outcome); });
        it = fetches_.erase(it);
    }
}

bool DesktopRemoteConfig::ReadServerValues() {
    const std::string name = file_.string();
    // Failing here leaves fetched_ as it was, as the other failures below do, so Activate after a
    // failed fetch still applies the last successful values.
    if (offline_) {
        engine::Log::Warning("Remote configuration fetch failed: the network is off (" + name + " not read).");
        return false;
    }
    std::error_code error;
    // The error_code overload does not throw; when the lookup itself fails it returns false, and
    // the file counts as absent.
    if (!std::filesystem::exists(file_, error)) {
        fetched_ = ServerTimings();
        return true;
    }
    std::ifstream in(file_, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    // Catches a file that exists but could not be opened. An empty file gets past this test and
    // fails as malformed JSON below.
    if (!in) {
        engine::Log::Error("Remote configuration fetch failed: " + name + " cannot be read.");
        return false;
    }
    nlohmann::json json;
    try {
        json = nlohmann::json::parse(text.str());
    } catch (const nlohmann::json::exception& e) {
        engine::Log::Error("Remote configuration fetch failed: " + name + " is not valid JSON: " + e.what());
        return false;
    }
    if (!json.is_object()) {
        engine::Log::Error("Remote configuration fetch failed: " + name +
                           " must hold one JSON object from key name to number.");
        return false;
    }
    // Values gather in a local map and replace fetched_ in one move at the end, so keys from an
    // earlier read do not linger after being removed from the file.
    RemoteDefaults values = ServerTimings();
    for (const auto& [key, value] : json.items()) {
        const bool isNumber = value.is_number();
        // get<double> throws on a string, boolean or null, and no try block surrounds this loop,
        // so the type is tested first.
        const double number = isNumber ? value.get<double>() : 0.0;
        // A null range means the key has no tuning entry, and the general integer limit applies
        // instead.
        const RemoteValueRange* range = RemoteValueRange::Find(key);
        std::string problem;  // the end of the warning, when the value is left out
        if (!isNumber || !std::isfinite(number)) {
            problem = ", not a number; ignored.";
        } else if (range != nullptr ? !range->Contains(number) : std::fabs(number) > kLargestValue) {
            problem = ", not a number ";
            problem += range != nullptr ? range->Describe() : std::string("within the integer range");
            problem += "; ignored.";
        }
        if (!problem.empty()) {
            std::string line = "Remote configuration: " + name + ": \"" + key + "\" is ";
            line += value.dump();
            engine::Log::Warning(line + problem);
            // One bad entry costs only itself: the remaining keys are still read and the fetch
            // still succeeds.
            continue;
        }
        values[key] = number;
    }
    fetched_ = std::move(values);
    return true;
}

}  // namespace platform
