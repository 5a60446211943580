// Drawing a DrawList through the headless SDL backend, checked on the saved PNG: the y flip,
// colours and gradients, blending, nested clips, text placement, and how few submits it takes;
// and sprites shown from the pictures the renderer keeps, against their own triangles.
#include <gtest/gtest.h>

#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <initializer_list>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "TestSupport.h"
#include "engine/DrawList.h"
#include "engine/Tessellator.h"
#include "engine/VectorSprite.h"
#include "engine/sdl/SdlBackend.h"
#include "engine/sdl/SdlRenderer.h"
#include "engine/sdl/SdlSpriteCache.h"

using engine::Color;
using engine::DrawList;
using engine::DrawVertex;
using engine::Rect;
using engine::TextAlign;
using engine::TextVerticalAlign;
using engine::Vector2;
using engine::sdl::SdlBackend;

namespace {

constexpr int kWidth = 200;
constexpr int kHeight = 100;

struct Rgb {
    int r = 0;
    int g = 0;
    int b = 0;
};

// A PNG read back with SDL_image, addressed in screen pixels (origin bottom-left).
class Png {
public:
    explicit Png(const std::string& path) {
        SDL_Surface* const loaded = IMG_Load(path.c_str());
        if (loaded == nullptr) {
            return;
        }
        surface_ = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
        SDL_FreeSurface(loaded);
    }
    ~Png() { SDL_FreeSurface(surface_); }
    Png(const Png&) = delete;
    Png& operator=(const Png&) = delete;

    [[nodiscard]] bool Loaded() const { return surface_ != nullptr; }
    [[nodiscard]] int Width() const { return surface_->w; }
    [[nodiscard]] int Height() const { return surface_->h; }

    // The pixel whose bottom-left corner is the screen point (x, y).
    [[nodiscard]] Rgb At(int x, int y) const {
        const int row = surface_->h - 1 - y;
        const auto* p = static_cast<const Uint8*>(surface_->pixels) + row * surface_->pitch + x * 4;
        return {p[0], p[1], p[2]};
    }
    [[nodiscard]] bool IsBackground(int x, int y) const {
        const Rgb c = At(x, y);
        return c.r == 0 && c.g == 0 && c.b == 0;
    }

private:
    SDL_Surface* surface_ = nullptr;
};

void AddQuad(DrawList& list, Rect r, Color bottomLeft, Color bottomRight, Color topRight, Color topLeft) {
    const std::array<DrawVertex, 4> v{DrawVertex{{r.x, r.y}, bottomLeft}, DrawVertex{{r.x + r.width, r.y}, bottomRight},
                                      DrawVertex{{r.x + r.width, r.y + r.height}, topRight},
                                      DrawVertex{{r.x, r.y + r.height}, topLeft}};
    const std::array<std::uint32_t, 6> i{0, 1, 2, 0, 2, 3};
    list.AddTriangles(v, i);
}

void AddQuad(DrawList& list, Rect r, Color c) { AddQuad(list, r, c, c, c, c); }

constexpr Color kRed{1, 0, 0, 1};
constexpr Color kGreen{0, 1, 0, 1};
constexpr Color kBlue{0, 0, 1, 1};
constexpr Color kWhite{1, 1, 1, 1};

class SdlRendererTest : public ::testing::Test {
protected:
    void SetUp() override {
        SdlBackend::Options options;
        options.headless = true;
        options.width = kWidth;
        options.height = kHeight;
        SdlBackend::Created created = SdlBackend::Create(options);
        ASSERT_NE(created.backend, nullptr) << created.error;
        backend = std::move(created.backend);
    }

    // Renders the list, saves it as a PNG and reads it back.
    std::unique_ptr<Png> Shoot(const DrawList& list) {
        backend->Render(list);
        const std::string path = (dir.path() / ("shot" + std::to_string(shots++) + ".png")).string();
        const auto problem = backend->SaveScreenshot(path);
        EXPECT_FALSE(problem.has_value()) << problem.value_or("");
        auto png = std::make_unique<Png>(path);
        EXPECT_TRUE(png->Loaded()) << IMG_GetError();
        return png;
    }

