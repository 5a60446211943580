// content/catalogue/range.json: the range guns and their levels.
#include "CatalogueFuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzzsupport::FuzzCatalogueFile(Catalogue::kRangeFile, data, size);
    return 0;
}
