// armory_gallery OUT [--content DIR] [--only NAME ...] [--no-sounds]
#include <iostream>
#include <string>
#include <vector>

#include "app/ContentLocator.h"
#include "app/gallery/Gallery.h"

// Turns the command line into GalleryOptions, finds the content folder and hands over to
// RunGallery, whose result becomes the exit code. A bad command line exits with 2 and a content
// folder that cannot be located with 1.
int main(int argc, char** argv) {
    app::GalleryOptions options;
    std::optional<std::string> content;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        // An option with its value missing matches no branch and ends in the usage message, as
        // does a second bare word once OUT is set.
        if (arg == "--content" && i + 1 < argc) {
            content = argv[++i];
        } else if (arg == "--only" && i + 1 < argc) {
            options.only.emplace_back(argv[++i]);
        } else if (arg == "--no-sounds") {
            options.sounds = false;
        } else if (!arg.empty() && arg[0] != '-' && options.out.empty()) {
            options.out = arg;
        } else {
            std::cerr << "usage: armory_gallery OUT [--content DIR] [--only NAME ...] [--no-sounds]\n";
            return 2;
        }
    }
    if (options.out.empty()) {
        std::cerr << "usage: armory_gallery OUT [--content DIR] [--only NAME ...] [--no-sounds]\n";
        return 2;
    }
    const app::ContentLocation location = app::LocateContent(content);
    if (!location.error.empty()) {
        std::cerr << "armory_gallery: " << location.error << "\n";
        return 1;
    }
    options.content = location.folder;
    return app::RunGallery(options, std::cout, std::cerr);
}
