// Recipes to samples: determinism, length, pitch (counted by zero crossings), envelope levels,
// filters, loops, the sequencer, and errors that name the JSON path of a bad recipe.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <string>
#include <vector>

#include "TestSupport.h"
#include "engine/SoundSynth.h"

using namespace engine;

namespace {

constexpr int kRate = SoundSynth::kSampleRate;

// Parses a recipe that is expected to be valid. The expectations do not stop the test, so both
// fallbacks stand in for a missing value: a bad text is reported as a failure here instead of
// reading an empty optional.
SoundRecipe Recipe(const std::string& text) {
    std::string error;
    const std::optional<OrderedJson> json = ParseJson(text, error);
    EXPECT_TRUE(json) << error;
    SoundSynth::ParseResult parsed = SoundSynth::Parse(json.value_or(OrderedJson::object()), "test");
    EXPECT_TRUE(parsed.Ok()) << parsed.error;
    return parsed.recipe.value_or(SoundRecipe{});
}

std::vector<float> Render(const std::string& text) { return SoundSynth::Render(Recipe(text)); }

// The counterpart of Recipe: the text must be well-formed JSON, but the recipe in it must be
// refused. This keeps a typing slip in a test's JSON from passing as the expected refusal.
std::string Error(const std::string& text) {
    std::string error;
    const std::optional<OrderedJson> json = ParseJson(text, error);
    EXPECT_TRUE(json) << error;
    const SoundSynth::ParseResult parsed = SoundSynth::Parse(json.value_or(OrderedJson()), "test");
    EXPECT_FALSE(parsed.Ok()) << text;
    return parsed.error;
}

// Upward zero crossings of a mono signal between two times: its frequency when the window is 1 s.
int UpwardCrossings(const std::vector<float>& samples, double from, double to) {
    int count = 0;
    const auto first = static_cast<std::size_t>(from * kRate);
    const auto last = std::min(samples.size(), static_cast<std::size_t>(to * kRate));
    // Starts one sample in, because each step looks back at the sample before it.
    for (std::size_t i = first + 1; i < last; ++i) {
        // Counts a step from below zero to zero or above, once per cycle. A sample of exactly 0 is
        // not counted twice, since the next step no longer starts below zero.
        count += samples[i - 1] < 0.0f && samples[i] >= 0.0f ? 1 : 0;
    }
    return count;
}

// Largest absolute sample within halfWidth on either side of a time. The window is cut off at both
// ends of the sound, and one without samples gives 0.
float PeakAround(const std::vector<float>& samples, double time, double halfWidth) {
    const auto first = static_cast<std::size_t>(std::max(0.0, time - halfWidth) * kRate);
    const auto last = std::min(samples.size(), static_cast<std::size_t>((time + halfWidth) * kRate));
    float peak = 0.0f;
    for (std::size_t i = first; i < last; ++i) {
        peak = std::max(peak, std::fabs(samples[i]));
    }
    return peak;
}

// Root mean square over a window, the steady measure of loudness that a single peak is not. The
// window must hold at least one sample, because the sum is divided by their number. A full-scale
// sine gives about 0.707.
double Rms(const std::vector<float>& samples, double from, double to) {
    double sum = 0.0;
    const auto first = static_cast<std::size_t>(from * kRate);
    const auto last = std::min(samples.size(), static_cast<std::size_t>(to * kRate));
    for (std::size_t i = first; i < last; ++i) {
        sum += static_cast<double>(samples[i]) * samples[i];
    }
    return std::sqrt(sum / static_cast<double>(last - first));
}

// The recipe mixes three noises, a moving filter, an envelope and a plain wave, so hidden state in
// one of them would show up as a difference.
TEST(SoundSynthTest, TheSameRecipeAlwaysGivesTheSameSamples) {
    const std::string noisy =
        R"({"duration": 0.3, "seed": 5, "layers": [
             {"source": "white", "filter": {"type": "bandpass", "cutoff": {"start": 4000, "end": 500}}},
             {"source": "pink", "envelope": {"halfLife": 0.05}},
             {"source": "brown", "gain": 0.5}, {"source": "saw", "frequency": 97}]})";
    const std::vector<float> first = Render(noisy);
    // Compared sample by sample without a tolerance, since the promise is identical output and not
    // merely similar sound.
    EXPECT_EQ(first, Render(noisy));
    std::string reseeded = noisy;
    // The nine characters replaced are exactly the seed member, so nothing else differs between
    // the two recipes.
    reseeded.replace(reseeded.find("\"seed\": 5"), 9, "\"seed\": 6");
    EXPECT_NE(first, Render(reseeded)) << "the seed picks the noise";
}

