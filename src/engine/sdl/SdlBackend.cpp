// Window and renderer creation, the choice between the GPU and the software renderer, frames,
// screenshots and the event pump.
#include "engine/sdl/SdlBackend.h"

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <vector>

#include "engine/Log.h"
#include "engine/Runtime.h"
#include "engine/sdl/SdlLibrary.h"

namespace engine::sdl {

namespace {

// Opens either a real window or an offscreen surface, puts an SDL renderer on it and shows the
// runtime's draw lists there. Create starts the text library, loads the font, opens the target and
// only then makes drawer_, which the screen size, rendering and text measuring rely on. Attach
// hooks the backend into a runtime, whose onDraw then runs Render and Present; PumpEvents feeds
// input and follows size changes. What was started is remembered in subsystems_, textStarted_ and
// the SDL pointers, so the destructor can also undo a half-finished Create.
constexpr int kWindowWidth = 1280;
constexpr int kWindowHeight = 720;
constexpr int kHeadlessWidth = 1920;
constexpr int kHeadlessHeight = 1080;
constexpr int kMinWindowWidth = 480;
constexpr int kMinWindowHeight = 270;
// Headless frames and screenshots have no alpha to speak of: opaque pixels in, opaque PNG out.
constexpr Uint32 kTargetFormat = SDL_PIXELFORMAT_RGB888;

[[nodiscard]] std::string Lowercase(std::string_view text) {
    std::string out(text);
    // The lambda takes unsigned char because std::tolower is undefined for negative values, which
    // a plain char can hold.
    std::transform(out.begin(), out.end(), out.begin(), [](unsigned char c) { return std::tolower(c); });
    return out;
}

// Looks for a part of the name, since drivers add details: "llvmpipe (LLVM, 256 bits)" matches. An
// empty name does not match, so an unknown driver counts as hardware.
[[nodiscard]] bool IsSoftwareGlName(std::string_view glRenderer) {
    const std::string name = Lowercase(glRenderer);
    return name.find("llvmpipe") != std::string::npos || name.find("softpipe") != std::string::npos ||
           name.find("swrast") != std::string::npos || name.find("software rasterizer") != std::string::npos;
}

[[nodiscard]] bool EnvironmentAsksForSoftwareGl() {
    const char* const always = std::getenv("LIBGL_ALWAYS_SOFTWARE");
    // Unset, empty and "0" all mean no; any other value, "false" included, counts as yes.
    if (always != nullptr && always[0] != '\0' && std::string_view(always) != "0") {
        return true;
    }
    const char* const gallium = std::getenv("GALLIUM_DRIVER");
    return gallium != nullptr && IsSoftwareGlName(gallium);
}

// Answers, without loading any OpenGL driver, whether OpenGL would surely be drawn in software.
// Loading a software OpenGL driver only to find that out would cost tens of megabytes.
[[nodiscard]] bool SurelyNoGpu() {
    // The cheap answers come first. A false result means only that software drawing is not
    // certain; OpenWindow then makes a GPU renderer and checks its name.
    if (EnvironmentAsksForSoftwareGl()) {
        return true;
    }
    // SDL names a video driver only once its video subsystem runs, which is why OpenWindow
    // acquires that before asking. A null name decides nothing and the device files are checked
    // instead.
    const char* const driver = SDL_GetCurrentVideoDriver();
    if (driver != nullptr && (std::string_view(driver) == "dummy" || std::string_view(driver) == "offscreen")) {
        return true;
    }
#if defined(__linux__) && !defined(__ANDROID__)
    std::error_code ignored;
    // With the error code, a missing /dev/dri yields an empty walk instead of an exception, and
    // the check goes on to the NVIDIA device file.
    for (const auto& entry : std::filesystem::directory_iterator("/dev/dri", ignored)) {
        const std::string name = entry.path().filename().string();
        if (name.starts_with("renderD") || name.starts_with("card")) {
            return false;
        }
    }
    return !std::filesystem::exists("/dev/nvidia0", ignored);
#else
    // There is no such cheap test here, so the answer is left to the renderer itself.
    return false;
#endif
}

// The OpenGL driver's own name for what draws, for renderers built on OpenGL; empty otherwise.
[[nodiscard]] std::string GlRendererName(SDL_Renderer* renderer) {
    SDL_RendererInfo info{};
    // The prefix covers SDL's "opengl" as well as its "opengles" renderers. Others, such as
    // Direct3D, have no OpenGL context to ask, so they leave here.
    if (SDL_GetRendererInfo(renderer, &info) != 0 || info.name == nullptr ||
        !std::string_view(info.name).starts_with("opengl")) {
        return {};
    }
    constexpr unsigned int kGlRenderer = 0x1F01;
    using GetString = const unsigned char* (*)(unsigned int);
    // Looked up through SDL at run time, so the program need not link OpenGL itself. It needs the
    // context that the renderer has made current.
    const auto getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
    const unsigned char* const name = getString != nullptr ? getString(kGlRenderer) : nullptr;
    // Copied into a string because the text belongs to the driver and the caller may destroy the
    // renderer before logging it.
    return name != nullptr ? std::string(reinterpret_cast<const char*>(name)) : std::string();
}

}  // namespace

// Matches exact lowercase names: "gpu" is accepted, "GPU" is not. An empty result leaves it to the
// caller to report the unknown name.
std::optional<SdlBackend::RendererKind> SdlBackend::ParseRendererKind(std::string_view name) {
    if (name == "auto") {
        return RendererKind::Auto;
    }
    if (name == "software") {
        return RendererKind::Software;
    }
    if (name == "gpu") {
        return RendererKind::Gpu;
    }
    return std::nullopt;
}

SdlBackend::Created SdlBackend::Create(const Options& options) {
    // 0x0 asks for the default size. One zero alone, such as 800x0, is refused, as are negative
    // numbers.
    if (options.width < 0 || options.height < 0 || (options.width == 0) != (options.height == 0)) {
        return {nullptr, "the screen size " + std::to_string(options.width) + "x" + std::to_string(options.height) +
                             " is not a size"};
    }
    // The app handles SIGINT and SIGTERM itself (it flushes the preferences first).
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    // These hints are set before any subsystem starts or a window is made, because that is when
    // SDL reads them.
    SDL_SetHint(SDL_HINT_ORIENTATIONS, "LandscapeLeft LandscapeRight");
    SDL_SetHint(SDL_HINT_APP_NAME, options.title.c_str());

    // From here on a failing return destroys the backend, and its destructor releases just what
    // had been started by then.
    std::unique_ptr<SdlBackend> backend(new SdlBackend());
    if (TTF_Init() != 0) {
        return {nullptr, std::string("the text library cannot start: ") + SDL_GetError()};
    }
    backend->textStarted_ = true;
    std::vector<unsigned char> fontBytes;
    // Loaded before anything is opened, so a bad font path is reported without a window flashing
    // up.
    if (auto problem = SdlText::LoadFont(options.fontPath, fontBytes)) {
        return {nullptr, *problem};
    }

    const std::optional<std::string> problem =
        options.headless ? backend->OpenHeadless(options) : backend->OpenWindow(options);
    if (problem) {
        return {nullptr, *problem};
    }
    SdlRenderer::Options drawing;
    drawing.cacheSprites = options.cacheSprites;
    // Needs the final renderer_, after any fallback to software has replaced the first one. Until
    // this exists ScreenSize reports zero, so RefreshGeometry must come later.
    backend->drawer_ = std::make_unique<SdlRenderer>(backend->renderer_, std::move(fontBytes), drawing);

    SDL_RendererInfo info{};
    if (SDL_GetRendererInfo(backend->renderer_, &info) == 0) {
        backend->rendererName_ = info.name != nullptr ? info.name : "";
        backend->software_ = (info.flags & SDL_RENDERER_SOFTWARE) != 0;
        // SDL's software renderer reports vsync but never waits for the display.
        backend->vsync_ = !backend->software_ && (info.flags & SDL_RENDERER_PRESENTVSYNC) != 0;
    }
    const Vector2 size = backend->RefreshGeometry();
    Log::Debug("SDL backend: " + std::string(options.headless ? "headless" : "window") + ", renderer " +
               backend->rendererName_ + ", " + std::to_string(static_cast<int>(size.x)) + "x" +
               std::to_string(static_cast<int>(size.y)));
    return {std::move(backend), {}};
}

std::optional<std::string> SdlBackend::OpenHeadless(const Options& options) {
    // Events only: no video driver is needed, and tests can still feed events through SDL.
    std::string error;
    if (!AcquireSubsystems(SDL_INIT_EVENTS, error)) {
        return "SDL's events cannot start: " + error;
    }
    // Noted straight after the acquire, so the subsystem is given back even if the surface or
    // renderer below fails.
    subsystems_ |= SDL_INIT_EVENTS;
    const int width = options.width > 0 ? options.width : kHeadlessWidth;
    const int height = options.height > 0 ? options.height : kHeadlessHeight;
    surface_ = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, kTargetFormat);
    if (surface_ == nullptr) {
        return "the offscreen screen of " + std::to_string(width) + "x" + std::to_string(height) +
               " cannot be made: " + SDL_GetError();
    }
    // Draws directly into the memory of surface_, which lets a screenshot use those pixels without
    // reading them back. The surface must therefore outlive the renderer.
    renderer_ = SDL_CreateSoftwareRenderer(surface_);
    if (renderer_ == nullptr) {
        return std::string("the offscreen renderer cannot be made: ") + SDL_GetError();
    }
    return std::nullopt;
}

