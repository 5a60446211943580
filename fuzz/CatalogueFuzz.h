// The two catalogue files share one harness body: the file under test is the input, the other
// one is the real file from content/, and the sounds are the real recipes' names.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "FuzzSupport.h"
#include "engine/ClipLibrary.h"
#include "game/core/Catalogue.h"

namespace fuzzsupport {

inline void FuzzCatalogueFile(const char* fuzzedFile, const std::uint8_t* data, std::size_t size) {
    QuietLog();
    static engine::ClipLibrary* clips = [] {
        auto* library = new engine::ClipLibrary();
        Check(library->Load(ContentFolder() / "sounds", false).Ok(), "the real sound recipes do not load");
        return library;
    }();
    static const std::string realGuns = ReadFile(ContentFolder() / Catalogue::kGunsFile);
    static const std::string realRange = ReadFile(ContentFolder() / Catalogue::kRangeFile);

    const std::filesystem::path folder = ScratchFolder() / "catalogue-content";
    static const bool made = [&] {
        std::filesystem::create_directories(folder / "catalogue");
        return true;
    }();
    (void)made;
    const std::string input(AsText(data, size));
    const bool guns = std::string(fuzzedFile) == Catalogue::kGunsFile;
    WriteFile(folder / Catalogue::kGunsFile, guns ? input : realGuns);
    WriteFile(folder / Catalogue::kRangeFile, guns ? realRange : input);

    const Catalogue::LoadResult loaded = Catalogue::Load(folder, *clips);
    if (!loaded.Ok()) {
        CheckMessage(loaded.error, fuzzedFile);
        Check(loaded.error.find(fuzzedFile) != std::string::npos,
              "the message does not name the file: " + loaded.error);
        return;
    }
    Catalogue& catalogue = *loaded.catalogue;
    Check(!catalogue.AssetsList().empty(), "a catalogue loaded without its assets");
}

}  // namespace fuzzsupport
