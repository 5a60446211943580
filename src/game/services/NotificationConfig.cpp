// Reading and checking the notification configuration.
#include "game/services/NotificationConfig.h"

#include <array>
#include <cstdint>
#include <fstream>
#include <initializer_list>
#include <optional>
#include <set>
#include <sstream>
#include <string_view>
#include <tuple>

#include "engine/JsonRecord.h"

namespace {

using engine::OrderedJson;

// The kinds the monthly calendar schedules; each needs an entry.
constexpr std::array kScheduledKinds = {NotiType::DAILY_12_AM,  NotiType::DAILY_9_PM,   NotiType::WEEKEND_11AM,
                                        NotiType::WEEKEND_15PM, NotiType::WEEKEND_19PM, NotiType::WEEKEND_22PM};

// Walks the document keeping the first fault and where it is.
class Reader {
public:
    std::optional<std::string> fault;  // "<path>: <problem>"

    // Only the first call leaves a mark: later problems are dropped, so the message names the
    // earliest fault in reading order. The result is false in every case, which lets a check end
    // with "return Fail(...)". An empty path stands for the whole document and is written as
    // "(top)".
    bool Fail(const std::string& path, const std::string& problem) {
        if (!fault) {
            fault = (path.empty() ? std::string("(top)") : path) + ": " + problem;
        }
        return false;
    }

    static std::string Found(const OrderedJson& json) { return "found " + std::string(engine::DescribeJsonType(json)); }

    // An object whose members are all among known and include every one of required.
    bool Object(const OrderedJson& json, const std::string& path, std::initializer_list<std::string_view> required,
                std::initializer_list<std::string_view> optional) {
        // The shape is checked in a fixed order: object or not, then missing members, then unknown
        // ones. A misspelt required name is therefore reported as missing under its right
        // spelling, while a misspelt optional name is reported as unknown.
        if (!json.is_object()) {
            return Fail(path, "expected an object, " + Found(json));
        }
        for (const std::string_view member : required) {
            if (!json.contains(std::string(member))) {
                return Fail(Join(path, member), "missing");
            }
        }
        // Unknown members are refused rather than ignored, so a new field in the JSON has to be
        // added to the caller's lists before any file may use it.
        for (const auto& item : json.items()) {
            bool known = false;
            for (const auto list : {required, optional}) {
                for (const std::string_view member : list) {
                    known = known || member == item.key();
                }
            }
            if (!known) {
                return Fail(Join(path, item.key()), "unknown member");
            }
        }
        return true;
    }

    // The value is stored before the test for emptiness, so a refused empty string has still
    // overwritten out. Callers must go by the result, not by what out holds.
    bool String(const OrderedJson& json, const std::string& path, std::string& out, bool nonEmpty) {
        if (!json.is_string()) {
            return Fail(path, "expected a string, " + Found(json));
        }
        out = json.get<std::string>();
        if (nonEmpty && out.empty()) {
            return Fail(path, "must not be empty");
        }
        return true;
    }

    bool Bool(const OrderedJson& json, const std::string& path, bool& out) {
        if (!json.is_boolean()) {
            return Fail(path, "expected true or false, " + Found(json));
        }
        out = json.get<bool>();
        return true;
    }

    bool Integer(const OrderedJson& json, const std::string& path, std::int64_t& out) {
        if (!json.is_number_integer()) {
            return Fail(path, "expected an integer, " + Found(json));
        }
        // A value above INT64_MAX would turn negative in the conversion below: 9223372036854775808
        // would become -9223372036854775808. Only numbers held as unsigned can be that large, so
        // the others skip this test.
        if (json.is_number_unsigned() && json.get<std::uint64_t>() > static_cast<std::uint64_t>(INT64_MAX)) {
            return Fail(path, "out of range");
        }
        out = json.get<std::int64_t>();
        return true;
    }

    // A top-level member gets no leading dot: an empty path and "contents" give "contents", while
    // "dataList[2]" and "title" give "dataList[2].title".
    static std::string Join(const std::string& path, std::string_view member) {
        return path.empty() ? std::string(member) : path + "." + std::string(member);
    }
    static std::string Index(const std::string& path, std::size_t index) {
        return path + "[" + std::to_string(index) + "]";
    }

