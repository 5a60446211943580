// A busy frame at 1280x720 on SDL's software renderer: 400 polygons (rounded rectangles,
// circles, quads), alpha overlays and 40 texts drawn through the engine, against the same
// triangles handed straight to SDL_RenderGeometry, frame for frame in one run. Reports the
// medians and 99th percentiles of both and the engine's overhead over raw SDL. The raw path
// draws no text (text needs the engine's font cache), so the ratio compares the triangle
// frames and the full engine frame is reported beside them.
//
// The baseline talks to SDL directly: this is the one file outside src/engine/sdl that does,
// because measuring SDL itself is its purpose.
#include <SDL.h>
#include <SDL_ttf.h>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <vector>

#include "BenchStats.h"
#include "engine/DrawList.h"
#include "engine/Tessellator.h"
#include "engine/sdl/SdlBackend.h"
#include "engine/sdl/SdlRenderer.h"
#include "engine/sdl/SdlText.h"

using namespace engine;

namespace {

using benchsupport::Percentile;

constexpr int kWidth = 1280;
constexpr int kHeight = 720;

void BuildBusyFrame(DrawList& list, int frame, bool withText) {
    list.Clear();
    const float shift = static_cast<float>(frame % 40);
    for (int i = 0; i < 400; ++i) {
        const float x = static_cast<float>((i * 97) % (kWidth - 80)) + shift;
        const float y = static_cast<float>((i * 53) % (kHeight - 60));
        const Color c = Color::FromHex(0x8a9099).WithAlpha(i % 3 == 0 ? 0.6f : 1.0f);
        switch (i % 3) {
            case 0:
                FillRoundedRect(list, {x, y, 70, 44}, 10, c);
                break;
            case 1:
                FillCircle(list, {x + 24, y + 24}, 22, Color::FromHex(0xf0a020));
                break;
            default:
                FillQuad(list, {x, y}, {x + 60, y + 8}, {x + 52, y + 50}, {x + 6, y + 40}, c);
                break;
        }
    }
    for (int i = 0; i < 6; ++i) {  // alpha overlays across big parts of the screen
        FillRect(list, {static_cast<float>(i * 180), 0, 420, kHeight}, Color::Black().WithAlpha(0.25f));
    }
    if (withText) {
        for (int i = 0; i < 40; ++i) {
            list.AddText("Magazine " + std::to_string(i % 20),
                         {static_cast<float>((i % 8) * 150), static_cast<float>((i / 8) * 130), 150, 40}, 28,
                         Color::FromHex(0xe8e8e8));
        }
    }
}

std::vector<SDL_Vertex> ToSdl(const DrawList& list) {
    std::vector<SDL_Vertex> out;
    for (const std::uint32_t index : list.Indices()) {
        const DrawVertex& v = list.Vertices()[index];
        out.push_back({{v.position.x, static_cast<float>(kHeight) - v.position.y},
                       {static_cast<Uint8>(v.color.r * 255.0f), static_cast<Uint8>(v.color.g * 255.0f),
                        static_cast<Uint8>(v.color.b * 255.0f), static_cast<Uint8>(v.color.a * 255.0f)},
                       {0, 0}});
    }
    return out;
}

void BM_BusyFrameEngineVersusRawSdl(benchmark::State& state) {
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, kWidth, kHeight, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(surface);
    TTF_Init();
    std::vector<unsigned char> font;
    if (const auto problem = sdl::SdlText::LoadFont(std::string(sdl::SdlBackend::kDefaultFontPath), font)) {
        state.SkipWithError(problem->c_str());
        return;
    }
    {
        sdl::SdlRenderer engineRenderer(renderer, font);
        DrawList list;
        std::vector<double> engineMs;
        std::vector<double> engineTextMs;
        std::vector<double> rawMs;
        using Clock = std::chrono::steady_clock;
        auto ms = [](Clock::time_point a, Clock::time_point b) {
            return std::chrono::duration<double, std::milli>(b - a).count();
        };
        int frame = 0;
        for (auto _ : state) {
            // Engine, triangles only: building the list is part of the engine's cost.
            auto t0 = Clock::now();
            BuildBusyFrame(list, frame, false);
            engineRenderer.Render(list);
            SDL_RenderFlush(renderer);
            auto t1 = Clock::now();
            engineMs.push_back(ms(t0, t1));

            // The same triangles, already in SDL's form, in one call.
            const std::vector<SDL_Vertex> vertices = ToSdl(list);
            t0 = Clock::now();
            SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
            SDL_RenderClear(renderer);
            SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
            SDL_RenderGeometry(renderer, nullptr, vertices.data(), static_cast<int>(vertices.size()), nullptr, 0);
            SDL_RenderFlush(renderer);
            t1 = Clock::now();
            rawMs.push_back(ms(t0, t1));

            // The full engine frame with its 40 texts.
            t0 = Clock::now();
            BuildBusyFrame(list, frame, true);
            engineRenderer.Render(list);
            SDL_RenderFlush(renderer);
            t1 = Clock::now();
            engineTextMs.push_back(ms(t0, t1));
            ++frame;
        }
        state.counters["engine_median_ms"] = Percentile(engineMs, 0.5);
        state.counters["engine_p99_ms"] = Percentile(engineMs, 0.99);
        state.counters["raw_median_ms"] = Percentile(rawMs, 0.5);
        state.counters["raw_p99_ms"] = Percentile(rawMs, 0.99);
        state.counters["ratio_median"] = Percentile(engineMs, 0.5) / Percentile(rawMs, 0.5);
        state.counters["ratio_p99"] = Percentile(engineMs, 0.99) / Percentile(rawMs, 0.99);
        state.counters["with_text_median_ms"] = Percentile(engineTextMs, 0.5);
        state.counters["with_text_p99_ms"] = Percentile(engineTextMs, 0.99);
        state.counters["triangles"] = static_cast<double>(list.TriangleCount());
    }
    SDL_DestroyRenderer(renderer);
    SDL_FreeSurface(surface);
    TTF_Quit();
}
BENCHMARK(BM_BusyFrameEngineVersusRawSdl)->Unit(benchmark::kMillisecond)->Iterations(300);

}  // namespace
