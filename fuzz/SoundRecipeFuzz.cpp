// A sound recipe of content/sounds/: noise and waves with envelopes, filters, sweeps and notes
// of a sequence. What loads must synthesise into finite samples; a recipe of a sound longer than
// a quarter of a second is only read, to keep each input quick.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>

#include "FuzzSupport.h"
#include "engine/JsonRecord.h"
#include "engine/SoundSynth.h"

namespace {

using fuzzsupport::Check;

constexpr std::int64_t kMostFramesRendered = engine::SoundSynth::kSampleRate / 4;

// How much synthesis a recipe asks for, in layer-notes: a guard against inputs that are slow
// for their size rather than wrong.
std::size_t Work(const engine::SoundRecipe& recipe) {
    std::size_t work = recipe.layers.size();
    if (recipe.sequence) {
        for (const engine::SequenceTrack& track : recipe.sequence->tracks) {
            std::size_t pitches = 0;
            for (const engine::SequenceNote& note : track.notes) {
                pitches += note.pitches.size();
            }
            work += track.instrument.size() * pitches;
        }
    }
    return work;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzzsupport::QuietLog();
    std::string error;
    const std::optional<engine::OrderedJson> json = engine::ParseJson(fuzzsupport::AsText(data, size), error);
    if (!json) {
        return 0;
    }
    const engine::SoundSynth::ParseResult parsed = engine::SoundSynth::Parse(*json, "fuzz");
    if (!parsed.Ok()) {
        fuzzsupport::CheckMessage(parsed.error, "a sound recipe");
        return 0;
    }
    const engine::SoundRecipe& recipe = *parsed.recipe;
    const std::int64_t frames = engine::SoundSynth::FrameCount(recipe);
    Check(frames >= 0, "a recipe of a negative length");
    if (frames > kMostFramesRendered || Work(recipe) > 64) {
        return 0;
    }
    const std::vector<float> samples = engine::SoundSynth::Render(recipe);
    Check(samples.size() == static_cast<std::size_t>(frames * recipe.channels),
          "the samples are not the recipe's length");
    for (const float sample : samples) {
        Check(std::isfinite(sample), "a synthesised sample is not a finite number");
    }
    return 0;
}
