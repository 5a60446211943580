// The sprite cache's bookkeeping, without drawing: how a picture fits a pose, when a new one is
// asked for, and what is evicted. Pictures here carry no texture.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <vector>

#include "engine/Math.h"
#include "engine/sdl/SdlSpriteCache.h"

using engine::Color;
using engine::Vector2;
using engine::sdl::SdlSpriteCache;

namespace {

constexpr float kDegree = engine::kDegToRad;

SdlSpriteCache::Pose PoseAt(Vector2 origin, float scale = 2.0f, float turn = 0.0f) {
    return {scale, turn, origin, 200.0f};
}

// A picture of 100 x 50 pixels made for `pose`, its corner on the whole pixel at or left of it.
SdlSpriteCache::Picture PictureFor(const SdlSpriteCache::Pose& pose) {
    SdlSpriteCache::Picture picture;
    picture.width = 100;
    picture.height = 50;
    picture.origin = {pose.origin.x - std::floor(pose.origin.x) + 10.0f,
                      pose.origin.y - std::floor(pose.origin.y) + 5.0f};
    picture.scale = pose.scale;
    picture.turn = pose.turn;
    return picture;
}

constexpr std::size_t kPictureBytes = 100 * 50 * 4;

TEST(SdlSpriteCacheTest, APictureFitsAPoseExactlyShiftedOrWarped) {
    const SdlSpriteCache::Pose made = PoseAt({300.25f, 200.5f}, 2.0f, -2.0f * kDegree);
    const SdlSpriteCache::Picture picture = PictureFor(made);
    const struct {
        const char* name;
        SdlSpriteCache::Pose pose;
        SdlSpriteCache::Fit fit;
    } cases[] = {
        {"the same pose", made, SdlSpriteCache::Fit::Exact},
        {"moved by whole pixels", PoseAt({291.25f, 230.5f}, 2.0f, -2.0f * kDegree), SdlSpriteCache::Fit::Exact},
        {"moved by a hundredth", PoseAt({300.26f, 200.5f}, 2.0f, -2.0f * kDegree), SdlSpriteCache::Fit::Exact},
        {"moved by a third of a pixel", PoseAt({300.58f, 200.5f}, 2.0f, -2.0f * kDegree), SdlSpriteCache::Fit::Shifted},
        {"turned a little further", PoseAt({300.25f, 200.5f}, 2.0f, -2.2f * kDegree), SdlSpriteCache::Fit::Warped},
        {"turned all the way round", PoseAt({300.25f, 200.5f}, 2.0f, 358.0f * kDegree), SdlSpriteCache::Fit::Exact},
        {"a percent larger", PoseAt({300.25f, 200.5f}, 2.02f, -2.0f * kDegree), SdlSpriteCache::Fit::Warped},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(SdlSpriteCache::FitOf(picture, c.pose), c.fit) << c.name;
    }
}

// A sprite whose pose keeps changing would want a new picture every frame; it gets a few, and
// then the nearest one it has until a while has passed.
TEST(SdlSpriteCacheTest, NewPosesGetAFewNewPicturesInAWhile) {
    SdlSpriteCache::Limits limits;
    limits.newPictures = 3;
    limits.newPictureFrames = 10;
    SdlSpriteCache cache(limits);
    const std::vector<Color> colours{Color::White()};
    const SdlSpriteCache::Key key{7, colours, false};
    for (int frame = 0; frame < 25; ++frame) {
        cache.BeginFrame();
        const SdlSpriteCache::Pose pose = PoseAt({100, 100}, 2.0f, static_cast<float>(frame) * kDegree);
        const SdlSpriteCache::Choice choice = cache.Choose(key, pose);
        EXPECT_EQ(choice.picture.has_value(), frame > 0) << "frame " << frame;
        EXPECT_EQ(choice.makeNew, frame % 10 < 3) << "frame " << frame;
        if (choice.makeNew) {
            cache.Store(key, pose, PictureFor(pose));
        }
    }
}

// Moving by less than half a pixel is good enough: such a pose takes a free place but pushes no
// picture out. And a picture shown in this frame or the last makes way for no other pose.
TEST(SdlSpriteCacheTest, OnlyIdlePicturesMakeWayForNewPoses) {
    SdlSpriteCache::Limits limits;
    limits.posesPerSprite = 2;
    limits.smallPictureBytes = 0;
    limits.newPictures = 100;
    SdlSpriteCache cache(limits);
    const std::vector<Color> colours;
    const SdlSpriteCache::Key key{1, colours, false};
    const SdlSpriteCache::Pose a = PoseAt({100.0f, 100});
    const SdlSpriteCache::Pose b = PoseAt({100.0f, 100}, 2.0f, 5.0f * kDegree);
    cache.BeginFrame();
    cache.Store(key, a, PictureFor(a));
    cache.Store(key, b, PictureFor(b));

    const SdlSpriteCache::Pose shifted = PoseAt({100.4f, 100});
    const SdlSpriteCache::Pose turned = PoseAt({100.0f, 100}, 2.0f, 10.0f * kDegree);
    cache.BeginFrame();
    EXPECT_FALSE(cache.Choose(key, shifted).makeNew) << "both places are taken";
    EXPECT_FALSE(cache.Choose(key, turned).makeNew) << "both pictures were made in the last frame";
    cache.BeginFrame();
    (void)cache.Choose(key, a);
    cache.BeginFrame();
    (void)cache.Choose(key, a);  // a stays in use; b was last shown two frames ago
    ASSERT_TRUE(cache.Choose(key, turned).makeNew);
    cache.Store(key, turned, PictureFor(turned));
    EXPECT_EQ(cache.PictureCount(), 2u);
    EXPECT_EQ(SdlSpriteCache::FitOf(*cache.Choose(key, a).picture, a), SdlSpriteCache::Fit::Exact) << "a was kept";
    EXPECT_EQ(SdlSpriteCache::FitOf(*cache.Choose(key, turned).picture, turned), SdlSpriteCache::Fit::Exact);
    EXPECT_EQ(SdlSpriteCache::FitOf(*cache.Choose(key, b).picture, b), SdlSpriteCache::Fit::Warped) << "b made way";
}

// The rounds of a belt or the casings in the air are one small sprite many times over, each in a
// pose of its own: each may have its own picture, where a big sprite keeps a few.
TEST(SdlSpriteCacheTest, ASmallSpriteKeepsAPictureForEachOfItsManyCopies) {
    for (const bool small : {true, false}) {
        SdlSpriteCache::Limits limits;
        limits.newPictures = 100;
        limits.smallPictureBytes = small ? kPictureBytes : kPictureBytes - 1;
        SdlSpriteCache cache(limits);
        const std::vector<Color> colours;
        const SdlSpriteCache::Key key{1, colours, false};
        cache.BeginFrame();
        for (int copy = 0; copy < 20; ++copy) {
            const SdlSpriteCache::Pose pose = PoseAt({100, 100}, 2.0f, 2.0f * kDegree * static_cast<float>(copy));
            if (cache.Choose(key, pose).makeNew) {
                cache.Store(key, pose, PictureFor(pose));
            }
        }
        EXPECT_EQ(cache.PictureCount(), small ? 20u : limits.posesPerSprite) << (small ? "small" : "big");
    }
}

TEST(SdlSpriteCacheTest, MemoryIsBoundedByEvictingTheLeastRecentlyShown) {
    SdlSpriteCache::Limits limits;
    limits.maxBytes = 3 * kPictureBytes;
    SdlSpriteCache cache(limits);
    EXPECT_TRUE(cache.Fits(100, 75));
    EXPECT_FALSE(cache.Fits(100, 76)) << "over half the memory";
    EXPECT_FALSE(cache.Fits(0, 10));

    const std::vector<Color> colours;
    const SdlSpriteCache::Pose pose = PoseAt({50, 50});
    const auto key = [&](std::uint64_t sprite) { return SdlSpriteCache::Key{sprite, colours, false}; };
    for (std::uint64_t sprite = 1; sprite <= 3; ++sprite) {
        cache.BeginFrame();
        cache.Store(key(sprite), pose, PictureFor(pose));
    }
    cache.BeginFrame();
    EXPECT_TRUE(cache.Choose(key(1), pose).picture.has_value());  // 1 is now more recent than 2
    cache.BeginFrame();
    cache.Store(key(4), pose, PictureFor(pose));
    EXPECT_EQ(cache.Bytes(), 3 * kPictureBytes);
    EXPECT_FALSE(cache.Choose(key(2), pose).picture.has_value()) << "the least recently shown goes";
    for (const std::uint64_t kept : {1u, 3u, 4u}) {
        EXPECT_TRUE(cache.Choose(key(kept), pose).picture.has_value()) << kept;
    }

    // A frame that shows more than the limit holds keeps it all until it is over.
    for (std::uint64_t sprite = 5; sprite <= 8; ++sprite) {
        cache.Store(key(sprite), pose, PictureFor(pose));
    }
    EXPECT_EQ(cache.PictureCount(), 7u);
    cache.BeginFrame();
    cache.Store(key(9), pose, PictureFor(pose));
    EXPECT_EQ(cache.PictureCount(), 3u);
    EXPECT_EQ(cache.Bytes(), 3 * kPictureBytes);
}

TEST(SdlSpriteCacheTest, ColoursAndHandednessAreAPartOfWhichPictureIsMeant) {
    SdlSpriteCache cache;
    const std::vector<Color> plain{Color::White(), Color::Black()};
    const std::vector<Color> gold{Color::FromHex(0xd4af37), Color::Black()};
    const SdlSpriteCache::Pose pose = PoseAt({50, 50});
    cache.BeginFrame();
    cache.Store({1, plain, false}, pose, PictureFor(pose));
    EXPECT_FALSE(cache.Choose({1, plain, false}, pose).makeNew);
    EXPECT_TRUE(cache.Choose({1, gold, false}, pose).makeNew);
    EXPECT_TRUE(cache.Choose({1, plain, true}, pose).makeNew);
    EXPECT_TRUE(cache.Choose({2, plain, false}, pose).makeNew);
}

}  // namespace
