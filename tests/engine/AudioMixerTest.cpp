// The software mixer: voice slots and stealing, the limiter, clips that arrive late, pause,
// mute, volume glides, overlapping one-shots, and the hand-over between the two threads.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <memory>
#include <thread>
#include <vector>

#include "engine/AudioClip.h"
#include "engine/AudioMixer.h"

using namespace engine;

namespace {

// A mono clip whose every sample tells where it is: sample i is i / 100000, so an output value
// shows exactly which frame of the clip is sounding.
std::vector<float> Ramp(int frames) {
    // One channel, so a sample and a frame are the same thing here and a position can be read
    // straight from a value: 0.00399 means frame 399.
    std::vector<float> samples(static_cast<std::size_t>(frames));
    for (int i = 0; i < frames; ++i) {
        samples[static_cast<std::size_t>(i)] = static_cast<float>(i) / 100000.0f;
    }
    return samples;
}

AudioClip RampClip(int frames) { return AudioClip::FromSamples("ramp", Ramp(frames), 1); }

AudioClip ConstantClip(float value, int frames, const char* name = "constant") {
    return AudioClip::FromSamples(name, std::vector<float>(static_cast<std::size_t>(frames), value), 1);
}

// Interleaved stereo output of one mix call.
std::vector<float> MixFrames(AudioMixer& mixer, int frames) {
    // Filled with a value far outside the range of sound, so that a sample Mix fails to write
    // shows up as wrong and is not taken for silence.
    std::vector<float> out(static_cast<std::size_t>(frames) * AudioMixer::kChannels, -99.0f);
    mixer.Mix(out.data(), frames);
    return out;
}

// Left and right alternate, so frame 5 has its left sample at index 10.
float Left(const std::vector<float>& out, int frame) { return out[static_cast<std::size_t>(frame) * 2]; }

// Compares with exact zero: a faint rest of a fade does not pass as silence.
bool IsSilent(const std::vector<float>& out) {
    return std::all_of(out.begin(), out.end(), [](float v) { return v == 0.0f; });
}

TEST(AudioMixerTest, WhenEverySlotIsTakenTheOldestOneShotIsStolen) {
    AudioMixer mixer;
    // Nothing is mixed in this test, so no voice can run out, and a slot can change hands through
    // stealing alone.
    const AudioClip clip = ConstantClip(0.01f, 48000);
    std::vector<AudioMixer::Voice> voices;
    voices.reserve(AudioMixer::kMaxVoices);
    for (int i = 0; i < AudioMixer::kMaxVoices; ++i) {
        voices.push_back(mixer.Play(clip));
    }
    ASSERT_EQ(mixer.ActiveVoiceCount(), AudioMixer::kMaxVoices);

    const AudioMixer::Voice extra = mixer.Play(clip);
    EXPECT_TRUE(mixer.IsVoiceActive(extra));
    // The voices were started in order, which makes voices[0] the oldest.
    EXPECT_FALSE(mixer.IsVoiceActive(voices[0])) << "the oldest voice gives up its slot";
    EXPECT_TRUE(mixer.IsVoiceActive(voices[1]));
    EXPECT_EQ(mixer.ActiveVoiceCount(), AudioMixer::kMaxVoices);

    // The stale handle no longer reaches the slot it once had.
    mixer.Stop(voices[0]);
    // A handle has to stand for one play and not merely for a slot. If it named the slot alone,
    // stopping voices[0] would silence the voice that took its place.
    EXPECT_TRUE(mixer.IsVoiceActive(extra));
}

TEST(AudioMixerTest, AStoppedOrFinishedVoiceFreesItsSlotWithoutStealing) {
    AudioMixer mixer;
    const AudioClip longClip = ConstantClip(0.01f, 48000);
    const AudioClip shortClip = ConstantClip(0.01f, 100);
    std::vector<AudioMixer::Voice> voices;
    voices.reserve(AudioMixer::kMaxVoices);
    // One slot is left for the short clip, so the mixer is full before anything is stopped.
    for (int i = 0; i < AudioMixer::kMaxVoices - 1; ++i) {
        voices.push_back(mixer.Play(longClip));
    }
    const AudioMixer::Voice brief = mixer.Play(shortClip);

    mixer.Stop(voices[10]);
    // The stop counts at once, without waiting for a mix.
    EXPECT_EQ(mixer.ActiveVoiceCount(), AudioMixer::kMaxVoices - 1);
    mixer.Play(longClip);
    // voices[0] is the oldest and would be the first to be stolen, so its survival shows that the
    // new voice found a free slot.
    EXPECT_TRUE(mixer.IsVoiceActive(voices[0])) << "a stopped voice's slot was free, nothing is stolen";

    // The short clip runs out in the audio thread's next mix, which frees its slot.
    static_cast<void>(MixFrames(mixer, 256));
    // 256 frames were mixed and the clip has 100, so it ended within that one call.
    EXPECT_FALSE(mixer.IsVoiceActive(brief));
    mixer.Play(longClip);
    EXPECT_TRUE(mixer.IsVoiceActive(voices[0]));
    EXPECT_EQ(mixer.ActiveVoiceCount(), AudioMixer::kMaxVoices);
}

TEST(AudioMixerTest, LoopingVoicesAreNeverStolen) {
    AudioMixer mixer;
    const AudioClip clip = ConstantClip(0.001f, 1000);
    AudioMixer::PlayOptions looping;
    looping.loop = true;
    std::vector<AudioMixer::Voice> voices;
    voices.reserve(AudioMixer::kMaxVoices);
    for (int i = 0; i < AudioMixer::kMaxVoices; ++i) {
        voices.push_back(mixer.Play(clip, looping));
    }
    // With nothing it may steal, Play gives back an invalid handle and starts no voice, so a
    // caller has to expect a sound that does not play.
    EXPECT_FALSE(mixer.Play(clip).IsValid());
    EXPECT_TRUE(std::all_of(voices.begin(), voices.end(), [&](AudioMixer::Voice v) { return mixer.IsVoiceActive(v); }));
    // Looping past the clip's end many times over keeps them all.
    for (int i = 0; i < 10; ++i) {
        // Ten mixes of 512 are 5120 frames, a little over five passes through the 1000-frame clip.
        static_cast<void>(MixFrames(mixer, 512));
    }
    EXPECT_EQ(mixer.ActiveVoiceCount(), AudioMixer::kMaxVoices);
}

TEST(AudioMixerTest, ManyLoudVoicesNeverLeaveFullScale) {
    struct Case {
        float sample;
        int voices;
    };
    // The sums asked for lie well past full scale even with few voices: three of 0.5 at volume 4
    // come to 6.0, and one of 0.95 to 3.8. The negative case covers the other end of the range.
    for (const Case c :
         {Case{1.0f, AudioMixer::kMaxVoices}, Case{-1.0f, AudioMixer::kMaxVoices}, Case{0.5f, 3}, Case{0.95f, 1}}) {
        AudioMixer mixer;
        const AudioClip clip = ConstantClip(c.sample, 4096);
        AudioMixer::PlayOptions loud;
        loud.volume = 4.0f;
        for (int i = 0; i < c.voices; ++i) {
            mixer.Play(clip, loud);
        }
        // 1024 frames is less than the clip's 4096, so the voices sound through the whole buffer.
        const std::vector<float> out = MixFrames(mixer, 1024);
        // max_element compares by size but returns the sample with its sign, hence the second fabs
        // around it.
        const float peak = std::fabs(
            *std::max_element(out.begin(), out.end(), [](float a, float b) { return std::fabs(a) < std::fabs(b); }));
        EXPECT_LE(peak, 1.0f) << c.voices << " voices of " << c.sample;
        EXPECT_GT(peak, 0.9f) << "a loud sum stays loud";
        // The limiter may squeeze a sum but must not flip it, as an overflow that wraps round
        // would.
        EXPECT_EQ(std::signbit(out[0]), std::signbit(c.sample));
    }
}

TEST(AudioMixerTest, QuietSumsPassUntouchedAndLoudOnesKeepTheirOrder) {
    AudioMixer mixer;
    const AudioClip clip = RampClip(48000);
    AudioMixer::PlayOptions options;
    options.volume = 2.0f;
    // Two voices at volume 2 playing the same frames add up to 4 times the clip.
    mixer.Play(clip, options);
    mixer.Play(clip, options);
    // Below the limiter's knee the output is the plain sum (4 times the clip here).
    std::vector<float> out = MixFrames(mixer, 512);
    for (int frame : {0, 1, 100, 511}) {
        EXPECT_FLOAT_EQ(Left(out, frame), 4.0f * static_cast<float>(frame) / 100000.0f);
    }
    // Further on the sum passes full scale; the limited output still rises steadily.
    for (int i = 0; i < 50; ++i) {
        out = MixFrames(mixer, 512);
    }
    for (int frame = 1; frame < 512; ++frame) {
        // Equal neighbours are allowed, since close to full scale the limiter may press two inputs
        // to the same value; a drop would mean that louder input came out quieter.
        EXPECT_GE(Left(out, frame), Left(out, frame - 1));
        EXPECT_LE(Left(out, frame), 1.0f);
    }
}

TEST(AudioMixerTest, AClipPlayedBeforeItIsReadySoundsFromItsStartWhenItArrives) {
    AudioMixer mixer;
    // Half a second without samples yet; the 24000 set later are that length at 48000 samples a
    // second.
    const AudioClip clip = AudioClip::Pending("late", 0.5, 1);
    const AudioMixer::Voice voice = mixer.Play(clip);
    for (int i = 0; i < 5; ++i) {
        EXPECT_TRUE(IsSilent(MixFrames(mixer, 512))) << "nothing to play yet";
    }
    EXPECT_TRUE(mixer.IsVoiceActive(voice)) << "the voice waits, it does not give up";

    // Filling the clip is enough: the waiting voice picks the samples up without another Play.
    ASSERT_TRUE(clip.SetSamples(Ramp(24000)));
    const std::vector<float> out = MixFrames(mixer, 512);
    // Five mixes have passed, 2560 frames. A voice that had counted them while waiting would start
    // at 0.0256 and not at 0.
    EXPECT_FLOAT_EQ(Left(out, 0), 0.0f);
    EXPECT_FLOAT_EQ(Left(out, 1), 1.0f / 100000.0f);
    EXPECT_FLOAT_EQ(Left(out, 511), 511.0f / 100000.0f);
    EXPECT_FALSE(clip.SetSamples(std::vector<float>(24000, 1.0f))) << "a clip's samples never change once set";
}

TEST(AudioMixerTest, PausingTheMixerHoldsEveryVoiceWhereItIs) {
    AudioMixer mixer;
    mixer.Play(RampClip(48000));
    static_cast<void>(MixFrames(mixer, 100));
    mixer.SetPaused(true);
    EXPECT_TRUE(IsSilent(MixFrames(mixer, 512)));
    EXPECT_TRUE(IsSilent(MixFrames(mixer, 512)));
    mixer.SetPaused(false);
    const std::vector<float> out = MixFrames(mixer, 10);
    // Had the voice run on through the two paused mixes, it would be at frame 1124.
    EXPECT_FLOAT_EQ(Left(out, 0), 100.0f / 100000.0f) << "it goes on from frame 100";
}

TEST(AudioMixerTest, APausedVoiceHoldsItsPlaceAndAMutedOneRunsOnSilently) {
    AudioMixer mixer;
    const AudioMixer::Voice paused = mixer.Play(RampClip(48000));
    static_cast<void>(MixFrames(mixer, 100));
    mixer.SetVoicePaused(paused, true);
    EXPECT_TRUE(IsSilent(MixFrames(mixer, 200)));
    mixer.SetVoicePaused(paused, false);
    // The 200 frames mixed during the pause do not count, otherwise this would be frame 300.
    EXPECT_FLOAT_EQ(Left(MixFrames(mixer, 1), 0), 100.0f / 100000.0f);
    // Stopped so that its sound does not add to the samples of the muted voice checked next.
    mixer.Stop(paused);

    const AudioMixer::Voice muted = mixer.Play(RampClip(48000));
    static_cast<void>(MixFrames(mixer, 100));
    mixer.SetMuted(muted, true);
    // The mute fades out over one buffer, then the voice is silent.
    static_cast<void>(MixFrames(mixer, 100));
    EXPECT_TRUE(IsSilent(MixFrames(mixer, 100)));
    mixer.SetMuted(muted, false);
    const std::vector<float> out = MixFrames(mixer, 100);
    EXPECT_FLOAT_EQ(Left(out, 0), 0.0f) << "the unmute fades in from silence";
    // 100 frames before the mute, 100 of fade and 100 of silence put the last block at frames 300
    // to 399. The tolerance is there because the fade-in may still be a step short of full volume
    // at the last frame.
    EXPECT_NEAR(Left(out, 99), 399.0f / 100000.0f, 0.0002f) << "muted, it kept running: now at frame 399";
}

TEST(AudioMixerTest, VolumeChangesGlideAcrossOneBuffer) {
    AudioMixer mixer;
    const AudioMixer::Voice voice = mixer.Play(ConstantClip(0.5f, 48000));
    EXPECT_FLOAT_EQ(Left(MixFrames(mixer, 256), 0), 0.5f) << "a new voice starts at its full level";
    mixer.SetVolume(voice, 0.0f);
    const std::vector<float> glide = MixFrames(mixer, 256);
    // The change starts from the old level: 0.5 at frame 0, half of it by frame 128 and nearly
    // nothing by frame 255. A sudden jump would be heard as a click.
    EXPECT_FLOAT_EQ(Left(glide, 0), 0.5f);
    EXPECT_NEAR(Left(glide, 128), 0.25f, 0.01f);
    EXPECT_LT(Left(glide, 255), 0.01f);
    for (int frame = 1; frame < 256; ++frame) {
        // No step may go back up, so the glide has to fall steadily and not merely pass through
        // the points above.
        ASSERT_LE(Left(glide, frame), Left(glide, frame - 1));
    }
    EXPECT_TRUE(IsSilent(MixFrames(mixer, 256)));

    mixer.SetVolume(voice, 1.0f);
    mixer.SetMasterVolume(0.5f);
    // One buffer lets both changes finish gliding; after it the level is 0.5 times 1.0 times the
    // master's 0.5, which is 0.25.
    static_cast<void>(MixFrames(mixer, 256));
    EXPECT_FLOAT_EQ(Left(MixFrames(mixer, 256), 0), 0.25f) << "the master volume scales every voice";
}

TEST(AudioMixerTest, OneShotsOfTheSameClipOverlap) {
    AudioMixer mixer;
    const AudioClip clip = RampClip(48000);
    mixer.Play(clip);
    static_cast<void>(MixFrames(mixer, 1000));
    mixer.Play(clip);
    const std::vector<float> out = MixFrames(mixer, 10);
    // The first is 1000 frames in, the second at its start.
    EXPECT_FLOAT_EQ(Left(out, 5), (1005.0f + 5.0f) / 100000.0f);
}

TEST(AudioMixerTest, StereoClipsKeepTheirChannelsAndMonoOnesFillBoth) {
    AudioMixer mixer;
    // Four samples in two channels are two frames: 0.1 and -0.2, then 0.3 and -0.4.
    mixer.Play(AudioClip::FromSamples("stereo", {0.1f, -0.2f, 0.3f, -0.4f}, 2));
    mixer.Play(ConstantClip(0.05f, 2));
    const std::vector<float> out = MixFrames(mixer, 3);
    // The mono 0.05 is added to both sides, so 0.1 becomes 0.15 and -0.2 becomes -0.15. The third
    // frame lies past the end of both clips and has to be silence.
    const std::vector<float> expected{0.15f, -0.15f, 0.35f, -0.35f, 0.0f, 0.0f};
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_NEAR(out[i], expected[i], 1e-6f) << "sample " << i;
    }
}

