// Names of the fetch outcomes for the log.
#include "platform/RemoteConfigService.h"

namespace platform {

std::string_view FetchOutcomeName(FetchOutcome outcome) {
    switch (outcome) {
        case FetchOutcome::Completed:
            return "completed";
        case FetchOutcome::Faulted:
            return "faulted";
        case FetchOutcome::Canceled:
            break;
    }
    return "canceled";
}

}  // namespace platform
