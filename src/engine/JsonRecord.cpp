// The non-template half of records: JSON text in and out, and error messages.
#include "engine/JsonRecord.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <system_error>

#include "engine/Base64.h"

namespace engine {

double FloatForJson(float value) {
    if (!std::isfinite(value)) {
        return static_cast<double>(value);
    }
    std::array<char, 64> text{};
    const std::to_chars_result written = std::to_chars(text.data(), text.data() + text.size(), value);
    double shortest = 0.0;
    const std::from_chars_result read = std::from_chars(text.data(), written.ptr, shortest);
    // Reading the shortest decimal as a double and narrowing could in principle round to the
    // neighbouring float; the exact widening is always safe, so fall back to it then.
    if (written.ec != std::errc() || read.ec != std::errc() || static_cast<float>(shortest) != value) {
        return static_cast<double>(value);
    }
    return shortest;
}

std::optional<OrderedJson> ParseJson(std::string_view text, std::string& error) {
    try {
        return OrderedJson::parse(text.begin(), text.end());
    } catch (const std::exception& exception) {
        error = std::string("invalid JSON: ") + exception.what();
        // The message quotes the text it stopped at, which may be the very bytes that are not
        // UTF-8; it goes to the log, which must stay readable.
        if (!IsValidUtf8(error)) {
            std::replace_if(
                error.begin(), error.end(), [](char c) { return static_cast<unsigned char>(c) >= 0x80; }, '?');
        }
        return std::nullopt;
    }
}

std::string DumpJson(const OrderedJson& json) {
    return json.dump(-1, ' ', false, OrderedJson::error_handler_t::replace);
}

std::string_view DescribeJsonType(const OrderedJson& json) {
    switch (json.type()) {
        case OrderedJson::value_t::null:
            return "null";
        case OrderedJson::value_t::boolean:
            return "a boolean";
        case OrderedJson::value_t::number_integer:
        case OrderedJson::value_t::number_unsigned:
            return "an integer";
        case OrderedJson::value_t::number_float:
            return "a floating-point number";
        case OrderedJson::value_t::string:
            return "a string";
        case OrderedJson::value_t::array:
            return "an array";
        case OrderedJson::value_t::object:
            return "an object";
        case OrderedJson::value_t::binary:
            return "binary data";
        case OrderedJson::value_t::discarded:
            return "nothing";
    }
    return "an unknown value";
}

namespace recorddetail {

namespace {

void Prepend(ReadError& error, std::string step) {
    if (!error.path.empty() && error.path.front() != '[') {
        step.push_back('.');
    }
    error.path = std::move(step) + error.path;
}

}  // namespace

void PrependMember(ReadError& error, std::string_view member) { Prepend(error, std::string(member)); }

void PrependIndex(ReadError& error, std::size_t index) {
    // Built by appending: g++ 12 gives a false -Wrestrict for "[" + std::to_string(index).
    std::string step(1, '[');
    step += std::to_string(index);
    step += ']';
    Prepend(error, std::move(step));
}

bool Fail(ReadError& error, std::string_view expected, const OrderedJson& found) {
    error.path.clear();
    error.problem = "expected " + std::string(expected) + ", found " + std::string(DescribeJsonType(found));
    return false;
}

bool FailRange(ReadError& error, const OrderedJson& found) {
    error.path.clear();
    error.problem = "the number " + DumpJson(found) + " is out of range";
    return false;
}

std::string Describe(const ReadError& error) { return "member \"" + error.path + "\": " + error.problem; }

}  // namespace recorddetail

}  // namespace engine
