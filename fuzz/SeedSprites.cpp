// Writes every sprite drawn inside the gun templates and cartridges of a gun folder as a file of
// its own, so the sprite harness starts from the real drawings too. Usage: SeedSprites GUNS OUT
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "engine/JsonRecord.h"

namespace {

int gWritten = 0;

void Write(const std::filesystem::path& out, const engine::OrderedJson& sprite) {
    std::ofstream file(out / ("sprite-" + std::to_string(gWritten++) + ".json"), std::ios::binary);
    file << engine::DumpJson(sprite);
}

// A sprite is an object with layers: the value of a "sprite" member or of the "sprites" table.
void Walk(const engine::OrderedJson& json, const std::filesystem::path& out) {
    if (json.is_object()) {
        for (const auto& [key, value] : json.items()) {
            if (key == "sprite" && value.is_object() && value.contains("layers")) {
                Write(out, value);
            } else if (key == "sprites" && value.is_object()) {
                for (const auto& [name, sprite] : value.items()) {
                    if (sprite.is_object() && sprite.contains("layers")) {
                        Write(out, sprite);
                    }
                }
            }
            Walk(value, out);
        }
    } else if (json.is_array()) {
        for (const engine::OrderedJson& value : json) {
            Walk(value, out);
        }
    }
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: SeedSprites GUNS OUT\n");
        return 2;
    }
    const std::filesystem::path out = argv[2];
    std::filesystem::create_directories(out);
    for (const auto& entry : std::filesystem::directory_iterator(argv[1])) {
        if (entry.path().extension() != ".json") {
            continue;
        }
        std::ifstream in(entry.path(), std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        std::string error;
        if (const auto json = engine::ParseJson(text.str(), error)) {
            Walk(*json, out);
        } else {
            std::fprintf(stderr, "%s: %s\n", entry.path().c_str(), error.c_str());
            return 1;
        }
    }
    std::printf("%d sprites\n", gWritten);
    return 0;
}
