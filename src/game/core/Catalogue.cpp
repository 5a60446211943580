// Reading and checking the catalogue files.
#include "game/core/Catalogue.h"

#include <cmath>
#include <cstdint>
#include <fstream>
#include <initializer_list>
#include <map>
#include <optional>
#include <set>
#include <sstream>
#include <string_view>
#include <utility>

#include "engine/ClipLibrary.h"
#include "engine/JsonRecord.h"

namespace {

using engine::OrderedJson;

// The first fault of a file, with where it is; reading stops at it.
struct Fault {
    // Place of the value inside the document, such as "guns[2].gunSound.shoot"; "(top)" stands for
    // the document itself.
    std::string path;
    std::string problem;
};

// Walks one JSON document, keeping the path of the value being read for messages.
class Reader {
public:
    // Keeps a reference to the clip library, which must therefore outlive the reader.
    explicit Reader(const engine::ClipLibrary& clips) : clips_(clips) {}

    // Empty while all is well. The reading methods return a harmless default after a fault, so
    // callers must look here or at Failed before they trust a value.
    std::optional<Fault> fault;

    [[nodiscard]] bool Failed() const { return fault.has_value(); }

    void Fail(const std::string& path, std::string problem) {
        // Only the first fault is kept. Later calls are ignored, so callers may go on reading a
        // few more fields without losing the message that matters.
        if (!fault) {
            fault = Fault{path.empty() ? "(top)" : path, std::move(problem)};
        }
    }

    // An object with exactly these members, no others.
    bool Object(const OrderedJson& json, const std::string& path, std::initializer_list<std::string_view> members) {
        if (!json.is_object()) {
            Fail(path, "expected an object, found " + std::string(engine::DescribeJsonType(json)));
            return false;
        }
        // Missing members are looked for first. After a true result the callers can index each
        // listed member without checking that it exists.
        for (const std::string_view member : members) {
            if (!json.contains(std::string(member))) {
                Fail(Join(path, member), "missing");
                return false;
            }
        }
        // The second pass refuses names outside the list, so a misspelt member is reported and not
        // silently ignored.
        for (const auto& [name, value] : json.items()) {
            bool known = false;
            for (const std::string_view member : members) {
                known = known || member == name;
            }
            if (!known) {
                Fail(Join(path, name), "unknown member");
                return false;
            }
        }
        return true;
    }

    std::string String(const OrderedJson& json, const std::string& path) {
        if (!json.is_string()) {
            Fail(path, "expected a string, found " + std::string(engine::DescribeJsonType(json)));
            return {};
        }
        return json.get<std::string>();
    }

    std::string Text(const OrderedJson& json, const std::string& path) {
        std::string text = String(json, path);
        // String has already reported a wrong type and returned an empty text, so only a real
        // empty string is faulted here.
        if (!Failed() && text.empty()) {
            Fail(path, "must not be empty");
        }
        return text;
    }

    bool Bool(const OrderedJson& json, const std::string& path) {
        if (!json.is_boolean()) {
            Fail(path, "expected true or false, found " + std::string(engine::DescribeJsonType(json)));
            return false;
        }
        return json.get<bool>();
    }

    // An integer of at least `least`, and of a sane size.
    int Count(const OrderedJson& json, const std::string& path, int least) {
        constexpr std::int64_t kMost = 1000000;
        if (!json.is_number_integer()) {
            Fail(path, "expected an integer, found " + std::string(engine::DescribeJsonType(json)));
            return 0;
        }
        // Must come before the signed read: a value above the signed 64-bit range, such as
        // 18446744073709551615, would turn into -1 there and be reported as negative.
        if (json.is_number_unsigned() && json.get<std::uint64_t>() > static_cast<std::uint64_t>(kMost)) {
            Fail(path, "too large");
            return 0;
        }
        const auto value = json.get<std::int64_t>();
        // Kept apart from the next test only for a clearer message: with `least` 1, -3 is "must
        // not be negative" while 0 is "must be at least 1, found 0".
        if (value < 0) {
            Fail(path, "must not be negative, found " + std::to_string(value));
            return 0;
        }
        if (value < least) {
            Fail(path, "must be at least " + std::to_string(least) + ", found " + std::to_string(value));
            return 0;
        }
        if (value > kMost) {
            Fail(path, "too large");
            return 0;
        }
        return static_cast<int>(value);
    }

