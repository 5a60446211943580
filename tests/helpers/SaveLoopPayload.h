// The payload PrefsSaveLoop saves for an iteration: tens of KB that only that iteration has,
// so a torn or mixed file is easy to tell from a whole one. Shared by the helper and its test.
#pragma once

#include <string>

namespace testsupport {

inline std::string SaveLoopPayload(int iteration) {
    const std::string unit = std::to_string(iteration) + ";";
    std::string payload;
    while (payload.size() < 40000) {
        payload += unit;
    }
    return payload;
}

}  // namespace testsupport
