// A vibration motor for tests: it remembers every request.
#pragma once

#include <vector>

#include "platform/Vibration.h"

namespace platform {

class FakeVibration final : public Vibration {
public:
    struct Request {
        int milliseconds;
        int amplitude;
        bool cancel;
        bool operator==(const Request&) const = default;
    };

    void Vibrate(int milliseconds, int amplitude, bool cancel) override {
        requests.push_back({milliseconds, amplitude, cancel});
    }

    std::vector<Request> requests;
};

}  // namespace platform
