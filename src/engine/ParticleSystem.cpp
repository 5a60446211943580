// Emitting, simulating and drawing particles.
#include "engine/ParticleSystem.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/Runtime.h"
#include "engine/SceneObject.h"
#include "engine/Tessellator.h"
#include "engine/Transform.h"
#include "engine/VectorSprite.h"

namespace engine {

namespace {

// Emits particles, moves them and turns them into drawn shapes. Each update first ages and moves
// the living ones, then advances the emission clock, which fires bursts and a steady rate; bursts,
// rate and direct calls all end in EmitOne, the one place particles are made. Randomness comes
// from a generator private to each system, so the same seed and the same sequence of calls scatter
// alike. Positions are stored in world or local space as simulationSpace says, and emission,
// gravity and drawing all have to agree on it.
constexpr std::uint64_t kPcgMultiplier = 6364136223846793005ULL;
// Must stay odd, or the generator would no longer run through all 2^64 states before repeating.
constexpr std::uint64_t kPcgIncrement = 1442695040888963407ULL;

[[nodiscard]] Color Multiply(Color a, Color b) { return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a}; }

// FNV-1a: a stable number from a name, so that two systems named apart also scatter apart.
[[nodiscard]] std::uint32_t HashName(const std::string& name) {
    std::uint32_t hash = 2166136261u;
    for (const char c : name) {
        // Without the cast, characters above 127 would be sign-extended where char is signed, and
        // the same name would hash differently between platforms.
        hash = (hash ^ static_cast<unsigned char>(c)) * 16777619u;
    }
    return hash;
}

// Two unit vectors at right angles to `axis` (a unit vector) and to each other.
void Perpendiculars(Vector3 axis, Vector3& u, Vector3& v) {
    // The helper must not lie along the axis, or the cross product would vanish and u would come
    // out zero.
    const Vector3 helper = std::fabs(axis.x) < 0.9f ? Vector3::Right() : Vector3::Up();
    u = Vector3::Cross(axis, helper).Normalized();
    v = Vector3::Cross(axis, u);
}

}  // namespace

void ParticleSystem::SetSeed(std::uint32_t seed) {
    randomState_ = 0;
    (void)NextRandom();
    // The seed is added between two steps, so that close seeds are already mixed before the first
    // number is used.
    randomState_ += seed;
    (void)NextRandom();
    seeded_ = true;
}

std::uint32_t ParticleSystem::NextRandom() {
    const std::uint64_t old = randomState_;
    randomState_ = old * kPcgMultiplier + kPcgIncrement;
    // The result is made from the old state: its high bits are folded together, then rotated by an
    // amount taken from the top five bits.
    const auto shifted = static_cast<std::uint32_t>(((old >> 18u) ^ old) >> 27u);
    const auto rotation = static_cast<std::uint32_t>(old >> 59u);
    // The mask turns a shift by 32, undefined for a 32-bit value, into a shift by 0 when the
    // rotation is 0.
    return (shifted >> rotation) | (shifted << ((32u - rotation) & 31u));
}

// Keeps 24 bits, as many as a float holds exactly, so the result stays below 1.
float ParticleSystem::Random01() { return static_cast<float>(NextRandom() >> 8) * (1.0f / 16777216.0f); }

// Draws a number even when low equals high, so narrowing a range to one value does not shift the
// numbers that follow.
float ParticleSystem::Range(float low, float high) { return low + (high - low) * Random01(); }

std::int64_t ParticleSystem::FrameNow() const { return runtime().time().frameCount; }

void ParticleSystem::Reserve() {
    // Growing happens here, before playing, never while particles are emitted.
    const auto capacity = static_cast<std::size_t>(std::max(0, maxParticles));
    // Capacity only grows. Since EmitOne stops at maxParticles, adding a particle after this does
    // not reallocate.
    if (particles_.capacity() < capacity) {
        particles_.reserve(capacity);
    }
}

void ParticleSystem::OnCreate() {
    creationIndex_ = runtime().world().NextCreationIndex();
    if (!seeded_) {
        // A system left unseeded repeats the same pattern on each run, as long as its name stays
        // the same.
        SetSeed(HashName(object().Name()));
        seeded_ = false;  // still the default: a later SetSeed is the author's choice
    }
    Reserve();
}

void ParticleSystem::OnStart() {
    if (playOnStart) {
        Play();
    }
}

void ParticleSystem::OnEnable() { runtime().world().Add(*this); }

void ParticleSystem::OnDisable() { runtime().world().Remove(*this); }

void ParticleSystem::OnDestroy() { runtime().world().Remove(*this); }

// Restarts the emission clock but keeps the particles already alive.
void ParticleSystem::Play() {
    Reserve();
    emitting_ = true;
    cycleTime_ = 0.0;
    emitDebt_ = 0.0;
    // The lower bound is exclusive, so -1 is what lets bursts set at time 0 fire at once.
    FireBursts(-1.0, 0.0);
}

// Living particles carry on to the end of their lives; Clear is what removes them.
void ParticleSystem::Stop() { emitting_ = false; }

