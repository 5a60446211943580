// Draws the world: every sprite and particle system seen by the scene's cameras, in sorting
// layer order, as the first draw pass of a frame. Cameras draw in order of their depth, each
// into its own viewport and only the sorting layers of its mask; within a camera, drawables are
// ordered by sorting layer, then order in layer, then creation. Sprite renderers and particle
// systems sign themselves up while they are enabled, so a frame walks only what can be drawn and
// allocates nothing once warm.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/DrawList.h"
#include "engine/Math.h"

namespace engine {

class Runtime;
class Camera;
class SpriteRenderer;
class ParticleSystem;

class WorldRenderer {
public:
    // One camera's picture, as the drawables need it.
    struct View {
        Matrix4x4 viewProjection;
        Rect viewport;  // screen pixels that clip space -1..1 lands on
        // Screen pixels per world unit at a clip-space w of 1: divide by a point's w for its scale
        // (w is the depth for a perspective view and 1 for an orthographic one).
        float pixelsPerUnit = 1.0f;

        // The screen point of a world point and its clip-space w; false when the point lies
        // behind the near plane.
        [[nodiscard]] bool Project(Vector3 world, Vector2& screen, float& w) const;
    };

    explicit WorldRenderer(Runtime& runtime);
    ~WorldRenderer();
    WorldRenderer(const WorldRenderer&) = delete;
    WorldRenderer& operator=(const WorldRenderer&) = delete;

    // The drawables' side: sign up while enabled. Numbers handed out here order ties by creation.
    // Signing up and leaving cost the same however many drawables there are.
    static constexpr std::size_t kNotListed = static_cast<std::size_t>(-1);
    [[nodiscard]] std::uint64_t NextCreationIndex() { return nextCreationIndex_++; }
    void Add(SpriteRenderer& renderer);
    void Remove(SpriteRenderer& renderer);
    void Add(ParticleSystem& system);
    void Remove(ParticleSystem& system);

    // What the draw pass does: every camera's view of every drawable, appended to `out`.
    void Draw(DrawList& out);

    // The view a camera draws with.
    [[nodiscard]] static View ViewOf(const Camera& camera);

private:
    struct Entry {
        SpriteRenderer* sprite = nullptr;  // exactly one of the two is set
        ParticleSystem* particles = nullptr;
        int sortingLayer = 0;
        int orderInLayer = 0;
        std::uint64_t creationIndex = 0;
    };

    void DrawCamera(DrawList& out, const Camera& camera);
    // Takes entry `slot` out by moving the last one into its place.
    void RemoveAt(std::size_t slot);

    Runtime* runtime_;
    int drawPass_ = 0;
    std::uint64_t nextCreationIndex_ = 0;
    std::vector<Entry> entries_;    // signed up, in no order
    std::vector<Entry> sorted_;     // this frame's drawing order
    std::vector<Camera*> cameras_;  // this frame's cameras
};

}  // namespace engine