    testsupport::TempDir dir{"armory-sdl-render"};
    std::unique_ptr<SdlBackend> backend;
    int shots = 0;
};

TEST_F(SdlRendererTest, AShapeNearYZeroLandsAtTheBottomOfTheImage) {
    DrawList list;
    const std::array<DrawVertex, 3> triangle{DrawVertex{{10, 2}, kRed}, DrawVertex{{60, 2}, kRed},
                                             DrawVertex{{10, 30}, kRed}};
    const std::array<std::uint32_t, 3> indices{0, 1, 2};
    list.AddTriangles(triangle, indices);
    const auto png = Shoot(list);
    ASSERT_EQ(png->Width(), kWidth);
    ASSERT_EQ(png->Height(), kHeight);

    const Rgb inside = png->At(15, 5);
    EXPECT_EQ(inside.r, 255);
    EXPECT_EQ(inside.g, 0);
    EXPECT_TRUE(png->IsBackground(15, kHeight - 6)) << "drawn upside down";
    EXPECT_TRUE(png->IsBackground(55, 25)) << "outside the hypotenuse";
    EXPECT_TRUE(png->IsBackground(15, 0)) << "below the triangle";
}

TEST_F(SdlRendererTest, VertexColoursBlendAcrossAQuad) {
    DrawList list;
    const Color black{0, 0, 0, 1};
    AddQuad(list, {0, 0, 200, 100}, black, kWhite, kWhite, black);
    const auto png = Shoot(list);
    int previous = -1;
    for (const int x : {10, 50, 100, 150, 190}) {
        const Rgb c = png->At(x, 50);
        EXPECT_NEAR(c.r, 255.0 * x / 200.0, 8.0) << "at x=" << x;
        EXPECT_EQ(c.r, c.b);
        EXPECT_GT(c.r, previous);
        previous = c.r;
    }
}

TEST_F(SdlRendererTest, TranslucentShapesBlendOverWhatIsBelow) {
    DrawList list;
    AddQuad(list, {0, 0, 100, 100}, kWhite);
    AddQuad(list, {50, 0, 100, 100}, Color{1, 0, 0, 0.5f});
    const auto png = Shoot(list);

    const struct {
        int x;
        Rgb expected;
    } cases[] = {
        {25, {255, 255, 255}},  // white only
        {75, {255, 128, 128}},  // half red over white
        {125, {128, 0, 0}},     // half red over the black clear colour
        {175, {0, 0, 0}},       // nothing
    };
    for (const auto& c : cases) {
        const Rgb got = png->At(c.x, 50);
        EXPECT_NEAR(got.r, c.expected.r, 3) << "x=" << c.x;
        EXPECT_NEAR(got.g, c.expected.g, 3) << "x=" << c.x;
        EXPECT_NEAR(got.b, c.expected.b, 3) << "x=" << c.x;
    }
}

TEST_F(SdlRendererTest, NestedClipsIntersectAndPopRestoresTheOuterOne) {
    DrawList list;
    list.PushClip({0, 0, 100, 100});
    list.PushClip({50, 50, 100, 100});  // only 50..100 x 50..100 is left
    AddQuad(list, {0, 0, 200, 100}, kGreen);
    list.PopClip();
    AddQuad(list, {0, 0, 200, 30}, kBlue);  // cut by the outer clip only
    list.PopClip();
    AddQuad(list, {180, 80, 20, 20}, kRed);  // no clip left
    const auto png = Shoot(list);

    const struct {
        int x, y;
        Rgb expected;
    } cases[] = {
        {75, 75, {0, 255, 0}}, {49, 75, {0, 0, 0}},   {75, 49, {0, 0, 0}},  {101, 75, {0, 0, 0}},
        {25, 10, {0, 0, 255}}, {99, 10, {0, 0, 255}}, {101, 10, {0, 0, 0}}, {190, 90, {255, 0, 0}},
    };
    for (const auto& c : cases) {
        const Rgb got = png->At(c.x, c.y);
        EXPECT_EQ(got.r, c.expected.r) << "at " << c.x << "," << c.y;
        EXPECT_EQ(got.g, c.expected.g) << "at " << c.x << "," << c.y;
        EXPECT_EQ(got.b, c.expected.b) << "at " << c.x << "," << c.y;
    }
}

TEST_F(SdlRendererTest, AnEmptyClipHidesEverythingUntilItIsPopped) {
    DrawList list;
    list.PushClip({0, 0, 200, 100});
    list.PushClip({150, 0, 40, 100});
    list.PushClip({10, 10, 20, 20});  // disjoint from the one around it
    AddQuad(list, {0, 0, 200, 100}, kRed);
    list.AddText("hidden", {0, 0, 200, 100}, 30, kWhite);
    list.PopClip();
    AddQuad(list, {0, 0, 200, 100}, kGreen);
    list.PopClip();
    list.PopClip();
    list.PopClip();  // one more than pushed: ignored
    const auto png = Shoot(list);
    EXPECT_TRUE(png->IsBackground(20, 20));
    EXPECT_EQ(png->At(160, 50).g, 255);
    EXPECT_EQ(png->At(160, 50).r, 0);
}

void AddFan(DrawList& list, Vector2 centre, float radius, Color color) {
    const std::uint32_t base = list.VertexCount();
    list.AddVertex({centre, color});
    constexpr int kSegments = 12;
    for (int i = 0; i < kSegments; ++i) {
        const float a = 2.0f * engine::kPi * static_cast<float>(i) / kSegments;
        list.AddVertex({{centre.x + radius * std::cos(a), centre.y + radius * std::sin(a)}, color});
    }
    for (std::uint32_t i = 0; i < kSegments; ++i) {
        list.AddTriangle(base, base + 1 + i, base + 1 + (i + 1) % kSegments);
    }
}

TEST_F(SdlRendererTest, EachRunOfTrianglesIsOneSubmit) {
    DrawList list;
    for (int i = 0; i < 10; ++i) {
        AddFan(list, {10.0f + static_cast<float>(i) * 20.0f, 20}, 8, kRed);
    }
    list.AddText("score", {0, 50, 200, 50}, 24, kWhite);
    AddFan(list, {20, 60}, 5, kGreen);
    AddFan(list, {40, 60}, 5, kGreen);
    list.PushClip({0, 0, 100, 100});
    AddFan(list, {60, 60}, 5, kBlue);
    list.PopClip();
    backend->Render(list);
    const auto& stats = backend->LastFrameStats();
    EXPECT_EQ(stats.geometryCalls, 3);
    EXPECT_EQ(stats.triangles, 13u * 12u);
    EXPECT_EQ(stats.textDraws, 1);
}

// The software renderer fills rectangles itself rather than rasterizing their two triangles;
// what shows must not change. The same rectangle cut into four triangles around its centre is
// rasterized by SDL and serves as the reference.
TEST_F(SdlRendererTest, RectanglesFilledDirectlyMatchTheRasterizedOnes) {
    const Color dark{0.1f, 0.2f, 0.3f, 1};
    const Color light{0.9f, 0.7f, 0.5f, 1};
    const Color clearRed{1, 0, 0, 0.4f};
    const struct {
        const char* name;
        Rect rect;
        Color bottomLeft, bottomRight, topRight, topLeft;
    } cases[] = {
        {"uniform", {20, 10, 120, 60}, dark, dark, dark, dark},
        {"translucent", {20, 10, 120, 60}, clearRed, clearRed, clearRed, clearRed},
        {"vertical gradient", {0, 0, 200, 100}, dark, dark, light, light},
        {"horizontal gradient", {10, 20, 180, 70}, light, dark, dark, light},
        {"fading out", {10, 20, 180, 70}, kWhite, kWhite, kWhite.WithAlpha(0), kWhite.WithAlpha(0)},
        {"off-pixel edges", {20.3f, 10.7f, 99.5f, 50.2f}, dark, dark, light, light},
    };
    for (const auto& c : cases) {
        DrawList quad;
        AddQuad(quad, {0, 0, 200, 100}, Color{0.2f, 0.6f, 0.2f, 1});  // something to blend over
        AddQuad(quad, c.rect, c.bottomLeft, c.bottomRight, c.topRight, c.topLeft);
        const auto fast = Shoot(quad);
        EXPECT_EQ(backend->LastFrameStats().geometryCalls, 0) << c.name;

        DrawList fan;
        AddQuad(fan, {0, 0, 200, 100}, Color{0.2f, 0.6f, 0.2f, 1});
        const Rect& r = c.rect;
        const std::array<DrawVertex, 5> v{
            DrawVertex{{r.x, r.y}, c.bottomLeft}, DrawVertex{{r.x + r.width, r.y}, c.bottomRight},
            DrawVertex{{r.x + r.width, r.y + r.height}, c.topRight}, DrawVertex{{r.x, r.y + r.height}, c.topLeft},
            DrawVertex{r.Center(), Color::Lerp(Color::Lerp(c.bottomLeft, c.bottomRight, 0.5f),
                                               Color::Lerp(c.topLeft, c.topRight, 0.5f), 0.5f)}};
        const std::array<std::uint32_t, 12> i{0, 1, 4, 1, 2, 4, 2, 3, 4, 3, 0, 4};
        fan.AddTriangles(v, i);
        const auto reference = Shoot(fan);
        EXPECT_GT(backend->LastFrameStats().geometryCalls, 0) << c.name;

        int worst = 0;
        int edgePixels = 0;
        for (int y = 0; y < kHeight; ++y) {
            for (int x = 0; x < kWidth; ++x) {
                const Rgb a = fast->At(x, y);
                const Rgb b = reference->At(x, y);
                const int diff = std::max({std::abs(a.r - b.r), std::abs(a.g - b.g), std::abs(a.b - b.b)});
                if (diff > 12) {
                    ++edgePixels;  // a pixel on the rectangle's rim chosen differently
                } else {
                    worst = std::max(worst, diff);
                }
            }
        }
        EXPECT_LE(worst, 3) << c.name;
        EXPECT_LE(edgePixels, static_cast<int>(2 * (c.rect.width + c.rect.height))) << c.name;
    }
}

// Columns and rows that hold text pixels inside a box.
struct Ink {
    int left = 1 << 20;
    int right = -1;
    int bottom = 1 << 20;
    int top = -1;
    [[nodiscard]] bool Any() const { return right >= 0; }
};

Ink FindInk(const Png& png) {
    Ink ink;
    for (int y = 0; y < png.Height(); ++y) {
        for (int x = 0; x < png.Width(); ++x) {
            if (!png.IsBackground(x, y)) {
                ink.left = std::min(ink.left, x);
                ink.right = std::max(ink.right, x);
                ink.bottom = std::min(ink.bottom, y);
                ink.top = std::max(ink.top, y);
            }
        }
    }
    return ink;
}

TEST_F(SdlRendererTest, TextIsTintedAndPlacedByItsAlignment) {
    const Rect box{20, 10, 160, 80};
    const struct {
        TextAlign align;
        TextVerticalAlign vertical;
        const char* name;
    } cases[] = {
        {TextAlign::Left, TextVerticalAlign::Top, "left top"},
        {TextAlign::Center, TextVerticalAlign::Middle, "centre middle"},
        {TextAlign::Right, TextVerticalAlign::Bottom, "right bottom"},
    };
    for (const auto& c : cases) {
        DrawList list;
        list.AddText("Ready", box, 24, Color{1, 0.5f, 0, 1}, c.align, c.vertical);
        const auto png = Shoot(list);
        const Ink ink = FindInk(*png);
        ASSERT_TRUE(ink.Any()) << c.name;
        // Nothing outside the box for a run that fits in it.
        EXPECT_GE(ink.left, 20) << c.name;
        EXPECT_LE(ink.right, 180) << c.name;
        EXPECT_GE(ink.bottom, 10) << c.name;
        EXPECT_LE(ink.top, 90) << c.name;
        const int width = ink.right - ink.left;
        EXPECT_GT(width, 30) << c.name;
        switch (c.align) {
            case TextAlign::Left:
                EXPECT_LE(ink.left, 24) << c.name;
                break;
            case TextAlign::Center:
                EXPECT_NEAR((ink.left + ink.right) / 2.0, 100.0, 3.0) << c.name;
                break;
            case TextAlign::Right:
                EXPECT_GE(ink.right, 175) << c.name;
                break;
        }
        switch (c.vertical) {
            case TextVerticalAlign::Top:
                EXPECT_GE(ink.top, 80) << c.name;
                break;
            case TextVerticalAlign::Middle:
                EXPECT_NEAR((ink.top + ink.bottom) / 2.0, 50.0, 5.0) << c.name;
                break;
            case TextVerticalAlign::Bottom:
                EXPECT_LE(ink.bottom, 20) << c.name;
                break;
        }
        // The white run is tinted: the brightest pixel has the command's colour.
        int brightest = 0;
        Rgb tint;
        for (int y = ink.bottom; y <= ink.top; ++y) {
            for (int x = ink.left; x <= ink.right; ++x) {
                const Rgb p = png->At(x, y);
                if (p.r > brightest) {
                    brightest = p.r;
                    tint = p;
                }
            }
        }
        EXPECT_EQ(tint.r, 255) << c.name;
        EXPECT_NEAR(tint.g, 128, 2) << c.name;
        EXPECT_EQ(tint.b, 0) << c.name;
    }
}

TEST_F(SdlRendererTest, LinesOfOneRunStackAndFollowTheAlignment) {
    DrawList list;
    list.AddText("Wide line\nab", {0, 0, 200, 100}, 20, kWhite, TextAlign::Right, TextVerticalAlign::Middle);
    const auto png = Shoot(list);
    const Ink ink = FindInk(*png);
    ASSERT_TRUE(ink.Any());
    EXPECT_GT(ink.top - ink.bottom, 30) << "two lines are taller than one";
    // The short second line sits against the right edge, under the end of the first.
    int shortLineLeft = 1 << 20;
    for (int x = 0; x < png->Width(); ++x) {
        for (int y = ink.bottom; y < ink.bottom + 8; ++y) {
            if (!png->IsBackground(x, y)) {
                shortLineLeft = std::min(shortLineLeft, x);
            }
        }
    }
    EXPECT_GT(shortLineLeft, ink.left + 40);
}

}  // namespace

