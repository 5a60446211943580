// DrawList submission through SDL's geometry and texture calls.
#include "engine/sdl/SdlRenderer.h"

#include <SDL.h>

#include <algorithm>
#include <array>
#include <cassert>
#include <cmath>
#include <iterator>
#include <limits>

#include "engine/Tessellator.h"
#include "engine/VectorSprite.h"

namespace engine::sdl {

namespace {

[[nodiscard]] Uint8 ToByte(float channel) { return static_cast<Uint8>(std::lround(Clamp01(channel) * 255.0f)); }

// Whole pixels from any float, a runaway or NaN coordinate included.
[[nodiscard]] int RoundPixel(float value) {
    constexpr float kFar = 1.0e7f;
    return value > -kFar && value < kFar ? static_cast<int>(std::lround(value)) : (value > 0.0f ? 10000000 : -10000000);
}

[[nodiscard]] bool SameColor(SDL_Color a, SDL_Color b) { return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a; }

enum class Coverage : std::uint8_t { Invisible, Opaque, Translucent };

[[nodiscard]] Coverage CoverageOf(const SDL_Vertex& a, const SDL_Vertex& b, const SDL_Vertex& c) {
    if (a.color.a == 0 && b.color.a == 0 && c.color.a == 0) {
        return Coverage::Invisible;
    }
    if (a.color.a == 255 && b.color.a == 255 && c.color.a == 255) {
        return Coverage::Opaque;
    }
    return Coverage::Translucent;
}

}  // namespace

// An axis-aligned rectangle drawn as two triangles whose colour is uniform or changes along
// one axis only: what panels, bars and backdrops are made of.
struct SdlRenderer::FlatRect {
    enum class Shading : std::uint8_t { Uniform, Vertical, Horizontal };
    float left = 0.0f;  // SDL pixels, y down
    float right = 0.0f;
    float top = 0.0f;
    float bottom = 0.0f;
    Shading shading = Shading::Uniform;
    SDL_Color from{};  // top or left
    SDL_Color to{};    // bottom or right
};

std::optional<SdlRenderer::FlatRect> SdlRenderer::AsFlatRect(const std::vector<SDL_Vertex>& vertices,
                                                             const std::uint32_t* six) {
    if (std::any_of(six, six + 6, [&vertices](std::uint32_t index) { return index >= vertices.size(); })) {
        return std::nullopt;
    }
    float minX = vertices[six[0]].position.x;
    float maxX = minX;
    float minY = vertices[six[0]].position.y;
    float maxY = minY;
    for (int k = 1; k < 6; ++k) {
        const SDL_FPoint p = vertices[six[k]].position;
        minX = std::min(minX, p.x);
        maxX = std::max(maxX, p.x);
        minY = std::min(minY, p.y);
        maxY = std::max(maxY, p.y);
    }
    // Corners are numbered by bits: 1 for the right edge, 2 for the bottom (SDL's y grows down).
    std::array<SDL_Color, 4> colors{};
    std::array<bool, 4> seen{};
    std::array<int, 2> missing{};
    for (int t = 0; t < 2; ++t) {
        int mask = 0;
        for (int k = 0; k < 3; ++k) {
            const SDL_Vertex& v = vertices[six[t * 3 + k]];
            const bool left = v.position.x == minX;
            const bool top = v.position.y == minY;
            if ((!left && v.position.x != maxX) || (!top && v.position.y != maxY)) {
                return std::nullopt;  // not on a corner
            }
            const int corner = (left ? 0 : 1) | (top ? 0 : 2);
            if ((mask & (1 << corner)) != 0) {
                return std::nullopt;  // degenerate triangle
            }
            mask |= 1 << corner;
            if (seen[corner] && !SameColor(colors[corner], v.color)) {
                return std::nullopt;
            }
            seen[corner] = true;
            colors[corner] = v.color;
        }
        missing[t] = 0;
        while ((mask & (1 << missing[t])) != 0) {
            ++missing[t];
        }
    }
    // The two halves of a rectangle leave out opposite corners.
    if (missing[0] != (missing[1] ^ 3) || !(maxX > minX) || !(maxY > minY)) {
        return std::nullopt;
    }
    FlatRect rect;
    rect.left = minX;
    rect.right = maxX;
    rect.top = minY;
    rect.bottom = maxY;
    if (SameColor(colors[0], colors[1]) && SameColor(colors[2], colors[3])) {
        rect.shading = SameColor(colors[0], colors[2]) ? FlatRect::Shading::Uniform : FlatRect::Shading::Vertical;
        rect.from = colors[0];
        rect.to = colors[2];
        return rect;
    }
    if (SameColor(colors[0], colors[2]) && SameColor(colors[1], colors[3])) {
        rect.shading = FlatRect::Shading::Horizontal;
        rect.from = colors[0];
        rect.to = colors[1];
        return rect;
    }
    return std::nullopt;  // shaded across both axes: the rasterizer's job
}

// A sprite laid flat whose map is a similarity, and which way round it is drawn.
struct SdlRenderer::FlatPlacement {
    SdlSpriteCache::Pose pose;
    bool mirrored = false;
};

SdlRenderer::SdlRenderer(SDL_Renderer* renderer, std::vector<unsigned char> fontBytes)
    : SdlRenderer(renderer, std::move(fontBytes), Options{}) {}

SdlRenderer::SdlRenderer(SDL_Renderer* renderer, std::vector<unsigned char> fontBytes, Options options)
    : renderer_(renderer), options_(options), text_(renderer, std::move(fontBytes)), sprites_(options.spriteLimits) {
    SDL_RendererInfo info{};
    software_ = SDL_GetRendererInfo(renderer_, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE) != 0;
    // Untextured geometry takes the renderer's draw blend mode.
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
}

SdlRenderer::~SdlRenderer() {
    text_.Clear();
    sprites_.Clear();
    for (StillView& view : stillViews_) {
        SDL_DestroyTexture(view.texture);
    }
    SDL_FreeSurface(pictureBuffer_);
}

Vector2 SdlRenderer::OutputSize() const {
    int w = 0;
    int h = 0;
    SDL_GetRendererOutputSize(renderer_, &w, &h);
    return {static_cast<float>(w), static_cast<float>(h)};
}

SdlRenderer::PixelRect SdlRenderer::ToPixels(const Rect& rect, float outputHeight) {
    // Edges are rounded, not the size, so that abutting rectangles share their edge pixels.
    const int left = RoundPixel(rect.x);
    const int right = RoundPixel(rect.x + std::max(0.0f, rect.width));
    const int top = RoundPixel(outputHeight - (rect.y + std::max(0.0f, rect.height)));
    const int bottom = RoundPixel(outputHeight - rect.y);
    return {left, top, right - left, bottom - top};
}

void SdlRenderer::ConvertVertices(const DrawList& list, float outputHeight, std::vector<SDL_Vertex>& out) {
    const std::vector<DrawVertex>& source = list.Vertices();
    out.resize(source.size());
    for (std::size_t i = 0; i < source.size(); ++i) {
        const DrawVertex& v = source[i];
        SDL_Vertex& to = out[i];
        to.position.x = v.position.x;
        to.position.y = outputHeight - v.position.y;
        to.color = SDL_Color{ToByte(v.color.r), ToByte(v.color.g), ToByte(v.color.b), ToByte(v.color.a)};
        to.tex_coord = SDL_FPoint{0.0f, 0.0f};
    }
}

void SdlRenderer::Render(const DrawList& list) {
    SDL_RenderSetClipRect(renderer_, nullptr);
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    SDL_RenderClear(renderer_);
    DrawOver(list);
}

void SdlRenderer::DrawOver(const DrawList& list) {
    stats_ = Stats{};
    text_.BeginFrame();
    sprites_.BeginFrame();
    ++frame_;
    seenLastFrame_.swap(seenThisFrame_);
    seenThisFrame_.clear();
    const float outputHeight = OutputSize().y;

    ConvertVertices(list, outputHeight, vertices_);
    clips_.clear();
    clipEmpty_ = false;

    for (const DrawCommand& command : list.Commands()) {
        // Inside an empty clip nothing shows; skipping is cheaper and does not depend on how
        // a backend treats a zero-sized clip rectangle.
        const bool clippedOut = clipEmpty_;
        switch (command.kind) {
            case DrawCommandKind::Triangles:
                if (!clippedOut) {
                    DrawTriangles(list, vertices_, command.firstIndex, command.indexCount);
                }
                break;
            case DrawCommandKind::Sprite:
                if (!clippedOut) {
                    DrawFlatSprite(list.SpriteAt(command.spriteIndex), outputHeight);
                }
                break;
            case DrawCommandKind::ProjectedSprite:
                if (!clippedOut) {
                    DrawProjectedSprite(list.ProjectedSpriteAt(command.spriteIndex), outputHeight);
                }
                break;
            case DrawCommandKind::Text:
                if (!clippedOut) {
                    DrawText(list, command, outputHeight);
                }
                break;
            case DrawCommandKind::PushClip:
                clips_.push_back(clips_.empty() ? command.rect : clips_.back().Intersect(command.rect));
                ApplyClip(outputHeight);
                break;
            case DrawCommandKind::PopClip:
                if (!clips_.empty()) {  // an unmatched pop is ignored
                    clips_.pop_back();
                    ApplyClip(outputHeight);
                }
                break;
        }
    }
    if (!clips_.empty()) {
        SDL_RenderSetClipRect(renderer_, nullptr);
    }
    stats_.textTextures = text_.TextureCount();
    stats_.fonts = text_.FontCount();
    stats_.pictures = sprites_.PictureCount();
    stats_.pictureBytes = sprites_.Bytes();
    for (const StillView& view : stillViews_) {
        if (view.texture != nullptr) {
            ++stats_.pictures;
            stats_.pictureBytes += static_cast<std::size_t>(view.width) * static_cast<std::size_t>(view.height) * 4;
        }
    }
}

void SdlRenderer::DrawTriangles(const DrawList& list, const std::vector<SDL_Vertex>& vertices, std::uint32_t firstIndex,
                                std::uint32_t indexCount) {
    const std::uint32_t count = indexCount - indexCount % 3;
    if (count == 0 || vertices.empty()) {
        return;
    }
    stats_.triangles += count / 3;
    if (!software_) {
        // A GPU blends for free: the whole run is one call.
        Submit(list, vertices, firstIndex, count, true);
        return;
    }
    // SDL's software rasterizer blends every pixel even where nothing shows through, and fills
    // a triangle pixel by pixel; a rectangle it fills by rows. So opaque triangles go without
    // blending, invisible ones not at all, and rectangles as rectangles. Painting order is kept.
    const std::uint32_t* const indices = list.Indices().data();
    const std::uint32_t end = firstIndex + count;
    std::uint32_t runStart = firstIndex;
    Coverage runCoverage = Coverage::Invisible;
    const auto flush = [&](std::uint32_t runEnd) {
        if (runEnd > runStart && runCoverage != Coverage::Invisible) {
            Submit(list, vertices, runStart, runEnd - runStart, runCoverage != Coverage::Opaque);
        }
    };
    std::uint32_t i = firstIndex;
    while (i < end) {
        if (i + 6 <= end) {
            if (const std::optional<FlatRect> rect = AsFlatRect(vertices, indices + i)) {
                flush(i);
                FillFlatRect(*rect);
                i += 6;
                runStart = i;
                runCoverage = Coverage::Invisible;
                continue;
            }
        }
        const std::size_t vertexCount = vertices.size();
        const bool valid = indices[i] < vertexCount && indices[i + 1] < vertexCount && indices[i + 2] < vertexCount;
        assert(valid && "a draw list index points past its vertices");
        const Coverage coverage =
            valid ? CoverageOf(vertices[indices[i]], vertices[indices[i + 1]], vertices[indices[i + 2]])
                  : Coverage::Invisible;
        if (coverage != runCoverage) {
            flush(i);
            runStart = i;
            runCoverage = coverage;
        }
        i += 3;
    }
    flush(end);
}

void SdlRenderer::Submit(const DrawList& list, const std::vector<SDL_Vertex>& vertices, std::uint32_t firstIndex,
                         std::uint32_t count, bool blend) {
    SDL_SetRenderDrawBlendMode(renderer_, blend ? SDL_BLENDMODE_BLEND : SDL_BLENDMODE_NONE);
    // The draw list's 32-bit indices go to SDL as they are; only the vertices are converted.
    const SDL_Vertex* const first = vertices.data();
    SDL_RenderGeometryRaw(renderer_, nullptr, &first->position.x, sizeof(SDL_Vertex), &first->color, sizeof(SDL_Vertex),
                          nullptr, 0, static_cast<int>(vertices.size()), list.Indices().data() + firstIndex,
                          static_cast<int>(count), 4);
    ++stats_.geometryCalls;
}

void SdlRenderer::DrawFlatSprite(const SpriteDraw& draw, float outputHeight) {
    // A picture is drawn opaque and faded as a whole, but a translucent tint fades each layer on
    // its own (the lower ones show through the upper), so only opaque tints are shown from one.
    const std::optional<FlatPlacement> placement =
        options_.cacheSprites && draw.tint.a >= 1.0f ? PlacementOf(draw, outputHeight) : std::nullopt;
    if (!placement) {
        DrawSpriteAsTriangles(draw, outputHeight);
        return;
    }
    const VectorSprite& sprite = *draw.sprite;
    ResolveSlotColors(sprite, draw.palette);
    const SdlSpriteCache::Key key{sprite.Stamp(), slotColors_, placement->mirrored};
    const SdlSpriteCache::Choice choice = sprites_.Choose(key, placement->pose);
    if (choice.makeNew) {
        if (const std::optional<SdlSpriteCache::Picture> made = MakePicture(draw, placement->pose, outputHeight)) {
            sprites_.Store(key, placement->pose, *made);
            ++stats_.spritesRasterized;
            ShowPicture(*made, placement->pose, draw.tint);
            ++stats_.spritePictures;
            return;
        }
    }
    if (!choice.picture) {
        DrawSpriteAsTriangles(draw, outputHeight);
        return;
    }
    ShowPicture(*choice.picture, placement->pose, draw.tint);
    ++stats_.spritePictures;
}

std::optional<SdlRenderer::FlatPlacement> SdlRenderer::PlacementOf(const SpriteDraw& draw, float outputHeight) {
    const Affine2D& m = draw.toScreen;
    const Rect bounds = draw.sprite->Bounds();
    const float det = m.a * m.d - m.b * m.c;
    FlatPlacement placement;
    placement.mirrored = det < 0.0f;
    SdlSpriteCache::Pose& pose = placement.pose;
    pose.scale = std::sqrt(std::fabs(det));
    // A similarity turns both axes alike: a = d and b = -c, or for a mirror image a = -d, b = c.
    const float skew =
        placement.mirrored ? std::fabs(m.a + m.d) + std::fabs(m.b - m.c) : std::fabs(m.a - m.d) + std::fabs(m.b + m.c);
    for (const Vector2 corner :
         {Vector2{bounds.x, bounds.y}, Vector2{bounds.x + bounds.width, bounds.y},
          Vector2{bounds.x, bounds.y + bounds.height}, Vector2{bounds.x + bounds.width, bounds.y + bounds.height}}) {
        pose.reach = std::max(pose.reach, corner.Length() * pose.scale);
    }
    // Sheared or stretched by under a twentieth of a pixel anywhere counts as a similarity.
    if (!(pose.scale > 0.0f) || !std::isfinite(pose.reach) || !std::isfinite(m.tx) || !std::isfinite(m.ty) ||
        !(skew * pose.reach <= 0.05f * pose.scale)) {
        return std::nullopt;
    }
    pose.turn = placement.mirrored ? std::atan2(-m.b, -m.a) : std::atan2(m.b, m.a);
    pose.origin = {m.tx, outputHeight - m.ty};
    return placement;
}

std::optional<SdlSpriteCache::Picture> SdlRenderer::MakePicture(const SpriteDraw& draw,
                                                                const SdlSpriteCache::Pose& pose, float outputHeight) {
    // The picture is the sprite in its pose on whole pixels of the screen, with a pixel of clear
    // border so that a turned picture's edge samples nothing but the sprite: its triangles are
    // the screen's moved by whole pixels, so shown where it was made it covers exactly the pixels
    // they would.
    constexpr float kBorder = 1.0f;
    const Rect bounds = draw.sprite->Bounds();
    const Affine2D& m = draw.toScreen;
    float minX = 0.0f;
    float maxX = 0.0f;
    float minY = 0.0f;
    float maxY = 0.0f;
    bool first = true;
    for (const Vector2 corner :
         {Vector2{bounds.x, bounds.y}, Vector2{bounds.x + bounds.width, bounds.y},
          Vector2{bounds.x, bounds.y + bounds.height}, Vector2{bounds.x + bounds.width, bounds.y + bounds.height}}) {
        const Vector2 p = m.Apply(corner);
        minX = first ? p.x : std::min(minX, p.x);
        maxX = first ? p.x : std::max(maxX, p.x);
        minY = first ? p.y : std::min(minY, p.y);
        maxY = first ? p.y : std::max(maxY, p.y);
        first = false;
    }
    // In SDL's pixels, y down.
    const float left = std::floor(minX) - kBorder;
    const float right = std::ceil(maxX) + kBorder;
    const float top = std::floor(outputHeight - maxY) - kBorder;
    const float bottom = std::ceil(outputHeight - minY) + kBorder;
    constexpr float kLargest = 1 << 14;
    if (!(right - left <= kLargest) || !(bottom - top <= kLargest)) {
        return std::nullopt;
    }
    SdlSpriteCache::Picture picture;
    picture.width = static_cast<int>(right - left);
    picture.height = static_cast<int>(bottom - top);
    if (!sprites_.Fits(picture.width, picture.height)) {
        return std::nullopt;
    }
    picture.origin = pose.origin - Vector2{left, top};
    picture.scale = pose.scale;
    picture.turn = pose.turn;

    spriteTriangles_.Clear();
    engine::DrawSprite(spriteTriangles_, *draw.sprite, Affine2D::Translation({-left, bottom - outputHeight}) * m,
                       Color::White(), draw.palette);
    // A sprite of few big shapes (a backdrop of bands) is filled faster than a picture of it is copied.
    constexpr std::size_t kPixelsPerTriangle = 400;
    const std::size_t pixels = static_cast<std::size_t>(picture.width) * static_cast<std::size_t>(picture.height);
    if (spriteTriangles_.TriangleCount() * kPixelsPerTriangle < pixels) {
        return std::nullopt;
    }

    picture.texture = TextureOf(spriteTriangles_, picture.width, picture.height);
    if (picture.texture == nullptr) {
        return std::nullopt;
    }
    return picture;
}

SDL_Texture* SdlRenderer::TextureOf(const DrawList& triangles, int width, int height) {
    SDL_Surface* const surface = PictureSurface(width, height);
    if (surface == nullptr) {
        return nullptr;
    }
    // Drawn by the same rules as the screen's triangles, by SDL's software rasterizer, onto clear
    // pixels. Blending onto clear black leaves each pixel's colour multiplied by its coverage.
    if (SDL_Renderer* const painter = SDL_CreateSoftwareRenderer(surface)) {
        {
            SdlRenderer drawer(painter, {}, Options{false, {}});
            drawer.DrawOver(triangles);
            stats_.triangles += drawer.LastStats().triangles;
        }
        SDL_RenderFlush(painter);
        SDL_DestroyRenderer(painter);
    }
    // SDL blends a texture by its straight colour, so the coverage is divided out again.
    for (int y = 0; y < surface->h; ++y) {
        auto* row = reinterpret_cast<Uint32*>(static_cast<Uint8*>(surface->pixels) +
                                              static_cast<std::ptrdiff_t>(y) * surface->pitch);
        for (int x = 0; x < surface->w; ++x) {
            const Uint32 p = row[x];
            const Uint32 a = p >> 24;
            if (a == 255) {
                continue;
            }
            if (a == 0) {
                row[x] = 0;
                continue;
            }
            const auto straight = [a](Uint32 c) { return std::min<Uint32>(255, (c * 255 + a / 2) / a); };
            row[x] =
                (a << 24) | (straight((p >> 16) & 0xff) << 16) | (straight((p >> 8) & 0xff) << 8) | straight(p & 0xff);
        }
    }
    SDL_Texture* const texture = SDL_CreateTextureFromSurface(renderer_, surface);
    SDL_FreeSurface(surface);  // the view; the pixels stay for the next picture
    if (texture == nullptr) {
        return nullptr;
    }
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(texture, SDL_ScaleModeNearest);
    return texture;
}

SDL_Surface* SdlRenderer::PictureSurface(int width, int height) {
    // One buffer for every picture, grown to the largest yet: making pictures leaves no trail of
    // freed blocks of a megabyte or two behind.
    if (pictureBuffer_ == nullptr || pictureBuffer_->w < width || pictureBuffer_->h < height) {
        const int w = std::max(width, pictureBuffer_ != nullptr ? pictureBuffer_->w : 0);
        const int h = std::max(height, pictureBuffer_ != nullptr ? pictureBuffer_->h : 0);
        SDL_FreeSurface(pictureBuffer_);
        pictureBuffer_ = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
        if (pictureBuffer_ == nullptr) {
            return nullptr;
        }
    }
    auto* const pixels = static_cast<Uint8*>(pictureBuffer_->pixels);
    for (int y = 0; y < height; ++y) {
        std::fill_n(pixels + static_cast<std::ptrdiff_t>(y) * pictureBuffer_->pitch,
                    static_cast<std::size_t>(width) * 4, Uint8{0});
    }
    return SDL_CreateRGBSurfaceWithFormatFrom(pixels, width, height, 32, pictureBuffer_->pitch,
                                              SDL_PIXELFORMAT_ARGB8888);
}

void SdlRenderer::ShowPicture(const SdlSpriteCache::Picture& picture, const SdlSpriteCache::Pose& pose, Color tint) {
    SDL_SetTextureColorMod(picture.texture, ToByte(tint.r), ToByte(tint.g), ToByte(tint.b));
    SDL_SetTextureAlphaMod(picture.texture, 255);
    const Vector2 at = pose.origin;
    if (SdlSpriteCache::FitOf(picture, pose) != SdlSpriteCache::Fit::Warped) {
        const SDL_Rect destination{RoundPixel(at.x - picture.origin.x), RoundPixel(at.y - picture.origin.y),
                                   picture.width, picture.height};
        SDL_RenderCopy(renderer_, picture.texture, nullptr, &destination);
        return;
    }
    // Scaled to whole pixels (the software renderer drops fractions of a rectangle), and placed
    // so that the sprite's origin lands where the pose puts it.
    const float k = pose.scale / picture.scale;
    const int width = std::max(1, RoundPixel(static_cast<float>(picture.width) * k));
    const int height = std::max(1, RoundPixel(static_cast<float>(picture.height) * k));
    const float kx = static_cast<float>(width) / static_cast<float>(picture.width);
    const float ky = static_cast<float>(height) / static_cast<float>(picture.height);
    const SDL_Rect destination{RoundPixel(at.x - picture.origin.x * kx), RoundPixel(at.y - picture.origin.y * ky),
                               width, height};
    // SDL turns clockwise as seen; the pose's turn goes the other way.
    const double turn = std::remainder(static_cast<double>(pose.turn) - picture.turn, 2.0 * kPi);
    if (std::fabs(turn) * pose.reach <= 0.25) {
        SDL_RenderCopy(renderer_, picture.texture, nullptr, &destination);
        return;
    }
    // The turn is about the origin. SDL's software renderer turns about whole pixels and places
    // the result to within about a pixel: good enough for the few frames a pose is new.
    const SDL_Point centre{RoundPixel(at.x) - destination.x, RoundPixel(at.y) - destination.y};
    SDL_RenderCopyEx(renderer_, picture.texture, nullptr, &destination, -turn * kRadToDeg, &centre, SDL_FLIP_NONE);
}

void SdlRenderer::ResolveSlotColors(const VectorSprite& sprite, const Palette* palette) {
    slotColors_.clear();
    for (const auto& [name, own] : sprite.Slots()) {
        const Color* replaced = palette != nullptr ? palette->Find(name) : nullptr;
        slotColors_.push_back(replaced != nullptr ? *replaced : own);
    }
}

namespace {

bool SameView(const Matrix4x4& a, const Rect& aViewport, const Matrix4x4& b, const Rect& bViewport) {
    return std::equal(std::begin(a.m), std::end(a.m), std::begin(b.m)) && aViewport.x == bViewport.x &&
           aViewport.y == bViewport.y && aViewport.width == bViewport.width && aViewport.height == bViewport.height;
}

// Pictures of still views kept at most, and their memory.
constexpr std::size_t kStillViews = 32;
constexpr std::size_t kStillViewBytes = 8u << 20;

}  // namespace

void SdlRenderer::DrawProjectedSprite(const ProjectedSpriteDraw& draw, float outputHeight) {
    // A picture is drawn opaque and tinted as a whole; a translucent tint fades each layer on its own.
    if (!options_.cacheSprites || draw.tint.a < 1.0f) {
        DrawProjectedAsTriangles(draw, outputHeight);
        return;
    }
    const VectorSprite& sprite = *draw.sprite;
    ResolveSlotColors(sprite, draw.palette);
    const std::uint64_t stamp = sprite.Stamp();
    const auto same = [&](const StillView& view) {
        return view.sprite == stamp && view.colors == slotColors_ &&
               SameView(view.toClip, view.viewport, draw.toClip, draw.viewport);
    };
    auto found = std::find_if(stillViews_.begin(), stillViews_.end(), same);
    if (found == stillViews_.end()) {
        const bool seenBefore = std::any_of(seenLastFrame_.begin(), seenLastFrame_.end(), [&](const SeenView& seen) {
            return seen.sprite == stamp && SameView(seen.toClip, seen.viewport, draw.toClip, draw.viewport);
        });
        seenThisFrame_.push_back({stamp, draw.toClip, draw.viewport});
        if (!seenBefore) {
            DrawProjectedAsTriangles(draw, outputHeight);
            return;
        }
        stillViews_.push_back(MakeStillView(draw, outputHeight));
        stillViews_.back().lastFrame = frame_;
        if (stillViews_.back().texture != nullptr) {
            ++stats_.spritesRasterized;
        }
        EvictStillViews();
        found = std::find_if(stillViews_.begin(), stillViews_.end(), same);
        if (found == stillViews_.end()) {
            DrawProjectedAsTriangles(draw, outputHeight);
            return;
        }
    }
    found->lastFrame = frame_;
    if (found->texture == nullptr) {
        DrawProjectedAsTriangles(draw, outputHeight);
        return;
    }
    SDL_SetTextureColorMod(found->texture, ToByte(draw.tint.r), ToByte(draw.tint.g), ToByte(draw.tint.b));
    SDL_SetTextureAlphaMod(found->texture, 255);
    const SDL_Rect destination{found->x, found->y, found->width, found->height};
    SDL_RenderCopy(renderer_, found->texture, nullptr, &destination);
    ++stats_.spritePictures;
}

SdlRenderer::StillView SdlRenderer::MakeStillView(const ProjectedSpriteDraw& draw, float outputHeight) {
    StillView view;
    view.sprite = draw.sprite->Stamp();
    view.colors = slotColors_;
    view.toClip = draw.toClip;
    view.viewport = draw.viewport;
    // What of it the screen shows, with a pixel of clear border, in SDL's pixels (y down): the
    // sprite lies inside its bounds, and the bounds' corners lie in front of the eye (else the
    // sprite would not have come whole).
    float minX = std::numeric_limits<float>::max();
    float maxX = std::numeric_limits<float>::lowest();
    float minY = minX;
    float maxY = maxX;
    const Rect bounds = draw.sprite->Bounds();
    const Matrix4x4& m = draw.toClip;
    for (const Vector2 corner :
         {Vector2{bounds.x, bounds.y}, Vector2{bounds.x + bounds.width, bounds.y},
          Vector2{bounds.x, bounds.y + bounds.height}, Vector2{bounds.x + bounds.width, bounds.y + bounds.height}}) {
        const float w = m.At(3, 0) * corner.x + m.At(3, 1) * corner.y + m.At(3, 3);
        if (!(w > 0.0f)) {
            return view;
        }
        const float x = draw.viewport.x + ((m.At(0, 0) * corner.x + m.At(0, 1) * corner.y + m.At(0, 3)) / w + 1.0f) *
                                              0.5f * draw.viewport.width;
        const float y = draw.viewport.y + ((m.At(1, 0) * corner.x + m.At(1, 1) * corner.y + m.At(1, 3)) / w + 1.0f) *
                                              0.5f * draw.viewport.height;
        minX = std::min(minX, x);
        maxX = std::max(maxX, x);
        minY = std::min(minY, y);
        maxY = std::max(maxY, y);
    }
    const Vector2 output = OutputSize();
    const float left = std::floor(std::max(minX, 0.0f)) - 1.0f;
    const float right = std::ceil(std::min(maxX, output.x)) + 1.0f;
    const float top = std::floor(outputHeight - std::min(maxY, outputHeight)) - 1.0f;
    const float bottom = std::ceil(outputHeight - std::max(minY, 0.0f)) + 1.0f;
    if (!(right > left + 2.0f) || !(bottom > top + 2.0f)) {
        return view;
    }
    const int width = static_cast<int>(right - left);
    const int height = static_cast<int>(bottom - top);
    const std::size_t pixels = static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
    if (pixels * 4 > kStillViewBytes / 2) {
        return view;
    }
    // The sprite's triangles moved by whole pixels onto the picture: shown where it was made, the
    // picture covers exactly the pixels they would.
    const Rect moved{draw.viewport.x - left, draw.viewport.y + (bottom - outputHeight), draw.viewport.width,
                     draw.viewport.height};
    spriteTriangles_.Clear();
    engine::DrawSpriteProjected(spriteTriangles_, *draw.sprite, draw.toClip, moved, Color::White(), draw.palette);
    // A sprite of few big shapes is filled faster than a picture of it is copied.
    constexpr std::size_t kPixelsPerTriangle = 400;
    if (spriteTriangles_.TriangleCount() * kPixelsPerTriangle < pixels) {
        return view;
    }
    view.texture = TextureOf(spriteTriangles_, width, height);
    view.x = static_cast<int>(left);
    view.y = static_cast<int>(top);
    view.width = width;
    view.height = height;
    return view;
}

void SdlRenderer::EvictStillViews() {
    // The least recently shown go first, never one this frame has shown.
    const auto bytes = [this] {
        std::size_t total = 0;
        for (const StillView& view : stillViews_) {
            total += static_cast<std::size_t>(view.width) * static_cast<std::size_t>(view.height) * 4;
        }
        return total;
    };
    while (stillViews_.size() > kStillViews || bytes() > kStillViewBytes) {
        auto oldest = stillViews_.end();
        for (auto it = stillViews_.begin(); it != stillViews_.end(); ++it) {
            if (it->lastFrame != frame_ && (oldest == stillViews_.end() || it->lastFrame < oldest->lastFrame)) {
                oldest = it;
            }
        }
        if (oldest == stillViews_.end()) {
            return;
        }
        SDL_DestroyTexture(oldest->texture);
        stillViews_.erase(oldest);
    }
}

void SdlRenderer::DrawProjectedAsTriangles(const ProjectedSpriteDraw& draw, float outputHeight) {
    spriteTriangles_.Clear();
    engine::DrawSpriteProjected(spriteTriangles_, *draw.sprite, draw.toClip, draw.viewport, draw.tint, draw.palette);
    ConvertVertices(spriteTriangles_, outputHeight, spriteVertices_);
    DrawTriangles(spriteTriangles_, spriteVertices_, 0, static_cast<std::uint32_t>(spriteTriangles_.Indices().size()));
    ++stats_.spritesAsTriangles;
}

void SdlRenderer::DrawSpriteAsTriangles(const SpriteDraw& draw, float outputHeight) {
    spriteTriangles_.Clear();
    engine::DrawSprite(spriteTriangles_, *draw.sprite, draw.toScreen, draw.tint, draw.palette);
    ConvertVertices(spriteTriangles_, outputHeight, spriteVertices_);
    DrawTriangles(spriteTriangles_, spriteVertices_, 0, static_cast<std::uint32_t>(spriteTriangles_.Indices().size()));
    ++stats_.spritesAsTriangles;
}

void SdlRenderer::FillPixels(int x, int y, int w, int h, const SDL_Color& color) {
    if (color.a == 0 || w <= 0 || h <= 0) {
        return;
    }
    SDL_SetRenderDrawBlendMode(renderer_, color.a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
    SDL_SetRenderDrawColor(renderer_, color.r, color.g, color.b, color.a);
    const SDL_Rect rect{x, y, w, h};
    SDL_RenderFillRect(renderer_, &rect);
    ++stats_.rectFills;
}

void SdlRenderer::FillFlatRect(const FlatRect& rect) {
    // Pixels whose centres lie inside, as the triangle rasterizer would pick them.
    // Only what the screen can show: a backdrop far larger than it costs no more.
    const Vector2 output = OutputSize();
    const int x0 = std::max(RoundPixel(rect.left), 0);
    const int x1 = std::min(RoundPixel(rect.right), static_cast<int>(output.x));
    const int y0 = std::max(RoundPixel(rect.top), 0);
    const int y1 = std::min(RoundPixel(rect.bottom), static_cast<int>(output.y));
    if (x0 >= x1 || y0 >= y1) {
        return;
    }
    if (rect.shading == FlatRect::Shading::Uniform) {
        FillPixels(x0, y0, x1 - x0, y1 - y0, rect.from);
        return;
    }
    // A gradient along one axis is constant across the other: bands of equal colour.
    const bool vertical = rect.shading == FlatRect::Shading::Vertical;
    const float start = vertical ? rect.top : rect.left;
    const float span = vertical ? rect.bottom - rect.top : rect.right - rect.left;
    const int first = vertical ? y0 : x0;
    const int last = vertical ? y1 : x1;
    const auto colorAt = [&](int pixel) {
        const float t = Clamp01((static_cast<float>(pixel) + 0.5f - start) / span);
        const auto mix = [t](Uint8 a, Uint8 b) {
            return static_cast<Uint8>(std::lround(static_cast<float>(a) + (static_cast<float>(b) - a) * t));
        };
        return SDL_Color{mix(rect.from.r, rect.to.r), mix(rect.from.g, rect.to.g), mix(rect.from.b, rect.to.b),
                         mix(rect.from.a, rect.to.a)};
    };
    int bandStart = first;
    SDL_Color bandColor = colorAt(first);
    for (int p = first + 1; p <= last; ++p) {
        const SDL_Color c = p < last ? colorAt(p) : SDL_Color{};
        if (p == last || !SameColor(c, bandColor)) {
            if (vertical) {
                FillPixels(x0, bandStart, x1 - x0, p - bandStart, bandColor);
            } else {
                FillPixels(bandStart, y0, p - bandStart, y1 - y0, bandColor);
            }
            bandStart = p;
            bandColor = c;
        }
    }
}

void SdlRenderer::DrawText(const DrawList& list, const DrawCommand& command, float outputHeight) {
    const int pixelSize = SdlText::PixelSizeFor(command.fontSize);
    const SdlText::Run* const run = text_.Get(list.TextAt(command.textIndex), pixelSize, command.align);
    if (run == nullptr) {
        return;
    }
    const PixelRect box = ToPixels(command.rect, outputHeight);
    int x = box.x;
    if (command.align == TextAlign::Center) {
        x = box.x + (box.w - run->width) / 2;
    } else if (command.align == TextAlign::Right) {
        x = box.x + box.w - run->width;
    }
    int y = box.y;  // top in SDL's pixels
    if (command.verticalAlign == TextVerticalAlign::Middle) {
        y = box.y + (box.h - run->height) / 2;
    } else if (command.verticalAlign == TextVerticalAlign::Bottom) {
        y = box.y + box.h - run->height;
    }
    SDL_SetTextureColorMod(run->texture, ToByte(command.color.r), ToByte(command.color.g), ToByte(command.color.b));
    SDL_SetTextureAlphaMod(run->texture, ToByte(command.color.a));
    const SDL_Rect destination{x, y, run->width, run->height};
    SDL_RenderCopy(renderer_, run->texture, nullptr, &destination);
    ++stats_.textDraws;
}

void SdlRenderer::ApplyClip(float outputHeight) {
    ++stats_.clipChanges;
    clipEmpty_ = false;
    if (clips_.empty()) {
        SDL_RenderSetClipRect(renderer_, nullptr);
        return;
    }
    const PixelRect pixels = ToPixels(clips_.back(), outputHeight);
    if (pixels.w <= 0 || pixels.h <= 0) {
        clipEmpty_ = true;  // drawing is skipped until the clip changes
        return;
    }
    const SDL_Rect clip{pixels.x, pixels.y, pixels.w, pixels.h};
    SDL_RenderSetClipRect(renderer_, &clip);
}

}  // namespace engine::sdl
