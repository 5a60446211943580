// Finding the content folder.
#include "app/ContentLocator.h"

#include <cstdlib>
#include <system_error>

namespace app {

namespace {

// Tries four places for the content folder in a fixed order and gives back either its path or one
// sentence of error. LocateContent puts each candidate to IsContentFolder, and BinaryFolder
// supplies the starting point for the third. A folder named by flag or environment ends the search
// even when it is wrong; only the built-in places fall through to the next.
std::filesystem::path BinaryFolder() {
    std::error_code ec;
    const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", ec);
    return ec ? std::filesystem::path() : self.parent_path();
}

bool IsContentFolder(const std::filesystem::path& folder) {
    // With an error code is_directory does not throw; a path that cannot be examined counts as no
    // folder.
    std::error_code ec;
    return !folder.empty() && std::filesystem::is_directory(folder, ec);
}

}  // namespace

ContentLocation LocateContent(const std::optional<std::string>& fromCommandLine) {
    if (fromCommandLine) {
        if (!IsContentFolder(*fromCommandLine)) {
            return {{}, "--content " + *fromCommandLine + " is not a folder"};
        }
        return {*fromCommandLine, {}};
    }
    // A variable set to nothing counts as unset, so the search goes on.
    if (const char* env = std::getenv("ARMORY_CONTENT"); env != nullptr && *env != '\0') {
        if (!IsContentFolder(env)) {
            return {{}, std::string("ARMORY_CONTENT=") + env + " is not a folder"};
        }
        return {env, {}};
    }
    const std::filesystem::path beside = BinaryFolder().parent_path() / "content";
    if (IsContentFolder(beside)) {
        return {beside, {}};
    }
    const std::filesystem::path installed = std::filesystem::path(ARMORY_INSTALL_PREFIX) / "share/armory/content";
    if (IsContentFolder(installed)) {
        return {installed, {}};
    }
    return {{},
            "no content folder: looked in " + beside.string() + " and " + installed.string() + "; pass --content DIR"};
}

}  // namespace app
