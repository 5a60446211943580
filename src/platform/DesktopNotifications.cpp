// The notification schedule as a JSON file in the data folder.
#include "platform/DesktopNotifications.h"

#include <fstream>
#include <sstream>
#include <system_error>

#include "engine/JsonRecord.h"
#include "engine/Log.h"

namespace platform {

namespace {

using engine::OrderedJson;

// "2026-12-30T21:00" in local time.
std::string FormatScheduleTime(Notification::TimePoint time) {
    // Only the separator changes: "2026-12-30 21:00" becomes "2026-12-30T21:00". A text without a
    // space is returned as it is.
    std::string text = engine::FormatLocalDateTime(time);
    const std::size_t space = text.find(' ');
    if (space != std::string::npos) {
        text[space] = 'T';
    }
    return text;
}

// The readers below return, on failure, the rest of the message after the element's own path:
// ".member: problem" or ": problem".

// Reads member `name` of object `json` as a string into out.
std::optional<std::string> ReadString(const OrderedJson& json, const char* name, std::string& out) {
    const auto found = json.find(name);
    if (found == json.end()) {
        return "." + std::string(name) + ": missing";
    }
    // A member that is present but null ends up here too and is reported as a wrong type, not as
    // missing. `out` is written only on success.
    if (!found->is_string()) {
        return "." + std::string(name) + ": expected a string, found " + std::string(engine::DescribeJsonType(*found));
    }
    out = found->get<std::string>();
    return std::nullopt;
}

std::optional<std::string> ReadChannel(const OrderedJson& json, NotificationChannel& channel) {
    if (!json.is_object()) {
        return ": expected an object, found " + std::string(engine::DescribeJsonType(json));
    }
    // Each JSON key is paired with a pointer to the field it fills. All three are required, and
    // the first problem ends the reading, so later fields keep their defaults.
    for (const auto& [name, field] : {std::pair{"id", &channel.id}, std::pair{"name", &channel.name},
                                      std::pair{"description", &channel.description}}) {
        if (auto problem = ReadString(json, name, *field)) {
            return problem;
        }
    }
    return std::nullopt;
}

std::optional<std::string> ReadNotification(const OrderedJson& json, Notification& notification) {
    if (!json.is_object()) {
        return ": expected an object, found " + std::string(engine::DescribeJsonType(json));
    }
    // The time is read as text first because it needs a second check: a string can be present and
    // still not be a valid local time.
    std::string time;
    if (auto problem = ReadString(json, "time", time)) {
        return problem;
    }
    const auto parsed = engine::ParseLocalDateTime(time);
    if (!parsed) {
        return ".time: \"" + time + "\" is not a local time of the form YYYY-MM-DDTHH:MM";
    }
    notification.deliveryTime = *parsed;
    // These six are required even when empty, which works because ScheduleToJson always writes
    // them. The key "channel" fills the field `group`.
    for (const auto& [name, field] :
         {std::pair{"kind", &notification.kind}, std::pair{"title", &notification.title},
          std::pair{"body", &notification.body}, std::pair{"channel", &notification.group},
          std::pair{"smallIcon", &notification.smallIcon}, std::pair{"largeIcon", &notification.largeIcon}}) {
        if (auto problem = ReadString(json, name, *field)) {
            return problem;
        }
    }
    // The badge is the one optional member: ScheduleToJson leaves it out when none is set, and its
    // absence here leaves badgeNumber as it was.
    if (const auto badge = json.find("badge"); badge != json.end()) {
        // 3 passes, while 3.0 is a floating-point number in JSON terms here and is refused.
        if (!badge->is_number_integer()) {
            return ".badge: expected an integer, found " + std::string(engine::DescribeJsonType(*badge));
        }
        notification.badgeNumber = badge->get<int>();
    }
    return std::nullopt;
}

}  // namespace

// Reads the file in stages, from the text to the JSON to the two lists to their elements, and
// stops at the first problem with its path in `error`. Entries read before a bad one stay in the
// result, so a caller has to check Ok() before using the lists.
DesktopNotifications::ScheduleFile DesktopNotifications::ReadSchedule(const std::filesystem::path& file) {
    ScheduleFile result;
    std::error_code error;
    // No file is a normal first start, not an error: the result is empty with `exists` false. The
    // error_code overload does not throw, and a check that fails counts as no file.
    if (!std::filesystem::exists(file, error)) {
        return result;
    }
    result.exists = true;
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        result.error = "(top): cannot be read";
        return result;
    }
    std::ostringstream text;
    text << in.rdbuf();
    std::string parseError;
    const std::optional<OrderedJson> json = engine::ParseJson(text.str(), parseError);
    if (!json) {
        result.error = "(top): not JSON: " + parseError;
        return result;
    }
    if (!json->is_object()) {
        result.error = "(top): expected an object, found " + std::string(engine::DescribeJsonType(*json));
        return result;
    }
    // Both lists are checked before any element is read, so the at() calls below cannot throw and
    // a missing "pending" is reported ahead of a bad channel.
    for (const char* list : {"channels", "pending"}) {
        const auto found = json->find(list);
        if (found == json->end()) {
            result.error = std::string(list) + ": missing";
            return result;
        }
        if (!found->is_array()) {
            result.error =
                std::string(list) + ": expected an array, found " + std::string(engine::DescribeJsonType(*found));
            return result;
        }
    }
    const OrderedJson& channels = json->at("channels");
    for (std::size_t i = 0; i < channels.size(); ++i) {
        NotificationChannel channel;
        if (auto problem = ReadChannel(channels[i], channel)) {
            // The reader's message starts with its own "." or ":", so the parts join into a full
            // path, such as "channels[2].name: missing".
            result.error = "channels[" + std::to_string(i) + "]" + *problem;
            return result;
        }
        result.channels.push_back(std::move(channel));
    }
    const OrderedJson& pending = json->at("pending");
    for (std::size_t i = 0; i < pending.size(); ++i) {
        Notification notification;
        if (auto problem = ReadNotification(pending[i], notification)) {
            result.error = "pending[" + std::to_string(i) + "]" + *problem;
            return result;
        }
        result.pending.push_back(std::move(notification));
    }
    return result;
}

