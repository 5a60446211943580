// Drawing a DrawList through the headless SDL backend, checked on the saved PNG: the y flip,
// colours and gradients, blending, nested clips, text placement, and how few submits it takes.
#include <gtest/gtest.h>

#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "TestSupport.h"
#include "engine/DrawList.h"
#include "engine/sdl/SdlBackend.h"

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