void ParticleSystem::Clear() { particles_.clear(); }

void ParticleSystem::SetStartColor(Color color) {
    startColor = color;
    // EmitOne prefers the list over the single colour, so a leftover list would hide the new one.
    startColors.clear();
}

void ParticleSystem::Emit(int count) {
    Reserve();
    for (int i = 0; i < count; ++i) {
        EmitOne();
    }
}

void ParticleSystem::EmitOne() {
    // When full, the particle is dropped, not queued, and no random numbers are used up.
    if (static_cast<int>(particles_.size()) >= maxParticles) {
        return;
    }
    Particle p;
    // Direction: the local one turned by up to the spread, in the plane or in a cone.
    const Vector3 axis = direction.Normalized().SqrLength() > 0.0f ? direction.Normalized() : Vector3::Up();
    Vector3 heading;
    Vector3 offset;
    if (flat) {
        const float turn = Range(-spreadAngle, spreadAngle) * kDegToRad;
        const float cs = std::cos(turn);
        const float sn = std::sin(turn);
        heading = {axis.x * cs - axis.y * sn, axis.x * sn + axis.y * cs, axis.z};
        const float angle = Range(0.0f, 2.0f * kPi);
        // The square root spreads points evenly over the disc; a plain random distance would crowd
        // the centre. A draw of 0.25 gives half the radius, whose disc holds a quarter of the
        // area.
        const float distance = emitRadius * std::sqrt(Random01());
        offset = {distance * std::cos(angle), distance * std::sin(angle), 0.0f};
    } else {
        Vector3 u;
        Vector3 v;
        Perpendiculars(axis, u, v);
        // An even spread of the cosine covers the cone's cap evenly, where an even spread of the
        // angle would bunch around the axis. A spread of 60 draws from 0.5 to 1, and 180 covers
        // the whole sphere.
        const float cosine = Range(std::cos(std::min(spreadAngle, 180.0f) * kDegToRad), 1.0f);
        const float sine = std::sqrt(std::max(0.0f, 1.0f - cosine * cosine));
        const float around = Range(0.0f, 2.0f * kPi);
        heading = axis * cosine + (u * std::cos(around) + v * std::sin(around)) * sine;
        const float z = Range(-1.0f, 1.0f);
        const float ring = std::sqrt(std::max(0.0f, 1.0f - z * z));
        const float phi = Range(0.0f, 2.0f * kPi);
        // The cube root does for the ball's volume what the square root does for the disc: a draw
        // of 0.125 gives half the radius.
        offset = Vector3{ring * std::cos(phi), ring * std::sin(phi), z} * (emitRadius * std::cbrt(Random01()));
    }
    const float speed = Range(speedMin, speedMax);
    // World particles take the emitter's transform once, at birth, and are left behind when it
    // moves. Local ones follow it, because Draw applies the current matrix.
    if (simulationSpace == Space::World) {
        p.position = transform().TransformPoint(offset);
        p.velocity = transform().TransformDirection(heading) * speed;
    } else {
        p.position = offset;
        p.velocity = heading * speed;
    }
    // The floor keeps the division by lifetime in SizeOf and ColorOf away from zero.
    p.lifetime = std::max(Range(lifetimeMin, lifetimeMax), 1e-4f);
    p.size = Range(sizeMin, sizeMax);
    p.rotation = Range(rotationMin, rotationMax);
    p.spin = Range(spinMin, spinMax);
    p.color =
        startColors.empty()
            ? startColor
            : startColors[std::min(startColors.size() - 1,
                                   static_cast<std::size_t>(Random01() * static_cast<float>(startColors.size())))];
    p.bornFrame = FrameNow();
    particles_.push_back(p);
}

void ParticleSystem::FireBursts(double after, double upTo) {
    for (const Burst& burst : bursts) {
        // Open at the start and closed at the end, so a burst on the border between two steps
        // fires once.
        if (burst.time > after && burst.time <= upTo) {
            Emit(burst.count);
        }
    }
}

void ParticleSystem::OnUpdate() {
    const float dt = runtime().time().deltaTime;
    if (dt <= 0.0f) {
        return;
    }
    // Simulating first frees the slots of expired particles before new ones are counted against
    // maxParticles.
    Simulate(dt);
    AdvanceEmission(dt);
}

void ParticleSystem::Simulate(float dt) {
    const std::int64_t frame = FrameNow();
    // Gravity is given in world directions, while local particles keep their velocity in the
    // emitter's frame.
    const Vector3 pull = simulationSpace == Space::World ? gravity : transform().InverseTransformDirection(gravity);
    // Strong drag over a long frame would make the factor negative and reverse the motion; it
    // stops the particle instead.
    const float keep = std::max(0.0f, 1.0f - drag * dt);
    // No increment here: a dead particle is overwritten by the last one, and that one must be
    // looked at in the same slot. Removal is cheap but does not keep the order.
    for (std::size_t i = 0; i < particles_.size();) {
        Particle& p = particles_[i];
        // Born this frame (by a Play or Emit from another component): it shows at its start.
        if (p.bornFrame == frame) {
            ++i;
            continue;
        }
        p.age += dt;
        // Summed frame steps fall a hair short of a whole lifetime; ten microseconds is no one's
        // business, and a life of half a second then lasts thirty frames, not thirty-one.
        if (p.age >= p.lifetime - 1e-5f) {
            p = particles_.back();
            particles_.pop_back();
            continue;
        }
        p.velocity += pull * dt;
        p.velocity *= keep;
        p.position += p.velocity * dt;
        p.rotation += p.spin * dt;
        ++i;
    }
}