// Sprites laid flat are shown from pictures the renderer keeps. What shows must be what their
// triangles would show: each scene is drawn once with the sprite whole and once as the triangles
// DrawSprite makes of it, on SDL's software renderer over a surface, and compared pixel by pixel.

using engine::Affine2D;
using engine::Palette;
using engine::SpriteDraw;
using engine::VectorSprite;
using engine::sdl::SdlRenderer;
using engine::sdl::SdlSpriteCache;

namespace {

struct Pixels {
    int width = 0;
    int height = 0;
    std::vector<Rgb> rgb;  // bottom row first

    [[nodiscard]] Rgb At(int x, int y) const { return rgb[static_cast<std::size_t>(y) * width + x]; }
};

// How far two frames are apart: pixels that differ a lot (an edge drawn a pixel over) are
// counted; among the rest, the largest difference of a channel.
struct Difference {
    int worst = 0;
    int edgePixels = 0;
};

Difference Compare(const Pixels& a, const Pixels& b) {
    Difference d;
    for (std::size_t i = 0; i < a.rgb.size(); ++i) {
        const int diff = std::max(
            {std::abs(a.rgb[i].r - b.rgb[i].r), std::abs(a.rgb[i].g - b.rgb[i].g), std::abs(a.rgb[i].b - b.rgb[i].b)});
        if (diff > 12) {
            ++d.edgePixels;
        } else {
            d.worst = std::max(d.worst, diff);
        }
    }
    return d;
}

// A part of a gun in small: a gradient body with an outline, hard-edged shapes, translucent layers
// over both, and a line thinner than a pixel at the scales drawn here.
VectorSprite Part(const char* bodyColor = "#2a2e36", const char* boltColor = "#d04020") {
    std::string text = R"({"size": [120, 70], "palette": {"body": ")";
    text += bodyColor;
    text += R"("}, "layers": [
        {"type": "rect", "rect": [2, 2, 116, 66], "radius": 8,
         "fill": {"from": [0, 0], "to": [0, 70], "stops": [{"offset": 0, "color": "$body"},
                                                          {"offset": 1, "color": "#9aa4b4"}]},
         "outline": {"color": "#101010", "width": 2}},
        {"type": "circle", "center": [30, 35], "radius": 18, "fill": ")";
    text += boltColor;
    text += R"(", "outline": {"color": "#ffffff", "width": 1.5}},
        {"type": "polygon", "points": [[20, 10], [70, 20], [40, 60]], "fill": "#20a0ff80"},
        {"type": "rect", "rect": [60, 10, 50, 20], "fill": "#ffffff", "opacity": 0.5},
        {"type": "stroke", "points": [[5, 60], [115, 50]], "width": 0.6, "fill": "#ffe000"}
    ]})";
    const engine::SpriteLoadResult result = VectorSprite::FromText(text, "part.json");
    EXPECT_TRUE(result.Ok()) << result.error;
    return result.Ok() ? *result.sprite : VectorSprite{};
}