std::optional<std::string> SdlBackend::MakeWindow(const Options& options, bool forGpu) {
    Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    if (options.fullscreen) {
        flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    }
    if (forGpu) {
        // Asked for up front: otherwise SDL makes the window a second time for OpenGL.
        SDL_RendererInfo info{};
        const int drivers = SDL_GetNumRenderDrivers();
        // Stops at the first accelerated driver, as SDL tries them in this order when left to
        // choose. With "direct3d" ahead of "opengl" the loop ends at "direct3d" and the OpenGL
        // flag stays off.
        for (int i = 0; i < drivers; ++i) {
            if (SDL_GetRenderDriverInfo(i, &info) == 0 && (info.flags & SDL_RENDERER_ACCELERATED) != 0) {
                if (info.name != nullptr && std::string_view(info.name).starts_with("opengl")) {
                    flags |= SDL_WINDOW_OPENGL;
                }
                break;
            }
        }
    }
    const int width = options.width > 0 ? options.width : kWindowWidth;
    const int height = options.height > 0 ? options.height : kWindowHeight;
    window_ =
        SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height, flags);
    if (window_ == nullptr) {
        return "the window cannot be opened: " + std::string(SDL_GetError());
    }
    // Dragging may not make it smaller than this, but a smaller size asked for is kept.
    SDL_SetWindowMinimumSize(window_, std::min(width, kMinWindowWidth), std::min(height, kMinWindowHeight));
    return std::nullopt;
}

