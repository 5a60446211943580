// Small helpers shared by the test files: temporary folders and the path of helper programs.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

namespace testsupport {

// Makes a new empty folder under the system's temporary folder.
inline std::filesystem::path MakeTempDir(const std::string& prefix) {
    std::string pattern = (std::filesystem::temp_directory_path() / (prefix + "-XXXXXX")).string();
    if (mkdtemp(pattern.data()) == nullptr) {
        std::abort();
    }
    return pattern;
}

// A temporary folder removed with everything in it when the test ends.
class TempDir {
public:
    explicit TempDir(const std::string& prefix = "armory") : path_(MakeTempDir(prefix)) {}
    ~TempDir() {
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    [[nodiscard]] const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
};

// Path of a helper program built beside the test executable (tests/helpers/NAME.cpp).
inline std::filesystem::path HelperPath(const std::string& name) {
    return std::filesystem::path(ARMORY_BINARY_DIR) / name;
}

}  // namespace testsupport
