// The library of clips: handles at once with their lengths, synthesis on the worker, a bad
// file refused by name, missing sounds, and the game's own recipes in content/sounds.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "TestSupport.h"
#include "engine/ClipLibrary.h"
#include "engine/Log.h"

using namespace engine;

namespace {

// Generous: the worker needs well under a second for everything the game ships.
constexpr double kReadyTimeout = 20.0;

// The stream is a temporary, so it is flushed and closed by the end of the statement and the file
// is complete before Load reads the folder.
void Write(const std::filesystem::path& file, const std::string& text) { std::ofstream(file) << text; }

// Strips the file name, then "engine", then "tests" from this source's own path:
// /src/tests/engine/ClipLibraryTest.cpp gives /src, and so /src/content/sounds. Moving this source
// to another depth changes the result, and a relative __FILE__ resolves against the directory the
// test runs in.
std::filesystem::path ContentSounds() {
    return std::filesystem::path(__FILE__).parent_path().parent_path().parent_path() / "content" / "sounds";
}

// Takes the largest absolute sample over all channels together. A clip without samples gives 0, so
// the lower bounds checked on the peak also fail for a clip that was never filled.
float Peak(const AudioClip& clip) {
    float peak = 0.0f;
    for (const float s : clip.CopySamples()) {
        peak = std::max(peak, std::fabs(s));
    }
    return peak;
}

TEST(ClipLibraryTest, LoadingHandsOutClipsAtOnceThatTheWorkerFillsIn) {
    const testsupport::TempDir dir;
    Write(dir.path() / "beep.json", R"({"duration": 0.2, "layers": [{"source": "sine", "frequency": 1000}]})");
    Write(dir.path() / "pad.json",
          R"({"duration": 3, "channels": 2, "layers": [{"source": "saw", "frequency": 110, "pan": -0.5}]})");
    // This file must be passed over without an error: the load still succeeds, with two clips.
    Write(dir.path() / "notes.txt", "not a recipe");

    ClipLibrary library;
    const ClipLibrary::LoadResult loaded = library.Load(dir.path());
    ASSERT_TRUE(loaded.Ok()) << loaded.error;
    ASSERT_EQ(loaded.clips.size(), 2u);
    EXPECT_EQ(library.Names(), (std::vector<std::string>{"beep", "pad"}));
    // Known before a single sample exists.
    const AudioClip pad = library.Get("pad");
    EXPECT_DOUBLE_EQ(pad.Length(), 3.0);
    EXPECT_EQ(pad.Channels(), 2);
    // 0.2 s at 48000 frames a second is 9600. Frames do not depend on the channel count, unlike
    // the sample count checked for the pad below.
    EXPECT_EQ(library.Get("beep").Frames(), 9600);

    ASSERT_TRUE(library.WaitAllReady(kReadyTimeout));
    EXPECT_TRUE(library.AllReady());
    // This handle was taken before the wait, so it has to see the samples the worker added later
    // without being fetched again.
    EXPECT_TRUE(pad.IsReady());
    // One value per channel in each frame: 3 s * 48000 * 2 channels = 288000.
    EXPECT_EQ(pad.CopySamples().size(), 3u * 48000u * 2u);
    EXPECT_GT(Peak(pad), 0.5f);
}

TEST(ClipLibraryTest, ABadFileIsNamedAndNothingFromItsFolderIsLoaded) {
    const testsupport::TempDir dir;
    // By name the good recipe comes before the bad one, so a loader going in that order has
    // already read it when the error turns up and must still hand out nothing.
    Write(dir.path() / "a_good.json", R"({"duration": 0.2, "layers": [{"source": "white"}]})");
    Write(dir.path() / "b_bad.json", R"({"duration": 0.2, "layers": [{"source": "white", "gain": -1}]})");

    ClipLibrary library;
    const ClipLibrary::LoadResult loaded = library.Load(dir.path());
    // The whole message is compared: the file's path, the place inside the recipe, the allowed
    // range and the value found.
    EXPECT_EQ(loaded.error, (dir.path() / "b_bad.json").string() + ": layers[0].gain: must be from 0 to 16, found -1");
    EXPECT_TRUE(loaded.clips.empty());
    EXPECT_FALSE(library.Contains("a_good"));

    const ClipLibrary::LoadResult nowhere = library.Load(dir.path() / "missing");
    EXPECT_EQ(nowhere.error, (dir.path() / "missing").string() + ": no such folder");
}

TEST(ClipLibraryTest, AMissingSoundIsAnEmptyClipAndOneWarning) {
    const auto log = std::make_shared<MemorySink>();
    const ScopedLogSink scoped(log);
    const ClipLibrary library;
    // Asked for twice on purpose: both lookups give an invalid clip, but only the first may add a
    // line to the log.
    EXPECT_FALSE(library.Get("shot_laser").IsValid());
    EXPECT_FALSE(library.Get("shot_laser").IsValid());
    const auto lines = log->Lines();
    EXPECT_EQ(std::count_if(lines.begin(), lines.end(),
                            [](const MemorySink::Line& l) { return l.text.find("shot_laser") != std::string::npos; }),
              1);
}

TEST(ClipLibraryTest, TheGamesRecipesAllLoadAndSoundWithinFullScale) {
    ClipLibrary library;
    const ClipLibrary::LoadResult loaded = library.Load(ContentSounds());
    ASSERT_TRUE(loaded.Ok()) << loaded.error;
    // The gun families' shots, then each base model's own.
    const std::vector<std::string> shots = {
        "shot_pistol",  "shot_revolver",   "shot_smg",      "shot_rifle",    "shot_sniper", "shot_heavy",
        "shot_shotgun", "shot_m9",         "shot_de",       "shot_anaconda", "shot_uzi",    "shot_mp5",
        "shot_ump9",    "shot_vector",     "shot_m4a1",     "shot_ak47",     "shot_scarl",  "shot_xm8",
        "shot_awm",     "shot_barrettm99", "shot_m2machine"};
    const std::vector<std::string> mechanics = {
        "empty_click",         "switch_click",       "safety_click", "magazine_out",  "magazine_in",
        "pistol_magazine_out", "pistol_magazine_in", "slide_pull",   "slide_release", "charging_pull",
        "charging_release",    "bolt_pull",          "bolt_release", "hammer_cock",   "hammer_release",
        "cylinder_out",        "cylinder_in",        "belt_load",    "belt_out",      "cover_open",
        "cover_close"};
    const std::vector<std::string> others = {"click", "breath_in", "breath_out", "warning_beep", "win",
                                             "lose",  "ad",        "hit",        "music_loop"};
    // The list holds pointers because an initializer list of vectors would copy each one.
    for (const std::vector<std::string>* names : {&shots, &mechanics, &others}) {
        for (const std::string& name : *names) {
            EXPECT_TRUE(library.Contains(name)) << name;
        }
    }
    ASSERT_TRUE(library.WaitAllReady(kReadyTimeout));
    // Nothing reaches full scale: every clip keeps at least 1 dB of headroom.
    const float kHeadroom = std::pow(10.0f, -1.0f / 20.0f);
    // The limit is 10^(-1/20), about 0.891. The loop goes over what Load returned, so a recipe
    // named in none of the lists above is measured too.
    for (const AudioClip& clip : loaded.clips) {
        const float peak = Peak(clip);
        EXPECT_LE(peak, kHeadroom) << clip.Name();
        EXPECT_GT(peak, 0.05f) << clip.Name() << " is all but silent";
    }
    // Every gun family and every base model has a shot of its own.
    std::vector<std::vector<float>> shotSamples;
    for (const std::string& name : shots) {
        const auto samples = library.Get(name).CopySamples();
        // Copied into plain vectors so that the comparison below goes by value, over length and
        // every sample.
        shotSamples.emplace_back(samples.begin(), samples.end());
    }
    // Starting j after i compares each pair once and never a shot with itself: 21 shots make 210
    // pairs.
    for (std::size_t i = 0; i < shotSamples.size(); ++i) {
        for (std::size_t j = i + 1; j < shotSamples.size(); ++j) {
            EXPECT_NE(shotSamples[i], shotSamples[j]) << shots[i] << " and " << shots[j];
        }
    }
}

}  // namespace