TEST(SoundSynthTest, LengthChannelsAndPeakFollowTheRecipe) {
    struct Case {
        const char* recipe;
        // Counts the values of both channels together: 0.25 s at 48000 a second is 12000, while
        // 1.5 s in stereo is 72000 times two, 144000.
        std::size_t samples;
        // Without "gain" or "peak" a full-scale wave reaches 1. "peak" sets the highest level even
        // for noise, whose own peak is not known beforehand, while "gain" scales the wave.
        float peak;
    };
    const Case cases[] = {
        {R"({"duration": 0.25, "layers": [{"source": "sine", "frequency": 440}]})", 12000, 1.0f},
        {R"({"duration": 1.5, "channels": 2, "peak": 0.5, "layers": [{"source": "white"}]})", 144000, 0.5f},
        {R"({"duration": 0.1, "gain": 0.3, "layers": [{"source": "square", "frequency": 50}]})", 4800, 0.3f},
        // Tempo 120, 4 beats: 2 s.
        {R"({"sequence": {"tempo": 120, "beats": 4, "instruments": {"i": [{"source": "sine"}]},
             "tracks": [{"instrument": "i", "notes": [{"beat": 0, "pitch": "A4"}]}]}})",
         96000, 1.0f},
    };
    for (const Case& c : cases) {
        const std::vector<float> samples = Render(c.recipe);
        EXPECT_EQ(samples.size(), c.samples) << c.recipe;
        float peak = 0.0f;
        for (const float s : samples) {
            peak = std::max(peak, std::fabs(s));
        }
        EXPECT_NEAR(peak, c.peak, 0.01f) << c.recipe;
    }
}

TEST(SoundSynthTest, WavesSoundAtTheirFrequency) {
    for (const char* source : {"sine", "square", "triangle", "saw"}) {
        for (const int hz : {55, 440, 2500}) {
            // The sound lasts longer than the second that is counted, which leaves out its first
            // and last tenth. Over one second the number of crossings is the frequency itself; the
            // tolerance of 1 covers a cycle cut by the window's edge.
            const std::vector<float> samples = Render(std::string(R"({"duration": 1.2, "layers": [{"source": ")") +
                                                      source + R"(", "frequency": )" + std::to_string(hz) + "}]}");
            EXPECT_NEAR(UpwardCrossings(samples, 0.1, 1.1), hz, 1) << source << " at " << hz << " Hz";
        }
    }
}

TEST(SoundSynthTest, ASweepGlidesExponentially) {
    // 200 Hz to 800 Hz over 1 s: 400 Hz half-way, and 800 Hz once the sweep is over.
    const std::vector<float> samples = Render(
        R"({"duration": 2, "layers": [{"source": "sine", "frequency": {"start": 200, "end": 800, "time": 1}}]})");
    // The frequency at time t is 200 * 4^t, so 400 Hz at 0.5 s gives 40 crossings in a tenth of a
    // second. A linear glide would be at 500 Hz there and give 50.
    EXPECT_NEAR(UpwardCrossings(samples, 0.45, 0.55), 40, 1);
    // Over the first tenth the frequency rises from 200 to about 230 Hz and averages about 1.07
    // times 200, hence 20 * 1.07, or 21.4 crossings.
    EXPECT_NEAR(UpwardCrossings(samples, 0.0, 0.1), 20 * 1.07, 1);
    EXPECT_NEAR(UpwardCrossings(samples, 1.0, 2.0), 800, 1);
}