std::optional<std::string> SdlBackend::MakeSoftwareRenderer() {
    renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
    if (renderer_ == nullptr) {
        return "the software renderer cannot be made: " + std::string(SDL_GetError());
    }
    return std::nullopt;
}

// Returns SDL's bare reason, unlike MakeSoftwareRenderer, because OpenWindow puts it into either
// an error sentence or a log line.
std::optional<std::string> SdlBackend::MakeGpuRenderer() {
    renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
    if (renderer_ == nullptr) {
        return std::string(SDL_GetError());
    }
    return std::nullopt;
}

// The renderer goes first because it draws into the window. Clearing the pointers lets OpenWindow
// call this before a second try and the destructor call it again without freeing twice.
void SdlBackend::DestroyRendererAndWindow() {
    if (renderer_ != nullptr) {
        SDL_DestroyRenderer(renderer_);
        renderer_ = nullptr;
    }
    if (window_ != nullptr) {
        SDL_DestroyWindow(window_);
        window_ = nullptr;
    }
}

std::optional<std::string> SdlBackend::OpenWindow(const Options& options) {
    std::string error;
    if (!AcquireSubsystems(SDL_INIT_VIDEO, error)) {
        return "there is no display to open a window on (" + error + "); run with --headless to play without one";
    }
    subsystems_ |= SDL_INIT_VIDEO;

    // An explicit GPU request skips the guess about the machine, an explicit software request
    // never tries the GPU, and Auto tries it unless it would surely be software.
    bool gpu = options.renderer == RendererKind::Gpu || (options.renderer == RendererKind::Auto && !SurelyNoGpu());
    if (gpu) {
        std::optional<std::string> failed = MakeWindow(options, true);
        if (!failed) {
            failed = MakeGpuRenderer();
        }
        // Someone who asked for the GPU gets the error; Auto goes on to the software renderer.
        if (failed && options.renderer == RendererKind::Gpu) {
            return "no GPU renderer can be made: " + *failed;
        }
        const std::string glName = failed ? std::string() : GlRendererName(renderer_);
        // A software OpenGL driver is turned down under Auto only. An explicit GPU request keeps
        // it, since that renderer was made as asked.
        if (failed || (options.renderer == RendererKind::Auto && IsSoftwareGlName(glName))) {
            Log::Debug(failed ? "No GPU renderer (" + *failed + "); using SDL's software renderer"
                              : "OpenGL draws in software here (" + glName + "); using SDL's software renderer");
            // A fresh window without OpenGL, so that the software renderer can present straight
            // to the window system.
            DestroyRendererAndWindow();
            // Sends control into the block below, which is a separate test and not an else so that
            // both a refused GPU and one never tried end up there.
            gpu = false;
        }
    }
    if (!gpu) {
        // Without this SDL would show the software renderer's frame through an OpenGL texture:
        // on a machine without a GPU that costs about 100 MB and several ms a frame.
        SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
        // Must follow the hint above, which SDL consults when it sets up how the window's frame is
        // shown, and needs window_ to be empty, as it overwrites the pointer.
        if (auto problem = MakeWindow(options, false)) {
            return problem;
        }
        if (auto problem = MakeSoftwareRenderer()) {
            return problem;
        }
    }
    return std::nullopt;
}