    // A positive number of seconds.
    float Seconds(const OrderedJson& json, const std::string& path) {
        if (!json.is_number()) {
            Fail(path, "expected a number, found " + std::string(engine::DescribeJsonType(json)));
            return 0.0f;
        }
        const double value = json.get<double>();
        if (!std::isfinite(value) || value <= 0.0 || value > 3600.0) {
            Fail(path, "must be a positive number of seconds");
            return 0.0f;
        }
        return static_cast<float>(value);
    }

    // Returns nothing when the value is not a string, when the name is unknown, or when the reader
    // had already failed earlier, even if this name is good.
    std::optional<GunType> Gun(const OrderedJson& json, const std::string& path) {
        const std::string name = String(json, path);
        if (Failed()) {
            return std::nullopt;
        }
        const std::optional<GunType> type = ParseGunType(name);
        if (!type) {
            Fail(path, "unknown gun type \"" + name + "\"");
        }
        return type;
    }

    engine::AudioClip Clip(const OrderedJson& json, const std::string& path) {
        const std::string name = String(json, path);
        if (Failed()) {
            return {};
        }
        // Checked before Get, so a sound name that the library lacks becomes a fault with its
        // path.
        if (!clips_.Contains(name)) {
            Fail(path, "unknown sound \"" + name + "\"");
            return {};
        }
        return clips_.Get(name);
    }

    // An empty path means the top of the document, so "guns" gets no leading dot, while "guns[2]"
    // and "fireRate" give "guns[2].fireRate".
    static std::string Join(const std::string& path, std::string_view member) {
        return path.empty() ? std::string(member) : path + "." + std::string(member);
    }
    // The index counts from 0, as in the JSON array: the third gun is "guns[2]".
    static std::string Index(const std::string& path, std::size_t index) {
        return path + "[" + std::to_string(index) + "]";
    }

private:
    const engine::ClipLibrary& clips_;
};

// The text of a file, or why it cannot be had.
std::optional<std::string> ReadText(const std::filesystem::path& path, std::string& problem) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        problem = "cannot be read";
        return std::nullopt;
    }
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Appends one GunData per entry, in file order. On a fault the asset may be left partly filled;
// Load then returns no catalogue, so that state does not get out.
void ReadGuns(Reader& reader, const OrderedJson& document, GunAsset& asset) {
    if (!reader.Object(document, "", {"guns"})) {
        return;
    }
    const OrderedJson& list = document["guns"];
    if (!list.is_array()) {
        reader.Fail("guns", "expected an array, found " + std::string(engine::DescribeJsonType(list)));
        return;
    }
    // Gun types met so far; a type may appear once in the list.
    std::set<GunType> seen;
    for (std::size_t i = 0; i < list.size() && !reader.Failed(); ++i) {
        const std::string path = Reader::Index("guns", i);
        const OrderedJson& entry = list[i];
        // Checks the whole shape of the entry first, because the reads below index its members
        // directly.
        if (!reader.Object(entry, path,
                           {"gunType", "gunName", "isUnlocked", "maxBullet", "fireRate", "gunContent", "gunSound"})) {
            return;
        }
        GunData data;
        const std::optional<GunType> type = reader.Gun(entry["gunType"], path + ".gunType");
        if (!type) {
            return;
        }
        // insert reports false when the type was already there, which makes this entry a
        // duplicate.
        if (!seen.insert(*type).second) {
            reader.Fail(path + ".gunType", "gun \"" + std::string(GunTypeName(*type)) + "\" is listed twice");
            return;
        }
        data.gunType = *type;
        // The simple fields are read in a row without a check after each. If one fails, the first
        // fault stays recorded and the test before the sounds stops the entry.
        data.gunInfo.gunName = reader.Text(entry["gunName"], path + ".gunName");
        data.isUnlocked = reader.Bool(entry["isUnlocked"], path + ".isUnlocked");
        data.gunConfig.maxBullet = reader.Count(entry["maxBullet"], path + ".maxBullet", 1);
        data.gunConfig.fireRate = reader.Seconds(entry["fireRate"], path + ".fireRate");
        data.gunInfo.gunContent = reader.Text(entry["gunContent"], path + ".gunContent");
        const std::string soundPath = path + ".gunSound";
        const OrderedJson& sound = entry["gunSound"];
        // The failure test comes first, so a fault in the fields above ends the entry before its
        // sounds are looked at.
        if (reader.Failed() ||
            !reader.Object(sound, soundPath,
                           {"shoot", "reloadIn", "reloadOut", "empty", "dragPress", "dragRelease", "switchClip"})) {
            return;
        }
        data.gunSound.shoot = reader.Clip(sound["shoot"], soundPath + ".shoot");
        data.gunSound.reloadIn = reader.Clip(sound["reloadIn"], soundPath + ".reloadIn");
        data.gunSound.reloadOut = reader.Clip(sound["reloadOut"], soundPath + ".reloadOut");
        data.gunSound.empty = reader.Clip(sound["empty"], soundPath + ".empty");
        data.gunSound.dragPress = reader.Clip(sound["dragPress"], soundPath + ".dragPress");
        data.gunSound.dragRelease = reader.Clip(sound["dragRelease"], soundPath + ".dragRelease");
        data.gunSound.switchClip = reader.Clip(sound["switchClip"], soundPath + ".switchClip");
        // This line is reached even when a clip was unknown; the loop condition then ends the
        // reading.
        asset.dataList.push_back(std::move(data));
    }
}