// Attack and decay are straight lines: with attack 0.1, decay 0.2 and sustain 0.4, time 0.2 is
// half-way from 1 to 0.4, so 0.7. The release ends with the sound, so at 0.9 s half of 0.4 is
// left. A half-life counts from the end of the attack: 0.45 s after an attack of 0.05 is two
// halvings of 0.2, so 0.25.
TEST(SoundSynthTest, EnvelopesShapeTheLevelOverTime) {
    struct Case {
        const char* envelope;
        double time;
        float level;
    };
    const Case cases[] = {
        {R"({"attack": 0.2})", 0.1, 0.5f},
        {R"({"attack": 0.2})", 0.5, 1.0f},
        {R"({"attack": 0.1, "decay": 0.2, "sustain": 0.4})", 0.2, 0.7f},
        {R"({"attack": 0.1, "decay": 0.2, "sustain": 0.4})", 0.6, 0.4f},
        {R"({"attack": 0.1, "decay": 0.2, "sustain": 0.4, "release": 0.2})", 0.9, 0.2f},
        {R"({"halfLife": 0.1})", 0.1, 0.5f},
        {R"({"halfLife": 0.1})", 0.3, 0.125f},
        {R"({"attack": 0.05, "halfLife": 0.2})", 0.45, 0.25f},
    };
    for (const Case& c : cases) {
        const std::vector<float> samples =
            Render(std::string(R"({"duration": 1, "layers": [{"source": "sine", "frequency": 1000, "envelope": )") +
                   c.envelope + "}]}");
        // The window is 2 ms wide, two cycles of the 1000 Hz tone, so it is sure to contain a
        // crest, yet too short for the envelope to move far.
        EXPECT_NEAR(PeakAround(samples, c.time, 0.001), c.level, 0.02f) << c.envelope << " at " << c.time << " s";
    }
}

// Compares the level of a filtered sine with that of the unfiltered one. A first-order lowpass at
// 500 Hz leaves about a tenth of a 5000 Hz tone, hence 0.05 to 0.15; the default falls off more
// steeply and must stay below 0.02.
TEST(SoundSynthTest, FiltersPassTheirBandAndAttenuateTheRest) {
    struct Case {
        const char* filter;
        int hz;
        double minRatio;
        double maxRatio;
    };
    const Case cases[] = {
        {R"({"type": "lowpass", "cutoff": 500})", 100, 0.95, 1.05},
        {R"({"type": "lowpass", "cutoff": 500})", 5000, 0.0, 0.02},
        {R"({"type": "lowpass", "cutoff": 500, "order": 1})", 5000, 0.05, 0.15},
        {R"({"type": "highpass", "cutoff": 2000})", 200, 0.0, 0.02},
        {R"({"type": "highpass", "cutoff": 2000})", 10000, 0.95, 1.05},
        {R"({"type": "bandpass", "cutoff": 1000})", 1000, 0.95, 1.05},
        {R"({"type": "bandpass", "cutoff": 1000, "q": 4})", 4000, 0.0, 0.1},
    };
    // The RMS of a full-scale sine, worked out instead of rendered. It can serve as the reference
    // because a recipe without "peak" is not brought back up to full level after filtering.
    const double dry = 1.0 / std::sqrt(2.0);
    for (const Case& c : cases) {
        const std::vector<float> samples =
            Render(std::string(R"({"duration": 0.5, "layers": [{"source": "sine", "frequency": )") +
                   std::to_string(c.hz) + R"(, "filter": )" + c.filter + "}]}");
        // Skips the first tenth of a second, where the filter is still settling, and stops short
        // of the end.
        const double ratio = Rms(samples, 0.1, 0.45) / dry;
        EXPECT_GE(ratio, c.minRatio) << c.filter << " on " << c.hz << " Hz";
        EXPECT_LE(ratio, c.maxRatio) << c.filter << " on " << c.hz << " Hz";
    }
    // A sweep from 8 kHz down to 200 Hz lets a 3 kHz tone through at first, not at the end.
    const std::vector<float> swept = Render(
        R"({"duration": 1, "layers": [{"source": "sine", "frequency": 3000,
            "filter": {"type": "lowpass", "cutoff": {"start": 8000, "end": 200}}}]})");
    // The open filter should leave the tone near its full RMS of 0.707.
    EXPECT_GT(Rms(swept, 0.02, 0.1), 0.6);
    EXPECT_LT(Rms(swept, 0.85, 0.95), 0.05);
}