TEST(AudioMixerTest, AClipLetGoIsFreedOnceNoMixCanReadIt) {
    AudioMixer mixer;
    // A weak pointer watches the samples without keeping them alive, so it expires as soon as the
    // mixer and the clip handles have let go.
    std::weak_ptr<AudioClip::Data> watched;
    {
        const AudioClip clip = RampClip(48000);
        watched = clip.data();
        const AudioMixer::Voice voice = mixer.Play(clip);
        static_cast<void>(MixFrames(mixer, 64));
        // Stopped after Mix has returned. At the end of this block the clip handle goes too, and
        // no owner may be left.
        mixer.Stop(voice);
    }
    EXPECT_TRUE(watched.expired()) << "no mix was under way, so it goes at once";

    // Now with the audio thread busy the whole time the game thread plays and stops.
    std::atomic<bool> done{false};
    // The thread uses the mixer and the flag by reference, so it must be joined before they go out
    // of scope. A failed ASSERT in it returns from the lambda alone.
    std::thread audio([&] {
        std::vector<float> out(std::size_t{512} * AudioMixer::kChannels);
        while (!done.load()) {
            mixer.Mix(out.data(), 512);
            for (const float v : out) {
                ASSERT_LE(std::fabs(v), 1.0f);
            }
        }
    });
    std::vector<std::weak_ptr<AudioClip::Data>> clips;
    for (int i = 0; i < 2000; ++i) {
        // Lengths run from 64 to 763 frames, so some clips end within one mix of 512 and others in
        // their second.
        const AudioClip clip = ConstantClip(0.3f, 64 + i % 700);
        clips.push_back(clip.data());
        const AudioMixer::Voice voice = mixer.Play(clip);
        // A third of the voices are stopped by hand; the rest end by themselves, lose their slot
        // to a newer voice or wait for StopAll, so each way of letting a clip go meets a running
        // mix.
        if (i % 3 == 0) {
            mixer.Stop(voice);
        }
    }
    mixer.StopAll();
    // Has to come before the join, as the audio thread's loop ends on nothing else.
    done.store(true);
    audio.join();
    mixer.StopAll();  // collects what the last mixes may still have been reading
    EXPECT_TRUE(std::all_of(clips.begin(), clips.end(), [](const auto& c) { return c.expired(); }));
}

}  // namespace

