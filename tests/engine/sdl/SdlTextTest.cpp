// The text cache: one texture per string and size whatever its colour, the least recently
// used evicted past the limits but never one the current frame still draws, fonts per size.
#include <gtest/gtest.h>

#include <SDL2/SDL.h>
#include <SDL2/SDL_ttf.h>

#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "engine/sdl/SdlBackend.h"
#include "engine/sdl/SdlText.h"

using engine::TextAlign;
using engine::sdl::SdlBackend;
using engine::sdl::SdlText;

namespace {

// A tiny offscreen renderer and the game's font, with the text library started.
class SdlTextTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(TTF_Init(), 0) << SDL_GetError();
        surface = SDL_CreateRGBSurfaceWithFormat(0, 64, 64, 32, SDL_PIXELFORMAT_RGB888);
        ASSERT_NE(surface, nullptr);
        renderer = SDL_CreateSoftwareRenderer(surface);
        ASSERT_NE(renderer, nullptr);
        const auto problem = SdlText::LoadFont(std::string(SdlBackend::kDefaultFontPath), font);
        ASSERT_FALSE(problem.has_value()) << *problem;
    }
    void TearDown() override {
        text.reset();
        SDL_DestroyRenderer(renderer);
        SDL_FreeSurface(surface);
        TTF_Quit();
    }

    SdlText& Make(SdlText::Limits limits) {
        text = std::make_unique<SdlText>(renderer, font, limits);
        return *text;
    }

    SDL_Surface* surface = nullptr;
    SDL_Renderer* renderer = nullptr;
    std::vector<unsigned char> font;
    std::unique_ptr<SdlText> text;
};

TEST_F(SdlTextTest, OneTexturePerStringAndSize) {
    SdlText& cache = Make({});
    const SdlText::Run* const first = cache.Get("Ammo 30", 24, TextAlign::Left);
    ASSERT_NE(first, nullptr);
    EXPECT_GT(first->width, 0);
    EXPECT_GT(first->height, 0);
    // Single lines share a texture whatever their alignment; the colour is applied at draw time.
    EXPECT_EQ(cache.Get("Ammo 30", 24, TextAlign::Right), first);
    EXPECT_EQ(cache.TextureCount(), 1u);
    const SdlText::Run* const bigger = cache.Get("Ammo 30", 48, TextAlign::Left);
    ASSERT_NE(bigger, nullptr);
    EXPECT_GT(bigger->height, first->height);
    EXPECT_EQ(cache.TextureCount(), 2u);
    EXPECT_EQ(cache.FontCount(), 2u);
    // Lines of one run are aligned among themselves, so there alignment is part of the key.
    EXPECT_NE(cache.Get("a\nbb", 24, TextAlign::Left), cache.Get("a\nbb", 24, TextAlign::Right));
}

TEST_F(SdlTextTest, TheLeastRecentlyUsedGoesFirstButNeverWithinItsFrame) {
    SdlText::Limits limits;
    limits.maxTextures = 3;
    SdlText& cache = Make(limits);
    for (const char* s : {"a", "b", "c"}) {
        ASSERT_NE(cache.Get(s, 20, TextAlign::Left), nullptr);
    }
    cache.BeginFrame();
    const SdlText::Run* const a = cache.Get("a", 20, TextAlign::Left);  // "b" is now the oldest
    ASSERT_NE(cache.Get("d", 20, TextAlign::Left), nullptr);
    EXPECT_EQ(cache.TextureCount(), 3u);
    EXPECT_EQ(cache.Get("a", 20, TextAlign::Left), a) << "a hit must not render again";
    // Were any of these missing, bringing it back could evict none of the others, all used in
    // this frame, and the count would grow: so "b" is the one that went.
    cache.BeginFrame();
    for (const char* s : {"a", "c", "d"}) {
        ASSERT_NE(cache.Get(s, 20, TextAlign::Left), nullptr);
    }
    EXPECT_EQ(cache.TextureCount(), 3u);

    // A frame that draws more strings than the limit keeps them all until the next frame.
    cache.BeginFrame();
    std::vector<const SdlText::Run*> runs;
    for (int i = 0; i < 6; ++i) {
        runs.push_back(cache.Get("label " + std::to_string(i), 20, TextAlign::Left));
    }
    EXPECT_EQ(cache.TextureCount(), 6u);
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(cache.Get("label " + std::to_string(i), 20, TextAlign::Left), runs[static_cast<std::size_t>(i)]);
    }
    cache.BeginFrame();
    ASSERT_NE(cache.Get("next", 20, TextAlign::Left), nullptr);
    EXPECT_EQ(cache.TextureCount(), 3u);
}

TEST_F(SdlTextTest, TexturePixelsAreBoundedToo) {
    SdlText::Limits limits;
    limits.maxTexturePixels = 40000;
    SdlText& cache = Make(limits);
    for (int i = 0; i < 50; ++i) {
        cache.BeginFrame();
        ASSERT_NE(cache.Get("A fairly long label number " + std::to_string(i), 32, TextAlign::Left), nullptr);
        EXPECT_LE(cache.TexturePixels(), 40000u + 32u * 600u);
    }
    EXPECT_LT(cache.TextureCount(), 10u);
}

TEST_F(SdlTextTest, FontsOpenPerSizeWithinTheirLimit) {
    SdlText::Limits limits;
    limits.maxFonts = 2;
    SdlText& cache = Make(limits);
    for (const int size : {10, 20, 30, 40}) {
        cache.BeginFrame();
        ASSERT_NE(cache.Get("x", size, TextAlign::Left), nullptr);
        EXPECT_LE(cache.FontCount(), 2u);
    }
    const engine::Vector2 measured = cache.Measure("x", 30);
    EXPECT_GT(measured.x, 0.0f);
    EXPECT_GT(measured.y, 30.0f);  // a line is taller than the size: descenders and line gap
}

TEST(SdlTextSizeTest, PixelSizesAreWholeAndBounded) {
    const struct {
        float in;
        int out;
    } cases[] = {{28.4f, 28}, {28.6f, 29}, {0.0f, 1},
                 {-5.0f, 1},  {1e9f, 512}, {std::numeric_limits<float>::quiet_NaN(), 1}};
    for (const auto& c : cases) {
        EXPECT_EQ(SdlText::PixelSizeFor(c.in), c.out) << c.in;
    }
}

}  // namespace
