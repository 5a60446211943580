// The SDL2 backend the app runs on: a resizable hi-DPI window (or, headless, an offscreen
// surface that needs no video driver), the renderer that draws the runtime's DrawList, text,
// screenshots, and the events that become input, background and quit. Gamepads start late, on
// request, because their start-up can take seconds on some machines.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "engine/DrawList.h"
#include "engine/Math.h"
#include "engine/sdl/SdlGamepad.h"
#include "engine/sdl/SdlInput.h"
#include "engine/sdl/SdlRenderer.h"

struct SDL_Window;
struct SDL_Renderer;
struct SDL_Surface;

namespace engine {
class Runtime;
}

namespace engine::sdl {

class SdlBackend {
public:
    enum class RendererKind : std::uint8_t {
        Auto,      // the GPU, unless its OpenGL driver draws in software: then SDL's lighter one
        Software,  // SDL's own software renderer
        Gpu,
    };

    static constexpr std::string_view kDefaultFontPath = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

    struct Options {
        bool headless = false;
        // Pixels; 0 means 1280x720 in a window and 1920x1080 headless.
        int width = 0;
        int height = 0;
        bool fullscreen = false;
        RendererKind renderer = RendererKind::Auto;
        std::string fontPath = std::string(kDefaultFontPath);
        std::string title = "Armory";
        // Sprites laid flat are shown from pictures kept between frames; off, they are drawn as
        // their triangles every frame.
        bool cacheSprites = true;
    };

    struct Created {
        std::unique_ptr<SdlBackend> backend;
        std::string error;  // why there is no backend
    };

    // Never aborts: what went wrong comes back as one sentence.
    [[nodiscard]] static Created Create(const Options& options);

    // "auto", "software" or "gpu".
    [[nodiscard]] static std::optional<RendererKind> ParseRendererKind(std::string_view name);

    ~SdlBackend();
    SdlBackend(const SdlBackend&) = delete;
    SdlBackend& operator=(const SdlBackend&) = delete;

    // Makes the runtime draw through this backend every frame (render, then present) at the
    // backend's screen size. The runtime must not step after this backend is gone; Detach first.
    void Attach(Runtime& runtime);
    void Detach(Runtime& runtime);

    // Each loop iteration, before runtime.Step(): SDL's events to input, background and quit.
    void PumpEvents(Runtime& runtime);

    // Clears to black and draws; nothing shows until Present.
    void Render(const DrawList& list);
    void Present();
    [[nodiscard]] bool HasPresented() const { return presented_; }

    // A PNG of what was last rendered; call it before Present (a window's back buffer is
    // undefined after presenting). The reason on failure.
    [[nodiscard]] std::optional<std::string> SaveScreenshot(const std::string& path);
    // Builds the runtime's draw list now, renders it and saves it: a screenshot of what is
    // shown, at any moment between frames.
    [[nodiscard]] std::optional<std::string> SaveScreenshot(Runtime& runtime, const std::string& path);

    // Starts what waits for the first presented frame: the game controller subsystem.
    void StartDeferredDevices();
    // Vibration on the first connected gamepad; false when there is none.
    bool Rumble(float strength01, int milliseconds);

    [[nodiscard]] Vector2 ScreenSize() const;  // drawable pixels
    [[nodiscard]] bool IsHeadless() const { return window_ == nullptr; }
    // SDL's id of the window (0 headless), for matching its events.
    [[nodiscard]] std::uint32_t WindowId() const;
    [[nodiscard]] bool IsSoftware() const { return software_; }
    // Whether Present waits for the display; without it the loop paces itself.
    [[nodiscard]] bool HasVsync() const { return vsync_; }
    [[nodiscard]] const std::string& RendererName() const { return rendererName_; }
    [[nodiscard]] Vector2 MeasureText(std::string_view text, float fontSize);
    [[nodiscard]] const SdlRenderer::Stats& LastFrameStats() const { return drawer_->LastStats(); }
    [[nodiscard]] bool HasGamepad() const { return gamepads_.HasGamepad(); }

private:
    SdlBackend() = default;
    [[nodiscard]] std::optional<std::string> OpenHeadless(const Options& options);
    [[nodiscard]] std::optional<std::string> OpenWindow(const Options& options);
    [[nodiscard]] std::optional<std::string> MakeWindow(const Options& options, bool forGpu);
    [[nodiscard]] std::optional<std::string> MakeSoftwareRenderer();
    [[nodiscard]] std::optional<std::string> MakeGpuRenderer();
    void DestroyRendererAndWindow();
    // Re-reads the window and drawable sizes; returns the drawable's.
    Vector2 RefreshGeometry();
    void UpdateGeometry(Runtime& runtime);

    std::uint32_t subsystems_ = 0;  // SDL_INIT_* flags this backend holds
    bool textStarted_ = false;
    SDL_Window* window_ = nullptr;
    SDL_Surface* surface_ = nullptr;  // the headless render target
    SDL_Renderer* renderer_ = nullptr;
    std::unique_ptr<SdlRenderer> drawer_;
    SdlGamepad gamepads_;
    SdlInput input_{&gamepads_};
    std::string rendererName_;
    bool software_ = false;
    bool vsync_ = false;
    bool presented_ = false;
    bool devicesStarted_ = false;
};

}  // namespace engine::sdl
