// Checked reads of content values.
#include "game/guns/TemplateReader.h"

#include <cmath>
#include <limits>

// Turns JSON values into checked engine types, and records a message instead of throwing when a
// value does not fit. A caller passes each value along with its path, built with Join and Index,
// and gets back an empty optional, or false from Object, on a bad value. The compound reads
// (Vector, Scale, Rotation, Range, Colour) rest on Number and String, so a bad element is reported
// at its own path. Both Fail and FailWith write error_ while it is still empty, so a later fault
// never replaces the first.
void TemplateReader::Fail(std::string_view path, std::string_view problem) {
    if (error_.empty()) {
        error_ = file_ + ": " + (path.empty() ? std::string("(top)") : std::string(path)) + ": " + std::string(problem);
    }
}

// Stores the message as it is, without the file and path that Fail puts in front. An empty message
// would leave Failed() false.
void TemplateReader::FailWith(std::string message) {
    if (error_.empty()) {
        error_ = std::move(message);
    }
}

// At the top of a document the path is empty, and the member stands alone with no leading dot: ""
// and "parts" give "parts", while "parts" and "size" give "parts.size".
std::string TemplateReader::Join(std::string_view path, std::string_view member) {
    return path.empty() ? std::string(member) : std::string(path) + "." + std::string(member);
}

std::string TemplateReader::Index(std::string_view path, std::size_t index) {
    return std::string(path) + "[" + std::to_string(index) + "]";
}

// Checks member names, not their values, so a required member holding null counts as present. A
// name in `required` must be in `allowed` too, or the second loop rejects it as unknown.
bool TemplateReader::Object(const engine::OrderedJson& json, std::string_view path,
                            std::initializer_list<std::string_view> allowed,
                            std::initializer_list<std::string_view> required) {
    if (!json.is_object()) {
        Fail(path, "expected an object, found " + std::string(engine::DescribeJsonType(json)));
        return false;
    }
    for (const std::string_view member : required) {
        if (!json.contains(std::string(member))) {
            Fail(Join(path, member), "missing");
            return false;
        }
    }
    for (const auto& [name, value] : json.items()) {
        bool known = false;
        for (const std::string_view member : allowed) {
            known = known || member == name;
        }
        if (!known) {
            Fail(Join(path, name), "unknown member");
            return false;
        }
    }
    return true;
}

std::optional<float> TemplateReader::Number(const engine::OrderedJson& json, std::string_view path) {
    if (!json.is_number()) {
        Fail(path, "expected a number, found " + std::string(engine::DescribeJsonType(json)));
        return std::nullopt;
    }
    const double value = json.get<double>();
    // Tested while still a double, because narrowing a value beyond float's range is undefined.
    // 1e39 is refused here.
    if (!std::isfinite(value) || std::fabs(value) > std::numeric_limits<float>::max()) {
        Fail(path, "out of range");
        return std::nullopt;
    }
    return static_cast<float>(value);
}

std::optional<int> TemplateReader::Integer(const engine::OrderedJson& json, std::string_view path) {
    // Goes by how the number is written: 2 passes, but 2.0 is stored as floating point and is
    // refused.
    if (!json.is_number_integer()) {
        Fail(path, "expected an integer, found " + std::string(engine::DescribeJsonType(json)));
        return std::nullopt;
    }
    const auto value = json.get<long long>();
    if (value < std::numeric_limits<int>::min() || value > std::numeric_limits<int>::max()) {
        Fail(path, "out of range");
        return std::nullopt;
    }
    return static_cast<int>(value);
}

std::optional<bool> TemplateReader::Bool(const engine::OrderedJson& json, std::string_view path) {
    if (!json.is_boolean()) {
        Fail(path, "expected true or false, found " + std::string(engine::DescribeJsonType(json)));
        return std::nullopt;
    }
    return json.get<bool>();
}

std::optional<std::string> TemplateReader::String(const engine::OrderedJson& json, std::string_view path) {
    if (!json.is_string()) {
        Fail(path, "expected a string, found " + std::string(engine::DescribeJsonType(json)));
        return std::nullopt;
    }
    return json.get<std::string>();
}