// The counterpart of ReadSchedule: a key renamed or added as required here must change there too,
// or the next start refuses the file and begins with an empty schedule.
std::string DesktopNotifications::ScheduleToJson(const std::vector<NotificationChannel>& channels,
                                                 const std::vector<Notification>& pending) {
    OrderedJson json = OrderedJson::object();
    json["channels"] = OrderedJson::array();
    for (const NotificationChannel& channel : channels) {
        OrderedJson entry = OrderedJson::object();
        entry["id"] = channel.id;
        entry["name"] = channel.name;
        entry["description"] = channel.description;
        json["channels"].push_back(std::move(entry));
    }
    json["pending"] = OrderedJson::array();
    for (const Notification& notification : pending) {
        OrderedJson entry = OrderedJson::object();
        entry["time"] = FormatScheduleTime(notification.deliveryTime);
        entry["kind"] = notification.kind;
        entry["title"] = notification.title;
        entry["body"] = notification.body;
        entry["channel"] = notification.group;
        entry["smallIcon"] = notification.smallIcon;
        entry["largeIcon"] = notification.largeIcon;
        // The test is for presence, not value, so a badge set to 0 is still written.
        if (notification.badgeNumber) {
            entry["badge"] = *notification.badgeNumber;
        }
        json["pending"].push_back(std::move(entry));
    }
    return engine::DumpJson(json);
}

// Takes up the schedule left by an earlier run. A file with any error is dropped as a whole, with
// a warning, rather than loaded in part; it stays on disk until the first change writes over it.
DesktopNotifications::DesktopNotifications(const std::filesystem::path& dataFolder, engine::FileWriter& writer)
    : filePath_(dataFolder / kFileName), writer_(&writer) {
    ScheduleFile file = ReadSchedule(filePath_);
    if (!file.Ok()) {
        engine::Log::Warning(filePath_.string() + ": " + file.error + "; the notification schedule starts empty.");
        return;
    }
    channels_ = std::move(file.channels);
    pending_ = std::move(file.pending);
}

// Replaces the whole channel list, including channels restored from the file, and leaves the
// pending notifications alone.
void DesktopNotifications::Initialize(const std::vector<NotificationChannel>& channels) {
    channels_ = channels;
    Write();
}

// Hands out a blank notification for the caller to fill in; it joins the schedule only when passed
// to Schedule().
std::optional<Notification> DesktopNotifications::CreateNotification() { return Notification{}; }

void DesktopNotifications::Schedule(const Notification& notification) {
    // Appended without a search for duplicates, so scheduling the same notification twice lists it
    // twice.
    pending_.push_back(notification);
    Write();
}

void DesktopNotifications::CancelAllPending() {
    // The channels stay, so the file written next still has both lists, "pending" being an empty
    // array that ReadSchedule accepts.
    pending_.clear();
    Write();
}

std::optional<NotificationIntent> DesktopNotifications::OpenedFromNotification() const { return std::nullopt; }

void DesktopNotifications::CancelAllDisplayed() {}

// Each change hands over the whole file; changes made within one frame are merged by the writer.
void DesktopNotifications::Write() { writer_->WriteAtomic(filePath_, ScheduleToJson(channels_, pending_)); }

}  // namespace platform
