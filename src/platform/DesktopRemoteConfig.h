// The desktop stand-in for the dependency check and the remote configuration service.
//
// The dependency check answers "available" 0.2 s after it was asked. A fetch takes 0.5 s and
// reads the server's values from a JSON file (remote_config.json in the data folder, or the file
// named on the command line): one object from key name to number.
//   - no file: the fetch succeeds with no values of its own, so every key reads its default;
//   - a file that is not such an object, or the network off: the fetch fails ("error") and the
//     log names the file and the problem;
//   - a key whose value is not a finite number within its key's range (RemoteValueRange; a key
//     the game does not tune: the 32-bit integer range) is left out, with a warning naming the
//     file and the key, so the key reads its default (JSON has no infinity: a literal too large
//     for a double, such as 1e999, makes the file malformed).
// The server always defines the three app-open timing keys (15, 15 and 10 seconds) unless the
// file gives them. Deadlines are on the runtime's wall clock and answers go through its
// dispatcher, so runs on the virtual clock are deterministic.
#pragma once

#include <filesystem>
#include <memory>
#include <string_view>
#include <vector>

#include "platform/DependencyCheck.h"
#include "platform/RemoteConfigService.h"

namespace engine {
class Runtime;
}

namespace platform {

class DesktopRemoteConfig final : public DependencyCheck, public RemoteConfigService {
public:
    static constexpr std::string_view kFileName = "remote_config.json";
    static constexpr double kCheckSeconds = 0.2;
    static constexpr double kFetchSeconds = 0.5;

    // The runtime outlives the service. file is where the server's values are read from.
    DesktopRemoteConfig(engine::Runtime& runtime, std::filesystem::path file, bool offline = false);
    ~DesktopRemoteConfig() override;
    DesktopRemoteConfig(const DesktopRemoteConfig&) = delete;
    DesktopRemoteConfig& operator=(const DesktopRemoteConfig&) = delete;

    // A fetch that ends while offline fails.
    void SetOffline(bool offline) { offline_ = offline; }
    [[nodiscard]] bool IsOffline() const { return offline_; }
    [[nodiscard]] const std::filesystem::path& File() const { return file_; }

    void CheckAndFixDependencies(Callback onDone) override;
    void PrepareDefaultApp() override {}

    void SetDefaults(const RemoteDefaults& defaults) override { defaults_ = defaults; }
    void FetchAsync(double cacheExpirationSeconds, FetchCallback onDone) override;
    void Activate() override { active_ = fetched_; }
    [[nodiscard]] FetchInfo Info() const override { return info_; }
    [[nodiscard]] std::optional<double> GetDouble(std::string_view key) const override;

private:
    struct PendingCheck {
        double due;  // wall-clock seconds
        Callback onDone;
    };
    struct PendingFetch {
        double due;
        FetchCallback onDone;
    };

    void Tick();
    // Reads the file into the fetched values; false (logged) when the fetch fails.
    bool ReadServerValues();

    engine::Runtime* runtime_;
    std::filesystem::path file_;
    bool offline_;
    // The ticker outlives the service inside the runtime; it does nothing once this is gone.
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
    std::vector<PendingCheck> checks_;
    std::vector<PendingFetch> fetches_;
    RemoteDefaults defaults_;
    RemoteDefaults fetched_;
    RemoteDefaults active_;
    FetchInfo info_;
};

}  // namespace platform
