// content/notifications.json: the notification channels and kinds, and the bodies.
#include <cstddef>
#include <cstdint>
#include <string>

#include "FuzzSupport.h"
#include "game/services/NotificationConfig.h"

// Hands the input to the parser as a string, without a scratch file; a refusal passes only with a
// non-empty UTF-8 message.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzzsupport::QuietLog();
    const NotificationConfig::LoadResult loaded =
        NotificationConfig::Parse(std::string(fuzzsupport::AsText(data, size)), "notifications.json");
    if (!loaded.Ok()) {
        fuzzsupport::CheckMessage(loaded.error, "notifications.json");
        return 0;
    }
    // Parse has to refuse a document without bodies itself: empty contents after a successful load
    // abort the run.
    fuzzsupport::Check(!loaded.contents.empty(), "notifications loaded without a body");
    return 0;
}