TEST(SoundSynthTest, DelayedLayersStartLateAndALoopWrapsTheirTailsRound) {
    // The layer runs from 0.9 s to 1.2 s in a sound of 1 s, so 0.2 s of it lies beyond the end.
    // Both renders share this text and differ just in the loop flag.
    const std::string layers = R"("layers": [{"source": "sine", "frequency": 440, "delay": 0.9, "length": 0.3}])";
    const std::vector<float> once = Render(R"({"duration": 1, )" + layers + "}");
    const std::vector<float> looped = Render(R"({"duration": 1, "loop": true, )" + layers + "}");
    // Looks at 0.01 to 0.89 s. An exact 0 is expected, because a layer that has not begun adds
    // nothing at all.
    EXPECT_EQ(PeakAround(once, 0.45, 0.44), 0.0f) << "silent before the delay";
    EXPECT_GT(PeakAround(once, 0.95, 0.02), 0.9f);
    EXPECT_EQ(PeakAround(once, 0.1, 0.09), 0.0f) << "what runs past the end is cut";
    // The overhanging 0.2 s is added at the start, so the window from 0.01 to 0.19 s now holds the
    // tone that was silent in the other render.
    EXPECT_GT(PeakAround(looped, 0.1, 0.09), 0.9f) << "a loop's tail sounds at its start";
    // From 0.3 to 0.7 s the wrapped tail is over and the next start has not come, so the loop must
    // be silent there too.
    EXPECT_EQ(PeakAround(looped, 0.5, 0.2), 0.0f);
}

TEST(SoundSynthTest, TheSequencerPlaysNotesChordsAndArpeggiosOnTheBeat) {
    // Tempo 120: a beat is 0.5 s.
    const std::vector<float> samples = Render(R"({"duration": 4, "sequence": {"tempo": 120,
        "instruments": {"pluck": [{"source": "sine", "envelope": {"release": 0.01}}]},
        "tracks": [{"instrument": "pluck", "notes": [
            {"beat": 1, "length": 2, "pitch": "A4"},
            {"beat": 4, "length": 2, "pitch": ["A3", 81], "arpeggio": 1}]}]}})");
    EXPECT_EQ(PeakAround(samples, 0.25, 0.24), 0.0f);
    // Beat 1 falls at 0.5 s and two beats last until 1.5 s, a full second, so the count equals
    // A4's 440 Hz.
    EXPECT_NEAR(UpwardCrossings(samples, 0.5, 1.5), 440, 1) << "A4 from beat 1 for two beats";
    // The window from 1.55 to 1.95 s begins after the 0.01 s release and ends before the next note
    // at 2 s.
    EXPECT_LT(PeakAround(samples, 1.75, 0.2), 0.001f);
    // Beat 4 falls at 2 s and an arpeggio step of one beat lasts 0.5 s, so A3 at 220 Hz gives 110
    // crossings. If the pitches sounded together as a chord, the two windows would not tell them
    // apart.
    EXPECT_NEAR(UpwardCrossings(samples, 2.0, 2.5), 110, 1) << "the arpeggio's first step, A3";
    // The second step has the same length; A5 at 880 Hz gives 440 crossings in it.
    EXPECT_NEAR(UpwardCrossings(samples, 2.5, 3.0), 440, 1) << "then MIDI note 81, A5";
}