std::optional<engine::Vector3> TemplateReader::Vector(const engine::OrderedJson& json, std::string_view path,
                                                      float z) {
    if (!json.is_array() || json.size() < 2 || json.size() > 3) {
        Fail(path, "expected [x, y] or [x, y, z]");
        return std::nullopt;
    }
    // The third slot starts as `z`, so a two-element array leaves it in place. The size check
    // above keeps the loop within these three slots.
    float values[3] = {0, 0, z};
    for (std::size_t i = 0; i < json.size(); ++i) {
        const std::optional<float> value = Number(json[i], Index(path, i));
        if (!value) {
            return std::nullopt;
        }
        values[i] = *value;
    }
    return engine::Vector3{values[0], values[1], values[2]};
}

// A plain 2 becomes (2, 2, 2). A two-element array is refused before it reaches Vector, which
// would fill in z as 0 and flatten the object.
std::optional<engine::Vector3> TemplateReader::Scale(const engine::OrderedJson& json, std::string_view path) {
    if (json.is_number()) {
        const std::optional<float> value = Number(json, path);
        return value ? std::optional(engine::Vector3{*value, *value, *value}) : std::nullopt;
    }
    if (!json.is_array() || json.size() != 3) {
        Fail(path, "expected a number or [x, y, z]");
        return std::nullopt;
    }
    return Vector(json, path);
}

// A plain 90 becomes (0, 0, 90). With an array all three angles must be given.
std::optional<engine::Vector3> TemplateReader::Rotation(const engine::OrderedJson& json, std::string_view path) {
    if (json.is_number()) {
        const std::optional<float> value = Number(json, path);
        return value ? std::optional(engine::Vector3{0, 0, *value}) : std::nullopt;
    }
    if (!json.is_array() || json.size() != 3) {
        Fail(path, "expected degrees about z or [x, y, z] degrees");
        return std::nullopt;
    }
    return Vector(json, path);
}

std::optional<std::pair<float, float>> TemplateReader::Range(const engine::OrderedJson& json, std::string_view path) {
    if (json.is_number()) {
        const std::optional<float> value = Number(json, path);
        return value ? std::optional(std::pair{*value, *value}) : std::nullopt;
    }
    if (!json.is_array() || json.size() != 2) {
        Fail(path, "expected a number or [min, max]");
        return std::nullopt;
    }
    const std::optional<float> low = Number(json[0], Index(path, 0));
    const std::optional<float> high = low ? Number(json[1], Index(path, 1)) : std::nullopt;
    if (!low || !high) {
        return std::nullopt;
    }
    // Equal bounds pass, so [3, 3] means the same as a plain 3. The fault names the whole range,
    // since neither bound is wrong by itself.
    if (*low > *high) {
        Fail(path, "the minimum is above the maximum");
        return std::nullopt;
    }
    return std::pair{*low, *high};
}

std::optional<engine::Color> TemplateReader::Colour(const engine::OrderedJson& json, std::string_view path) {
    const std::optional<std::string> text = String(json, path);
    if (!text) {
        return std::nullopt;
    }
    // The length is tested first, so reading the first character is valid. The digit search starts
    // at 1 to skip the '#'.
    const bool shapeOk = (text->size() == 7 || text->size() == 9) && (*text)[0] == '#' &&
                         text->find_first_not_of("0123456789abcdefABCDEF", 1) == std::string::npos;
    if (!shapeOk) {
        Fail(path, "expected a colour \"#rrggbb\" or \"#rrggbbaa\", found \"" + *text + "\"");
        return std::nullopt;
    }
    // The shape check leaves six or eight hex digits, so stoul cannot throw and the value fits 32
    // bits. The length must go along with it: "#ff8000" and "#00ff8000" both parse to 0xff8000,
    // and the flag alone tells FromHex which form was written.
    const auto value = static_cast<std::uint32_t>(std::stoul(text->substr(1), nullptr, 16));
    return engine::Color::FromHex(value, text->size() == 9);
}