// Sprite units to screen pixels: the sprite's centre at `at`, turned and scaled about it.
Affine2D Placed(const VectorSprite& sprite, Vector2 at, float scale, float degrees = 0.0f, bool mirrored = false) {
    return Affine2D::Translation(at) * Affine2D::Rotation(degrees) *
           Affine2D::Scale({mirrored ? -scale : scale, scale}) * Affine2D::Translation(sprite.Size() * -0.5f);
}

class SdlRendererSpriteTest : public ::testing::Test {
protected:
    static constexpr int kW = 320;
    static constexpr int kH = 200;
    static constexpr Color kBackdrop{0.2f, 0.6f, 0.2f, 1};

    void SetUp() override { Open(SdlSpriteCache::Limits{}); }
    void TearDown() override { Close(); }

    void Open(SdlSpriteCache::Limits limits) {
        Close();
        surface_ = SDL_CreateRGBSurfaceWithFormat(0, kW, kH, 32, SDL_PIXELFORMAT_ARGB8888);
        ASSERT_NE(surface_, nullptr) << SDL_GetError();
        sdl_ = SDL_CreateSoftwareRenderer(surface_);
        ASSERT_NE(sdl_, nullptr) << SDL_GetError();
        renderer_ =
            std::make_unique<SdlRenderer>(sdl_, std::vector<unsigned char>{}, SdlRenderer::Options{true, limits});
    }
    void Close() {
        renderer_.reset();
        if (sdl_ != nullptr) {
            SDL_DestroyRenderer(sdl_);
            sdl_ = nullptr;
        }
        SDL_FreeSurface(surface_);
        surface_ = nullptr;
    }

