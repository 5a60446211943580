// The seven sounds the catalogue gives each gun, at the level the player hears them: a shot fired
// as fast as its gun allows, over and over, passes through the mixer without the limiter having
// to bend it, and the mechanical sounds sit well under the shots.
//
// Only the recipes a test needs are rendered, here and at once, so the tests stay quick.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <set>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "TestSupport.h"
#include "engine/AudioClip.h"
#include "engine/AudioMixer.h"
#include "engine/JsonRecord.h"
#include "engine/SoundSynth.h"

namespace {

using engine::AudioClip;
using engine::AudioMixer;
using engine::OrderedJson;
using engine::SoundSynth;

std::filesystem::path ContentFolder() {
    return std::filesystem::path(__FILE__).parent_path().parent_path().parent_path().parent_path() / "content";
}

// One gun as guns.json lists it: the least time between two shots and its clips by role.
struct GunEntry {
    std::string gunType;
    double fireRate = 0.0;                     // seconds
    std::map<std::string, std::string> sound;  // "shoot", "reloadIn", ... -> recipe name
};

double Decibels(float peak) { return 20.0 * std::log10(static_cast<double>(peak)); }

float Peak(std::span<const float> samples) {
    float peak = 0.0f;
    for (const float s : samples) {
        peak = std::max(peak, std::fabs(s));
    }
    return peak;
}

class GunSoundTest : public testing::Test {
protected:
    static void SetUpTestSuite() {
        std::string error;
        const std::optional<OrderedJson> json =
            engine::ParseJson(testsupport::ReadFile(ContentFolder() / "catalogue" / "guns.json"), error);
        ASSERT_TRUE(json.has_value()) << error;
        guns = new std::vector<GunEntry>();
        clips = new std::map<std::string, AudioClip>();
        for (const OrderedJson& gun : json->at("guns")) {
            GunEntry entry;
            entry.gunType = gun.at("gunType").get<std::string>();
            entry.fireRate = gun.at("fireRate").get<double>();
            for (auto it = gun.at("gunSound").begin(); it != gun.at("gunSound").end(); ++it) {
                entry.sound[it.key()] = it.value().get<std::string>();
            }
            guns->push_back(std::move(entry));
        }
        ASSERT_FALSE(guns->empty());
    }
    static void TearDownTestSuite() {
        delete guns;
        delete clips;
        guns = nullptr;
        clips = nullptr;
    }

    // The clip of a recipe, rendered the first time it is asked for.
    static const AudioClip& Clip(const std::string& name) {
        if (const auto found = clips->find(name); found != clips->end()) {
            return found->second;
        }
        const SoundSynth::ParseResult parsed = SoundSynth::ParseFile(ContentFolder() / "sounds" / (name + ".json"));
        EXPECT_TRUE(parsed.Ok()) << parsed.error;
        AudioClip clip = parsed.Ok()
                             ? AudioClip::FromSamples(name, SoundSynth::Render(*parsed.recipe), parsed.recipe->channels)
                             : AudioClip::FromSamples(name, {}, 1);
        return clips->emplace(name, std::move(clip)).first->second;
    }