// Used both for the named sets and for levels written inside a gun, with `path` telling the two
// apart in messages. An empty array gives an empty result without a fault here; ReadRange decides
// whether that is allowed.
std::vector<ChallengeContent> ReadLevels(Reader& reader, const OrderedJson& list, const std::string& path) {
    std::vector<ChallengeContent> levels;
    if (!list.is_array()) {
        reader.Fail(path, "expected an array of levels, found " + std::string(engine::DescribeJsonType(list)));
        return levels;
    }
    for (std::size_t i = 0; i < list.size() && !reader.Failed(); ++i) {
        const std::string levelPath = Reader::Index(path, i);
        const OrderedJson& entry = list[i];
        if (!reader.Object(entry, levelPath, {"distance", "point", "maxBullet", "maxTime", "isUnlocked"})) {
            break;
        }
        ChallengeContent level;
        level.distance = reader.Count(entry["distance"], levelPath + ".distance", 1);
        // Points and maxTime may be 0, while distance and maxBullet start at 1.
        level.point = reader.Count(entry["point"], levelPath + ".point", 0);
        level.maxBullet = reader.Count(entry["maxBullet"], levelPath + ".maxBullet", 1);
        level.maxTime = reader.Count(entry["maxTime"], levelPath + ".maxTime", 0);
        level.isUnlocked = reader.Bool(entry["isUnlocked"], levelPath + ".isUnlocked");
        levels.push_back(level);
    }
    return levels;
}

