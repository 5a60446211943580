// content/range/firstperson.json: how each range gun is held in the first-person view. Read
// against the real gun folder and sprites; a refusal names the file, and every gun that loaded
// builds into a scene, shoots its first frames and comes down again.
#include <string>

#include "FuzzSupport.h"
#include "app/LoadedContent.h"
#include "engine/Runtime.h"
#include "engine/SceneObject.h"
#include "game/core/GunType.h"
#include "game/modes/range/RangeGunLibrary.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzzsupport::QuietLog();
    static const std::unique_ptr<app::LoadedContent> content = [] {
        std::string error;
        auto loaded = app::LoadedContent::Load(fuzzsupport::ContentFolder(), error, false);
        fuzzsupport::Check(loaded != nullptr, "the real content does not load: " + error);
        return loaded;
    }();
    static engine::Runtime runtime;

    const std::filesystem::path folder = fuzzsupport::FreshFolder("firstperson");
    std::filesystem::create_directories(folder / "range");
    fuzzsupport::WriteFile(folder / RangeGunLibrary::kFile, fuzzsupport::AsText(data, size));
    const RangeGunLibrary::LoadResult loaded = RangeGunLibrary::Load(folder, *content->guns, content->sprites);
    if (!loaded.Ok()) {
        fuzzsupport::CheckMessage(loaded.error, "the first-person file");
        fuzzsupport::Check(loaded.error.find(RangeGunLibrary::kFile) != std::string::npos,
                           "the message does not name the file: " + loaded.error);
        return 0;
    }
    for (int i = 0; i < kGunTypeCount; ++i) {
        const engine::Prefab* prefab = loaded.library->Find(static_cast<GunType>(i));
        if (prefab == nullptr) {
            continue;
        }
        engine::SceneObject& root = prefab->Instantiate(runtime.scene());
        runtime.RunFrames(2);
        root.Destroy();
        runtime.RunFrames(1);
    }
    return 0;
}
