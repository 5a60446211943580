// Plain records as compact JSON. A record lists its members once with ARMORY_RECORD; writing
// keeps that (declaration) order, reading accepts any order, ignores members it does not know and
// leaves missing members at the value a freshly constructed record has. A member of the wrong
// type makes the whole record unreadable, with an error naming the member; nothing throws.
//
// Place the macro after the struct, at namespace scope in the struct's own namespace (it defines
// two functions that are found by argument-dependent lookup):
//
//     struct GunSave {
//         int gunId = 0;
//         std::vector<int> levels;
//     };
//     ARMORY_RECORD(GunSave, gunId, levels)
//
// Member types: bool, integers, float and double, std::string, enums (as JSON numbers of their
// underlying type), other records, and std::vector of any of these. Integers accept only JSON
// integers within their range, bools only true/false, floats any finite JSON number.
//
// JSON has no NaN or infinity: a non-finite float is written as null, which no float member
// reads back, so a record holding one becomes unreadable. Keep floats finite. Strings that are
// not UTF-8 are written with the bad bytes replaced by U+FFFD, so the output is always valid JSON.
#pragma once

#include <cmath>
#include <concepts>
#include <cstddef>
#include <cstdint>
#include <exception>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

namespace engine {

using OrderedJson = nlohmann::ordered_json;

// Either the record or why it could not be read.
template <typename T>
struct RecordResult {
    std::optional<T> value;
    std::string error;  // empty when value holds the record

