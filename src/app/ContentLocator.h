// Where the authored content lives: --content DIR, else $ARMORY_CONTENT, else content/ beside
// the binary's folder (build/../content in the source tree), else the install prefix's
// share/armory/content.
#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace app {

struct ContentLocation {
    std::filesystem::path folder;
    std::string error;  // empty when `folder` is a content folder
};

[[nodiscard]] ContentLocation LocateContent(const std::optional<std::string>& fromCommandLine);

}  // namespace app
