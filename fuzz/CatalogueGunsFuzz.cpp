// content/catalogue/guns.json: every gun model's record.
#include "CatalogueFuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzzsupport::FuzzCatalogueFile(Catalogue::kGunsFile, data, size);
    return 0;
}