    // Fills data field by field and stops at the first fault, so after false it may be half filled
    // and the caller must drop it. Optional members that are absent keep the defaults of NotiData.
    // The vibration steps are appended, so data has to come in fresh.
    bool Entry(const OrderedJson& json, const std::string& path, NotificationConfig::NotiData& data) {
        // This must come first: it proves that the required members exist, and the reading of
        // notiType below dereferences its lookup without a null test. The names here have to match
        // the ones looked up further down, including the spelling "virationPattern".
        if (!Object(json, path,
                    {"channelID", "channelName", "channelDes", "smallIconName", "largeIconName", "notiType"},
                    {"canShowBadge", "canBypassDnd", "enableLights", "enableVibration", "virationPattern", "explicitID",
                     "title", "content", "group"})) {
            return false;
        }
        // Gives a pointer into json, or null for an absent member, which the loops below take as
        // "leave the default".
        const auto member = [&](const char* name) -> const OrderedJson* {
            const auto found = json.find(name);
            return found != json.end() ? &*found : nullptr;
        };
        // Each row holds the JSON name, the field it fills and whether an empty text is refused.
        // channelDes is required but may be empty; title, content and group may be empty or left
        // out.
        for (const auto& [name, field, nonEmpty] :
             {std::tuple{"channelID", &data.channelID, true}, std::tuple{"channelName", &data.channelName, true},
              std::tuple{"channelDes", &data.channelDes, false}, std::tuple{"smallIconName", &data.smallIconName, true},
              std::tuple{"largeIconName", &data.largeIconName, true}, std::tuple{"title", &data.title, false},
              std::tuple{"content", &data.content, false}, std::tuple{"group", &data.group, false}}) {
            if (const OrderedJson* value = member(name); value && !String(*value, Join(path, name), *field, nonEmpty)) {
                return false;
            }
        }
        for (const auto& [name, field] :
             {std::pair{"canShowBadge", &data.canShowBadge}, std::pair{"canBypassDnd", &data.canBypassDnd},
              std::pair{"enableLights", &data.enableLights}, std::pair{"enableVibration", &data.enableVibration}}) {
            if (const OrderedJson* value = member(name); value && !Bool(*value, Join(path, name), *field)) {
                return false;
            }
        }
        if (const OrderedJson* pattern = member("virationPattern")) {
            const std::string patternPath = Join(path, "virationPattern");
            if (!pattern->is_array()) {
                return Fail(patternPath, "expected an array, " + Found(*pattern));
            }
            // Steps may be any signed 64-bit integer; neither their sign nor their number is
            // checked here. The index goes into the path, so a bad third step is reported at
            // "virationPattern[2]".
            for (std::size_t i = 0; i < pattern->size(); ++i) {
                std::int64_t step = 0;
                if (!Integer((*pattern)[i], Index(patternPath, i), step)) {
                    return false;
                }
                data.virationPattern.push_back(step);
            }
        }
        if (const OrderedJson* id = member("explicitID")) {
            std::int64_t value = 0;
            if (!Integer(*id, Join(path, "explicitID"), value)) {
                return false;
            }
            // The range is tested while the value is still 64 bits wide, because the cast to int
            // below would change a larger one: 3000000000 passes Integer but does not fit.
            if (value < INT32_MIN || value > INT32_MAX) {
                return Fail(Join(path, "explicitID"), "out of range");
            }
            data.explicitID = static_cast<int>(value);
        }
        std::int64_t kind = 0;
        if (!Integer(*member("notiType"), Join(path, "notiType"), kind)) {
            return false;
        }
        // NONE needs its own test because NotiTypeFromValue accepts 0 as a valid number. A stored
        // 0 and a stored 12 both end here, the latter as "12 is not a notification kind (1 to
        // 11)".
        const std::optional<NotiType> type = NotiTypeFromValue(kind);
        if (!type || *type == NotiType::NONE) {
            return Fail(Join(path, "notiType"), std::to_string(kind) + " is not a notification kind (1 to " +
                                                    std::to_string(kNotiTypeCount - 1) + ")");
        }
        data.notiType = *type;
        return true;
    }
};

}  // namespace