    Pixels Draw(const DrawList& list) {
        renderer_->Render(list);
        SDL_RenderFlush(sdl_);
        Pixels pixels{kW, kH, {}};
        pixels.rgb.resize(static_cast<std::size_t>(kW) * kH);
        for (int y = 0; y < kH; ++y) {
            const auto* row = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(surface_->pixels) +
                                                              (kH - 1 - y) * surface_->pitch);
            for (int x = 0; x < kW; ++x) {
                pixels.rgb[static_cast<std::size_t>(y) * kW + x] = {static_cast<int>((row[x] >> 16) & 0xff),
                                                                    static_cast<int>((row[x] >> 8) & 0xff),
                                                                    static_cast<int>(row[x] & 0xff)};
            }
        }
        return pixels;
    }

    // The sprites over a backdrop, whole or as their triangles.
    static DrawList Scene(std::initializer_list<SpriteDraw> draws, bool whole, Color backdrop = kBackdrop) {
        DrawList list;
        engine::FillRect(list, {0, 0, kW, kH}, backdrop);
        for (const SpriteDraw& draw : draws) {
            if (whole) {
                list.AddSprite(draw);
            } else {
                engine::DrawSprite(list, *draw.sprite, draw.toScreen, draw.tint, draw.palette);
            }
        }
        return list;
    }

    // The sprites drawn whole and as triangles, compared.
    Difference WholeAgainstTriangles(std::initializer_list<SpriteDraw> draws, Color backdrop = kBackdrop) {
        const Pixels triangles = Draw(Scene(draws, false, backdrop));
        const Pixels whole = Draw(Scene(draws, true, backdrop));
        return Compare(whole, triangles);
    }

    [[nodiscard]] const SdlRenderer::Stats& Stats() const { return renderer_->LastStats(); }

private:
    SDL_Surface* surface_ = nullptr;
    SDL_Renderer* sdl_ = nullptr;
    std::unique_ptr<SdlRenderer> renderer_;
};

TEST_F(SdlRendererSpriteTest, APictureShowsWhatTheTrianglesWould) {
    const VectorSprite part = Part();
    const struct {
        const char* name;
        Vector2 at;
        float scale;
        float degrees;
        bool mirrored;
    } cases[] = {
        {"on whole pixels", {160, 100}, 2.0f, 0.0f, false}, {"between pixels", {160.37f, 99.71f}, 1.83f, 0.0f, false},
        {"mirrored", {150.5f, 101.25f}, 1.5f, 0.0f, true},  {"turned by a recoil", {161.2f, 98.6f}, 1.9f, -2.6f, false},
        {"turned a lot", {160, 100}, 1.2f, 35.0f, false},
    };
    for (const auto& c : cases) {
        const SpriteDraw draw{&part, nullptr, Placed(part, c.at, c.scale, c.degrees, c.mirrored), Color::White()};
        const Difference d = WholeAgainstTriangles({draw});
        EXPECT_EQ(Stats().spritePictures, 1) << c.name;
        EXPECT_EQ(Stats().spritesAsTriangles, 0) << c.name;
        EXPECT_LE(d.worst, 4) << c.name;
        // Drawn in its own pose the picture is made of the very triangles, moved by whole pixels.
        EXPECT_LE(d.edgePixels, 4) << c.name;
    }
}

