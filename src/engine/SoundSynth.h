// Sounds made from data. A recipe (one JSON file in content/sounds/) lists layers that are
// rendered and mixed together: noises and simple waves, each with a pitch that can sweep, an
// amplitude envelope, a filter, a gain and a start delay. Music adds a small sequencer on top:
// instruments (layers without a pitch) playing notes and chords on a beat grid.
//
//     {
//       "duration": 0.4, "peak": 0.9,
//       "layers": [
//         {"source": "white", "filter": {"type": "bandpass", "cutoff": 2500, "q": 0.8},
//          "envelope": {"attack": 0.001, "halfLife": 0.012}},
//         {"source": "sine", "frequency": {"start": 160, "end": 45},
//          "envelope": {"halfLife": 0.05}, "gain": 0.8}
//       ]
//     }
//
// Rendering is deterministic: noise comes from a seeded generator, so a recipe always gives the
// same samples. Reading a recipe never throws: a bad one is refused with the JSON path of the
// first problem and what is wrong with it.
#pragma once

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "engine/JsonRecord.h"

namespace engine {

enum class Waveform : std::uint8_t { White, Pink, Brown, Sine, Square, Triangle, Saw };
enum class FilterType : std::uint8_t { None, LowPass, HighPass, BandPass };

// A value that may glide from `start` to `end` (exponentially, as pitch and cutoff are heard)
// over `time` seconds, or over the whole layer when `time` is 0, then stays at `end`.
struct Sweep {
    double start = 0.0;
    double end = 0.0;
    double time = 0.0;
};

// Linear attack to full level, then either linear decay to a sustain level or exponential decay
// (the level halves every `halfLife` seconds); in the last `release` seconds of the layer the
// level falls linearly to silence.
struct Envelope {
    double attack = 0.0;
    double decay = 0.0;
    double sustain = 1.0;
    double release = 0.0;
    double halfLife = 0.0;  // > 0 selects the exponential decay
};

struct FilterSpec {
    FilterType type = FilterType::None;
    int order = 2;  // 1: a gentle one-pole (low- and high-pass only), 2: a resonant biquad
    Sweep cutoff;   // Hz
    double q = 0.7071;
};

struct SoundLayer {
    Waveform source = Waveform::Sine;
    Sweep frequency;  // Hz; waves only
    Envelope envelope;
    FilterSpec filter;
    double gain = 1.0;
    double delay = 0.0;   // seconds after the sound (or note) starts
    double length = 0.0;  // seconds, release included; 0: to the end of the sound
    double pan = 0.0;     // -1 left .. 1 right, stereo sounds only
    double drive = 0.0;   // > 0 saturates the layer (tanh) for a harder, denser sound
    // Instrument layers: the note's pitch times this ratio, detuned by cents.
    double ratio = 1.0;
    double detune = 0.0;
};

struct SequenceNote {
    double beat = 0.0;
    double length = 1.0;          // beats the note is held; the release rings on after it
    std::vector<double> pitches;  // Hz; several make a chord
    double velocity = 1.0;
    double arpeggio = 0.0;  // > 0: the pitches play one after another, one every this many beats
};

struct SequenceTrack {
    std::vector<SoundLayer> instrument;
    std::vector<SequenceNote> notes;
    double gain = 1.0;
};

struct Sequence {
    double tempo = 120.0;  // beats a minute
    std::vector<SequenceTrack> tracks;
};

struct SoundRecipe {
    std::string name;
    double duration = 0.0;  // seconds
    int channels = 1;
    bool loop = false;  // a looping sound's tails wrap round to its start, so the seam is silent
    double gain = 1.0;
    std::optional<double> peak;  // scale the result so that its largest sample is this
    std::uint64_t seed = 1;
    std::vector<SoundLayer> layers;
    std::optional<Sequence> sequence;
};

class SoundSynth {
public:
    static constexpr int kSampleRate = 48000;

    struct ParseResult {
        std::optional<SoundRecipe> recipe;
        std::string error;  // "path: problem", or "file: path: problem" from ParseFile
        [[nodiscard]] bool Ok() const { return recipe.has_value(); }
    };

    // The recipe named `name` from its JSON; the error names the JSON path of the problem.
    [[nodiscard]] static ParseResult Parse(const OrderedJson& json, const std::string& name);
    // Reads a recipe file; the recipe is named after the file without its extension.
    [[nodiscard]] static ParseResult ParseFile(const std::filesystem::path& file);

    [[nodiscard]] static std::int64_t FrameCount(const SoundRecipe& recipe);
    // Interleaved samples, FrameCount * channels of them. `cancel`, when given and set, cuts the
    // work short (the result is then incomplete and should be thrown away).
    [[nodiscard]] static std::vector<float> Render(const SoundRecipe& recipe,
                                                   const std::atomic<bool>* cancel = nullptr);
};

}  // namespace engine