    [[nodiscard]] bool Ok() const { return value.has_value(); }
};

// The double whose shortest decimal form is the float's shortest decimal form, so 0.1f is
// written as 0.1 rather than 0.10000000149011612, and still reads back as exactly 0.1f.
[[nodiscard]] double FloatForJson(float value);

// Parses JSON text without exceptions; on failure returns nothing and sets error.
[[nodiscard]] std::optional<OrderedJson> ParseJson(std::string_view text, std::string& error);

// Compact UTF-8 text of a JSON value; never throws (see the note on strings above).
[[nodiscard]] std::string DumpJson(const OrderedJson& json);

// "a string", "an integer", "a floating-point number", ... for error messages.
[[nodiscard]] std::string_view DescribeJsonType(const OrderedJson& json);

namespace recorddetail {

// Where a read failed and why. The path is built outward while the failure returns up the tree.
struct ReadError {
    std::string path;     // e.g. guns[2].name
    std::string problem;  // e.g. expected a string, found a number
};

void PrependMember(ReadError& error, std::string_view member);
void PrependIndex(ReadError& error, std::size_t index);
[[nodiscard]] bool Fail(ReadError& error, std::string_view expected, const OrderedJson& found);
[[nodiscard]] bool FailRange(ReadError& error, const OrderedJson& found);
[[nodiscard]] std::string Describe(const ReadError& error);

template <typename T>
inline constexpr bool kIsVector = false;
template <typename T, typename Allocator>
inline constexpr bool kIsVector<std::vector<T, Allocator>> = true;

template <typename T>
inline constexpr bool kUnsupported = false;

}  // namespace recorddetail

// A type that ARMORY_RECORD has been applied to.
template <typename T>
concept RecordType = requires(OrderedJson& out, const OrderedJson& in, const T& record, T& target,
                              recorddetail::ReadError& error) {
    ArmoryRecordWrite(out, record);
    { ArmoryRecordRead(in, target, error) } -> std::same_as<bool>;
};

namespace recorddetail {

template <typename T>
void WriteValue(OrderedJson& json, const T& value) {
    if constexpr (std::is_same_v<T, bool> || std::is_same_v<T, std::string>) {
        json = value;
    } else if constexpr (std::is_enum_v<T>) {
        json = static_cast<std::underlying_type_t<T>>(value);
    } else if constexpr (std::is_integral_v<T>) {
        static_assert(sizeof(T) <= sizeof(std::int64_t), "integer members wider than 64 bits are not supported");
        if constexpr (std::is_signed_v<T>) {
            json = static_cast<std::int64_t>(value);
        } else {
            json = static_cast<std::uint64_t>(value);
        }
    } else if constexpr (std::is_same_v<T, float>) {
        json = FloatForJson(value);
    } else if constexpr (std::is_floating_point_v<T>) {
        json = static_cast<double>(value);
    } else if constexpr (kIsVector<T>) {
        json = OrderedJson::array();
        for (const auto& element : value) {
            OrderedJson item;
            WriteValue<typename T::value_type>(item, element);
            json.push_back(std::move(item));
        }
    } else if constexpr (RecordType<T>) {
        ArmoryRecordWrite(json, value);
    } else {
        static_assert(kUnsupported<T>, "this member type cannot be written as a record member");
    }
}

template <typename T>
[[nodiscard]] bool ReadInteger(const OrderedJson& json, T& out, ReadError& error) {
    static_assert(sizeof(T) <= sizeof(std::int64_t), "integer members wider than 64 bits are not supported");
    if (!json.is_number_integer()) {
        return Fail(error, "an integer", json);
    }
    if (json.is_number_unsigned()) {
        const auto value = json.get<std::uint64_t>();
        if (value > static_cast<std::uint64_t>(std::numeric_limits<T>::max())) {
            return FailRange(error, json);
        }
        out = static_cast<T>(value);
        return true;
    }
    const auto value = json.get<std::int64_t>();
    if constexpr (std::is_signed_v<T>) {
        if (value < static_cast<std::int64_t>(std::numeric_limits<T>::min()) ||
            value > static_cast<std::int64_t>(std::numeric_limits<T>::max())) {
            return FailRange(error, json);
        }
    } else {
        if (value < 0 ||
            static_cast<std::uint64_t>(value) > static_cast<std::uint64_t>(std::numeric_limits<T>::max())) {
            return FailRange(error, json);
        }
    }
    out = static_cast<T>(value);
    return true;
}

template <typename T>
[[nodiscard]] bool ReadValue(const OrderedJson& json, T& out, ReadError& error) {
    if constexpr (std::is_same_v<T, bool>) {
        // nlohmann would turn 0 and 1 into bools; a stored bool must be true or false.
        if (!json.is_boolean()) {
            return Fail(error, "a boolean", json);
        }
        out = json.get<bool>();
        return true;
    } else if constexpr (std::is_enum_v<T>) {
        std::underlying_type_t<T> raw{};
        if (!ReadInteger(json, raw, error)) {
            return false;
        }
        out = static_cast<T>(raw);
        return true;
    } else if constexpr (std::is_integral_v<T>) {
        return ReadInteger(json, out, error);
    } else if constexpr (std::is_floating_point_v<T>) {
        if (!json.is_number()) {
            return Fail(error, "a number", json);
        }
        const auto value = json.get<double>();
        if (!std::isfinite(value)) {
            return FailRange(error, json);
        }
        if constexpr (std::is_same_v<T, float>) {
            // The shortest text of the largest float reads as a double a little above it, which
            // still rounds to it; only from half a step further on would it round to infinity.
            constexpr double kFloatLimit = static_cast<double>(std::numeric_limits<float>::max()) + 0x1p103;
            if (std::fabs(value) >= kFloatLimit) {
                return FailRange(error, json);
            }
        }
        out = static_cast<T>(value);
        return true;
    } else if constexpr (std::is_same_v<T, std::string>) {
        if (!json.is_string()) {
            return Fail(error, "a string", json);
        }
        out = json.get_ref<const std::string&>();
        return true;
    } else if constexpr (kIsVector<T>) {
        if (!json.is_array()) {
            return Fail(error, "an array", json);
        }
        T result;
        result.reserve(json.size());
        for (std::size_t i = 0; i < json.size(); ++i) {
            typename T::value_type item{};
            if (!ReadValue(json[i], item, error)) {
                PrependIndex(error, i);
                return false;
            }
            result.push_back(std::move(item));
        }
        out = std::move(result);
        return true;
    } else if constexpr (RecordType<T>) {
        if (!json.is_object()) {
            return Fail(error, "an object", json);
        }
        // Reads over the current value, so a nested record's missing members keep the
        // defaults its parent gave it.
        return ArmoryRecordRead(json, out, error);
    } else {
        static_assert(kUnsupported<T>, "this member type cannot be read as a record member");
        return false;
    }
}

template <typename T>
void WriteMember(OrderedJson& json, const char* name, const T& member) {
    WriteValue(json[name], member);
}

template <typename T>
[[nodiscard]] bool ReadMember(const OrderedJson& json, const char* name, T& member, ReadError& error) {
    const auto found = json.find(name);
    if (found == json.end()) {
        return true;
    }
    if (!ReadValue(*found, member, error)) {
        PrependMember(error, name);
        return false;
    }
    return true;
}

}  // namespace recorddetail

// The record as a JSON object, for code that embeds records in larger documents.
template <RecordType T>
[[nodiscard]] OrderedJson RecordToJson(const T& record) {
    OrderedJson json;
    ArmoryRecordWrite(json, record);
    return json;
}

template <RecordType T>
[[nodiscard]] RecordResult<T> RecordFromJson(const OrderedJson& json) {
    RecordResult<T> result;
    if (!json.is_object()) {
        result.error = "the record is not a JSON object (found " + std::string(DescribeJsonType(json)) + ")";
        return result;
    }
    try {
        T record{};
        recorddetail::ReadError error;
        if (!ArmoryRecordRead(json, record, error)) {
            result.error = recorddetail::Describe(error);
            return result;
        }
        result.value = std::move(record);
    } catch (const std::exception& exception) {
        // Only memory exhaustion can get here; a record read still never throws at its caller.
        result.error = exception.what();
    }
    return result;
}

template <RecordType T>
[[nodiscard]] std::string WriteRecord(const T& record) {
    return DumpJson(RecordToJson(record));
}

template <RecordType T>
[[nodiscard]] RecordResult<T> ReadRecord(std::string_view text) {
    std::string error;
    const std::optional<OrderedJson> json = ParseJson(text, error);
    if (!json) {
        RecordResult<T> result;
        result.error = std::move(error);
        return result;
    }
    return RecordFromJson<T>(*json);
}

}  // namespace engine