SdlBackend::~SdlBackend() {
    drawer_.reset();  // its textures and fonts go before the renderer and the text library
    gamepads_.CloseAll();
    // Controllers are closed above while their subsystem still runs. The bit is tested too,
    // because devicesStarted_ is also set when headless or when the start failed.
    if (devicesStarted_ && (subsystems_ & SDL_INIT_GAMECONTROLLER) != 0) {
        ReleaseSubsystems(SDL_INIT_GAMECONTROLLER);
    }
    DestroyRendererAndWindow();
    // Freed after the renderer, which was drawing into it when headless.
    if (surface_ != nullptr) {
        SDL_FreeSurface(surface_);
    }
    if (textStarted_) {
        TTF_Quit();
    }
    // The bits record this object's own acquires, so each release here matches one of them.
    if ((subsystems_ & SDL_INIT_VIDEO) != 0) {
        ReleaseSubsystems(SDL_INIT_VIDEO);
    }
    if ((subsystems_ & SDL_INIT_EVENTS) != 0) {
        ReleaseSubsystems(SDL_INIT_EVENTS);
    }
}

// SDL does not use 0 as a window id, so it can stand for having no window.
std::uint32_t SdlBackend::WindowId() const { return window_ != nullptr ? SDL_GetWindowID(window_) : 0; }

Vector2 SdlBackend::ScreenSize() const { return drawer_ != nullptr ? drawer_->OutputSize() : Vector2{}; }

// The two sizes differ on high-density displays: a 1280x720 window may have 2560x1440 pixels to
// draw on. Input needs both to relate window positions to screen pixels. Without a window they are
// the same.
Vector2 SdlBackend::RefreshGeometry() {
    const Vector2 drawable = ScreenSize();
    Vector2 windowSize = drawable;
    if (window_ != nullptr) {
        int w = 0;
        int h = 0;
        SDL_GetWindowSize(window_, &w, &h);
        windowSize = {static_cast<float>(w), static_cast<float>(h)};
    }
    input_.SetGeometry(windowSize, drawable);
    return drawable;
}

// Input hears of the new geometry in either case, but the runtime keeps its last usable size when
// a side is zero.
void SdlBackend::UpdateGeometry(Runtime& runtime) {
    const Vector2 drawable = RefreshGeometry();
    if (drawable.x > 0.0f && drawable.y > 0.0f) {  // a minimised window can report nothing
        runtime.SetScreenSize(drawable);
    }
}

void SdlBackend::Attach(Runtime& runtime) {
    UpdateGeometry(runtime);
    runtime.SetDrawingEnabled(true);
    // The renderer shows sprites laid flat from pictures it keeps.
    runtime.drawList().KeepSpritesWhole(drawer_->options().cacheSprites);
    // The callback holds this, so Detach must run before the backend is destroyed if the runtime
    // lives on.
    runtime.onDraw = [this](const DrawList& list) {
        Render(list);
        Present();
    };
}

// Undoes what Attach set: with onDraw empty and drawing off the runtime no longer reaches this
// backend, and the draw list stops keeping sprites whole for it.
void SdlBackend::Detach(Runtime& runtime) {
    input_.ReleaseBackground(runtime);
    runtime.onDraw = nullptr;
    runtime.SetDrawingEnabled(false);
    runtime.drawList().KeepSpritesWhole(false);
}

