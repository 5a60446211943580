// What the gun harnesses share: the real gun folder's documents, read once, and the check that a
// library read from documents with one of them replaced by the input either says what is wrong
// in the file it names or loaded templates that all build.
#pragma once

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <map>
#include <optional>
#include <string>

#include "FuzzSupport.h"
#include "engine/JsonRecord.h"
#include "engine/Runtime.h"
#include "engine/SceneObject.h"
#include "game/guns/GunLibrary.h"

namespace fuzzsupport {

// The input as a JSON document, or nothing when it is not one (the library never sees such text:
// its file reader refuses it first).
inline std::optional<engine::OrderedJson> InputDocument(const std::uint8_t* data, std::size_t size) {
    QuietLog();
    std::string error;
    return engine::ParseJson(AsText(data, size), error);
}

// The documents of content/guns/, as GunLibrary::Load reads them.
inline const GunLibrary::Documents& RealGunDocuments() {
    static const GunLibrary::Documents documents = [] {
        GunLibrary::Documents read;
        const std::filesystem::path folder = ContentFolder() / "guns";
        std::string error;
        auto parse = [&](const std::filesystem::path& file) {
            const auto json = engine::ParseJson(ReadFile(file), error);
            Check(json.has_value(), file.string() + ": " + error);
            return *json;
        };
        read.effects = parse(folder / GunLibrary::kEffectsFile);
        read.cartridges = parse(folder / GunLibrary::kCartridgesFile);
        for (const auto& entry : std::filesystem::directory_iterator(folder)) {
            const std::string name = entry.path().filename().string();
            if (entry.path().extension() == ".json" && name != GunLibrary::kEffectsFile &&
                name != GunLibrary::kCartridgesFile) {
                read.models[entry.path().stem().string()] = parse(entry.path());
            }
        }
        return read;
    }();
    return documents;
}

// The folder the messages name; nothing is read from it.
inline const std::filesystem::path& GunFolderName() {
    static const std::filesystem::path folder = "fuzz/guns";
    return folder;
}

// Reads the documents; a fault must be told in one of the files that may hold it (the input's,
// or a real template that uses what the input defines), and everything that loaded must build
// into a scene and come down again.
inline void CheckGunLibrary(GunLibrary::Documents documents, std::initializer_list<std::string> filesAtFault) {
    static engine::Runtime runtime;
    const GunLibrary::LoadResult loaded = GunLibrary::Read(std::move(documents), GunFolderName());
    if (!loaded.Ok()) {
        CheckMessage(loaded.error, "the gun folder");
        bool named = false;
        for (const std::string& file : filesAtFault) {
            named = named || loaded.error.rfind((GunFolderName() / file).string() + ":", 0) == 0;
        }
        Check(named, "the message does not begin with the file at fault: " + loaded.error);
        return;
    }
    for (int i = 0; i < kGunTypeCount; ++i) {
        const GunTemplate* gun = loaded.library->Find(static_cast<GunType>(i));
        if (gun == nullptr) {
            continue;
        }
        engine::SceneObject& root = gun->Prefab().Instantiate(runtime.scene());
        runtime.RunFrames(2);
        root.Destroy();
        runtime.RunFrames(1);
    }
}

}  // namespace fuzzsupport
