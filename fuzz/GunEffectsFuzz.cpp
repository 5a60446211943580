// content/guns/effects.json: the particle presets the templates start from, read with the real
// cartridges and the real AK47, whose muzzle flash and smoke use them.
#include "GunFolderFuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::optional<engine::OrderedJson> json = fuzzsupport::InputDocument(data, size);
    if (!json) {
        return 0;
    }
    const GunLibrary::Documents& real = fuzzsupport::RealGunDocuments();
    GunLibrary::Documents documents;
    documents.effects = std::move(*json);
    documents.cartridges = real.cartridges;
    documents.models["ak47"] = real.models.at("ak47");
    fuzzsupport::CheckGunLibrary(std::move(documents), {GunLibrary::kEffectsFile, "ak47.json"});
    return 0;
}