void SdlBackend::PumpEvents(Runtime& runtime) {
    SDL_Event event{};
    // Empties the whole queue, so several events that arrived since the last pump are handled in
    // order within one call.
    while (SDL_PollEvent(&event) != 0) {
        input_.Handle(event, runtime);
        // SDL sends this event for sizes set by the program as well as by the user, so one test
        // covers dragging and switching to fullscreen.
        if (event.type == SDL_WINDOWEVENT && event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
            UpdateGeometry(runtime);
        }
    }
}

void SdlBackend::Render(const DrawList& list) { drawer_->Render(list); }

void SdlBackend::Present() {
    // A window swaps in the finished frame, which may wait for the display under vsync. Headless
    // has nothing to swap; the flush makes SDL's batched drawing land in surface_.
    if (window_ != nullptr) {
        SDL_RenderPresent(renderer_);
    } else {
        SDL_RenderFlush(renderer_);
    }
    presented_ = true;
}

// Headless saves surface_ itself, while a window is first read back into a temporary surface of
// the drawable's size. An empty result means the file was written.
std::optional<std::string> SdlBackend::SaveScreenshot(const std::string& path) {
    SDL_Surface* pixels = surface_;
    if (pixels != nullptr) {
        SDL_RenderFlush(renderer_);  // SDL batches drawing until it is needed
    } else {
        const Vector2 size = ScreenSize();
        pixels =
            SDL_CreateRGBSurfaceWithFormat(0, static_cast<int>(size.x), static_cast<int>(size.y), 32, kTargetFormat);
        if (pixels == nullptr ||
            SDL_RenderReadPixels(renderer_, nullptr, kTargetFormat, pixels->pixels, pixels->pitch) != 0) {
            // The reason is copied before the surface is freed, because later SDL calls may
            // replace the error text. Freeing is fine even if the surface was never made, as SDL
            // ignores null.
            const std::string reason = SDL_GetError();
            SDL_FreeSurface(pixels);
            return "the screen cannot be read for the screenshot " + path + ": " + reason;
        }
    }
    const int saved = IMG_SavePNG(pixels, path.c_str());
    const std::string reason = saved != 0 ? SDL_GetError() : "";
    // Frees the temporary copy only; surface_ stays, since the headless renderer goes on drawing
    // into it.
    if (pixels != surface_) {
        SDL_FreeSurface(pixels);
    }
    if (saved != 0) {
        return "the screenshot " + path + " cannot be written: " + reason;
    }
    return std::nullopt;
}

// Builds and draws a new frame from the runtime's present state and reads it back without
// presenting, so taking the picture does not swap the window's frame.
std::optional<std::string> SdlBackend::SaveScreenshot(Runtime& runtime, const std::string& path) {
    runtime.BuildDrawList();
    Render(runtime.drawList());
    return SaveScreenshot(path);
}

void SdlBackend::StartDeferredDevices() {
    if (devicesStarted_) {
        return;
    }
    // Set before the attempt, so a failed start is warned about once and not tried again on later
    // calls.
    devicesStarted_ = true;
    if (IsHeadless()) {
        return;  // scripts and tests drive input themselves
    }
    const auto start = std::chrono::steady_clock::now();
    std::string error;
    if (!AcquireSubsystems(SDL_INIT_GAMECONTROLLER, error)) {
        Log::Warning("Gamepads are not available: " + error);
        return;
    }
    // Recorded only after success; the destructor relies on this bit to decide whether there is
    // anything to release.
    subsystems_ |= SDL_INIT_GAMECONTROLLER;
    // Controllers already plugged in arrive as "device added" events in the next pump.
    const auto took = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start);
    Log::Debug("Gamepad support started in " + std::to_string(took.count()) + " ms");
}

bool SdlBackend::Rumble(float strength01, int milliseconds) { return gamepads_.Rumble(strength01, milliseconds); }

Vector2 SdlBackend::MeasureText(std::string_view text, float fontSize) {
    // Measures at the pixel size that PixelSizeFor derives from the font size, not at the raw
    // value. It needs drawer_, which a backend returned by Create has.
    return drawer_->text().Measure(text, SdlText::PixelSizeFor(fontSize));
}

}  // namespace engine::sdl
