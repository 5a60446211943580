// Where game code finds the device services. A do-nothing implementation of every service is
// always present, so callers never check for one; the app installs the desktop stand-ins and
// tests install fakes. Services are not owned here: whoever installs one keeps it alive until it
// is replaced. Main thread only.
#pragma once

#include "platform/AnalyticsService.h"

namespace platform {

class Services {
public:
    [[nodiscard]] static AnalyticsService& Analytics();
    // Null puts the do-nothing service back.
    static void SetAnalytics(AnalyticsService* service);

    // Installs a service for the lifetime of a scope and puts the previous one back after it.
    class ScopedAnalytics {
    public:
        explicit ScopedAnalytics(AnalyticsService& service);
        ~ScopedAnalytics();
        ScopedAnalytics(const ScopedAnalytics&) = delete;
        ScopedAnalytics& operator=(const ScopedAnalytics&) = delete;

    private:
        AnalyticsService* previous_;
    };

private:
    static AnalyticsService* analytics_;
};

}  // namespace platform
