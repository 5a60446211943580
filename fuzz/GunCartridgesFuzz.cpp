// content/guns/cartridges.json: the eleven cartridges and the sprites that draw them, read with
// the real presets and no model.
#include "GunFolderFuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::optional<engine::OrderedJson> json = fuzzsupport::InputDocument(data, size);
    if (!json) {
        return 0;
    }
    GunLibrary::Documents documents;
    documents.effects = fuzzsupport::RealGunDocuments().effects;
    documents.cartridges = std::move(*json);
    fuzzsupport::CheckGunLibrary(std::move(documents), {GunLibrary::kCartridgesFile});
    return 0;
}
