// Text encodings used by saved data: Base64 (RFC 4648, standard alphabet, '=' padding, no line
// breaks) for the profile sections kept as strings, and a UTF-8 check for everything that ends up
// in a JSON file.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace engine {

[[nodiscard]] std::string Base64Encode(std::string_view bytes);

// Strict: anything Base64Encode could not have produced is refused (a length that is not a
// multiple of 4, characters outside the alphabet including whitespace and the URL-safe '-' '_',
// padding anywhere but at the end, or padding bits that are not zero).
[[nodiscard]] std::optional<std::string> Base64Decode(std::string_view text);

// Well-formed UTF-8 only: no overlong forms, no surrogates, nothing above U+10FFFF, no truncated
// sequences.
[[nodiscard]] bool IsValidUtf8(std::string_view text);

}  // namespace engine
