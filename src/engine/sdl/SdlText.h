// Text for the SDL renderer: the game's one font, opened once per pixel size from bytes read
// once, and a bounded cache of text textures keyed by string and size. Runs are rendered white
// and tinted when drawn, so a label that only changes colour costs nothing new.
#pragma once

#include <cstddef>
#include <cstdint>
#include <list>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/DrawList.h"
#include "engine/Math.h"

struct SDL_Renderer;
struct SDL_Texture;

namespace engine::sdl {

class SdlText {
public:
    struct Limits {
        std::size_t maxTextures = 160;
        std::size_t maxTexturePixels = 2u << 20;  // about 8 MB of texture memory
        std::size_t maxFonts = 12;                // distinct pixel sizes kept open
    };

    // A rendered run: white glyphs on transparent pixels.
    struct Run {
        SDL_Texture* texture = nullptr;
        int width = 0;  // pixels
        int height = 0;
    };

    // Reads the font file; the reason when it is missing or not a font.
    [[nodiscard]] static std::optional<std::string> LoadFont(const std::string& path,
                                                             std::vector<unsigned char>& bytes);

    SdlText(SDL_Renderer* renderer, std::vector<unsigned char> fontBytes, Limits limits);
    SdlText(SDL_Renderer* renderer, std::vector<unsigned char> fontBytes);
    ~SdlText();
    SdlText(const SdlText&) = delete;
    SdlText& operator=(const SdlText&) = delete;

    // Marks the start of a frame: what a frame uses is never evicted during that frame.
    void BeginFrame() { ++frame_; }

    // The run for `text` at `pixelSize`, rendered on a miss; null when it cannot be drawn.
    // Several lines (split at '\n') are aligned among themselves by `align`.
    [[nodiscard]] const Run* Get(std::string_view text, int pixelSize, TextAlign align);

    // The size a run would have, without rendering it.
    [[nodiscard]] Vector2 Measure(std::string_view text, int pixelSize);

    // Drops every texture (they belong to the renderer, which may be going away).
    void Clear();

    [[nodiscard]] std::size_t TextureCount() const { return entries_.size(); }
    [[nodiscard]] std::size_t TexturePixels() const { return texturePixels_; }
    [[nodiscard]] std::size_t FontCount() const { return fonts_.size(); }

    // Pixel sizes are whole and bounded so a runaway size cannot ask for a giant texture.
    [[nodiscard]] static int PixelSizeFor(float fontSize);

private:
    struct OpenFont;

    struct Key {
        std::string_view text;  // points into the entry's own string
        int pixelSize = 0;
        std::uint8_t align = 0;
        bool operator==(const Key&) const = default;
    };
    struct KeyHash {
        [[nodiscard]] std::size_t operator()(const Key& key) const;
    };
    struct Entry {
        std::string text;
        int pixelSize = 0;
        std::uint8_t align = 0;
        Run run;
        std::uint64_t lastFrame = 0;
    };
    using EntryList = std::list<Entry>;  // most recently used first

    [[nodiscard]] OpenFont* FontFor(int pixelSize);
    [[nodiscard]] Run Render(OpenFont& font, std::string_view text, TextAlign align);
    void EvictTextures();
    void EvictFonts();

    SDL_Renderer* renderer_ = nullptr;
    std::vector<unsigned char> fontBytes_;
    Limits limits_;
    std::vector<std::unique_ptr<OpenFont>> fonts_;
    EntryList entries_;
    std::unordered_map<Key, EntryList::iterator, KeyHash> index_;
    std::size_t texturePixels_ = 0;
    std::uint64_t frame_ = 1;
    std::string scratch_;  // a NUL-terminated copy of the text for the C API
    bool reportedFontFailure_ = false;
};

}  // namespace engine::sdl