// A layer over clear pixels leaves its colour times its coverage; shown again with SDL's
// straight-alpha blending that darkens every translucent pixel unless the coverage is divided out.
TEST_F(SdlRendererSpriteTest, TranslucentPixelsKeepTheirColourOverAnyBackdrop) {
    const engine::SpriteLoadResult loaded = VectorSprite::FromText(
        R"({"size": [100, 60], "layers": [
            {"type": "rect", "rect": [0, 0, 60, 60], "fill": "#ff000080"},
            {"type": "rect", "rect": [40, 0, 60, 60], "fill": "#2060ff", "opacity": 0.25},
            {"type": "circle", "center": [50, 30], "radius": 25, "fill": "#ffffff", "opacity": 0.1}
        ]})",
        "glass.json");
    ASSERT_TRUE(loaded.Ok()) << loaded.error;
    const VectorSprite& glass = *loaded.sprite;
    const SpriteDraw draw{&glass, nullptr, Placed(glass, {160, 100}, 1.0f), Color::White()};
    for (const Color backdrop : {Color::White(), Color::Black(), Color{0.9f, 0.5f, 0.1f, 1}}) {
        const Difference d = WholeAgainstTriangles({draw}, backdrop);
        EXPECT_EQ(Stats().spritePictures, 1);
        EXPECT_LE(d.worst, 4) << "backdrop " << backdrop.r << " " << backdrop.g << " " << backdrop.b;
        EXPECT_EQ(d.edgePixels, 0) << "backdrop " << backdrop.r << " " << backdrop.g << " " << backdrop.b;
    }
    // Half-transparent red over white, away from the other layers, is pink, not a darker red.
    const Pixels over = Draw(Scene({draw}, true, Color::White()));
    const Rgb pink = over.At(120, 100);
    EXPECT_NEAR(pink.r, 255, 3);
    EXPECT_NEAR(pink.g, 127, 3);
    EXPECT_NEAR(pink.b, 127, 3);
}

// Past the few new pictures a sprite may have in a short while, the nearest one is shown turned
// or scaled: a little rougher at the edges, but in the same place. (SDL's software renderer turns
// a texture about whole pixels only, so a turned picture may sit up to about a pixel off.)
TEST_F(SdlRendererSpriteTest, ATurnedOrScaledPictureStaysWhereTheSpriteIs) {
    SdlSpriteCache::Limits limits;
    limits.newPictures = 0;
    Open(limits);
    const VectorSprite part = Part();
    const Vector2 at{160.4f, 100.3f};
    Draw(Scene({{&part, nullptr, Placed(part, at, 2.0f), Color::White()}}, true));
    ASSERT_EQ(Stats().spritesRasterized, 1);
    for (const auto& [degrees, scale] : {std::pair{-3.0f, 2.0f}, std::pair{4.5f, 2.0f}, std::pair{0.0f, 2.05f}}) {
        const SpriteDraw draw{&part, nullptr, Placed(part, at, scale, degrees), Color::White()};
        const Pixels triangles = Draw(Scene({draw}, false));
        const Pixels whole = Draw(Scene({draw}, true));
        EXPECT_EQ(Stats().spritesRasterized, 0);
        // Where the sprite covers the backdrop: the same pixels give or take its rim.
        double cx[2] = {0, 0};
        double cy[2] = {0, 0};
        int area[2] = {0, 0};
        int differing = 0;
        for (int y = 0; y < kH; ++y) {
            for (int x = 0; x < kW; ++x) {
                const bool inA = std::abs(triangles.At(x, y).g - 153) > 20 || triangles.At(x, y).r > 80;
                const bool inB = std::abs(whole.At(x, y).g - 153) > 20 || whole.At(x, y).r > 80;
                for (int k = 0; k < 2; ++k) {
                    if (k == 0 ? inA : inB) {
                        cx[k] += x;
                        cy[k] += y;
                        ++area[k];
                    }
                }
                differing += inA != inB;
            }
        }
        ASSERT_GT(area[0], 1000);
        const double slack = degrees == 0.0f ? 0.5 : 1.5;
        EXPECT_NEAR(cx[1] / area[1], cx[0] / area[0], slack) << degrees << " degrees, scale " << scale;
        EXPECT_NEAR(cy[1] / area[1], cy[0] / area[0], slack) << degrees << " degrees, scale " << scale;
        EXPECT_LE(differing, 2 * (240 + 140)) << degrees << " degrees, scale " << scale;
    }
}

// A recoil runs through the same few poses again and again: each is drawn once.
TEST_F(SdlRendererSpriteTest, APoseSeenBeforeIsShownFromItsPicture) {
    const VectorSprite part = Part();
    const Affine2D poses[] = {Placed(part, {160, 100}, 2.0f), Placed(part, {163.3f, 100.6f}, 2.0f, -2.2f),
                              Placed(part, {165.1f, 101.2f}, 2.0f, -3.0f)};
    int made = 0;
    for (int round = 0; round < 3; ++round) {
        for (const Affine2D& pose : poses) {
            Draw(Scene({{&part, nullptr, pose, Color::White()}}, true));
            made += Stats().spritesRasterized;
        }
        EXPECT_EQ(made, 3) << "round " << round;
    }
}

