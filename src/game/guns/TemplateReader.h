// Reading one content document with the path of the value in hand, so the first problem can be
// told as "FILE: JSON.PATH: problem". Reading goes on after a fault but only the first is kept.
#pragma once

#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>

#include "engine/DrawList.h"
#include "engine/JsonRecord.h"
#include "engine/Math.h"

class TemplateReader {
public:
    explicit TemplateReader(std::string file) : file_(std::move(file)) {}

    [[nodiscard]] bool Failed() const { return !error_.empty(); }
    // "FILE: PATH: problem" of the first fault, empty when there was none.
    [[nodiscard]] const std::string& Error() const { return error_; }
    [[nodiscard]] const std::string& File() const { return file_; }

    void Fail(std::string_view path, std::string_view problem);
    // A whole message that already names the file and the place (a sprite's own error).
    void FailWith(std::string message);

    [[nodiscard]] static std::string Join(std::string_view path, std::string_view member);
    [[nodiscard]] static std::string Index(std::string_view path, std::size_t index);

    // An object whose members are all among `allowed` and include every one of `required`.
    bool Object(const engine::OrderedJson& json, std::string_view path, std::initializer_list<std::string_view> allowed,
                std::initializer_list<std::string_view> required = {});
    std::optional<float> Number(const engine::OrderedJson& json, std::string_view path);
    std::optional<int> Integer(const engine::OrderedJson& json, std::string_view path);
    std::optional<bool> Bool(const engine::OrderedJson& json, std::string_view path);
    std::optional<std::string> String(const engine::OrderedJson& json, std::string_view path);
    // [x, y] or [x, y, z]; a missing z is `z`.
    std::optional<engine::Vector3> Vector(const engine::OrderedJson& json, std::string_view path, float z = 0.0f);
    // A number for all three axes, or [x, y, z].
    std::optional<engine::Vector3> Scale(const engine::OrderedJson& json, std::string_view path);
    // A number (degrees about z) or [x, y, z] degrees.
    std::optional<engine::Vector3> Rotation(const engine::OrderedJson& json, std::string_view path);
    // [min, max] with min <= max, or one number for both.
    std::optional<std::pair<float, float>> Range(const engine::OrderedJson& json, std::string_view path);
    // "#rrggbb" or "#rrggbbaa".
    std::optional<engine::Color> Colour(const engine::OrderedJson& json, std::string_view path);

private:
    std::string file_;
    std::string error_;
};