// A synthesised clip is kept as 16-bit samples: it sounds as the floats it was made from, to
// within one step of 16 bits, mono and stereo alike, and reads back as those floats; what lay
// outside -1..1 (or was not a number) is clamped rather than wrapped.
TEST(AudioMixerTest, APackedClipSoundsAsItsFloatsWithinSixteenBits) {
    constexpr int kFrames = 600;
    for (const int channels : {1, 2}) {
        // In stereo this is 1200 values for 600 frames, left and right in turn.
        std::vector<float> samples(static_cast<std::size_t>(kFrames * channels));
        for (std::size_t i = 0; i < samples.size(); ++i) {
            samples[i] = 0.8f * std::sin(static_cast<float>(i) * 0.05f);
        }
        const AudioClip exact = AudioClip::FromSamples("exact", samples, channels);
        // The length is given in seconds, so 600 frames are divided by the sample rate, as a
        // double so that the division keeps its fraction.
        const AudioClip packed = AudioClip::Pending("packed", static_cast<double>(kFrames) / AudioClip::kSampleRate,
                                                    channels);
        ASSERT_TRUE(packed.SetPackedSamples(samples));
        // A mixer for each clip, both starting at frame 0 with the same settings, so that any
        // difference in the output comes from the packing.
        AudioMixer a;
        AudioMixer b;
        a.Play(exact);
        b.Play(packed);
        const std::vector<float> fromFloats = MixFrames(a, 512);
        const std::vector<float> fromPacked = MixFrames(b, 512);
        for (std::size_t i = 0; i < fromFloats.size(); ++i) {
            // 1/32767 is one step of a 16-bit sample, the most that rounding may cost here.
            ASSERT_NEAR(fromPacked[i], fromFloats[i], 1.0f / 32767.0f) << channels << " channels, value " << i;
        }
        const std::vector<float> back = packed.CopySamples();
        ASSERT_EQ(back.size(), samples.size());
        EXPECT_NEAR(back[17], samples[17], 1.0f / 32767.0f);
    }
    const AudioClip loud = AudioClip::Pending("loud", 3.0 / AudioClip::kSampleRate, 1);
    ASSERT_TRUE(loud.SetPackedSamples({2.0f, -7.0f, std::nanf("")}));
    // Compared exactly: 2 and -7 land on the ends of the range, and the value that is not a number
    // becomes silence.
    EXPECT_EQ(loud.CopySamples(), (std::vector<float>{1.0f, -1.0f, 0.0f}));
    EXPECT_FALSE(loud.SetPackedSamples({0.5f, 0.5f, 0.5f})) << "a clip's sound never changes";
}