// Calls macro(member) for each member, up to 256 of them, without a hand-numbered list.
#define ARMORY_RECORD_PARENS ()
#define ARMORY_RECORD_EXPAND(...) \
    ARMORY_RECORD_EXPAND3(ARMORY_RECORD_EXPAND3(ARMORY_RECORD_EXPAND3(ARMORY_RECORD_EXPAND3(__VA_ARGS__))))
#define ARMORY_RECORD_EXPAND3(...) \
    ARMORY_RECORD_EXPAND2(ARMORY_RECORD_EXPAND2(ARMORY_RECORD_EXPAND2(ARMORY_RECORD_EXPAND2(__VA_ARGS__))))
#define ARMORY_RECORD_EXPAND2(...) \
    ARMORY_RECORD_EXPAND1(ARMORY_RECORD_EXPAND1(ARMORY_RECORD_EXPAND1(ARMORY_RECORD_EXPAND1(__VA_ARGS__))))
#define ARMORY_RECORD_EXPAND1(...) __VA_ARGS__
#define ARMORY_RECORD_FOR_EACH(macro, ...) \
    __VA_OPT__(ARMORY_RECORD_EXPAND(ARMORY_RECORD_FOR_EACH_STEP(macro, __VA_ARGS__)))
#define ARMORY_RECORD_FOR_EACH_STEP(macro, first, ...) \
    macro(first) __VA_OPT__(ARMORY_RECORD_FOR_EACH_AGAIN ARMORY_RECORD_PARENS(macro, __VA_ARGS__))
#define ARMORY_RECORD_FOR_EACH_AGAIN() ARMORY_RECORD_FOR_EACH_STEP

#define ARMORY_RECORD_WRITE_MEMBER(member) ::engine::recorddetail::WriteMember(json, #member, record.member);
#define ARMORY_RECORD_READ_MEMBER(member)                                           \
    if (!::engine::recorddetail::ReadMember(json, #member, record.member, error)) { \
        return false;                                                               \
    }

// Makes Type a record whose members, in this order, are the listed fields. See the top of file.
#define ARMORY_RECORD(Type, ...)                                                                \
    inline void ArmoryRecordWrite(::engine::OrderedJson& json, const Type& record) {            \
        json = ::engine::OrderedJson::object();                                                 \
        static_cast<void>(record);                                                              \
        ARMORY_RECORD_FOR_EACH(ARMORY_RECORD_WRITE_MEMBER, __VA_ARGS__)                         \
    }                                                                                           \
    [[nodiscard]] inline bool ArmoryRecordRead(const ::engine::OrderedJson& json, Type& record, \
                                               ::engine::recorddetail::ReadError& error) {      \
        static_cast<void>(json);                                                                \
        static_cast<void>(record);                                                              \
        static_cast<void>(error);                                                               \
        ARMORY_RECORD_FOR_EACH(ARMORY_RECORD_READ_MEMBER, __VA_ARGS__)                          \
        return true;                                                                            \
    }
