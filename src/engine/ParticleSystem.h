// Particles for muzzle flashes, smoke, embers and confetti: bursts and steady emission in a cone,
// each particle living a while with its size and colour changing over its life, pulled by
// gravity and slowed by drag. The system holds at most `maxParticles`, in storage made before it
// plays, so playing never allocates. It simulates on game time in OnUpdate from its own seeded
// random stream, so a run replays exactly, and the world renderer draws it through every camera.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "engine/Component.h"
#include "engine/DrawList.h"
#include "engine/Math.h"
#include "engine/WorldRenderer.h"

namespace engine {

class VectorSprite;
struct Palette;

class ParticleSystem : public Component {
public:
    enum class Shape : std::uint8_t { Circle, Quad, Sprite };
    // Local: particles move with the system's object. World: once emitted they stay where they
    // are in the world when the object moves (smoke left behind a moving muzzle).
    enum class Space : std::uint8_t { Local, World };

    struct Burst {
        float time = 0.0f;  // seconds into each emission cycle
        int count = 0;
    };

    struct Particle {
        Vector3 position;  // in the simulation space
        Vector3 velocity;  // units per second, in the simulation space
        float age = 0.0f;  // seconds
        float lifetime = 1.0f;
        float size = 1.0f;      // world units across at the start of its life
        float rotation = 0.0f;  // degrees, in the screen plane
        float spin = 0.0f;      // degrees per second
        Color color;            // at the start of its life
        std::int64_t bornFrame = 0;
    };

    // Emission.
    float duration = 1.0f;  // seconds of one emission cycle
    bool loop = true;       // cycles repeat until Stop
    bool playOnStart = false;
    float rateOverTime = 0.0f;  // particles per second while emitting
    std::vector<Burst> bursts;
    int maxParticles = 64;

    // Each particle's start, drawn between min and max.
    float lifetimeMin = 1.0f;  // seconds
    float lifetimeMax = 1.0f;
    float speedMin = 1.0f;  // world units per second
    float speedMax = 1.0f;
    Vector3 direction = Vector3::Up();  // in the object's local space
    float spreadAngle = 0.0f;           // degrees either side of the direction
    // Directions and start positions stay in the object's local XY plane; otherwise a cone and a
    // ball in 3D.
    bool flat = true;
    float emitRadius = 0.0f;  // world units from the object's origin where particles may start
    float sizeMin = 0.1f;     // world units across
    float sizeMax = 0.1f;
    float rotationMin = 0.0f;  // degrees
    float rotationMax = 0.0f;
    float spinMin = 0.0f;  // degrees per second
    float spinMax = 0.0f;
    Color startColor;
    // When not empty, each particle picks one of these instead of startColor.
    std::vector<Color> startColors;

    // Over each particle's life, from its start to its end.
    float sizeStart = 1.0f;  // multiplies the start size
    float sizeEnd = 1.0f;
    Color colorStart = Color::White();  // multiplies the start colour
    Color colorEnd = Color::White().WithAlpha(0.0f);
    Vector3 gravity;    // world units per second squared, in world space
    float drag = 0.0f;  // share of the speed lost per second
    Space simulationSpace = Space::Local;

    // Drawing.
    Shape shape = Shape::Circle;
    const VectorSprite* sprite = nullptr;  // for Shape::Sprite, fitted to the particle's size; not owned
    const Palette* palette = nullptr;
    int sortingLayer = 0;
    int orderInLayer = 0;

    // Starts an emission cycle (over again when one is running, so a muzzle flash fires on every
    // shot); bursts at time 0 come out at once.
    void Play();
    // Stops emitting; particles already out live their lives.
    void Stop();
    // Removes every particle; emission goes on if it was running.
    void Clear();
    // Emits `count` particles now, playing or not (at most up to the capacity).
    void Emit(int count);
    // True while emitting or while particles are alive.
    [[nodiscard]] bool IsPlaying() const { return emitting_ || !particles_.empty(); }
    [[nodiscard]] bool IsEmitting() const { return emitting_; }
    // One colour for every particle from now on (clears startColors).
    void SetStartColor(Color color);

    // The random stream restarts from `seed`. Without a call, the seed comes from the object's name.
    void SetSeed(std::uint32_t seed);

    [[nodiscard]] int ParticleCount() const { return static_cast<int>(particles_.size()); }
    [[nodiscard]] std::span<const Particle> Particles() const { return particles_; }
    // A particle's size and colour at its age.
    [[nodiscard]] float SizeOf(const Particle& particle) const;
    [[nodiscard]] Color ColorOf(const Particle& particle) const;

    // Appends every particle as `view` sees it; drawing changes nothing.
    void Draw(DrawList& out, const WorldRenderer::View& view) const;

    [[nodiscard]] std::uint64_t CreationIndex() const { return creationIndex_; }

    void OnCreate() override;
    void OnStart() override;
    void OnUpdate() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    friend class WorldRenderer;

    void Reserve();
    void Simulate(float dt);
    void AdvanceEmission(float dt);
    void FireBursts(double after, double upTo);
    void EmitOne();
    [[nodiscard]] std::uint32_t NextRandom();
    [[nodiscard]] float Random01();
    [[nodiscard]] float Range(float low, float high);
    [[nodiscard]] std::int64_t FrameNow() const;

    std::vector<Particle> particles_;
    bool emitting_ = false;
    double cycleTime_ = 0.0;  // seconds into the current cycle
    double emitDebt_ = 0.0;   // particles owed to rateOverTime, below one
    std::uint64_t randomState_ = 0;
    bool seeded_ = false;
    std::uint64_t creationIndex_ = 0;
    std::size_t worldSlot_ = WorldRenderer::kNotListed;  // place in the world renderer's list
};

}  // namespace engine