TEST(SoundSynthTest, ABadRecipeIsRefusedWithTheJsonPathOfTheProblem) {
    struct Case {
        const char* recipe;
        // The beginning of the message, not the whole of it. The path comes first, with members
        // joined by dots and array elements as indices from 0, so "layers[1]" is the second layer.
        // Entries may stop early, for instance before a printed number or a list of choices.
        const char* error;
    };
    const Case cases[] = {
        {R"([1, 2])", "the recipe: expected an object, found an array"},
        {R"({"layers": [{"source": "sine", "frequency": 440}]})", "duration: missing"},
        {R"({"duration": 0, "layers": [{"source": "white"}]})", "duration: must be more than 0"},
        {R"({"duration": 1})", "layers: a sound needs at least one layer"},
        {R"({"duration": 1, "layers": [{"source": "organ"}]})", "layers[0].source: expected one of"},
        {R"({"duration": 1, "layers": [{"source": "white"}, {"source": "sine", "frequency": "high"}]})",
         "layers[1].frequency: expected a number or an object"},
        {R"({"duration": 1, "layers": [{"source": "sine", "frequency": {"start": 100}}]})",
         "layers[0].frequency.end: missing"},
        {R"({"duration": 1, "layers": [{"source": "sine", "frequency": 30000}]})",
         "layers[0].frequency: must be more than 0 and at most 20000, found 30000"},
        {R"({"duration": 1, "layers": [{"source": "white", "frequency": 30}]})",
         "layers[0].frequency: a noise has no frequency"},
        {R"({"duration": 1, "layers": [{"source": "white", "filter": {"type": "lowpass", "cutof": 300}}]})",
         "layers[0].filter.cutof: unknown member"},
        {R"({"duration": 1, "layers": [{"source": "white", "filter": {"type": "bandpass", "cutoff": 2200, "q": 1.21e-320}}]})",
         "layers[0].filter.q: must be from 0.1 to 30, found"},
        {R"({"duration": 1, "layers": [{"source": "white", "envelope": {"halfLife": 0.1, "sustain": 0.5}}]})",
         "layers[0].envelope.halfLife: an exponential decay"},
        {R"({"duration": 1, "layers": [{"source": "white", "pan": 0.5}]})", "layers[0].pan: panning needs a stereo"},
        {R"({"duration": 1, "gain": 1, "peak": 0.5, "layers": [{"source": "white"}]})", "peak: give either"},
        {R"({"duration": 1, "sequence": {"tempo": 90, "instruments": {"pad": [{"source": "saw"}]},
             "tracks": [{"instrument": "lead", "notes": []}]}})",
         "sequence.tracks[0].instrument: no instrument named \"lead\""},
        {R"({"duration": 1, "sequence": {"tempo": 90, "instruments": {"pad": [{"source": "saw"}]},
             "tracks": [{"instrument": "pad", "notes": [{"beat": 0, "pitch": "C4"}, {"beat": 1, "pitch": "H2"}]}]}})",
         "sequence.tracks[0].notes[1].pitch: expected a note name"},
        {R"({"duration": 1, "sequence": {"tempo": 90, "instruments": {"pad": [{"source": "saw", "frequency": 9}]},
             "tracks": []}})",
         "sequence.instruments.pad[0].frequency: an instrument's pitch comes from its notes"},
    };
    for (const Case& c : cases) {
        const std::string error = Error(c.recipe);
        // Searching backwards from position 0 can match just at the start, so the result is 0 when
        // the message begins with the expected text and npos otherwise.
        EXPECT_EQ(error.rfind(c.error, 0), 0u) << "got: " << error;
    }
}

TEST(SoundSynthTest, AFileErrorNamesTheFile) {
    // Declared first, so the directory is there before the files are written and until the last of
    // them has been read.
    const testsupport::TempDir dir;
    const std::filesystem::path broken = dir.path() / "shot_broken.json";
    const std::filesystem::path wrong = dir.path() / "shot_wrong.json";
    // The stream is a temporary that closes at the end of the statement, so the text is on disk
    // before ParseFile opens it.
    std::ofstream(broken) << R"({"duration": 1, "layers": [)";
    std::ofstream(wrong) << R"({"duration": 1, "layers": [{"source": "sine", "frequency": true}]})";

    const SoundSynth::ParseResult syntax = SoundSynth::ParseFile(broken);
    EXPECT_FALSE(syntax.Ok());
    // Checks just the file name in front, because the rest is the JSON parser's own description of
    // the syntax error.
    EXPECT_EQ(syntax.error.rfind(broken.string() + ": ", 0), 0u) << syntax.error;
    const SoundSynth::ParseResult value = SoundSynth::ParseFile(wrong);
    // Here the whole message is fixed: the file, then the path inside the recipe, then what was
    // expected and what was found.
    EXPECT_EQ(value.error, wrong.string() +
                               ": layers[0].frequency: expected a number or an object with start and end, "
                               "found a boolean");
    // An unreadable file is reported through the same result as a bad recipe, so callers have one
    // kind of failure to handle.
    const SoundSynth::ParseResult missing = SoundSynth::ParseFile(dir.path() / "nothing.json");
    EXPECT_EQ(missing.error, (dir.path() / "nothing.json").string() + ": cannot be read");
}

}  // namespace