NotificationConfig::LoadResult NotificationConfig::Load(const std::filesystem::path& contentFolder) {
    const std::filesystem::path path = contentFolder / kFile;
    std::ifstream in(path, std::ios::binary);
    // A file that cannot be opened never reaches Parse, so its message is put together here in the
    // same "file: path: problem" form.
    if (!in) {
        LoadResult result;
        result.error = path.string() + ": (top): cannot be read";
        return result;
    }
    std::ostringstream text;
    text << in.rdbuf();
    return Parse(text.str(), path.string());
}

// Builds the configuration and the bodies in locals and hands them over only when no fault was
// found. A failed result thus has a null config, which is what Ok() tests, and no partial
// contents.
NotificationConfig::LoadResult NotificationConfig::Parse(const std::string& text, const std::string& file) {
    LoadResult result;
    std::string parseError;
    const std::optional<OrderedJson> json = engine::ParseJson(text, parseError);
    Reader reader;
    auto config = std::make_unique<NotificationConfig>();
    std::vector<std::string> contents;
    if (!json) {
        reader.Fail("", "not JSON: " + parseError);
    } else if (reader.Object(*json, "", {"dataList", "contents"}, {})) {
        const OrderedJson& list = json->at("dataList");
        // There is no early return after this fault. The loops and checks below test reader.fault
        // themselves, so they do nothing and control falls through to the error exit.
        if (!list.is_array()) {
            reader.Fail("dataList", "expected an array, " + Reader::Found(list));
        }
        // Serves two checks: a failed insert reveals a second entry for a kind, and the finished
        // set shows which scheduled kinds have no entry.
        std::set<NotiType> seen;
        for (std::size_t i = 0; !reader.fault && i < list.size(); ++i) {
            NotiData data;
            const std::string path = Reader::Index("dataList", i);
            if (reader.Entry(list[i], path, data)) {
                if (!seen.insert(data.notiType).second) {
                    reader.Fail(path + ".notiType", std::string(NotiTypeName(data.notiType)) + " has an entry already");
                }
                config->dataList.push_back(std::move(data));
            }
        }
        // Runs after the whole list is read, since entries may come in any order. Kinds outside
        // kScheduledKinds, such as OFFLINE_3_DAY, may be absent without a fault.
        for (const NotiType kind : kScheduledKinds) {
            if (!reader.fault && seen.count(kind) == 0) {
                reader.Fail("dataList", "no entry for " + std::string(NotiTypeName(kind)));
            }
        }
        // The bodies are judged only once dataList has passed, so a file with faults in both
        // reports the one in dataList.
        const OrderedJson& bodies = json->at("contents");
        if (!reader.fault && !bodies.is_array()) {
            reader.Fail("contents", "expected an array, " + Reader::Found(bodies));
        } else if (!reader.fault && bodies.empty()) {
            reader.Fail("contents", "needs at least one body");
        }
        for (std::size_t i = 0; !reader.fault && i < bodies.size(); ++i) {
            std::string body;
            if (reader.String(bodies[i], Reader::Index("contents", i), body, true)) {
                contents.push_back(std::move(body));
            }
        }
    }
    if (reader.fault) {
        result.error = file + ": " + *reader.fault;
        return result;
    }
    result.config = std::move(config);
    result.contents = std::move(contents);
    return result;
}

// The pointer leads into dataList, so it stays good only while this object lives and the list is
// not changed. After Parse a kind has at most one entry; a list filled by hand may hold more, and
// then the earliest wins.
const NotificationConfig::NotiData* NotificationConfig::FindByType(::NotiType type) const {
    if (dataList.empty()) {
        return nullptr;
    }
    for (const NotiData& data : dataList) {
        if (data.notiType == type) {
            return &data;
        }
    }
    return nullptr;
}
