// Fonts per pixel size and the least-recently-used cache of text textures.
#include "engine/sdl/SdlText.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <functional>

#include "engine/Log.h"

namespace engine::sdl {

namespace {

// Turns strings into white textures through SDL_ttf and keeps them for reuse. A lookup that misses
// finds or opens the font for that pixel size, renders the string, puts the entry at the front of
// a list and indexes it by text, size and alignment; a hit moves its entry back to the front. The
// current frame number is stamped on the fonts and entries in use, and eviction takes the stalest
// but stops at one stamped this frame. Pointers handed out therefore last at least until the next
// frame begins, unless Clear runs first.
constexpr int kMinPixelSize = 1;
constexpr int kMaxPixelSize = 512;

}  // namespace

struct SdlText::OpenFont {
    int pixelSize = 0;
    TTF_Font* font = nullptr;
    std::uint64_t lastFrame = 0;

    OpenFont() = default;
    // Copying is off because two copies would close the same font twice.
    OpenFont(const OpenFont&) = delete;
    OpenFont& operator=(const OpenFont&) = delete;
    ~OpenFont() {
        if (font != nullptr) {
            TTF_CloseFont(font);
        }
    }
};

std::size_t SdlText::KeyHash::operator()(const Key& key) const {
    const std::size_t h = std::hash<std::string_view>{}(key.text);
    // Mixing in size and alignment spreads one text used in several forms over different buckets.
    // Equal keys must hash alike, so a field used here must also take part in Key equality.
    return h ^ (static_cast<std::size_t>(key.pixelSize) * 0x9e3779b97f4a7c15ull) ^ (std::size_t{key.align} << 1);
}

std::optional<std::string> SdlText::LoadFont(const std::string& path, std::vector<unsigned char>& bytes) {
    std::ifstream file(path, std::ios::binary | std::ios::ate);
    if (!file) {
        return "the font " + path + " is missing (on Debian it comes with the package fonts-dejavu-core)";
    }
    // The file was opened at its end, so this position is its size; a failed tellg gives -1, which
    // the next test catches along with an empty file.
    const std::streamoff size = file.tellg();
    if (size <= 0) {
        return "the font " + path + " is empty";
    }
    // One read of the whole file: going through it a character at a time costs milliseconds.
    bytes.resize(static_cast<std::size_t>(size));
    file.seekg(0);
    if (!file.read(reinterpret_cast<char*>(bytes.data()), size)) {
        return "the font " + path + " cannot be read from the disk";
    }
    // Opening it once now turns a damaged file into a start-up error instead of blank labels.
    if (TTF_WasInit() == 0) {
        return "the font " + path + " cannot be checked: the text library is not started";
    }
    // The stream reads the bytes in place, so they must not move or shrink before the probe is
    // closed. The argument 1 below hands the stream to SDL_ttf, which closes it even when opening
    // fails.
    SDL_RWops* const rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    TTF_Font* const probe = rw != nullptr ? TTF_OpenFontRW(rw, 1, 16) : nullptr;
    if (probe == nullptr) {
        return "the font " + path + " cannot be read: " + SDL_GetError();
    }
    TTF_CloseFont(probe);
    return std::nullopt;
}

SdlText::SdlText(SDL_Renderer* renderer, std::vector<unsigned char> fontBytes)
    : SdlText(renderer, std::move(fontBytes), Limits{}) {}

SdlText::SdlText(SDL_Renderer* renderer, std::vector<unsigned char> fontBytes, Limits limits)
    : renderer_(renderer), fontBytes_(std::move(fontBytes)), limits_(limits) {
    // A count limit of zero is raised to one; maxTexturePixels is taken as given.
    limits_.maxTextures = std::max<std::size_t>(limits_.maxTextures, 1);
    limits_.maxFonts = std::max<std::size_t>(limits_.maxFonts, 1);
}

SdlText::~SdlText() {
    Clear();
    // Closes the fonts while fontBytes_, which they read from, still exists.
    fonts_.clear();
}

int SdlText::PixelSizeFor(float fontSize) {
    // Written as a negation so that NaN, which fails every comparison, also gets the minimum.
    // Beyond that, 14.5 rounds to 15, 0.3 rounds to 0 and is lifted to 1, and 900 is cut to 512.
    if (!(fontSize > 0.0f)) {
        return kMinPixelSize;
    }
    return std::clamp(static_cast<int>(std::lround(fontSize)), kMinPixelSize, kMaxPixelSize);
}

void SdlText::Clear() {
    for (Entry& entry : entries_) {
        if (entry.run.texture != nullptr) {
            SDL_DestroyTexture(entry.run.texture);
        }
    }
    // The index goes before the entries because its keys are views into their strings.
    index_.clear();
    entries_.clear();
    texturePixels_ = 0;
}

SdlText::OpenFont* SdlText::FontFor(int pixelSize) {
    for (const auto& open : fonts_) {
        if (open->pixelSize == pixelSize) {
            open->lastFrame = frame_;
            return open.get();
        }
    }
    // Each open font keeps reading glyphs from fontBytes_, so that vector must not change while
    // fonts_ holds anything.
    SDL_RWops* const rw = SDL_RWFromConstMem(fontBytes_.data(), static_cast<int>(fontBytes_.size()));
    TTF_Font* const font = rw != nullptr ? TTF_OpenFontRW(rw, 1, pixelSize) : nullptr;
    if (font == nullptr) {
        // The flag limits this to one log line, since a font that fails to open would otherwise be
        // reported again on every lookup.
        if (!reportedFontFailure_) {
            reportedFontFailure_ = true;
            Log::Error(std::string("Text cannot be drawn: the font did not open at ") + std::to_string(pixelSize) +
                       " pixels (" + SDL_GetError() + ")");
        }
        return nullptr;
    }
    auto open = std::make_unique<OpenFont>();
    open->pixelSize = pixelSize;
    open->font = font;
    open->lastFrame = frame_;
    fonts_.push_back(std::move(open));
    // The font lives on the heap, so the pointer survives changes to the vector. EvictFonts cannot
    // take it either, as it was stamped with this frame just above.
    OpenFont* const result = fonts_.back().get();
    EvictFonts();
    return result;
}

void SdlText::EvictFonts() {
    while (fonts_.size() > limits_.maxFonts) {
        auto oldest = std::min_element(fonts_.begin(), fonts_.end(),
                                       [](const auto& a, const auto& b) { return a->lastFrame < b->lastFrame; });
        // With a limit of 12, opening a 13th size drops the one unused for longest. If even that
        // one was used this frame, so were the others, and the vector stays over its limit for
        // now.
        if ((*oldest)->lastFrame == frame_) {
            return;  // every open size is in use this frame
        }
        fonts_.erase(oldest);
    }
}

SdlText::Run SdlText::Render(OpenFont& font, std::string_view text, TextAlign align) {
    // The C API wants a terminated string; scratch_ keeps its buffer between misses.
    std::string& scratch = scratch_;
    scratch.assign(text);
    const SDL_Color white{255, 255, 255, 255};
    SDL_Surface* surface = nullptr;
    if (text.find('\n') != std::string_view::npos) {
        const int wrapped = align == TextAlign::Center  ? TTF_WRAPPED_ALIGN_CENTER
                            : align == TextAlign::Right ? TTF_WRAPPED_ALIGN_RIGHT
                                                        : TTF_WRAPPED_ALIGN_LEFT;
        // Alignment is a setting of the font itself, shared by all runs of this size, so it is set
        // before each wrapped rendering.
        TTF_SetFontWrappedAlign(font.font, wrapped);
        // A wrap length of 0 breaks lines at newlines only, never at a width.
        surface = TTF_RenderUTF8_Blended_Wrapped(font.font, scratch.c_str(), white, 0);
    } else {
        surface = TTF_RenderUTF8_Blended(font.font, scratch.c_str(), white);
    }
    if (surface == nullptr) {
        Log::Warning("A text run cannot be drawn (" + std::string(SDL_GetError()) + "): " + scratch);
        return {};
    }
    Run run;
    run.width = surface->w;
    run.height = surface->h;
    run.texture = SDL_CreateTextureFromSurface(renderer_, surface);
    SDL_FreeSurface(surface);
    // The empty Run also drops the width and height, so a failed run counts as zero pixels when it
    // is added to the total and when it is evicted.
    if (run.texture == nullptr) {
        Log::Warning("A text run cannot be drawn (" + std::string(SDL_GetError()) + "): " + scratch);
        return {};
    }
    SDL_SetTextureBlendMode(run.texture, SDL_BLENDMODE_BLEND);
    return run;
}

const SdlText::Run* SdlText::Get(std::string_view text, int pixelSize, TextAlign align) {
    if (text.empty()) {
        return nullptr;
    }
    // Alignment only shapes runs of several lines; single lines share one texture.
    const auto alignKey =
        static_cast<std::uint8_t>(text.find('\n') != std::string_view::npos ? align : TextAlign::Left);
    const auto found = index_.find(Key{text, pixelSize, alignKey});
    if (found != index_.end()) {
        const EntryList::iterator entry = found->second;
        entry->lastFrame = frame_;
        // Splicing relinks the node without moving the entry, so the iterator in the index and any
        // Run pointer already handed out stay valid.
        entries_.splice(entries_.begin(), entries_, entry);
        return entry->run.texture != nullptr ? &entry->run : nullptr;
    }

    OpenFont* const font = FontFor(pixelSize);
    if (font == nullptr) {
        return nullptr;
    }
    font->lastFrame = frame_;
    // A run that failed is kept too (without a texture), so it is not retried every frame.
    Entry fresh;
    fresh.text.assign(text);
    fresh.pixelSize = pixelSize;
    fresh.align = alignKey;
    fresh.run = Render(*font, text, align);
    fresh.lastFrame = frame_;
    entries_.push_front(std::move(fresh));
    Entry& entry = entries_.front();
    // The key must view the string in its final place: moving a short string can change its
    // address, so a key built from fresh before the move could dangle.
    index_.emplace(Key{entry.text, entry.pixelSize, entry.align}, entries_.begin());
    texturePixels_ += static_cast<std::size_t>(entry.run.width) * static_cast<std::size_t>(entry.run.height);
    EvictTextures();
    return entry.run.texture != nullptr ? &entry.run : nullptr;
}

void SdlText::EvictTextures() {
    while (!entries_.empty() && (entries_.size() > limits_.maxTextures || texturePixels_ > limits_.maxTexturePixels)) {
        // Each use moves an entry to the front, so the back is always the stalest and no search is
        // needed. If it was used this frame, everything before it was too.
        Entry& oldest = entries_.back();
        if (oldest.lastFrame == frame_) {
            return;  // a frame with more text than the limits keeps it all until the next frame
        }
        // Erased first, while the text that the index key views still exists.
        index_.erase(Key{oldest.text, oldest.pixelSize, oldest.align});
        texturePixels_ -= static_cast<std::size_t>(oldest.run.width) * static_cast<std::size_t>(oldest.run.height);
        if (oldest.run.texture != nullptr) {
            SDL_DestroyTexture(oldest.run.texture);
        }
        entries_.pop_back();
    }
}

// Opens or reuses the font as Get does, marking it used this frame, but caches no result. Empty
// text or a font that will not open measures zero by zero.
Vector2 SdlText::Measure(std::string_view text, int pixelSize) {
    OpenFont* const font = text.empty() ? nullptr : FontFor(pixelSize);
    if (font == nullptr) {
        return {};
    }
    int lines = 1;
    int widest = 0;
    std::size_t start = 0;
    while (true) {
        // For "ab\ncd" the first pass finds end 2 and measures "ab", the second starts at 3, finds
        // no newline and measures "cd". A trailing newline leaves an empty last line that adds
        // height but no width.
        const std::size_t end = text.find('\n', start);
        scratch_.assign(text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start));
        int w = 0;
        int h = 0;
        if (!scratch_.empty() && TTF_SizeUTF8(font->font, scratch_.c_str(), &w, &h) == 0) {
            widest = std::max(widest, w);
        }
        if (end == std::string_view::npos) {
            break;
        }
        ++lines;
        start = end + 1;
    }
    const int height = TTF_FontLineSkip(font->font) * (lines - 1) + TTF_FontHeight(font->font);
    return {static_cast<float>(widest), static_cast<float>(height)};
}

}  // namespace engine::sdl
