// The gallery: every gun model drawn at rest and mid-cycle, the simulator screen around each,
// a contact sheet of them all, and every synthesised clip as a WAV file with its levels, so the
// art and the sounds can be looked at and listened to outside the game.
#pragma once

#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

namespace app {

struct GalleryOptions {
    std::filesystem::path out;                 // where the pictures and sounds go
    std::filesystem::path content;             // the content folder
    std::vector<std::string> only;             // model names to draw; all when empty
    bool sounds = true;
};

// 0 when everything was written; otherwise the problem went to `err`.
int RunGallery(const GalleryOptions& options, std::ostream& out, std::ostream& err);

}  // namespace app
