// The desktop stand-in for the attribution SDK: each event becomes an "attribution" line of
// analytics.jsonl, beside the analytics events, through the desktop analytics recorder.
#pragma once

#include "platform/AttributionService.h"

namespace platform {

class DesktopAnalytics;

class DesktopAttribution final : public AttributionService {
public:
    // The recorder outlives the service.
    explicit DesktopAttribution(DesktopAnalytics& recorder) : recorder_(&recorder) {}

    void SendEvent(std::string_view name) override;

private:
    DesktopAnalytics* recorder_;
};

}  // namespace platform
