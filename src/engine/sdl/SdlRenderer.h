// Submits a frame's DrawList to an SDL renderer: the draw list's bottom-left screen pixels
// flipped to SDL's top-left ones, each run of triangles in one geometry call, text from the
// text cache tinted to its colour, clip rectangles nested by intersection, and sprites laid flat
// from the pictures of the sprite cache (drawn once by SDL's own software rasterizer, so they
// look as the triangles would there) or, where a picture cannot show them exactly, as triangles.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "engine/DrawList.h"
#include "engine/Math.h"
#include "engine/sdl/SdlSpriteCache.h"
#include "engine/sdl/SdlText.h"

struct SDL_Renderer;
struct SDL_Surface;
struct SDL_Vertex;
struct SDL_Color;

namespace engine::sdl {

class SdlRenderer {
public:
    // What the last Render did, for tests and benchmarks.
    struct Stats {
        int geometryCalls = 0;
        int rectFills = 0;  // rectangles the software renderer filled instead of rasterizing
        int textDraws = 0;
        int clipChanges = 0;
        std::size_t triangles = 0;
        std::size_t textTextures = 0;  // in the cache after the frame
        std::size_t fonts = 0;
        int spritePictures = 0;      // sprites shown from a picture
        int spritesRasterized = 0;   // pictures made for this frame
        int spritesAsTriangles = 0;  // sprites a picture could not show
        std::size_t pictures = 0;    // in the sprite cache after the frame
        std::size_t pictureBytes = 0;
    };

    struct Options {
        // Sprites laid flat are shown from pictures; off, every sprite is drawn as triangles.
        bool cacheSprites = true;
        SdlSpriteCache::Limits spriteLimits;
    };

    // `renderer` stays owned by the caller and must outlive this.
    SdlRenderer(SDL_Renderer* renderer, std::vector<unsigned char> fontBytes);
    SdlRenderer(SDL_Renderer* renderer, std::vector<unsigned char> fontBytes, Options options);
    ~SdlRenderer();
    SdlRenderer(const SdlRenderer&) = delete;
    SdlRenderer& operator=(const SdlRenderer&) = delete;

    // Clears to black and draws the list; presenting is the caller's.
    void Render(const DrawList& list);
    // Draws the list over what the target holds, without clearing it first.
    void DrawOver(const DrawList& list);

    [[nodiscard]] Vector2 OutputSize() const;
    [[nodiscard]] const Stats& LastStats() const { return stats_; }
    [[nodiscard]] const Options& options() const { return options_; }
    [[nodiscard]] SdlText& text() { return text_; }

    // Screen pixels (bottom-left origin) to the renderer's whole pixels, top-left origin.
    struct PixelRect {
        int x = 0;
        int y = 0;
        int w = 0;
        int h = 0;
        bool operator==(const PixelRect&) const = default;
    };
    [[nodiscard]] static PixelRect ToPixels(const Rect& rect, float outputHeight);

private:
    struct FlatRect;
    struct FlatPlacement;

    static void ConvertVertices(const DrawList& list, float outputHeight, std::vector<SDL_Vertex>& out);
    void DrawTriangles(const DrawList& list, const std::vector<SDL_Vertex>& vertices, std::uint32_t firstIndex,
                       std::uint32_t indexCount);
    void Submit(const DrawList& list, const std::vector<SDL_Vertex>& vertices, std::uint32_t firstIndex,
                std::uint32_t count, bool blend);
    [[nodiscard]] static std::optional<FlatRect> AsFlatRect(const std::vector<SDL_Vertex>& vertices,
                                                            const std::uint32_t* six);
    void DrawFlatSprite(const SpriteDraw& draw, float outputHeight);
    [[nodiscard]] static std::optional<FlatPlacement> PlacementOf(const SpriteDraw& draw, float outputHeight);
    [[nodiscard]] std::optional<SdlSpriteCache::Picture> MakePicture(const SpriteDraw& draw,
                                                                     const SdlSpriteCache::Pose& pose,
                                                                     float outputHeight);
    // A cleared surface of this size to draw a picture on, borrowing the picture buffer's pixels.
    [[nodiscard]] SDL_Surface* PictureSurface(int width, int height);
    void ShowPicture(const SdlSpriteCache::Picture& picture, const SdlSpriteCache::Pose& pose, Color tint);
    void DrawSpriteAsTriangles(const SpriteDraw& draw, float outputHeight);
    // Slot colours of a sprite as a draw resolves them, into slotColors_.
    void ResolveSlotColors(const VectorSprite& sprite, const Palette* palette);
    // A texture of what `triangles` paint on clear pixels, in straight alpha; null if SDL cannot.
    [[nodiscard]] SDL_Texture* TextureOf(const DrawList& triangles, int width, int height);
    void DrawProjectedSprite(const ProjectedSpriteDraw& draw, float outputHeight);
    void DrawProjectedAsTriangles(const ProjectedSpriteDraw& draw, float outputHeight);
    // A picture of the sprite exactly as this view shows it (its texture null when a picture would
    // not pay: few big shapes, or too large).
    struct StillView;
    [[nodiscard]] StillView MakeStillView(const ProjectedSpriteDraw& draw, float outputHeight);
    void EvictStillViews();
    void FillFlatRect(const FlatRect& rect);
    void FillPixels(int x, int y, int w, int h, const SDL_Color& color);
    void DrawText(const DrawList& list, const DrawCommand& command, float outputHeight);
    void ApplyClip(float outputHeight);

    SDL_Renderer* renderer_ = nullptr;
    bool software_ = false;  // SDL's software renderer: blending and triangles are dear
    Options options_;
    SdlText text_;
    SdlSpriteCache sprites_;
    // Kept between frames so a steady frame converts into the same storage.
    std::vector<SDL_Vertex> vertices_;
    DrawList spriteTriangles_;  // one sprite's triangles, for a picture or drawn as they are
    std::vector<SDL_Vertex> spriteVertices_;
    // Sprites seen in perspective change shape across them, so no picture of the sprite flat shows
    // them; but one that holds still (the range gun at rest in the view) is shown from a picture
    // of exactly that view, made once the same view comes a second frame running.
    struct StillView {
        std::uint64_t sprite = 0;
        std::vector<Color> colors;
        Matrix4x4 toClip;
        Rect viewport;
        SDL_Texture* texture = nullptr;  // owned; null: drawn as triangles
        int x = 0;                       // where it is shown, SDL's pixels
        int y = 0;
        int width = 0;
        int height = 0;
        std::uint64_t lastFrame = 0;
    };
    struct SeenView {
        std::uint64_t sprite = 0;
        Matrix4x4 toClip;
        Rect viewport;
    };
    std::vector<StillView> stillViews_;
    std::vector<SeenView> seenLastFrame_;
    std::vector<SeenView> seenThisFrame_;
    std::uint64_t frame_ = 0;
    std::vector<Color> slotColors_;  // the sprite's palette slots as the current draw resolves them
    SDL_Surface* pictureBuffer_ = nullptr;
    std::vector<Rect> clips_;  // the effective (intersected) clip of each open push
    bool clipEmpty_ = false;   // the innermost clip covers no whole pixel
    Stats stats_;
};

}  // namespace engine::sdl
