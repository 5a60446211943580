// The attribution SDK of the tests: it keeps the names of the events sent, in order.
#pragma once

#include <string>
#include <vector>

#include "platform/AttributionService.h"

namespace platform {

class FakeAttribution final : public AttributionService {
public:
    void SendEvent(std::string_view name) override { events_.emplace_back(name); }

    [[nodiscard]] const std::vector<std::string>& Events() const { return events_; }
    void Clear() { events_.clear(); }

private:
    std::vector<std::string> events_;
};

}  // namespace platform
