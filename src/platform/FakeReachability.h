// Reachability for tests: whatever the test last set, up on a local-area link at first.
#pragma once

#include "platform/Reachability.h"

namespace platform {

class FakeReachability final : public Reachability {
public:
    [[nodiscard]] Status Current() const override { return status_; }

    void SetStatus(Status status) { status_ = status; }
    void DropNetwork() { status_ = Status::NotReachable; }
    void RestoreNetwork(Status link = Status::LocalAreaNetwork) { status_ = link; }

private:
    Status status_ = Status::LocalAreaNetwork;
};

}  // namespace platform