    static inline std::vector<GunEntry>* guns = nullptr;
    static inline std::map<std::string, AudioClip>* clips = nullptr;
};

// What a burst does in the mixer. The output should be the plain sum of the shots; it strays
// from it by more than rounding only where the limiter had to bend it.
struct Burst {
    float sum = 0.0f;   // the loudest sample of the plain sum
    float peak = 0.0f;  // the loudest sample the mixer put out
    float bent = 0.0f;  // the most the output strays from the sum
};

constexpr int kShots = 20;

Burst MixBurst(const AudioClip& shot, double interval) {
    const auto step = static_cast<std::int64_t>(std::llround(interval * AudioMixer::kSampleRate));
    const std::vector<float> samples = shot.CopySamples();
    const std::int64_t frames = shot.Frames();
    const std::int64_t total = step * (kShots - 1) + frames;
    std::vector<float> sum(static_cast<std::size_t>(total), 0.0f);
    for (int k = 0; k < kShots; ++k) {
        for (std::int64_t i = 0; i < frames; ++i) {
            sum[static_cast<std::size_t>(k * step + i)] += samples[static_cast<std::size_t>(i)];
        }
    }
    AudioMixer mixer;
    std::vector<float> out(static_cast<std::size_t>(total) * AudioMixer::kChannels, 0.0f);
    std::int64_t at = 0;
    for (int k = 0; k < kShots; ++k) {
        mixer.Play(shot);
        const std::int64_t run = k + 1 < kShots ? step : frames;
        mixer.Mix(out.data() + at * AudioMixer::kChannels, static_cast<int>(run));
        at += run;
    }
    Burst burst;
    for (std::int64_t i = 0; i < total; ++i) {
        const float left = out[static_cast<std::size_t>(i * AudioMixer::kChannels)];
        burst.sum = std::max(burst.sum, std::fabs(sum[static_cast<std::size_t>(i)]));
        burst.peak = std::max(burst.peak, std::fabs(left));
        burst.bent = std::max(burst.bent, std::fabs(left - sum[static_cast<std::size_t>(i)]));
    }
    return burst;
}

TEST_F(GunSoundTest, ShotsFiredAsFastAsEachGunAllowsNeverReachTheLimiter) {
    // Each gun at its catalogue rate, and at the rate a 60 Hz frame clock really fires it (the
    // next whole frame), since the shots' tails line up differently at the two.
    std::set<std::pair<std::string, double>> fired;
    for (const GunEntry& gun : *guns) {
        const double onFrames = std::ceil(gun.fireRate * 60.0 - 1e-6) / 60.0;
        for (const double interval : {gun.fireRate, onFrames}) {
            const std::string& shot = gun.sound.at("shoot");
            if (!fired.emplace(shot, interval).second) {
                continue;
            }
            const AudioClip& clip = Clip(shot);
            ASSERT_EQ(clip.Channels(), 1) << shot;
            const Burst burst = MixBurst(clip, interval);
            EXPECT_LT(burst.peak, 1.0f) << gun.gunType << " " << shot << " every " << interval << " s";
            EXPECT_LT(burst.bent, 1e-4f) << gun.gunType << " " << shot << " every " << interval
                                         << " s: the shots add up to " << burst.sum
                                         << ", more than the limiter lets through";
        }
    }
}

TEST_F(GunSoundTest, ShotsAreLoudAndMechanicalSoundsSitWellUnderThem) {
    for (const GunEntry& gun : *guns) {
        for (const auto& [role, name] : gun.sound) {
            const double peak = Decibels(Peak(Clip(name).CopySamples()));
            // A shot just under full scale; the clicks and slides between -12 and -6 dBFS.
            const auto [low, high] = role == "shoot" ? std::pair{-3.0, -1.0} : std::pair{-12.0, -6.0};
            EXPECT_GE(peak, low) << gun.gunType << " " << role << " " << name;
            EXPECT_LE(peak, high) << gun.gunType << " " << role << " " << name;
        }
    }
}

TEST_F(GunSoundTest, EveryBaseModelShootsWithASoundOfItsOwnAndItsEditionSoundsTheSame) {
    const std::map<std::string, std::string> kEditionOf = {
        {"DEABSTRACT", "DE"},    {"M4A1PALADIN", "M4A1"},   {"AK47LAVA", "AK47"},
        {"SCARLEGYPT", "SCARL"}, {"XM8COMICS", "XM8"},      {"BARRETTM99JUSTICE", "BARRETTM99"},
        {"AWMHALLOWEEN", "AWM"}, {"M2DIABLO", "M2MACHINE"}, {"VECTORZODIAC", "VECTOR"}};
    std::map<std::string, const GunEntry*> byType;
    for (const GunEntry& gun : *guns) {
        byType[gun.gunType] = &gun;
    }
    std::map<std::string, std::string> shooterOf;  // shot -> the base model that fires it
    for (const GunEntry& gun : *guns) {
        if (const auto edition = kEditionOf.find(gun.gunType); edition != kEditionOf.end()) {
            ASSERT_EQ(byType.count(edition->second), 1u) << edition->second;
            EXPECT_EQ(gun.sound, byType.at(edition->second)->sound) << gun.gunType << " sounds as " << edition->second;
            continue;
        }
        const auto [taken, isNew] = shooterOf.emplace(gun.sound.at("shoot"), gun.gunType);
        EXPECT_TRUE(isNew) << gun.gunType << " shoots with the sound of " << taken->second;
    }
}

}  // namespace
