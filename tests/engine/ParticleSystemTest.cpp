// Particle systems on the virtual 1/60 s clock: how many particles bursts and steady rates emit,
// how long they live, what Stop and Clear leave, that a seed replays a run, that the capacity
// holds, and where the world pass draws them in local and world simulation space.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/Camera.h"
#include "engine/ParticleSystem.h"
#include "engine/Runtime.h"
#include "engine/WorldRenderer.h"

using namespace engine;

namespace {

struct ParticleSystemTest : ::testing::Test {
    Runtime rt;

    // The scene holds the system, and callers get a reference that is good until its object is
    // destroyed. The name matters: a system without a seed of its own draws its random numbers
    // according to it.
    ParticleSystem& Make(const char* name = "fx") {
        ParticleSystem& system = rt.scene().CreateObject(name).AddComponent<ParticleSystem>();
        // High enough that the capacity does not cut the counts in tests that leave it alone.
        system.maxParticles = 1000;
        system.lifetimeMin = system.lifetimeMax = 100.0f;  // nothing dies unless a test says so
        return system;
    }
};

struct EmissionCase {
    const char* name;
    float duration;
    bool loop;
    float rate;
    std::vector<ParticleSystem::Burst> bursts;
    // Frames are 1/60 s, so 30 frames are half a second and 0 checks what Play alone emits.
    int frames;  // run after Play
    int expected;
};

TEST_F(ParticleSystemTest, BurstsAndRatesEmitTheirCounts) {
    // The looping rate gives 10 per second for 150 frames, or 2.5 s: 25. The looping bursts fire
    // at 0, 1 and 2 s and at 0.5, 1.5 and 2.5 s, hence 3 * 2 + 3 * 1 = 9. A burst at exactly the
    // duration still belongs to the cycle: 3 + 4 + 5 = 12.
    const EmissionCase cases[] = {
        {"a burst at the start comes out at Play", 1, false, 0, {{0, 12}}, 0, 12},
        {"a rate over one cycle", 1, false, 30, {}, 60, 30},
        {"a rate stops with the cycle", 1, false, 30, {}, 150, 30},
        {"a rate goes on while looping", 0.5f, true, 10, {}, 150, 25},
        {"bursts inside the cycle fire once each", 1, false, 0, {{0.25f, 3}, {0.5f, 4}, {1.0f, 5}}, 120, 12},
        {"bursts fire again every loop", 1, true, 0, {{0, 2}, {0.5f, 1}}, 150, 3 * 2 + 3 * 1},
        {"a burst not reached yet", 1, false, 0, {{0.5f, 7}}, 29, 0},
        {"the same burst one frame later", 1, false, 0, {{0.5f, 7}}, 30, 7},
    };
    for (const EmissionCase& c : cases) {
        SCOPED_TRACE(c.name);
        ParticleSystem& system = Make(c.name);
        system.duration = c.duration;
        system.loop = c.loop;
        system.rateOverTime = c.rate;
        system.bursts = c.bursts;
        system.Play();
        rt.RunFrames(c.frames);
        EXPECT_EQ(system.ParticleCount(), c.expected);
        system.object().Destroy();
        // The destroyed object is cleared out by a frame before the next case makes its system.
        rt.RunFrames(1);
    }
}

TEST_F(ParticleSystemTest, ParticlesLiveTheirLifetimeAndStopLetsThemFinish) {
    ParticleSystem& system = Make();
    // With looping on, the cycle never ends by itself, so it must be Stop that ends emission.
    system.loop = true;
    system.lifetimeMin = system.lifetimeMax = 0.5f;
    system.bursts = {{0, 5}};
    system.Play();
    EXPECT_TRUE(system.IsPlaying());
    system.Stop();
    EXPECT_FALSE(system.IsEmitting());
    EXPECT_TRUE(system.IsPlaying()) << "stopped, but its particles are still out";
    // The burst came out at Play with a life of 0.5 s, or 30 frames, so all five are still there
    // after 29.
    rt.RunFrames(29);
    EXPECT_EQ(system.ParticleCount(), 5);
    rt.RunFrames(1);  // 30 frames: half a second
    EXPECT_EQ(system.ParticleCount(), 0);
    EXPECT_FALSE(system.IsPlaying());
}

TEST_F(ParticleSystemTest, NonLoopingSystemStopsPlayingWhenItsLastParticleDies) {
    ParticleSystem& system = Make();
    system.loop = false;
    system.duration = 0.25f;
    system.rateOverTime = 40;
    system.lifetimeMin = 0.1f;
    system.lifetimeMax = 0.3f;
    system.Play();
    // 15 frames are the whole 0.25 s cycle. Particles emitted near its end live at least 0.1 s, so
    // some are still out.
    rt.RunFrames(15);
    EXPECT_FALSE(system.IsEmitting());
    EXPECT_TRUE(system.IsPlaying());
    // A particle emitted at the very end, 0.25 s, can live 0.3 s more and is gone by 0.55 s, or 33
    // frames. 15 + 20 = 35 frames cover that.
    rt.RunFrames(20);
    EXPECT_FALSE(system.IsPlaying());
}

TEST_F(ParticleSystemTest, ClearEmptiesButKeepsEmittingAndPlayRestartsTheCycle) {
    ParticleSystem& system = Make();
    // 60 per second is one particle a frame, so ten frames add 10 to the burst of 10.
    system.rateOverTime = 60;
    system.bursts = {{0, 10}};
    system.Play();
    rt.RunFrames(10);
    EXPECT_EQ(system.ParticleCount(), 20);
    system.Clear();
    EXPECT_EQ(system.ParticleCount(), 0);
    rt.RunFrames(1);
    // Clear leaves the cycle where it was: the rate adds its one particle, and the start burst
    // does not fire again.
    EXPECT_EQ(system.ParticleCount(), 1);
    // A muzzle flash plays on every shot: the start burst fires again.
    system.Play();
    // Play does not remove what is already out: 1 particle plus the burst of 10.
    EXPECT_EQ(system.ParticleCount(), 11);
}

TEST_F(ParticleSystemTest, CapacityIsNeverExceededAndStorageNeverMoves) {
    ParticleSystem& system = Make();
    system.maxParticles = 16;
    system.lifetimeMin = 0.2f;
    system.lifetimeMax = 0.4f;
    system.rateOverTime = 200;
    // The burst asks for 50, and whatever goes beyond the capacity of 16 is dropped.
    system.bursts = {{0, 50}};
    system.Play();
    EXPECT_EQ(system.ParticleCount(), 16);
    // Taken after Play, so storage may be set up there but must not be reallocated by the frames
    // that follow, even with particles dying and being replaced.
    const ParticleSystem::Particle* storage = system.Particles().data();
    for (int frame = 0; frame < 120; ++frame) {
        rt.RunFrames(1);
        ASSERT_LE(system.ParticleCount(), 16);
        ASSERT_EQ(system.Particles().data(), storage) << "the particles moved: playing allocated";
    }
    // 200 a second with lives of about 0.3 s would keep some 60 particles out, well above 16, so
    // each freed place is soon taken.
    EXPECT_EQ(system.ParticleCount(), 16) << "a full system refills as particles die";
}

// Everything a particle is, for comparing runs.
std::vector<float> Snapshot(const ParticleSystem& system) {
    // Values go in storage order, ten per particle, so runs with different counts or a different
    // order compare as unequal.
    std::vector<float> values;
    for (const ParticleSystem::Particle& p : system.Particles()) {
        values.insert(values.end(), {p.position.x, p.position.y, p.position.z, p.velocity.x, p.velocity.y, p.lifetime,
                                     p.size, p.rotation, p.spin, p.color.r});
    }
    return values;
}

// Every minimum lies below its maximum, so the random draws show up in the values. With equal
// ends, two different seeds could look alike.
void Randomise(ParticleSystem& system) {
    system.lifetimeMin = 0.3f;
    system.lifetimeMax = 1.2f;
    system.speedMin = 1;
    system.speedMax = 4;
    system.spreadAngle = 40;
    system.sizeMin = 0.05f;
    system.sizeMax = 0.3f;
    system.spinMin = -90;
    system.spinMax = 90;
    system.emitRadius = 0.5f;
    system.startColors = {Color::FromHex(0xf0a020), Color::FromHex(0xe0402a), Color::FromHex(0xc8ccd2)};
    system.gravity = {0, -9.8f, 0};
    system.rateOverTime = 50;
    system.bursts = {{0, 20}};
}

TEST_F(ParticleSystemTest, ASeedReplaysTheRunAndAnotherSeedDiffers) {
    std::vector<ParticleSystem*> systems;
    // The first two share a seed and must match, and the third must not.
    for (const std::uint32_t seed : {7u, 7u, 8u}) {
        ParticleSystem& system = Make();  // same name: only the seed tells them apart
        Randomise(system);
        system.SetSeed(seed);
        system.flat = false;  // the 3D cone and ball draw the most numbers
        systems.push_back(&system);
    }
    // All systems are set up before any plays, and then they step through the same frames, so time
    // cannot be what makes them differ.
    for (ParticleSystem* system : systems) {
        system->Play();
    }
    rt.RunFrames(45);
    // Guards the comparisons below: two empty snapshots would be equal and prove nothing.
    ASSERT_GT(systems[0]->ParticleCount(), 20);
    EXPECT_EQ(Snapshot(*systems[0]), Snapshot(*systems[1]));
    EXPECT_NE(Snapshot(*systems[0]), Snapshot(*systems[2]));

    // Without a seed of their own, systems are told apart by their names.
    ParticleSystem& left = Make("embers_0");
    ParticleSystem& right = Make("embers_1");
    Randomise(left);
    Randomise(right);
    left.Play();
    right.Play();
    // No frame has run since Play, so the difference comes from the 20 particles of the start
    // burst.
    EXPECT_NE(Snapshot(left), Snapshot(right));
}

TEST_F(ParticleSystemTest, SpreadStaysWithinItsAngle) {
    for (const bool flat : {true, false}) {
        SCOPED_TRACE(flat ? "flat" : "cone");
        ParticleSystem& system = Make(flat ? "flat" : "cone");
        system.direction = {1, 0, 0};
        system.spreadAngle = 20;
        system.flat = flat;
        // Emit puts particles out directly, without Play.
        system.Emit(200);
        float widest = 0;
        for (const ParticleSystem::Particle& p : system.Particles()) {
            // The direction is +x, so the x of the normalised velocity is the cosine of the angle
            // to it. The clamp is needed because rounding can push that slightly above 1, where
            // acos returns NaN.
            const float angle = std::acos(std::clamp(p.velocity.Normalized().x, -1.0f, 1.0f)) * kRadToDeg;
            widest = std::max(widest, angle);
            if (flat) {
                ASSERT_EQ(p.velocity.z, 0.0f);
            }
        }
        // The angle is measured from the centre line, so spreadAngle is the reach to one side, not
        // the full opening. The small allowance is for rounding in acos.
        EXPECT_LE(widest, 20.0f + 1e-3f);
        EXPECT_GT(widest, 15.0f) << "the whole spread is used";
    }
}

TEST_F(ParticleSystemTest, SizeAndColourChangeOverLife) {
    ParticleSystem& system = Make();
    system.lifetimeMin = system.lifetimeMax = 1.0f;
    system.sizeMin = system.sizeMax = 2.0f;
    system.sizeStart = 1.0f;
    system.sizeEnd = 0.0f;
    system.SetStartColor(Color{1, 0.5f, 0, 1});
    system.colorStart = Color::White();
    system.colorEnd = Color{0.5f, 0.5f, 0.5f, 0};
    system.Emit(1);
    const ParticleSystem::Particle& born = system.Particles()[0];
    // The size drawn at birth is multiplied by a factor running from sizeStart to sizeEnd: 2 * 1 =
    // 2 now, and 2 * 0.5 = 1 at half life.
    EXPECT_FLOAT_EQ(system.SizeOf(born), 2.0f);
    EXPECT_EQ(system.ColorOf(born), (Color{1, 0.5f, 0, 1}));
    rt.RunFrames(30);
    // The particle is fetched again after the frames instead of relying on the earlier reference
    // into the system's storage.
    const ParticleSystem::Particle& half = system.Particles()[0];
    EXPECT_NEAR(system.SizeOf(half), 1.0f, 1e-4);
    const Color mid = system.ColorOf(half);
    // The colour over life is halfway from white to {0.5, 0.5, 0.5, 0}, which is {0.75, 0.75,
    // 0.75, 0.5}. It multiplies the start colour: 1 * 0.75 for red, 0.5 * 0.75 = 0.375 for green,
    // 1 * 0.5 for alpha.
    EXPECT_NEAR(mid.r, 0.75f, 1e-4);
    EXPECT_NEAR(mid.g, 0.375f, 1e-4);
    EXPECT_NEAR(mid.a, 0.5f, 1e-4);
}

TEST_F(ParticleSystemTest, GravityAndDragShapeTheFlight) {
    ParticleSystem& falling = Make();
    falling.speedMin = falling.speedMax = 0;
    falling.gravity = {0, -10, 0};
    falling.Emit(1);
    ParticleSystem& slowed = Make();
    slowed.direction = {1, 0, 0};
    slowed.speedMin = slowed.speedMax = 6;
    slowed.drag = 2;
    slowed.Emit(1);
    rt.RunFrames(60);
    // After a second of falling: near g t^2 / 2 (stepping adds a little).
    EXPECT_NEAR(falling.Particles()[0].position.y, -5.0f, 0.1f);
    // Drag takes its share of the speed each second: far less than the 6 units it would cover.
    EXPECT_LT(slowed.Particles()[0].position.x, 3.0f);
    // Smooth decay at a drag of 2 would leave 6 * e^-2, about 0.81, under the bound of 1.2, after
    // covering about 2.6 units.
    EXPECT_LT(slowed.Particles()[0].velocity.x, 6.0f * 0.2f);
}

TEST_F(ParticleSystemTest, DrawnWhereTheyAreInLocalOrWorldSpace) {
    SceneObject& cameraObject = rt.scene().CreateObject("camera");
    cameraObject.transform().SetPosition({0, 0, -10});
    // The half-height of 5 makes the view 10 units tall. At 108 pixels a unit that is 1080 pixels,
    // with the centre of the view at {960, 540}.
    cameraObject.AddComponent<Camera>().SetOrthographic(5, 0.3f, 100);  // 108 pixels a unit
    for (const auto space : {ParticleSystem::Space::Local, ParticleSystem::Space::World}) {
        const bool local = space == ParticleSystem::Space::Local;
        SCOPED_TRACE(local ? "local" : "world");
        ParticleSystem& system = Make();
        system.simulationSpace = space;
        system.speedMin = system.speedMax = 0;
        system.sizeMin = system.sizeMax = 1.0f;
        system.shape = ParticleSystem::Shape::Quad;
        system.transform().SetPosition({1, 0, 0});
        system.Emit(1);
        system.transform().SetPosition({2, 1, 0});  // the emitter moves after the particle is out
        DrawList list;
        rt.world().Draw(list);
        // One quad has four corners. More would mean that the system from the previous round was
        // still being drawn.
        ASSERT_EQ(list.Vertices().size(), 4u);
        Vector2 center;
        for (const DrawVertex& v : list.Vertices()) {
            center += v.position / 4.0f;
        }
        // The particle is born at x = 1. In local space it follows the emitter to {2, 1}, giving
        // {1176, 648}. In world space it stays behind at {1068, 540}. Up in the world is a larger
        // y here.
        const Vector2 expected = local ? Vector2{960 + 2 * 108, 540 + 108} : Vector2{960 + 108, 540};
        EXPECT_NEAR(center.x, expected.x, 1e-2);
        EXPECT_NEAR(center.y, expected.y, 1e-2);
        EXPECT_NEAR(list.Vertices()[1].position.x - list.Vertices()[0].position.x, 108, 1e-2) << "one unit across";
        system.object().Destroy();
        rt.RunFrames(1);
    }
}

}  // namespace
