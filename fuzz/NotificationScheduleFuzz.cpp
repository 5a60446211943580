// notifications.json in the data folder: the schedule of local notifications the last run left.
// A schedule that reads writes back to the same schedule; one that does not is refused with its
// place and the problem, and the listing (`armory --notifications`) never trusts it.
#include <cstddef>
#include <cstdint>
#include <string>

#include "FuzzSupport.h"
#include "platform/DesktopNotifications.h"

namespace {

using fuzzsupport::Check;
using platform::DesktopNotifications;

bool SameSchedule(const DesktopNotifications::ScheduleFile& a, const DesktopNotifications::ScheduleFile& b) {
    return DesktopNotifications::ScheduleToJson(a.channels, a.pending) ==
           DesktopNotifications::ScheduleToJson(b.channels, b.pending);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzzsupport::QuietLog();
    const std::filesystem::path file = fuzzsupport::ScratchFolder() / "notifications.json";
    fuzzsupport::WriteFile(file, fuzzsupport::AsText(data, size));
    const DesktopNotifications::ScheduleFile read = DesktopNotifications::ReadSchedule(file);
    if (!read.Ok()) {
        fuzzsupport::CheckMessage(read.error, "the notification schedule");
        return 0;
    }
    fuzzsupport::WriteFile(file, DesktopNotifications::ScheduleToJson(read.channels, read.pending));
    const DesktopNotifications::ScheduleFile again = DesktopNotifications::ReadSchedule(file);
    Check(again.Ok(), "a schedule's own file does not read back: " + again.error);
    Check(SameSchedule(read, again), "a schedule reads back differently from what was written");
    return 0;
}