// Needs the guns already read, because every range gun must also be in `guns`. The level sets are
// read before the range guns, since those may refer to them by name.
void ReadRange(Reader& reader, const OrderedJson& document, const GunAsset& guns, ShootingRangeAsset& asset) {
    if (!reader.Object(document, "", {"levelSets", "guns"})) {
        return;
    }
    const OrderedJson& sets = document["levelSets"];
    if (!sets.is_object()) {
        reader.Fail("levelSets", "expected an object, found " + std::string(engine::DescribeJsonType(sets)));
        return;
    }
    std::map<std::string, std::vector<ChallengeContent>, std::less<>> levelSets;
    for (const auto& [name, list] : sets.items()) {
        levelSets[name] = ReadLevels(reader, list, "levelSets." + name);
        // Stops after the first bad set, so no gun is checked against an incomplete map.
        if (reader.Failed()) {
            return;
        }
    }
    const OrderedJson& list = document["guns"];
    if (!list.is_array()) {
        reader.Fail("guns", "expected an array, found " + std::string(engine::DescribeJsonType(list)));
        return;
    }
    std::set<GunType> seen;
    for (std::size_t i = 0; i < list.size() && !reader.Failed(); ++i) {
        const std::string path = Reader::Index("guns", i);
        const OrderedJson& entry = list[i];
        if (!reader.Object(entry, path, {"gunType", "clipGunShoot", "levels"})) {
            return;
        }
        ShootingRangeContent content;
        const std::optional<GunType> type = reader.Gun(entry["gunType"], path + ".gunType");
        if (!type) {
            return;
        }
        const std::string name(GunTypeName(*type));
        if (!seen.insert(*type).second) {
            reader.Fail(path + ".gunType", "gun \"" + name + "\" is listed twice");
            return;
        }
        // A range gun without an entry in the guns file would have no model behind it, so it is
        // refused by name.
        bool inGuns = false;
        for (const GunData& gun : guns.dataList) {
            inGuns = inGuns || gun.gunType == *type;
        }
        if (!inGuns) {
            reader.Fail(path + ".gunType", "gun \"" + name + "\" is not in " + Catalogue::kGunsFile);
            return;
        }
        content.gunType = *type;
        content.clipGunShoot = reader.Clip(entry["clipGunShoot"], path + ".clipGunShoot");
        // Levels are either listed here or named from levelSets.
        const OrderedJson& levels = entry["levels"];
        // A string names a shared set and anything else must be an array of levels. With a set
        // "short" of three levels, a gun whose levels are "short" gets its own copy of those
        // three.
        if (levels.is_string()) {
            const auto set = levelSets.find(levels.get<std::string>());
            if (set == levelSets.end()) {
                reader.Fail(path + ".levels", "no level set \"" + levels.get<std::string>() + "\" in levelSets");
                return;
            }
            content.gunChallenge.listChanllenges = set->second;
        } else {
            content.gunChallenge.listChanllenges = ReadLevels(reader, levels, path + ".levels");
        }
        // Covers both forms, so a gun that names an empty set is refused too, with the gun's path
        // in the message. The failure test keeps a list that is empty because of a fault from
        // being judged.
        if (!reader.Failed() && content.gunChallenge.listChanllenges.empty()) {
            reader.Fail(path + ".levels", "a range gun needs at least one level");
        }
        asset.dataList.push_back(std::move(content));
    }
}

// Parses one file and hands its document to read; the error names the file on failure.
template <typename ReadFn>
std::string LoadFile(const std::filesystem::path& path, const engine::ClipLibrary& clips, ReadFn&& read) {
    std::string problem;
    const std::optional<std::string> text = ReadText(path, problem);
    if (!text) {
        return path.string() + ": " + problem;
    }
    const std::optional<OrderedJson> document = engine::ParseJson(*text, problem);
    if (!document) {
        return path.string() + ": not valid JSON: " + problem;
    }
    Reader reader(clips);
    read(reader, *document);
    if (reader.fault) {
        // Gives, for example, the file path followed by ": guns[2].fireRate: must be a positive
        // number of seconds".
        return path.string() + ": " + reader.fault->path + ": " + reader.fault->problem;
    }
    return {};
}

}  // namespace

// The order is fixed: ReadRange checks its guns against catalogue->guns, which the first call
// fills. The new catalogue stays local until both files pass, so a caller gets either a complete
// catalogue or an error, not a half-read one.
Catalogue::LoadResult Catalogue::Load(const std::filesystem::path& contentFolder, const engine::ClipLibrary& clips) {
    LoadResult result;
    auto catalogue = std::make_unique<Catalogue>();
    result.error = LoadFile(contentFolder / kGunsFile, clips, [&](Reader& reader, const OrderedJson& document) {
        ReadGuns(reader, document, catalogue->guns);
    });
    if (!result.error.empty()) {
        return result;
    }
    result.error = LoadFile(contentFolder / kRangeFile, clips, [&](Reader& reader, const OrderedJson& document) {
        ReadRange(reader, document, catalogue->guns, catalogue->range);
    });
    if (!result.error.empty()) {
        return result;
    }
    // Only here does Ok() become true. Moving the unique_ptr leaves the object where it is, so the
    // addresses of its two assets do not change.
    result.catalogue = std::move(catalogue);
    return result;
}
