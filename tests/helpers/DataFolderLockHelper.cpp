// Takes part in the data-folder lock tests as a second process.
//   DataFolderLockHelper try FOLDER   exits 0 if it got the lock, 3 if another process holds it
//   DataFolderLockHelper wait         waits until killed (to see which descriptors it inherited)
#include <unistd.h>

#include <cstdio>
#include <string_view>

#include "engine/DataFolder.h"

int main(int argc, char** argv) {
    const std::string_view mode = argc > 1 ? argv[1] : "";
    if (mode == "wait" && argc == 2) {
        for (;;) {
            ::pause();
        }
    }
    if (mode == "try" && argc == 3) {
        const engine::DataFolderLock::AcquireResult result = engine::DataFolderLock::Acquire(argv[2]);
        if (result.lock) {
            return 0;
        }
        std::fprintf(stderr, "%s\n", result.error.c_str());
        return result.error.find("already running") != std::string::npos ? 3 : 1;
    }
    std::fprintf(stderr, "usage: DataFolderLockHelper try FOLDER | wait\n");
    return 2;
}
