// Sources on the runtime's virtual clock: playing by real time (through a time scale of 0,
// pauses and the background), loops, overlapping one-shots, mute, and stopping on disable.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/AudioClip.h"
#include "engine/AudioMixer.h"
#include "engine/AudioSource.h"
#include "engine/Log.h"
#include "engine/Runtime.h"
#include "engine/SceneObject.h"

using namespace engine;

namespace {

// 0.51 s: ready after frame 30 (0.5 s) and done by frame 31, clear of any rounding at 0.5.
constexpr int kClipFrames = 24480;

// Every sample holds the same value, so a mixed sample equals that value times the gains, wherever
// in the clip the mix reads.
AudioClip Clip(float value = 0.25f) {
    return AudioClip::FromSamples("tone", std::vector<float>(kClipFrames, value), 1);
}

// Pulls sound from the mixer by hand. The output is interleaved, two floats to a frame, so 64
// frames compare against 128 values.
std::vector<float> Mix(AudioMixer& mixer, int frames) {
    std::vector<float> out(static_cast<std::size_t>(frames) * AudioMixer::kChannels);
    mixer.Mix(out.data(), frames);
    return out;
}

struct SourceFixture : ::testing::Test {
    Runtime rt;
    AudioSource& source = rt.scene().CreateObject("speaker").AddComponent<AudioSource>();
};

using AudioSourceTest = SourceFixture;

TEST_F(AudioSourceTest, PlayingFollowsRealTimeWhateverTheTimeScale) {
    // Scaled time would give other results: at 0 the clip would never end, and at 3 it would be
    // over by frame 11 (0.51 s / 3 = 0.17 s). Reusing the source also shows that a finished one
    // can play again.
    for (const float scale : {1.0f, 0.0f, 3.0f}) {
        rt.SetTimeScale(scale);
        source.SetClip(Clip());
        source.Play();
        EXPECT_TRUE(source.IsPlaying());
        rt.RunFrames(30);
        EXPECT_TRUE(source.IsPlaying()) << "time scale " << scale;
        rt.RunFrames(1);
        EXPECT_FALSE(source.IsPlaying()) << "time scale " << scale;
    }
}

TEST_F(AudioSourceTest, APauseLeavesItsSpanOut) {
    source.SetClip(Clip());
    source.Play();
    rt.RunFrames(10);
    source.Pause();
    EXPECT_FALSE(source.IsPlaying());
    // Two seconds, far longer than the clip: if the paused span counted, nothing would be left to
    // play after UnPause. The 10 frames before and the 20 after add up to 0.5 s, just short of the
    // end.
    rt.RunFrames(120);
    EXPECT_FALSE(source.IsPlaying());
    source.UnPause();
    EXPECT_TRUE(source.IsPlaying());
    rt.RunFrames(20);
    EXPECT_TRUE(source.IsPlaying()) << "30 frames of sound so far";
    rt.RunFrames(1);
    EXPECT_FALSE(source.IsPlaying());
}

TEST_F(AudioSourceTest, TheBackgroundStopsRealTimeAndTheMixerAlike) {
    // What the app does with the runtime's background hook.
    rt.onBackground = [this](bool background) { rt.audio().SetPaused(background); };
    source.SetClip(Clip());
    source.Play();
    rt.RunFrames(20);
    rt.PushBackground();
    // Five seconds that must not count: 20 frames before and 10 after make 0.5 s of sound, and the
    // next frame finishes the clip.
    rt.RunFrames(300);
    EXPECT_TRUE(rt.audio().IsPaused());
    EXPECT_TRUE(source.IsPlaying()) << "no real time passed in the background";
    EXPECT_EQ(Mix(rt.audio(), 64), std::vector<float>(128, 0.0f));
    rt.PopBackground();
    rt.RunFrames(10);
    EXPECT_FALSE(rt.audio().IsPaused());
    EXPECT_TRUE(source.IsPlaying());
    rt.RunFrames(1);
    EXPECT_FALSE(source.IsPlaying());
}

TEST_F(AudioSourceTest, ALoopingSourceStaysPlayingUntilTheLoopIsSwitchedOff) {
    source.SetClip(Clip());
    source.SetLoop(true);
    source.Play();
    rt.RunFrames(600);
    EXPECT_TRUE(source.IsPlaying());
    EXPECT_EQ(rt.audio().ActiveVoiceCount(), 1);
    // 10 s in, the pass under way began at 9.69 s (19 passes of 0.51 s): it ends at 10.2 s.
    source.SetLoop(false);
    // Frame 611 is at 10.18 s, before the pass ends, and frame 613 at 10.22 s, after it. Frame 612
    // falls on 10.2 s itself, where rounding could decide, so nothing is checked there.
    rt.RunFrames(11);
    EXPECT_TRUE(source.IsPlaying());
    rt.RunFrames(2);
    EXPECT_FALSE(source.IsPlaying());
}

TEST_F(AudioSourceTest, OneShotsOverlapAndLeaveTheSourcesClipAlone) {
    const AudioClip own = Clip(0.1f);
    const AudioClip shot = Clip(0.2f);
    source.SetClip(own);
    source.SetVolume(0.5f);
    source.PlayOneShot(shot);
    source.PlayOneShot(shot, 0.5f);
    EXPECT_EQ(source.clip(), own);
    EXPECT_TRUE(source.IsPlaying());
    EXPECT_EQ(rt.audio().ActiveVoiceCount(), 2);
    // Each plays at its own volume times the source's.
    EXPECT_FLOAT_EQ(Mix(rt.audio(), 16)[0], 0.2f * 0.5f + 0.2f * 0.25f);

    // The first two shots are 20 frames in when the third starts. At frame 31 they are over while
    // the third has played 11 frames; 20 more bring it to 31 and end it too.
    rt.RunFrames(20);
    source.PlayOneShot(shot);
    rt.RunFrames(11);
    EXPECT_TRUE(source.IsPlaying()) << "the last one-shot still rings";
    rt.RunFrames(20);
    EXPECT_FALSE(source.IsPlaying());
}

TEST_F(AudioSourceTest, StopSilencesEverythingTheSourcePlays) {
    source.SetClip(Clip());
    source.Play();
    source.PlayOneShot(Clip());
    // Ends the clip's voice and the one-shot's. No frame runs before the count is read, so both
    // must be gone as soon as Stop returns.
    source.Stop();
    EXPECT_FALSE(source.IsPlaying());
    EXPECT_EQ(rt.audio().ActiveVoiceCount(), 0);
}

TEST_F(AudioSourceTest, AMutedSourceIsSilentButStillPlaying) {
    source.SetClip(Clip());
    source.SetMute(true);
    source.Play();
    EXPECT_EQ(Mix(rt.audio(), 64), std::vector<float>(128, 0.0f));
    EXPECT_TRUE(source.IsPlaying());
    // Unmuting ramps the gain up instead of jumping, so the first buffer is thrown away and the
    // second is compared with the full 0.25.
    source.SetMute(false);
    static_cast<void>(Mix(rt.audio(), 64));  // fades in over one buffer
    EXPECT_FLOAT_EQ(Mix(rt.audio(), 64)[0], 0.25f);
}

TEST_F(AudioSourceTest, AClipStillBeingMadeCountsAsPlayingAndSoundsWhenItArrives) {
    // Length and channel count are given up front, so the source can keep time before there are
    // samples. `late` shares its state with the clip the source holds: samples set through it
    // reach a voice already started.
    const AudioClip late = AudioClip::Pending("late", 0.51, 1);
    source.SetClip(late);
    source.Play();
    rt.RunFrames(10);
    EXPECT_TRUE(source.IsPlaying());
    EXPECT_EQ(Mix(rt.audio(), 64), std::vector<float>(128, 0.0f));
    ASSERT_TRUE(late.SetSamples(std::vector<float>(kClipFrames, 0.5f)));
    EXPECT_FLOAT_EQ(Mix(rt.audio(), 64)[0], 0.5f);
}

TEST_F(AudioSourceTest, DisablingOrDestroyingStopsItsVoices) {
    struct Case {
        const char* name;
        void (*end)(AudioSource&);
    };
    const Case cases[] = {
        {"deactivated", [](AudioSource& s) { s.object().SetActive(false); }},
        {"destroyed", [](AudioSource& s) { s.object().Destroy(); }},
    };
    for (const Case& c : cases) {
        auto& speaker = rt.scene().CreateObject(c.name).AddComponent<AudioSource>();
        speaker.SetClip(Clip());
        // The loop would never end by itself and the one-shot has 0.51 s to run, so a count of 0
        // one frame later can only come from the ending under test.
        speaker.SetLoop(true);
        speaker.Play();
        speaker.PlayOneShot(Clip());
        ASSERT_EQ(rt.audio().ActiveVoiceCount(), 2);
        c.end(speaker);
        rt.RunFrames(1);
        EXPECT_EQ(rt.audio().ActiveVoiceCount(), 0) << c.name;
    }
}

TEST_F(AudioSourceTest, AnInactiveSourceRefusesToPlay) {
    const auto log = std::make_shared<MemorySink>();
    const ScopedLogSink scoped(log);
    source.SetClip(Clip());
    source.object().SetActive(false);
    source.Play();
    EXPECT_FALSE(source.IsPlaying());
    EXPECT_EQ(rt.audio().ActiveVoiceCount(), 0);
    EXPECT_TRUE(log->Contains(LogLevel::Warning, "inactive"));
}

}  // namespace
