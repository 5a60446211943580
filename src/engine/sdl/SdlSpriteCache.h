// Pictures of vector sprites kept as textures for the SDL renderer. A detailed sprite is thousands
// of small overlapping triangles, which SDL's software renderer fills one at a time; laid flat on
// the screen (an orthographic camera: turned about the view axis, scaled evenly, moved) it looks
// the same from frame to frame but for its pose — scale, turn and where it sits. So the renderer
// draws it once into a texture in its pose and, while the pose holds, shows that texture as it is.
// A picture belongs to a sprite, its slot colours and its handedness; the tint is applied when it
// is shown, so a colour change costs nothing new.
//
// A sprite keeps a few pictures, one per pose it has been seen in, so the handful of poses a recoil
// runs through again and again are each drawn once and then shown pixel for pixel (a small sprite
// drawn many times over, like a belt's rounds, keeps one per copy). A pose that keeps changing (a
// casing tumbling, a zoom) would need a new picture every frame; so a sprite may have only a few
// new pictures in a short while, a picture shown in this frame or the last never makes way for
// another pose, and otherwise the nearest picture is shown turned, scaled or moved to the whole
// pixel. Scales are sorted into steps of a few percent: within a step a picture is stretched
// rather than made again until the scale holds still. Memory is bounded: the least recently shown
// pictures go first, never one the current frame has shown.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "engine/Math.h"

struct SDL_Texture;

namespace engine::sdl {

class SdlSpriteCache {
public:
    struct Limits {
        std::size_t maxBytes = 16u << 20;  // texture memory, four bytes a pixel
        float scaleStep = 0.04f;           // the width of a step of scales, as a share of the scale
        int newPictures = 6;               // pictures one sprite may get within `newPictureFrames`
        int newPictureFrames = 30;
        std::size_t posesPerSprite = 8;  // pictures one sprite keeps at most
        // A small sprite (casings, a belt's rounds) may keep one for each of its many copies.
        std::size_t posesPerSmallSprite = 64;
        std::size_t smallPictureBytes = 64u << 10;
    };

    // Where and how a sprite lies on the screen, in SDL's pixels (y down).
    struct Pose {
        float scale = 0.0f;  // pixels per sprite unit
        float turn = 0.0f;   // radians, counter-clockwise as seen
        Vector2 origin;      // where the sprite's own (0, 0) lands
        float reach = 0.0f;  // pixels from the origin to the sprite's farthest corner
    };

    // A sprite drawn into a texture in one pose.
    struct Picture {
        SDL_Texture* texture = nullptr;  // owned by the cache once stored
        int width = 0;                   // pixels
        int height = 0;
        Vector2 origin;  // where the sprite's own (0, 0) lies in the texture
        float scale = 0.0f;
        float turn = 0.0f;
    };

    // How a picture shows a pose.
    enum class Fit : std::uint8_t {
        Exact,    // as it is, pixel for pixel
        Shifted,  // as it is, moved by under half a pixel to land on whole pixels
        Warped,   // turned or scaled by the difference
    };

    // Which sprite is meant: `colors` are its palette slots as this draw resolves them, `mirrored`
    // whether it is drawn flipped.
    struct Key {
        std::uint64_t sprite = 0;  // VectorSprite::Stamp()
        std::span<const Color> colors;
        bool mirrored = false;
    };

    // What to show a pose with: the best picture there is (if any), and whether a new one should
    // be made for the pose first.
    struct Choice {
        std::optional<Picture> picture;
        bool makeNew = false;
    };

    SdlSpriteCache() = default;
    explicit SdlSpriteCache(Limits limits) : limits_(limits) {}
    ~SdlSpriteCache();
    SdlSpriteCache(const SdlSpriteCache&) = delete;
    SdlSpriteCache& operator=(const SdlSpriteCache&) = delete;

    // Marks the start of a frame: what a frame uses is never evicted during that frame.
    void BeginFrame() { ++frame_; }

    [[nodiscard]] Choice Choose(const Key& key, const Pose& pose);
    // Keeps a picture just made for `pose` and evicts what the limits no longer hold. The cache
    // owns the texture from now on.
    void Store(const Key& key, const Pose& pose, const Picture& picture);

    [[nodiscard]] static Fit FitOf(const Picture& picture, const Pose& pose);
    // Whether a picture of this many pixels may be kept at all; a larger sprite is drawn as it is.
    [[nodiscard]] bool Fits(int width, int height) const;

    // Drops every texture (they belong to the renderer, which may be going away).
    void Clear();

    [[nodiscard]] std::size_t PictureCount() const;
    [[nodiscard]] std::size_t Bytes() const { return bytes_; }
    [[nodiscard]] const Limits& limits() const { return limits_; }

private:
    struct Shown {
        Picture picture;
        int step = 0;  // of scales
        std::uint64_t lastFrame = 0;
    };
    struct Subject {
        std::uint64_t sprite = 0;
        std::vector<Color> colors;
        bool mirrored = false;
        std::vector<Shown> pictures;
        float lastScale = 0.0f;                 // the scale the previous draw asked for
        std::vector<std::uint64_t> madeFrames;  // when its latest pictures were made, oldest first
    };

    [[nodiscard]] int StepOf(float scale) const;
    [[nodiscard]] Subject* Find(const Key& key);
    [[nodiscard]] bool MayMakeNew(const Subject& subject) const;
    [[nodiscard]] std::size_t PlacesFor(const Subject& subject) const;
    // The least recently shown picture not shown in this frame or the last.
    [[nodiscard]] std::vector<Shown>::iterator IdlePicture(Subject& subject) const;
    void Evict();
    void DropPicture(Subject& subject, std::size_t index);

    Limits limits_;
    std::vector<Subject> subjects_;  // few: a screen shows tens of sprites
    std::size_t bytes_ = 0;
    std::uint64_t frame_ = 1;
};

}  // namespace engine::sdl
