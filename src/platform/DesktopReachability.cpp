// Reading the machine's network interfaces.
#include "platform/DesktopReachability.h"

#include <ifaddrs.h>
#include <net/if.h>
#include <sys/socket.h>

#include <utility>

namespace platform {

// Answers from the override when one is set and otherwise from a cached probe result, so a forced
// state never touches the interfaces or the cache. The cache is refreshed through the injected
// probe when the wall clock has moved far enough.
DesktopReachability::DesktopReachability(const engine::WallClock& clock, Probe probe)
    : clock_(&clock), probe_(std::move(probe)) {}

Reachability::Status DesktopReachability::Current() const {
    bool up = false;
    if (override_) {
        up = *override_;
    } else {
        const double now = clock_->Seconds();
        // The first call always probes. After a probe at 10.0, a call at 10.9 reuses the answer
        // and one at 11.0 probes again.
        if (!probedAt_ || now - *probedAt_ >= kProbeInterval) {
            probedUp_ = probe_ ? probe_() : false;
            probedAt_ = now;
        }
        up = probedUp_;
    }
    return up ? Status::LocalAreaNetwork : Status::NotReachable;
}

bool DesktopReachability::ProbeInterfaces() {
    ifaddrs* list = nullptr;
    if (getifaddrs(&list) != 0) {
        return false;
    }
    bool up = false;
    for (const ifaddrs* entry = list; entry != nullptr && !up; entry = entry->ifa_next) {
        // getifaddrs may list an interface without an address; reading its family would
        // dereference null.
        if (entry->ifa_addr == nullptr) {
            continue;
        }
        const int family = entry->ifa_addr->sa_family;
        const unsigned flags = entry->ifa_flags;
        up = (family == AF_INET || family == AF_INET6) && (flags & IFF_UP) != 0 && (flags & IFF_RUNNING) != 0 &&
             (flags & IFF_LOOPBACK) == 0;
    }
    freeifaddrs(list);
    return up;
}

}  // namespace platform