void ParticleSystem::AdvanceEmission(float dt) {
    // A cycle without length would let the loop below run without using up any time.
    const double length = std::max(static_cast<double>(duration), 1e-3);
    double remaining = dt;
    // Splits the frame at cycle ends. A looping cycle of 0.1 s in a frame of 0.25 s takes steps of
    // 0.1, 0.1 and 0.05.
    while (emitting_ && remaining > 0.0) {
        if (cycleTime_ >= length) {
            if (!loop) {
                emitting_ = false;
                break;
            }
            cycleTime_ = 0.0;
            FireBursts(-1.0, 0.0);
        }
        // The cycle's end is landed on exactly, so rounding can never leave a sliver of it to
        // be crept up on in ever smaller steps.
        const double left = length - cycleTime_;
        const bool endsCycle = remaining >= left;
        const double step = endsCycle ? left : remaining;
        const double reached = endsCycle ? length : cycleTime_ + step;
        FireBursts(cycleTime_, reached);
        // Fractions of a particle carry over between frames. A rate of 10 at 60 frames a second
        // adds 0.1667 each time and releases one particle on every sixth frame.
        emitDebt_ += static_cast<double>(rateOverTime) * step;
        // A hair of slack so that rate times duration comes out whole despite rounding.
        const double due = std::floor(emitDebt_ + 1e-6);
        // The slack can release a particle slightly early, which would leave a small negative
        // debt.
        emitDebt_ = std::max(0.0, emitDebt_ - due);
        Emit(static_cast<int>(due));
        cycleTime_ = reached;
        remaining -= step;
    }
    // A frame that lands exactly on the end leaves the loop before its own check runs, so a
    // one-shot system is stopped here in the same frame.
    if (emitting_ && !loop && cycleTime_ >= length) {
        emitting_ = false;
    }
}

float ParticleSystem::SizeOf(const Particle& particle) const {
    const float t = Clamp01(particle.age / particle.lifetime);
    return particle.size * Lerp(sizeStart, sizeEnd, t);
}

Color ParticleSystem::ColorOf(const Particle& particle) const {
    const float t = Clamp01(particle.age / particle.lifetime);
    return Multiply(particle.color, Color::Lerp(colorStart, colorEnd, t));
}

void ParticleSystem::Draw(DrawList& out, const WorldRenderer::View& view) const {
    if (particles_.empty() || (shape == Shape::Sprite && sprite == nullptr)) {
        return;
    }
    const bool local = simulationSpace == Space::Local;
    const Matrix4x4 toWorld = local ? transform().LocalToWorldMatrix() : Matrix4x4::Identity();
    for (const Particle& p : particles_) {
        const Color color = ColorOf(p);
        if (color.a <= 0.0f) {
            continue;
        }
        Vector2 center;
        float w = 1.0f;
        if (!view.Project(local ? toWorld.MultiplyPoint(p.position) : p.position, center, w)) {
            continue;
        }
        // Dividing by w gives perspective: at twice the w, a particle is half as large on screen.
        const float pixels = SizeOf(p) * view.pixelsPerUnit / w;
        if (pixels <= 0.0f) {
            continue;
        }
        switch (shape) {
            case Shape::Circle:
                FillCircle(out, center, 0.5f * pixels, color);
                break;
            case Shape::Quad: {
                const float turn = p.rotation * kDegToRad;
                const Vector2 x = Vector2{std::cos(turn), std::sin(turn)} * (0.5f * pixels);
                // x turned by a quarter; the corners are sums and differences of these two
                // half-sides.
                const Vector2 y{-x.y, x.x};
                FillQuad(out, center - x - y, center + x - y, center + x + y, center - x + y, color);
                break;
            }
            case Shape::Sprite: {
                const Vector2 size = sprite->Size();
                // Fits the sprite's longer side to the particle's size and keeps its proportions:
                // 64 by 32 at 16 pixels is drawn 16 by 8.
                const float scale = pixels / std::max(size.x, size.y);
                // Applied from right to left: the pivot moves to the origin, then scale and
                // rotation act about it, and last it lands on the particle's centre.
                const Affine2D toScreen = Affine2D::Translation(center) * Affine2D::Rotation(p.rotation) *
                                          Affine2D::Scale({scale, scale}) *
                                          Affine2D::Translation(-sprite->PivotPoint());
                DrawSprite(out, *sprite, toScreen, color, palette);
                break;
            }
        }
    }
}

}  // namespace engine