// A zoom stretches its step's picture while the scale changes and makes an exact one when it
// holds still; a new step gets a picture of its own at once.
TEST_F(SdlRendererSpriteTest, ANewScaleIsDrawnAgainOnceItHoldsOrLeavesTheStep) {
    const VectorSprite part = Part();
    const struct {
        float scale;
        int made;
    } frames[] = {
        {2.0f, 1},   // first sight
        {2.02f, 0},  // zooming within the step: stretched
        {2.03f, 0},  // still moving
        {2.03f, 1},  // held: drawn at exactly this scale
        {2.03f, 0},  // and shown from that picture from now on
        {2.4f, 1},   // another step
    };
    for (const auto& f : frames) {
        Draw(Scene({{&part, nullptr, Placed(part, {160, 100}, f.scale), Color::White()}}, true));
        EXPECT_EQ(Stats().spritesRasterized, f.made) << "scale " << f.scale;
        EXPECT_EQ(Stats().spritePictures, 1) << "scale " << f.scale;
    }
}

TEST_F(SdlRendererSpriteTest, TintsAreAppliedToThePictureOrFadeTheLayersOneByOne) {
    const VectorSprite part = Part();
    const struct {
        const char* name;
        Color tint;
        bool asPicture;
    } cases[] = {
        {"untinted", Color::White(), true},
        {"coloured", Color{1.0f, 0.5f, 0.25f, 1}, true},
        // A faded picture would hide what each translucent layer lets through.
        {"faded", Color{1, 1, 1, 0.5f}, false},
    };
    for (const auto& c : cases) {
        const SpriteDraw draw{&part, nullptr, Placed(part, {160, 100}, 2.0f), c.tint};
        const Difference d = WholeAgainstTriangles({draw});
        EXPECT_EQ(Stats().spritePictures, c.asPicture ? 1 : 0) << c.name;
        EXPECT_EQ(Stats().spritesAsTriangles, c.asPicture ? 0 : 1) << c.name;
        EXPECT_LE(d.worst, 4) << c.name;
        EXPECT_LE(d.edgePixels, 4) << c.name;
    }
    EXPECT_EQ(Stats().pictures, 1u) << "a tint is no reason for another picture";
}

TEST_F(SdlRendererSpriteTest, ASpriteOfFewBigShapesIsFilledAsItIs) {
    // A backdrop of bands: its rectangles are filled row by row faster than a picture is copied.
    const engine::SpriteLoadResult loaded = VectorSprite::FromText(
        R"({"size": [300, 180], "layers": [
            {"type": "rect", "rect": [0, 0, 300, 60], "fill": "#30343a"},
            {"type": "rect", "rect": [0, 60, 300, 60], "fill": "#2a2e33"},
            {"type": "rect", "rect": [0, 120, 300, 60], "fill": "#24272b"}
        ]})",
        "bands.json");
    ASSERT_TRUE(loaded.Ok()) << loaded.error;
    const SpriteDraw draw{&*loaded.sprite, nullptr, Placed(*loaded.sprite, {160, 100}, 1.0f), Color::White()};
    const Difference d = WholeAgainstTriangles({draw});
    EXPECT_EQ(Stats().spritesAsTriangles, 1);
    EXPECT_EQ(Stats().pictures, 0u);
    EXPECT_EQ(d.worst, 0);
    EXPECT_EQ(d.edgePixels, 0);
}

// Pictures are kept by the sprite's stamp and the colours its slots get, never by an address: a
// palette changed in place, or a new sprite where a dropped one was, is drawn afresh.
TEST_F(SdlRendererSpriteTest, ChangedColoursOrAReusedAddressGetANewPicture) {
    std::optional<VectorSprite> slot(Part());
    Palette palette;
    palette.Set("body", Color::FromHex(0x2a2e36));
    const Affine2D at = Placed(*slot, {160, 100}, 2.0f);
    const auto shown = [&](const Palette* colours) {
        return Draw(Scene({{&*slot, colours, at, Color::White()}}, true));
    };
    const Rgb before = shown(&palette).At(240, 40);  // the body alone
    palette.Set("body", Color::FromHex(0xc02020));
    const Rgb repainted = shown(&palette).At(240, 40);
    EXPECT_EQ(Stats().spritesRasterized, 1);
    EXPECT_GT(repainted.r, before.r + 60);

    // The same slots, but a layer of another colour: only the sprite itself tells them apart.
    const VectorSprite* const address = &*slot;
    slot.reset();
    slot.emplace(Part("#2a2e36", "#20c040"));
    ASSERT_EQ(&*slot, address);
    const Rgb bolt = shown(&palette).At(100, 130);  // the circle alone
    EXPECT_EQ(Stats().spritesRasterized, 1);
    EXPECT_GT(bolt.g, bolt.r + 60);
}

