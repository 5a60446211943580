// The service locator and its do-nothing defaults.
#include "platform/Services.h"

namespace platform {

namespace {

// Drops every event: what the game reports to when no analytics service is installed.
class NullAnalytics final : public AnalyticsService {
public:
    void LogEvent(std::string_view name) override { (void)name; }
    void LogEvent(std::string_view name, const AnalyticsParameters& parameters) override {
        (void)name;
        (void)parameters;
    }
};

NullAnalytics& DefaultAnalytics() {
    static NullAnalytics none;
    return none;
}

}  // namespace

AnalyticsService* Services::analytics_ = nullptr;

AnalyticsService& Services::Analytics() { return analytics_ != nullptr ? *analytics_ : DefaultAnalytics(); }

void Services::SetAnalytics(AnalyticsService* service) { analytics_ = service; }

Services::ScopedAnalytics::ScopedAnalytics(AnalyticsService& service) : previous_(analytics_) { analytics_ = &service; }

Services::ScopedAnalytics::~ScopedAnalytics() { analytics_ = previous_; }

}  // namespace platform
