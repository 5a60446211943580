// One model's template in content/guns/: a base model's whole drawing and mechanics, or an
// edition that names its base and adds a palette and patterns. An edition is laid over the real
// base it names; a base is read on its own.
#include "GunFolderFuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::optional<engine::OrderedJson> json = fuzzsupport::InputDocument(data, size);
    if (!json) {
        return 0;
    }
    const GunLibrary::Documents& real = fuzzsupport::RealGunDocuments();
    GunLibrary::Documents documents;
    documents.effects = real.effects;
    documents.cartridges = real.cartridges;
    std::string stem = "m9";
    if (json->is_object() && json->contains("base") && (*json)["base"].is_string()) {
        const std::string base = (*json)["base"].get<std::string>();
        if (const auto found = real.models.find(base); found != real.models.end()) {
            documents.models[base] = found->second;
            stem = base == "m9" ? "de" : "m9";
        }
    }
    documents.models[stem] = std::move(*json);
    fuzzsupport::CheckGunLibrary(std::move(documents), {stem + ".json"});
    return 0;
}
