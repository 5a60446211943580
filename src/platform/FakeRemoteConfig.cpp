// The hand-driven remote configuration of the tests.
#include "platform/FakeRemoteConfig.h"

#include <utility>

#include "engine/Runtime.h"

namespace platform {

// Passes values through three stages: SetServerValue fills server_, a successful fetch copies it
// to fetched_, and Activate copies that to active_, which GetDouble reads before defaults_. Checks
// and fetches only queue their callbacks. The answering methods update the state first and then
// post the callbacks to the runtime's dispatcher.
void FakeRemoteConfig::CheckAndFixDependencies(Callback onDone) {
    ++checksStarted_;
    checks_.push_back(std::move(onDone));
}

void FakeRemoteConfig::AnswerChecks(DependencyStatus status) {
    // The list is taken whole, so no check is answered twice: a second call posts only checks
    // asked since.
    std::vector<Callback> answered = std::move(checks_);
    checks_.clear();
    for (Callback& onDone : answered) {
        runtime_->dispatcher().Post([onDone = std::move(onDone), status] { onDone(status); });
    }
}

void FakeRemoteConfig::SetDefaults(const RemoteDefaults& defaults) {
    ++defaultsCalls_;
    defaults_ = defaults;
}

void FakeRemoteConfig::FetchAsync(double cacheExpirationSeconds, FetchCallback onDone) {
    ++fetchesStarted_;
    lastCacheExpiration_ = cacheExpirationSeconds;
    info_.lastFetchStatus = LastFetchStatus::Pending;
    fetches_.push_back(std::move(onDone));
}

void FakeRemoteConfig::Activate() {
    ++activations_;
    // With a default of 1.0 and a server value of 2.0, GetDouble gives 1.0 after SucceedFetches
    // and 2.0 only after this copy.
    active_ = fetched_;
}

std::optional<double> FakeRemoteConfig::GetDouble(std::string_view key) const {
    if (const auto it = active_.find(key); it != active_.end()) {
        return it->second;
    }
    if (const auto it = defaults_.find(key); it != defaults_.end()) {
        return it->second;
    }
    return std::nullopt;
}

void FakeRemoteConfig::SucceedFetches() {
    // Copied now, so a server value set after this waits for the next fetch.
    fetched_ = server_;
    info_.lastFetchStatus = LastFetchStatus::Success;
    info_.lastFetchFailureReason = FetchFailureReason::Other;
    info_.fetchTime = runtime_->wallClock().NowUtc();
    Deliver(FetchOutcome::Completed);
}

void FakeRemoteConfig::FinishFetches(FetchOutcome outcome, LastFetchStatus status, FetchFailureReason reason,
                                     engine::WallClock::TimePoint throttledEnd) {
    // fetched_ and fetchTime stay as they were, so an Activate after this applies the last
    // successful fetch again.
    info_.lastFetchStatus = status;
    info_.lastFetchFailureReason = reason;
    info_.throttledEndTime = throttledEnd;
    Deliver(outcome);
}

void FakeRemoteConfig::Deliver(FetchOutcome outcome) {
    std::vector<FetchCallback> answered = std::move(fetches_);
    fetches_.clear();
    for (FetchCallback& onDone : answered) {
        runtime_->dispatcher().Post([onDone = std::move(onDone), outcome] { onDone(outcome); });
    }
}

}  // namespace platform
