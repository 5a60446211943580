// The backend as the app uses it: creation and its failures, the window path on SDL's dummy
// video driver, attaching to a runtime, events pumped from SDL's queue, screenshots.
#include <gtest/gtest.h>

#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>

#include <array>
#include <cstdio>
#include <memory>
#include <string>

#include "TestSupport.h"
#include "engine/DrawList.h"
#include "engine/Runtime.h"
#include "engine/sdl/SdlBackend.h"
#include "engine/sdl/SdlTestEvents.h"

using engine::Color;
using engine::DrawList;
using engine::DrawVertex;
using engine::Runtime;
using namespace testsupport;
using engine::Vector2;
using engine::sdl::SdlBackend;

namespace {

// Picks SDL's dummy video driver for one test: a window path that needs no display.
class DummyVideo {
public:
    // SDL reads this hint when its video subsystem starts, so the guard has to be made before the
    // backend is created.
    DummyVideo() { SDL_SetHint(SDL_HINT_VIDEODRIVER, "dummy"); }
    // Locals are destroyed in reverse order, so a guard declared first clears the hint after the
    // backend has gone, also when a failed ASSERT leaves the test early.
    ~DummyVideo() { SDL_ResetHint(SDL_HINT_VIDEODRIVER); }
    // A copy would clear the hint while the first guard still needs it.
    DummyVideo(const DummyVideo&) = delete;
    DummyVideo& operator=(const DummyVideo&) = delete;
};

// The colour of one pixel of a PNG, the point given with the origin at the bottom-left;
// -1s when there is no such pixel.
std::array<int, 3> PixelOf(const std::string& path, int x, int y) {
    SDL_Surface* const loaded = IMG_Load(path.c_str());
    if (loaded == nullptr || x < 0 || y < 0 || x >= loaded->w || y >= loaded->h) {
        // SDL_FreeSurface accepts null, so one branch serves both a failed load and a point
        // outside the picture.
        SDL_FreeSurface(loaded);
        return {-1, -1, -1};
    }
    // RGBA32 puts the bytes in the order red, green, blue, alpha on any machine, whatever format
    // the PNG was loaded in.
    SDL_Surface* const rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
    // Surface rows run from the top, so y = 5 in a picture 200 high is row 194. Rows are stepped
    // by pitch because they may be padded beyond four bytes a pixel.
    const auto* p = static_cast<const Uint8*>(rgba->pixels) + (rgba->h - 1 - y) * rgba->pitch + x * 4;
    const std::array<int, 3> rgb{p[0], p[1], p[2]};
    SDL_FreeSurface(rgba);
    return rgb;
}

// The point given is the bottom-left corner. The two triangles share the diagonal from corner 0 to
// corner 2.
void AddSquare(DrawList& list, float x, float y, float size, Color color) {
    const std::array<DrawVertex, 4> v{DrawVertex{{x, y}, color}, DrawVertex{{x + size, y}, color},
                                      DrawVertex{{x + size, y + size}, color}, DrawVertex{{x, y + size}, color}};
    const std::array<std::uint32_t, 6> i{0, 1, 2, 0, 2, 3};
    list.AddTriangles(v, i);
}

TEST(SdlBackendTest, CreationFailuresComeBackAsSentences) {
    SdlBackend::Options missingFont;
    missingFont.headless = true;
    missingFont.fontPath = "/nonexistent/Font.ttf";
    const SdlBackend::Created noFont = SdlBackend::Create(missingFont);
    EXPECT_EQ(noFont.backend, nullptr);
    EXPECT_NE(noFont.error.find("/nonexistent/Font.ttf"), std::string::npos) << noFont.error;

    testsupport::TempDir dir("armory-sdl-font");
    const std::string notAFont = (dir.path() / "font.ttf").string();
    {
        // A file that exists but holds no font reaches a different failure from a missing one. It
        // is closed before Create reads it, so the text is on disk.
        std::FILE* f = std::fopen(notAFont.c_str(), "wb");
        ASSERT_NE(f, nullptr);
        std::fputs("not a font", f);
        std::fclose(f);
    }
    SdlBackend::Options badFont = missingFont;
    badFont.fontPath = notAFont;
    const SdlBackend::Created bad = SdlBackend::Create(badFont);
    EXPECT_EQ(bad.backend, nullptr);
    EXPECT_NE(bad.error.find("cannot be read"), std::string::npos) << bad.error;

    SdlBackend::Options halfSize;
    halfSize.headless = true;
    // Only the width is given. Half a size is refused with a message, not completed from a
    // default.
    halfSize.width = 640;
    const SdlBackend::Created half = SdlBackend::Create(halfSize);
    EXPECT_EQ(half.backend, nullptr);
    EXPECT_FALSE(half.error.empty());
}

TEST(SdlBackendTest, HeadlessDefaultsToFullHdAndScreenshotsReportBadPaths) {
    SdlBackend::Options options;
    options.headless = true;
    SdlBackend::Created created = SdlBackend::Create(options);
    ASSERT_NE(created.backend, nullptr) << created.error;
    EXPECT_TRUE(created.backend->IsHeadless());
    // With neither width nor height given, the size is 1920 by 1080.
    EXPECT_EQ(created.backend->ScreenSize(), (Vector2{1920, 1080}));
    const auto problem = created.backend->SaveScreenshot("/nonexistent/folder/shot.png");
    // A value here is the problem as text; an empty optional means the picture was saved.
    ASSERT_TRUE(problem.has_value());
    EXPECT_NE(problem->find("/nonexistent/folder/shot.png"), std::string::npos) << *problem;
}

TEST(SdlBackendTest, RendererNamesParse) {
    EXPECT_EQ(SdlBackend::ParseRendererKind("auto"), SdlBackend::RendererKind::Auto);
    EXPECT_EQ(SdlBackend::ParseRendererKind("software"), SdlBackend::RendererKind::Software);
    EXPECT_EQ(SdlBackend::ParseRendererKind("gpu"), SdlBackend::RendererKind::Gpu);
    // Names are matched by exact case, and an unknown one gives no value instead of falling back
    // to Auto.
    EXPECT_EQ(SdlBackend::ParseRendererKind("GPU"), std::nullopt);
}

TEST(SdlBackendTest, AWindowOnTheDummyDriverDrawsTheRuntimesFramesAndScreenshotsThem) {
    const DummyVideo dummy;
    SdlBackend::Options options;
    options.width = 320;
    options.height = 200;
    SdlBackend::Created created = SdlBackend::Create(options);
    ASSERT_NE(created.backend, nullptr) << created.error;
    SdlBackend& backend = *created.backend;
    EXPECT_FALSE(backend.IsHeadless());
    // The renderer option is left at its default, which settles for software drawing on the dummy
    // driver.
    EXPECT_TRUE(backend.IsSoftware()) << backend.RendererName();
    EXPECT_EQ(backend.ScreenSize(), (Vector2{320, 200}));

    Runtime rt;
    backend.Attach(rt);
    // Attaching passes the screen size on at once, before any frame has run.
    EXPECT_EQ(rt.ScreenSize(), (Vector2{320, 200}));
    // The blue square covers 20 pixels from the bottom-left corner, so (5, 5) is inside it and (5,
    // 150) shows the background. A picture saved upside down would fail the first check.
    rt.AddDrawPass(Runtime::kDrawWorld, [](DrawList& list) { AddSquare(list, 0, 0, 20, Color{0, 0, 1, 1}); });
    EXPECT_FALSE(backend.HasPresented());
    rt.RunFrames(1);
    EXPECT_TRUE(backend.HasPresented());

    // Between frames the screenshot draws what is shown again, since a presented back buffer
    // cannot be read.
    testsupport::TempDir dir("armory-sdl-window");
    const std::string path = (dir.path() / "window.png").string();
    const auto problem = backend.SaveScreenshot(rt, path);
    ASSERT_FALSE(problem.has_value()) << *problem;
    EXPECT_EQ(PixelOf(path, 5, 5), (std::array<int, 3>{0, 0, 255}));
    EXPECT_EQ(PixelOf(path, 5, 150), (std::array<int, 3>{0, 0, 0}));

    // A resized window is a new screen size for the game, and frames are drawn at it.
    SDL_SetWindowSize(SDL_GetWindowFromID(backend.WindowId()), 400, 300);
    // The runtime learns of the new size only when the window's event is pumped.
    backend.PumpEvents(rt);
    EXPECT_EQ(rt.ScreenSize(), (Vector2{400, 300}));
    rt.RunFrames(1);
    const std::string resized = (dir.path() / "resized.png").string();
    ASSERT_FALSE(backend.SaveScreenshot(rt, resized).has_value());
    EXPECT_EQ(PixelOf(resized, 5, 5), (std::array<int, 3>{0, 0, 255}));
    // This point lies outside the old 320 by 200, so black instead of -1s shows that the picture
    // itself has grown.
    EXPECT_EQ(PixelOf(resized, 390, 290), (std::array<int, 3>{0, 0, 0}));
    // The runtime is declared after the backend and so is destroyed first; detaching ends the link
    // while both exist.
    backend.Detach(rt);
}

TEST(SdlBackendTest, AskingForAGpuWhereThereIsNoneIsAnError) {
    const DummyVideo dummy;
    SdlBackend::Options options;
    // Asking for Gpu outright is a demand: creation fails instead of settling for the software
    // renderer that the default accepts on this driver.
    options.renderer = SdlBackend::RendererKind::Gpu;
    const SdlBackend::Created created = SdlBackend::Create(options);
    EXPECT_EQ(created.backend, nullptr);
    EXPECT_NE(created.error.find("GPU"), std::string::npos) << created.error;
}

// The whole path: events pushed into SDL's queue, pumped by the backend into the runtime.
TEST(SdlBackendTest, PumpedEventsReachTheRuntimeAtTheBackendsScreenSize) {
    SdlBackend::Options options;
    options.headless = true;
    options.width = 800;
    options.height = 600;
    SdlBackend::Created created = SdlBackend::Create(options);
    ASSERT_NE(created.backend, nullptr) << created.error;
    SdlBackend& backend = *created.backend;
    Runtime rt;
    backend.Attach(rt);
    EXPECT_EQ(rt.ScreenSize(), (Vector2{800, 600}));

    // SDL's queue is shared by the whole process, so events left by earlier tests are thrown away
    // first.
    SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    SDL_Event down = MouseButton(SDL_MOUSEBUTTONDOWN, 30, 100);
    SDL_Event key = Key(SDL_KEYDOWN, SDLK_ESCAPE);
    // SDL_PushEvent returns 1 when the event was queued, 0 when a filter dropped it and a negative
    // number on failure.
    ASSERT_EQ(SDL_PushEvent(&down), 1) << SDL_GetError();
    ASSERT_EQ(SDL_PushEvent(&key), 1) << SDL_GetError();
    backend.PumpEvents(rt);
    rt.RunFrames(1);
    EXPECT_TRUE(rt.input().PointerDown());
    // SDL measures y from the top and the engine from the bottom: 600 - 100 = 500.
    EXPECT_EQ(rt.input().PointerPosition(), (Vector2{30, 500}));
    EXPECT_TRUE(rt.input().BackPressed());

    SDL_Event minimised = Window(SDL_WINDOWEVENT_MINIMIZED);
    ASSERT_EQ(SDL_PushEvent(&minimised), 1);
    backend.PumpEvents(rt);
    rt.RunFrames(1);
    EXPECT_TRUE(rt.InBackground());
    // Detaching gives back the background the window held.
    backend.Detach(rt);
    // The change of background is looked at after a frame has run, both on entering and on
    // leaving.
    rt.RunFrames(1);
    EXPECT_FALSE(rt.InBackground());
}

}  // namespace