TEST_F(SdlRendererSpriteTest, APictureIsCutByTheClip) {
    const VectorSprite part = Part();
    DrawList list;
    engine::FillRect(list, {0, 0, kW, kH}, kBackdrop);
    list.PushClip({0, 0, 160, kH});
    list.AddSprite({&part, nullptr, Placed(part, {160, 100}, 2.0f), Color::White()});
    list.PopClip();
    const Pixels pixels = Draw(list);
    EXPECT_EQ(Stats().spritePictures, 1);
    EXPECT_NE(pixels.At(150, 100).g, 153) << "the left half shows";
    for (const int x : {161, 200, 270}) {
        EXPECT_EQ(pixels.At(x, 100).g, 153) << "x=" << x;
        EXPECT_EQ(pixels.At(x, 100).r, 51) << "x=" << x;
    }
}

// More copies of one sprite than it keeps pictures for, each between pixels differently: once
// the pictures are made the scene stays as it is frame after frame instead of taking turns.
TEST_F(SdlRendererSpriteTest, ManyCopiesOfOneSpriteSettle) {
    SdlSpriteCache::Limits limits;
    limits.posesPerSmallSprite = 4;
    Open(limits);
    const VectorSprite part = Part();
    DrawList list;
    engine::FillRect(list, {0, 0, kW, kH}, kBackdrop);
    for (int i = 0; i < 10; ++i) {
        const float f = static_cast<float>(i);
        list.AddSprite(
            {&part, nullptr, Placed(part, {40.0f + 26.3f * f, 60.0f + 7.1f * f}, 0.4f, 3.0f * f), Color::White()});
    }
    Pixels previous = Draw(list);
    for (int frame = 1; frame < 40; ++frame) {
        const Pixels pixels = Draw(list);
        if (frame > 4) {
            EXPECT_EQ(Stats().spritesRasterized, 0) << "frame " << frame;
            const Difference d = Compare(pixels, previous);
            EXPECT_EQ(d.worst, 0) << "frame " << frame;
            EXPECT_EQ(d.edgePixels, 0) << "frame " << frame;
        }
        EXPECT_EQ(Stats().spritePictures, 10);
        previous = pixels;
    }
    EXPECT_LE(Stats().pictures, 4u);
}

}  // namespace

// A sprite seen in perspective (the range gun turned into the view): its shape changes across it,
// so it is drawn as triangles while its view moves, and from a picture of exactly its view once
// the same view comes a second frame running.
TEST_F(SdlRendererSpriteTest, ASpriteSeenInPerspectiveIsShownFromAPictureWhileItsViewHoldsStill) {
    const VectorSprite part = Part();
    // The far end half as far again as the near one: a strong keystone across the sprite.
    const auto view = [](float shift) {
        engine::Matrix4x4 m;
        m.At(0, 0) = 0.0103f;
        m.At(0, 3) = -0.625f + shift;
        m.At(1, 1) = 0.0143f;
        m.At(1, 3) = -0.4f;
        m.At(3, 0) = 0.4f / 120.0f;
        return m;
    };
    const engine::Rect viewport{0, 0, kW, kH};
    const auto scene = [&](const engine::Matrix4x4& toClip, bool whole) {
        DrawList list;
        engine::FillRect(list, {0, 0, kW, kH}, kBackdrop);
        if (whole) {
            list.AddProjectedSprite({&part, nullptr, toClip, viewport, Color::White()});
        } else {
            EXPECT_TRUE(engine::DrawSpriteProjected(list, part, toClip, viewport));
        }
        return list;
    };

    // Moving: every frame a new view, drawn as triangles, no picture made.
    for (int frame = 0; frame < 4; ++frame) {
        Draw(scene(view(0.01f * static_cast<float>(frame)), true));
        EXPECT_EQ(Stats().spritesAsTriangles, 1) << "frame " << frame;
        EXPECT_EQ(Stats().spritesRasterized, 0) << "frame " << frame;
    }
    // Held: the second frame makes the picture, the third only shows it, and both show what the
    // triangles do.
    const Pixels triangles = Draw(scene(view(0.5f), false));
    int covered = 0;
    for (int y = 0; y < kH; ++y) {
        for (int x = 0; x < kW; ++x) {
            covered += std::abs(triangles.At(x, y).g - 153) > 20 || triangles.At(x, y).r > 80 ? 1 : 0;
        }
    }
    ASSERT_GT(covered, 8000);  // the sprite is well inside the screen
    Draw(scene(view(0.5f), true));
    EXPECT_EQ(Stats().spritesAsTriangles, 1);
    for (const int made : {1, 0}) {
        const Pixels whole = Draw(scene(view(0.5f), true));
        EXPECT_EQ(Stats().spritePictures, 1);
        EXPECT_EQ(Stats().spritesRasterized, made);
        const Difference d = Compare(whole, triangles);
        EXPECT_LE(d.worst, 4);
        EXPECT_LE(d.edgePixels, 4);
    }
    // A tint is applied to the picture; a translucent one fades each layer, so it goes as triangles.
    Draw(scene(view(0.5f), true));
    DrawList faded;
    faded.AddProjectedSprite({&part, nullptr, view(0.5f), viewport, Color{1, 1, 1, 0.5f}});
    Draw(faded);
    EXPECT_EQ(Stats().spritesAsTriangles, 1);
    EXPECT_EQ(Stats().spritePictures, 0);
}
