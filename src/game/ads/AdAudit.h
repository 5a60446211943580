// Counts how often the continuation of each ad request runs, for random play (`--monkey`) and
// tests: an interstitial's and an app-open ad's continuation must run exactly once, a rewarded
// ad's reward at most once, whatever the network does. The ad managers hand every continuation
// through Track; while no audit is active it is handed back untouched, so the game pays nothing.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

class AdAudit {
public:
    using Action = std::function<void()>;
    enum class Kind { Interstitial, Rewarded, AppOpen };

    struct Request {
        Kind kind = Kind::Interstitial;
        std::string position;      // the placement the game named
        double requestedAt = 0.0;  // wall-clock seconds of the runtime
        int runs = 0;              // times the continuation (or the reward) ran
    };

    // Becomes the active audit until destroyed; one at a time.
    AdAudit();
    ~AdAudit();
    AdAudit(const AdAudit&) = delete;
    AdAudit& operator=(const AdAudit&) = delete;

    // What the manager keeps instead of `action`: the action itself while no audit is active
    // (or when there is none), else one that counts its runs under a new request.
    [[nodiscard]] static Action Track(Kind kind, const std::string& position, Action action);

    [[nodiscard]] const std::vector<Request>& Requests() const { return *requests_; }

    [[nodiscard]] static const char* KindName(Kind kind);

private:
    static inline AdAudit* active_ = nullptr;
    // Shared with the counting actions, which may outlive the audit inside a manager.
    std::shared_ptr<std::vector<Request>> requests_ = std::make_shared<std::vector<Request>>();
};
