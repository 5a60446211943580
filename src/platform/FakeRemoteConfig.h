// The dependency check and remote configuration service of the tests, driven by hand: checks and
// fetches wait until the test answers them, and every answer goes through the dispatcher, so it
// reaches the game in the next frame, as a real SDK's would.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "platform/DependencyCheck.h"
#include "platform/RemoteConfigService.h"

namespace engine {
class Runtime;
}

namespace platform {

class FakeRemoteConfig final : public DependencyCheck, public RemoteConfigService {
public:
    // The runtime outlives the fake.
    explicit FakeRemoteConfig(engine::Runtime& runtime) : runtime_(&runtime) {}

    // Dependency check.
    void CheckAndFixDependencies(Callback onDone) override;
    void PrepareDefaultApp() override { ++defaultAppCalls_; }
    // Answers every check asked so far.
    void AnswerChecks(DependencyStatus status);
    [[nodiscard]] int ChecksStarted() const { return checksStarted_; }
    [[nodiscard]] int DefaultAppCalls() const { return defaultAppCalls_; }

    // Remote configuration.
    void SetDefaults(const RemoteDefaults& defaults) override;
    void FetchAsync(double cacheExpirationSeconds, FetchCallback onDone) override;
    void Activate() override;
    [[nodiscard]] FetchInfo Info() const override { return info_; }
    [[nodiscard]] std::optional<double> GetDouble(std::string_view key) const override;

    // What the server holds; the next successful fetch takes it.
    void SetServerValue(const std::string& key, double value) { server_[key] = value; }
    // Ends every pending fetch: the server's values are fetched, the fetch time is now.
    void SucceedFetches();
    // Ends every pending fetch with the given task outcome and last-fetch state; nothing fetched.
    void FinishFetches(FetchOutcome outcome, LastFetchStatus status, FetchFailureReason reason,
                       engine::WallClock::TimePoint throttledEnd = {});

    [[nodiscard]] int FetchesStarted() const { return fetchesStarted_; }
    [[nodiscard]] std::size_t PendingFetches() const { return fetches_.size(); }
    [[nodiscard]] double LastCacheExpiration() const { return lastCacheExpiration_; }
    [[nodiscard]] int Activations() const { return activations_; }
    [[nodiscard]] const RemoteDefaults& Defaults() const { return defaults_; }
    // How often defaults were handed over.
    [[nodiscard]] int DefaultsCalls() const { return defaultsCalls_; }

private:
    void Deliver(FetchOutcome outcome);

    engine::Runtime* runtime_;
    std::vector<Callback> checks_;
    std::vector<FetchCallback> fetches_;
    RemoteDefaults defaults_;
    RemoteDefaults server_;
    RemoteDefaults fetched_;
    RemoteDefaults active_;
    FetchInfo info_;
    int checksStarted_ = 0;
    int defaultAppCalls_ = 0;
    int fetchesStarted_ = 0;
    int activations_ = 0;
    int defaultsCalls_ = 0;
    double lastCacheExpiration_ = -1.0;
};

}  // namespace platform
