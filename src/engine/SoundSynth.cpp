// Reading sound recipes (with a JSON path for every problem) and rendering them to samples.
#include "engine/SoundSynth.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <initializer_list>
#include <map>
#include <numbers>
#include <sstream>
#include <string_view>

namespace engine {

namespace {

using Json = OrderedJson;

// ---------------------------------------------------------------------------------------------
// Reading

constexpr double kMaxFrequency = 20000.0;
constexpr double kMaxDuration = 120.0;
// Limit in seconds for envelope times, sweep times and layer delays; kMaxDuration bounds a layer's
// length and the whole sound.
constexpr double kMaxTime = 60.0;

// An empty path stands for the recipe itself, so its members read "peak" and not ".peak". Deeper
// ones chain with Element, as in "layers[0].filter.cutoff".
std::string Member(const std::string& path, std::string_view key) {
    return path.empty() ? std::string(key) : path + "." + std::string(key);
}

std::string Element(const std::string& path, std::size_t index) { return path + "[" + std::to_string(index) + "]"; }

std::string FormatNumber(double value) {
    char text[32] = {};
    std::snprintf(text, sizeof text, "%g", value);
    return text;
}

// The accepted values of a number: from `low` (or above it, when `lowOpen`) to `high`.
struct Range {
    double low = 0.0;
    double high = 0.0;
    bool lowOpen = false;

    // The finiteness test refuses infinities and NaN before the limits are compared. With lowOpen
    // the low limit itself is refused, so 0 is outside kFrequency while kGain accepts it.
    [[nodiscard]] bool Holds(double value) const {
        return std::isfinite(value) && (lowOpen ? value > low : value >= low) && value <= high;
    }
    [[nodiscard]] std::string Describe() const {
        return (lowOpen ? "more than " : "from ") + FormatNumber(low) + (lowOpen ? " and at most " : " to ") +
               FormatNumber(high);
    }
};

// A resonance far below 0.1 makes the band-pass's coefficients overflow: the filter would ring
// with infinities instead of going quiet.
constexpr Range kQ{0.1, 30.0};

constexpr Range kTime{0.0, kMaxTime};
// Zero is left out because a sweep moves by the ratio of its end to its start, which a zero start
// would make a division by zero.
constexpr Range kFrequency{0.0, kMaxFrequency, true};
constexpr Range kGain{0.0, 16.0};

// Remembers the first problem found; every read after it is skipped by the callers' early return.
class Reader {
public:
    // Returns false in every case, so that a reading method can report and give up in one
    // statement. A problem reported later does not replace the first.
    bool Fail(const std::string& path, const std::string& problem) {
        if (error_.empty()) {
            error_ = (path.empty() ? std::string("the recipe") : path) + ": " + problem;
        }
        return false;
    }
    [[nodiscard]] const std::string& error() const { return error_; }

    bool ExpectObject(const Json& json, const std::string& path) {
        if (!json.is_object()) {
            return Fail(path, "expected an object, found " + std::string(DescribeJsonType(json)));
        }
        return true;
    }

    // A misspelt member would otherwise be ignored silently and the sound would just be wrong.
    bool AllowOnly(const Json& object, const std::string& path, std::initializer_list<std::string_view> names) {
        // Checks the members in the order the object holds them and reports the first one not
        // listed, with the full list of accepted names in the message.
        for (auto it = object.begin(); it != object.end(); ++it) {
            if (std::find(names.begin(), names.end(), it.key()) != names.end()) {
                continue;
            }
            std::string known;
            for (const std::string_view name : names) {
                known += (known.empty() ? "" : ", ") + std::string(name);
            }
            return Fail(Member(path, it.key()), "unknown member (known here: " + known + ")");
        }
        return true;
    }

    // An absent optional member counts as success and leaves `out` untouched, so callers put the
    // default there beforehand. A member that is present but wrong still fails.
    bool Number(const Json& object, std::string_view key, const std::string& path, Range range, double& out,
                bool required = false) {
        const auto found = object.find(key);
        if (found == object.end()) {
            return required ? Fail(Member(path, key), "missing") : true;
        }
        return NumberValue(*found, Member(path, key), range, out);
    }

    bool NumberValue(const Json& json, const std::string& path, Range range, double& out) {
        if (!json.is_number()) {
            return Fail(path, "expected a number, found " + std::string(DescribeJsonType(json)));
        }
        const auto value = json.get<double>();
        if (!range.Holds(value)) {
            return Fail(path, "must be " + range.Describe() + ", found " + FormatNumber(value));
        }
        // Written after the type and range checks, so a refused value leaves the caller's variable
        // as it was.
        out = value;
        return true;
    }

    bool Integer(const Json& object, std::string_view key, const std::string& path, std::int64_t low, std::int64_t high,
                 std::int64_t& out) {
        const auto found = object.find(key);
        if (found == object.end()) {
            return true;
        }
        // A number written with a fraction, even 2.0, is held as floating point and is refused
        // here rather than rounded.
        if (!found->is_number_integer()) {
            return Fail(Member(path, key), "expected an integer, found " + std::string(DescribeJsonType(*found)));
        }
        const bool isUnsigned = found->is_number_unsigned();
        // An unsigned value above INT64_MAX would turn negative in the cast. Capping it first
        // keeps it large, so a limit such as 256 reports it as too high.
        const auto value = isUnsigned ? static_cast<std::int64_t>(std::min<std::uint64_t>(
                                            found->get<std::uint64_t>(), static_cast<std::uint64_t>(INT64_MAX)))
                                      : found->get<std::int64_t>();
        if (value < low || value > high) {
            return Fail(Member(path, key), "must be from " + std::to_string(low) + " to " + std::to_string(high) +
                                               ", found " + std::to_string(value));
        }
        out = value;
        return true;
    }

    bool Bool(const Json& object, std::string_view key, const std::string& path, bool& out) {
        const auto found = object.find(key);
        if (found == object.end()) {
            return true;
        }
        if (!found->is_boolean()) {
            return Fail(Member(path, key), "expected true or false, found " + std::string(DescribeJsonType(*found)));
        }
        out = found->get<bool>();
        return true;
    }

    // A fixed value, or {"start": a, "end": b, "time": seconds}.
    bool SweepValue(const Json& object, std::string_view key, const std::string& path, Range range, Sweep& out) {
        // at() throws when the key is absent, so callers must have checked that the member exists,
        // as Filter does for "cutoff" and Layer for "frequency".
        const Json& json = object.at(key);
        const std::string here = Member(path, key);
        if (json.is_number()) {
            double value = 0.0;
            if (!NumberValue(json, here, range, value)) {
                return false;
            }
            // Equal ends make a constant: SweepCursor then holds the value and does not count as
            // moving, whatever the time.
            out = Sweep{value, value, 0.0};
            return true;
        }
        if (!json.is_object()) {
            return Fail(here, "expected a number or an object with start and end, found " +
                                  std::string(DescribeJsonType(json)));
        }
        // Read into a local first, so that `out` does not end up with a new start and an old end
        // when a later member fails. Both ends must lie in the caller's range; the time has its
        // own.
        Sweep sweep;
        if (!AllowOnly(json, here, {"start", "end", "time"}) ||
            !Number(json, "start", here, range, sweep.start, true) ||
            !Number(json, "end", here, range, sweep.end, true) || !Number(json, "time", here, kTime, sweep.time)) {
            return false;
        }
        out = sweep;
        return true;
    }

    bool Envelope(const Json& json, const std::string& path, engine::Envelope& out) {
        if (!ExpectObject(json, path) ||
            !AllowOnly(json, path, {"attack", "decay", "sustain", "release", "halfLife"})) {
            return false;
        }
        // The qualified name is needed because inside Reader the plain name Envelope means this
        // method.
        engine::Envelope envelope;
        if (!Number(json, "attack", path, kTime, envelope.attack) ||
            !Number(json, "decay", path, kTime, envelope.decay) ||
            !Number(json, "sustain", path, Range{0.0, 1.0}, envelope.sustain) ||
            !Number(json, "release", path, kTime, envelope.release) ||
            !Number(json, "halfLife", path, Range{0.0, kMaxTime, true}, envelope.halfLife)) {
            return false;
        }
        // Tests which members were written rather than their values, since a default could not be
        // told from a given number. EnvelopeBeforeRelease would ignore decay and sustain once
        // halfLife is set, so giving them together is refused instead of being half obeyed.
        if (json.contains("halfLife") && (json.contains("decay") || json.contains("sustain"))) {
            return Fail(Member(path, "halfLife"), "an exponential decay (halfLife) has no decay or sustain");
        }
        out = envelope;
        return true;
    }

    bool Filter(const Json& json, const std::string& path, FilterSpec& out) {
        if (!ExpectObject(json, path) || !AllowOnly(json, path, {"type", "cutoff", "q", "order"})) {
            return false;
        }
        FilterSpec filter;
        const auto type = json.find("type");
        if (type == json.end()) {
            return Fail(Member(path, "type"), "missing");
        }
        static const std::map<std::string, FilterType, std::less<>> kTypes = {
            {"lowpass", FilterType::LowPass}, {"highpass", FilterType::HighPass}, {"bandpass", FilterType::BandPass}};
        // A type that is not a string is treated as an unknown name and gets the same message;
        // get_ref needs the value to be a string, hence the test before it.
        const auto known = type->is_string() ? kTypes.find(type->get_ref<const std::string&>()) : kTypes.end();
        if (known == kTypes.end()) {
            return Fail(Member(path, "type"), "expected \"lowpass\", \"highpass\" or \"bandpass\"");
        }
        filter.type = known->second;
        if (!json.contains("cutoff")) {
            return Fail(Member(path, "cutoff"), "missing");
        }
        // The order starts at 2 and changes when the member is present, so an order of 1 below
        // means that the recipe asked for it.
        std::int64_t order = 2;
        if (!SweepValue(json, "cutoff", path, kFrequency, filter.cutoff) ||
            !Number(json, "q", path, kQ, filter.q) || !Integer(json, "order", path, 1, 2, order)) {
            return false;
        }
        filter.order = static_cast<int>(order);
        // The one-pole branch of the renderer tells low-pass from everything else and would treat
        // a band-pass as a high-pass, so that combination has to stop here.
        if (filter.order == 1 && filter.type == FilterType::BandPass) {
            return Fail(Member(path, "order"), "a band-pass filter is always of order 2");
        }
        if (filter.order == 1 && json.contains("q")) {
            return Fail(Member(path, "q"), "a one-pole filter has no q");
        }
        // The band-pass gets its own default resonance; the other types keep the one FilterSpec
        // starts with.
        if (!json.contains("q") && filter.type == FilterType::BandPass) {
            filter.q = 1.0;
        }
        out = filter;
        return true;
    }

    // Reads one layer for either of two uses. Outside an instrument a tone brings its own
    // frequency; inside one the notes give pitch and length. The members that belong to the other
    // use are refused before the general name check, because that check accepts both sets and
    // could not explain the difference.
    bool Layer(const Json& json, const std::string& path, bool inInstrument, bool stereo, SoundLayer& out) {
        if (!ExpectObject(json, path)) {
            return false;
        }
        if (inInstrument && json.contains("frequency")) {
            return Fail(Member(path, "frequency"), "an instrument's pitch comes from its notes (use ratio or detune)");
        }
        if (inInstrument && json.contains("length")) {
            return Fail(Member(path, "length"), "an instrument's notes give its length");
        }
        if (!inInstrument && (json.contains("ratio") || json.contains("detune"))) {
            return Fail(Member(path, json.contains("ratio") ? "ratio" : "detune"),
                        "only an instrument's layers follow a note's pitch");
        }
        if (!AllowOnly(json, path,
                       {"source", "frequency", "envelope", "filter", "gain", "delay", "length", "pan", "drive", "ratio",
                        "detune"})) {
            return false;
        }
        SoundLayer layer;
        const auto source = json.find("source");
        if (source == json.end()) {
            return Fail(Member(path, "source"), "missing");
        }
        static const std::map<std::string, Waveform, std::less<>> kSources = {
            {"white", Waveform::White}, {"pink", Waveform::Pink},     {"brown", Waveform::Brown},
            {"sine", Waveform::Sine},   {"square", Waveform::Square}, {"triangle", Waveform::Triangle},
            {"saw", Waveform::Saw}};
        // As with filter types, a source that is not a string ends up as an unknown name and not
        // as an exception.
        const auto known = source->is_string() ? kSources.find(source->get_ref<const std::string&>()) : kSources.end();
        if (known == kSources.end()) {
            return Fail(Member(path, "source"),
                        "expected one of \"white\", \"pink\", \"brown\", \"sine\", \"square\", \"triangle\", \"saw\"");
        }
        layer.source = known->second;
        const bool isNoise =
            layer.source == Waveform::White || layer.source == Waveform::Pink || layer.source == Waveform::Brown;
        if (isNoise && json.contains("frequency")) {
            return Fail(Member(path, "frequency"), "a noise has no frequency (shape it with a filter)");
        }
        // A tone in an instrument needs no frequency here: RenderLayer replaces it with the note's
        // pitch times the ratio and the detune. A noise has none in either use.
        if (!isNoise && !inInstrument) {
            if (!json.contains("frequency")) {
                return Fail(Member(path, "frequency"), "missing");
            }
            if (!SweepValue(json, "frequency", path, kFrequency, layer.frequency)) {
                return false;
            }
        }
        // Each part is read straight into the local layer, and `out` is assigned after the last
        // check. When envelope or filter is left out, its struct's default stays in place.
        if (json.contains("envelope") && !Envelope(json.at("envelope"), Member(path, "envelope"), layer.envelope)) {
            return false;
        }
        if (json.contains("filter") && !Filter(json.at("filter"), Member(path, "filter"), layer.filter)) {
            return false;
        }
        if (!Number(json, "gain", path, kGain, layer.gain) || !Number(json, "delay", path, kTime, layer.delay) ||
            !Number(json, "length", path, Range{0.0, kMaxDuration, true}, layer.length) ||
            !Number(json, "pan", path, Range{-1.0, 1.0}, layer.pan) ||
            !Number(json, "drive", path, Range{0.0, 50.0}, layer.drive) ||
            !Number(json, "ratio", path, Range{0.0, 16.0, true}, layer.ratio) ||
            !Number(json, "detune", path, Range{-1200.0, 1200.0}, layer.detune)) {
            return false;
        }
        // Refused by presence, so even a pan of 0 is an error in a mono sound, where RenderLayer
        // does not use the value.
        if (!stereo && json.contains("pan")) {
            return Fail(Member(path, "pan"), "panning needs a stereo sound (\"channels\": 2)");
        }
        out = layer;
        return true;
    }

    // An empty array is accepted here and judged by the caller: Recipe allows it when there is a
    // sequence, while Sequence refuses an instrument without layers.
    bool Layers(const Json& json, const std::string& path, bool inInstrument, bool stereo,
                std::vector<SoundLayer>& out) {
        if (!json.is_array()) {
            return Fail(path, "expected an array of layers, found " + std::string(DescribeJsonType(json)));
        }
        std::vector<SoundLayer> layers;
        for (std::size_t i = 0; i < json.size(); ++i) {
            SoundLayer layer;
            // The index goes into the path, so a wrong gain in the third layer is reported at
            // "layers[2].gain".
            if (!Layer(json[i], Element(path, i), inInstrument, stereo, layer)) {
                return false;
            }
            layers.push_back(layer);
        }
        out = std::move(layers);
        return true;
    }

    // "A4" (440 Hz), "C#3", "Bb2", or a MIDI note number.
    bool Pitch(const Json& json, const std::string& path, double& hz) {
        constexpr std::string_view kExpected =
            "expected a note name such as \"A4\", \"C#3\" or \"Bb2\", or a MIDI note number";
        // Both spellings end in a MIDI number from 0 to 127, which the last step turns into hertz.
        int midi = 0;
        if (json.is_number_integer()) {
            const auto value = json.get<std::int64_t>();
            if (value < 0 || value > 127) {
                return Fail(path, "a MIDI note number must be from 0 to 127, found " + std::to_string(value));
            }
            midi = static_cast<int>(value);
        } else if (json.is_string()) {
            const std::string& name = json.get_ref<const std::string&>();
            // Semitones above C, indexed by the letter's distance from A. A and B come out as 9
            // and 11 because an octave is counted from C, not from A.
            static constexpr int kSemitones[] = {9, 11, 0, 2, 4, 5, 7};  // A B C D E F G
            std::size_t at = 0;
            if (name.empty() || name[0] < 'A' || name[0] > 'G') {
                return Fail(path, std::string(kExpected) + ", found \"" + name + "\"");
            }
            int semitone = kSemitones[name[0] - 'A'];
            ++at;
            if (at < name.size() && (name[at] == '#' || name[at] == 'b')) {
                // The accidental may step outside the octave: Cb4 gives semitone -1 and MIDI
                // number 59, the same as B3. The octave number stays that of the letter.
                semitone += name[at] == '#' ? 1 : -1;
                ++at;
            }
            const std::string octaveText = name.substr(at);
            // The empty test has to come first because the next condition reads the first
            // character. A lone "-" would pass the digit test, as no characters are left to check,
            // so it is excluded by name. The two-character limit admits "-1" and "10" and keeps
            // the number small enough for stoi.
            const bool digits = !octaveText.empty() &&
                                std::all_of(octaveText.begin() + (octaveText[0] == '-' ? 1 : 0), octaveText.end(),
                                            [](char c) { return c >= '0' && c <= '9'; }) &&
                                octaveText != "-" && octaveText.size() <= 2;
            if (!digits) {
                return Fail(path, std::string(kExpected) + ", found \"" + name + "\"");
            }
            // Octave -1 holds MIDI numbers 0 to 11, hence the + 1. A4 gives (4 + 1) * 12 + 9 = 69
            // and G9 gives 10 * 12 + 7 = 127, the highest accepted note.
            midi = (std::stoi(octaveText) + 1) * 12 + semitone;
            if (midi < 0 || midi > 127) {
                return Fail(path, "the note \"" + name + "\" is out of range");
            }
        } else {
            return Fail(path, std::string(kExpected) + ", found " + std::string(DescribeJsonType(json)));
        }
        // Twelve semitones double the frequency. Number 69 gives 440 Hz, 81 gives 880 Hz and 60
        // about 261.63 Hz.
        hz = 440.0 * std::pow(2.0, (midi - 69) / 12.0);
        return true;
    }

    // Beat and length are in beats, not seconds; Render converts them with the tempo. The arpeggio
    // is also in beats and is the length of one step.
    bool Note(const Json& json, const std::string& path, SequenceNote& out) {
        if (!ExpectObject(json, path) || !AllowOnly(json, path, {"beat", "length", "pitch", "velocity", "arpeggio"})) {
            return false;
        }
        SequenceNote note;
        if (!Number(json, "beat", path, Range{0.0, 4096.0}, note.beat, true) ||
            !Number(json, "length", path, Range{0.0, 4096.0, true}, note.length) ||
            !Number(json, "velocity", path, Range{0.0, 1.0}, note.velocity) ||
            !Number(json, "arpeggio", path, Range{0.0, 64.0, true}, note.arpeggio)) {
            return false;
        }
        const auto pitch = json.find("pitch");
        if (pitch == json.end()) {
            return Fail(Member(path, "pitch"), "missing");
        }
        const std::string here = Member(path, "pitch");
        // A single pitch and a chord both end up as a list, so Render handles one case. Refusing
        // an empty chord matters there too: the arpeggio takes its step modulo the number of
        // pitches.
        if (pitch->is_array()) {
            if (pitch->empty()) {
                return Fail(here, "a chord needs at least one note");
            }
            for (std::size_t i = 0; i < pitch->size(); ++i) {
                double hz = 0.0;
                if (!Pitch((*pitch)[i], Element(here, i), hz)) {
                    return false;
                }
                note.pitches.push_back(hz);
            }
        } else {
            double hz = 0.0;
            if (!Pitch(*pitch, here, hz)) {
                return false;
            }
            note.pitches.push_back(hz);
        }
        out = std::move(note);
        return true;
    }

    // `beats` is handed back apart from the sequence because it sets the length of the whole
    // sound, which Recipe works out. It keeps the caller's value when the member is absent.
    bool Sequence(const Json& json, const std::string& path, bool stereo, engine::Sequence& out, double& beats) {
        if (!ExpectObject(json, path) || !AllowOnly(json, path, {"tempo", "beats", "instruments", "tracks"})) {
            return false;
        }
        engine::Sequence sequence;
        if (!Number(json, "tempo", path, Range{20.0, 400.0}, sequence.tempo, true) ||
            !Number(json, "beats", path, Range{0.0, 4096.0, true}, beats)) {
            return false;
        }
        const std::string instrumentsPath = Member(path, "instruments");
        const auto instrumentsJson = json.find("instruments");
        if (instrumentsJson == json.end()) {
            return Fail(instrumentsPath, "missing");
        }
        if (!ExpectObject(*instrumentsJson, instrumentsPath)) {
            return false;
        }
        // Instruments are read before the tracks so that a track's instrument can be looked up by
        // name, whatever the order of the two members in the recipe. The map lives for this call
        // alone.
        std::map<std::string, std::vector<SoundLayer>, std::less<>> instruments;
        for (auto it = instrumentsJson->begin(); it != instrumentsJson->end(); ++it) {
            std::vector<SoundLayer> layers;
            const std::string here = Member(instrumentsPath, it.key());
            if (!Layers(it.value(), here, true, stereo, layers)) {
                return false;
            }
            if (layers.empty()) {
                return Fail(here, "an instrument needs at least one layer");
            }
            instruments[it.key()] = std::move(layers);
        }
        const std::string tracksPath = Member(path, "tracks");
        const auto tracksJson = json.find("tracks");
        if (tracksJson == json.end()) {
            return Fail(tracksPath, "missing");
        }
        if (!tracksJson->is_array()) {
            return Fail(tracksPath, "expected an array of tracks, found " + std::string(DescribeJsonType(*tracksJson)));
        }
        for (std::size_t t = 0; t < tracksJson->size(); ++t) {
            const Json& trackJson = (*tracksJson)[t];
            const std::string here = Element(tracksPath, t);
            if (!ExpectObject(trackJson, here) ||
                !AllowOnly(trackJson, here, {"instrument", "notes", "gain", "repeat", "every"})) {
                return false;
            }
            SequenceTrack track;
            const auto instrument = trackJson.find("instrument");
            if (instrument == trackJson.end()) {
                return Fail(Member(here, "instrument"), "missing");
            }
            if (!instrument->is_string()) {
                return Fail(Member(here, "instrument"),
                            "expected an instrument's name, found " + std::string(DescribeJsonType(*instrument)));
            }
            const auto named = instruments.find(instrument->get_ref<const std::string&>());
            if (named == instruments.end()) {
                return Fail(Member(here, "instrument"),
                            "no instrument named \"" + instrument->get<std::string>() + "\" in " + instrumentsPath);
            }
            // Copied and not moved, since several tracks may name the same instrument. Afterwards
            // the track no longer needs the map.
            track.instrument = named->second;
            std::int64_t repeat = 1;
            double every = 0.0;
            if (!Number(trackJson, "gain", here, kGain, track.gain) ||
                !Integer(trackJson, "repeat", here, 1, 256, repeat) ||
                !Number(trackJson, "every", here, Range{0.0, 4096.0, true}, every)) {
                return false;
            }
            // Without a spacing the repeats would all fall on the same beats and pile up. With a
            // single pass the spacing has no effect, so it may be left out.
            if (repeat > 1 && !trackJson.contains("every")) {
                return Fail(Member(here, "every"), "missing: a repeated track needs the beats between repeats");
            }
            const auto notesJson = trackJson.find("notes");
            const std::string notesPath = Member(here, "notes");
            if (notesJson == trackJson.end()) {
                return Fail(notesPath, "missing");
            }
            if (!notesJson->is_array()) {
                return Fail(notesPath,
                            "expected an array of notes, found " + std::string(DescribeJsonType(*notesJson)));
            }
            std::vector<SequenceNote> pattern;
            for (std::size_t n = 0; n < notesJson->size(); ++n) {
                SequenceNote note;
                if (!Note((*notesJson)[n], Element(notesPath, n), note)) {
                    return false;
                }
                pattern.push_back(std::move(note));
            }
            // Repeats are written out as plain notes, so the renderer knows nothing of them. A
            // pattern on beats 0 and 1 with repeat 3 and every 4 becomes beats 0, 1, 4, 5, 8 and
            // 9. The loop takes each note by value because it shifts the beat, and the pattern
            // must stay intact for the next pass.
            for (std::int64_t r = 0; r < repeat; ++r) {
                for (SequenceNote note : pattern) {
                    note.beat += static_cast<double>(r) * every;
                    track.notes.push_back(std::move(note));
                }
            }
            sequence.tracks.push_back(std::move(track));
        }
        out = std::move(sequence);
        return true;
    }

    // Unlike the other reading methods this one fills its result directly, so after a failure the
    // recipe may be half read. Parse therefore hands it on only after success.
    bool Recipe(const Json& json, SoundRecipe& recipe) {
        if (!ExpectObject(json, "") ||
            !AllowOnly(json, "", {"duration", "channels", "loop", "gain", "peak", "seed", "layers", "sequence"})) {
            return false;
        }
        std::int64_t channels = 1;
        std::int64_t seed = 1;
        double peak = 0.0;
        if (!Integer(json, "channels", "", 1, 2, channels) || !Bool(json, "loop", "", recipe.loop) ||
            !Number(json, "gain", "", kGain, recipe.gain) || !Number(json, "peak", "", Range{0.0, 1.0, true}, peak) ||
            !Integer(json, "seed", "", 0, INT64_MAX, seed)) {
            return false;
        }
        recipe.channels = static_cast<int>(channels);
        recipe.seed = static_cast<std::uint64_t>(seed);
        // The optional peak is set only when the member was given, because Render switches from
        // gain to peak on its presence alone.
        if (json.contains("peak")) {
            if (json.contains("gain")) {
                return Fail("peak", "give either gain or peak, not both");
            }
            recipe.peak = peak;
        }
        // Worked out once the channel count is known, since the layers below need it to decide
        // whether pan is allowed.
        const bool stereo = recipe.channels == 2;
        if (json.contains("layers") && !Layers(json.at("layers"), "layers", false, stereo, recipe.layers)) {
            return false;
        }
        double beats = 0.0;
        if (json.contains("sequence")) {
            engine::Sequence sequence;
            if (!Sequence(json.at("sequence"), "sequence", stereo, sequence, beats)) {
                return false;
            }
            recipe.sequence = std::move(sequence);
        }
        if (recipe.layers.empty() && !recipe.sequence) {
            return Fail("layers", "a sound needs at least one layer or a sequence");
        }
        // A given number of beats must be above 0, so 0 here means that none was given. With beats
        // the length follows from the tempo: 16 beats at 120 a minute last 16 * 60 / 120 = 8 s.
        if (beats > 0.0) {
            if (json.contains("duration")) {
                return Fail("sequence.beats", "give the length either as duration or as sequence.beats, not both");
            }
            recipe.duration = beats * 60.0 / recipe.sequence->tempo;
            // The derived length has not passed through Number's range check and could be far too
            // long: 4096 beats at the slowest tempo of 20 come to 12288 s.
            if (recipe.duration > kMaxDuration) {
                return Fail("sequence.beats", "the sound would last " + FormatNumber(recipe.duration) + " s; at most " +
                                                  FormatNumber(kMaxDuration) + " s");
            }
            return true;
        }
        return Number(json, "duration", "", Range{0.0, kMaxDuration, true}, recipe.duration, true);
    }

private:
    std::string error_;
};

// ---------------------------------------------------------------------------------------------
// Rendering

constexpr double kRate = SoundSynth::kSampleRate;
constexpr double kTwoPi = 2.0 * std::numbers::pi;
// Swept filters recompute their coefficients this often; finer steps are not heard.
constexpr int kFilterUpdateFrames = 16;
// The envelope is exact at steps this far apart (a third of a millisecond) and linear between.
constexpr int kEnvelopeStepFrames = 16;
// A sound that does not loop ends with this short fade, so that a layer cut off by the end of
// the sound does not click.
constexpr int kEndFadeFrames = 48;

// SplitMix64: tiny, fast and good enough for noise; the same seed gives the same noise anywhere.
class Random {
public:
    explicit Random(std::uint64_t seed) : state_(seed) {}
    // The state moves on by a fixed odd constant and wraps, which is well defined for unsigned
    // numbers; the shifts and multiplications scramble a copy. Bipolar uses the upper 53 bits of
    // the result, as many as a double holds exactly.
    std::uint64_t Next() {
        std::uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
    // Uniform in [-1, 1).
    double Bipolar() { return static_cast<double>(Next() >> 11) * 0x1.0p-52 - 1.0; }

private:
    std::uint64_t state_;
};

// Turns the recipe's seed and two numbers into a separate seed for one layer, so that two noise
// layers do not play the same samples. Equal arguments give an equal result, which keeps a
// rendering repeatable.
std::uint64_t MixSeed(std::uint64_t seed, std::uint64_t a, std::uint64_t b) {
    Random random(seed ^ (a * 0xD6E8FEB86659FD93ull) ^ (b * 0xA0761D6478BD642Full));
    return random.Next();
}

// The value of a sweep at each step, moving by a constant factor per frame so that pitch and
// cutoff glide evenly to the ear.
class SweepCursor {
public:
    SweepCursor(const Sweep& sweep, double layerSeconds) : value_(sweep.start), end_(sweep.end) {
        // A sweep without a time of its own stretches over the whole layer.
        const double seconds = sweep.time > 0.0 ? sweep.time : layerSeconds;
        steps_ = static_cast<std::int64_t>(std::llround(seconds * kRate));
        // The factor is the root of end over start for the number of steps. From 400 to 100 in two
        // steps it is 0.25 to the power 1/2 = 0.5, giving 400, 200, 100. The test on the start
        // keeps a zero frequency out of the division.
        factor_ = steps_ > 0 && sweep.start > 0.0 ? std::pow(sweep.end / sweep.start, 1.0 / static_cast<double>(steps_))
                                                  : 1.0;
        // A sweep too short for one frame jumps to its end. Clearing the steps for equal ends
        // makes IsMoving false, which spares Filter from recomputing coefficients that do not
        // change.
        if (steps_ <= 0 || sweep.start == sweep.end) {
            value_ = sweep.end;
            steps_ = 0;
        }
    }
    [[nodiscard]] double Value() const { return value_; }
    // One frame on; the last step lands exactly on the end value.
    void Advance() {
        if (steps_ > 0) {
            // Taking the end value itself on the last step removes the rounding error that the
            // repeated multiplication has gathered. After that the value stays put.
            value_ = --steps_ == 0 ? end_ : value_ * factor_;
        }
    }
    [[nodiscard]] bool IsMoving() const { return steps_ > 0; }

private:
    double value_;
    double end_;
    double factor_ = 1.0;
    std::int64_t steps_ = 0;
};

// Removes the step of a naive saw or square at its discontinuity (a polynomial band-limited
// step), which keeps high notes from turning into aliased buzz.
double BandLimitStep(double phase, double increment) {
    // Just after the wrap the correction runs from -1 at phase 0 up to 0 one increment later. An
    // increment of 0 matches neither branch, so neither division is reached.
    if (phase < increment) {
        const double t = phase / increment;
        return t + t - t * t - 1.0;
    }
    // Just before the wrap it runs from 0 up to 1. Subtracted from a saw, the two halves bend the
    // fall from 1 to -1 into a curve through 0, spread over one sample on either side.
    if (phase > 1.0 - increment) {
        const double t = (phase - 1.0) / increment;
        return t * t + t + t + 1.0;
    }
    return 0.0;
}

// Layers are made a block at a time, each stage looping over the block, so the choice of
// waveform or filter is made once a block rather than once a sample.
constexpr int kBlockFrames = 256;
// RenderLayer restarts its count of envelope steps with each block. 256 / 16 = 16 whole steps fit,
// so a restart falls exactly on a step.
static_assert(kBlockFrames % kEnvelopeStepFrames == 0, "envelope steps must not straddle blocks");

// Produces the raw samples of one layer. Phase, noise state and random numbers live in the object,
// so consecutive Fill calls join without a seam; a new layer or note needs a new Source to start
// from the beginning.
class Source {
public:
    Source(Waveform waveform, std::uint64_t seed) : waveform_(waveform), random_(seed) {}

    // The pitch cursor moves on by one frame for each sample of a tone. The noises neither read
    // nor advance it.
    void Fill(double* block, int count, SweepCursor& pitch) {
        switch (waveform_) {
            case Waveform::White:
                for (int i = 0; i < count; ++i) {
                    block[i] = random_.Bipolar();
                }
                return;
            case Waveform::Pink:
                for (int i = 0; i < count; ++i) {
                    // Three leaky integrators of white noise, spread over the octaves,
                    // approximate the -3 dB per octave slope of pink noise.
                    const double white = random_.Bipolar();
                    // The same white sample feeds all three. The nearer the first factor is to 1,
                    // the longer the integrator remembers and the lower the part of the spectrum
                    // it fills.
                    pink_[0] = 0.99765 * pink_[0] + white * 0.0990460;
                    pink_[1] = 0.96300 * pink_[1] + white * 0.2965164;
                    pink_[2] = 0.57000 * pink_[2] + white * 1.0526913;
                    block[i] = (pink_[0] + pink_[1] + pink_[2] + white * 0.1848) * 0.22;
                }
                return;
            case Waveform::Brown:
                for (int i = 0; i < count; ++i) {
                    // Integrated white noise with a leak so that it cannot wander off.
                    brown_ = (brown_ + 0.02 * random_.Bipolar()) / 1.02;
                    // The leak keeps brown_ within -1 and 1: from 1, the largest push gives (1 +
                    // 0.02) / 1.02 = 1. The noise usually stays well below that, so it is raised
                    // here and may pass 1 at times.
                    block[i] = brown_ * 3.5;
                }
                return;
            case Waveform::Sine:
                Oscillate(block, count, pitch, [](double phase, double) { return std::sin(kTwoPi * phase); });
                return;
            case Waveform::Square:
                Oscillate(block, count, pitch, [](double phase, double increment) {
                    // A square jumps twice a cycle, up at phase 0 and down at 0.5. Shifting the
                    // phase by half a cycle puts the second jump at 0, where BandLimitStep expects
                    // it; the minus sign below follows from its opposite direction.
                    const double half = phase < 0.5 ? phase + 0.5 : phase - 0.5;
                    return (phase < 0.5 ? 1.0 : -1.0) + BandLimitStep(phase, increment) -
                           BandLimitStep(half, increment);
                });
                return;
            case Waveform::Triangle:
                // Starts at zero going up, like the sine.
                Oscillate(block, count, pitch, [](double phase, double) {
                    // The quarter-cycle shift moves the zero crossing to phase 0: phase 0 gives 1
                    // - 4 * 0.25 = 0, phase 0.25 gives 1 and phase 0.75 gives -1. The shape has
                    // corners but no jumps, so it needs no step correction.
                    const double shifted = phase < 0.75 ? phase + 0.25 : phase - 0.75;
                    return 1.0 - 4.0 * std::fabs(shifted - 0.5);
                });
                return;
            case Waveform::Saw:
                Oscillate(block, count, pitch, [](double phase, double increment) {
                    return 2.0 * phase - 1.0 - BandLimitStep(phase, increment);
                });
                return;
        }
    }

private:
    template <typename Shape>
    void Oscillate(double* block, int count, SweepCursor& pitch, Shape shape) {
        for (int i = 0; i < count; ++i) {
            // The cap is half the sample rate, the highest frequency samples can carry. A high
            // note with a large ratio can ask for more. It also keeps the two ranges of
            // BandLimitStep from overlapping, and lets a single subtraction bring the phase back
            // below 1.
            const double increment = std::min(pitch.Value() / kRate, 0.5);
            pitch.Advance();
            block[i] = shape(phase_, increment);
            phase_ += increment;
            if (phase_ >= 1.0) {
                phase_ -= 1.0;
            }
        }
    }

    Waveform waveform_;
    Random random_;
    double phase_ = 0.0;
    double pink_[3] = {0.0, 0.0, 0.0};
    double brown_ = 0.0;
};

// Filters one layer in place, with either a one-pole or a second-order section. Its memory carries
// over from block to block, so the blocks must arrive in order and belong to a single layer.
class Filter {
public:
    Filter(const FilterSpec& settings, double layerSeconds)
        : settings_(settings), cutoff_(settings.cutoff, layerSeconds) {
        // Works out the coefficients before the first sample; a filter with a fixed cutoff gets no
        // other update.
        Update();
    }

    void Process(double* block, int count) {
        if (settings_.type == FilterType::None) {
            return;
        }
        for (int i = 0; i < count; ++i) {
            if (cutoff_.IsMoving()) {
                // The cutoff still advances each frame, though the costly sines and exponentials
                // are redone once in 16. The counter is a member, so it runs on across block
                // boundaries.
                if (++sinceUpdate_ >= kFilterUpdateFrames) {
                    sinceUpdate_ = 0;
                    Update();
                }
                cutoff_.Advance();
            }
            const double x = block[i];
            if (settings_.order == 1) {
                // low_ covers a fixed share of its distance to the input at each sample, which
                // smooths it. What is left after taking that away from the input is the high-pass.
                low_ += onePole_ * (x - low_);
                block[i] = settings_.type == FilterType::LowPass ? low_ : x - low_;
                continue;
            }
            // Transposed direct form II.
            const double y = b0_ * x + z1_;
            // The order matters: z1_ takes in the z2_ of the previous sample, so z2_ must be
            // replaced after it.
            z1_ = b1_ * x - a1_ * y + z2_;
            z2_ = b2_ * x - a2_ * y;
            block[i] = y;
        }
    }

private:
    void Update() {
        if (settings_.type == FilterType::None) {
            return;
        }
        // Recipes may ask for cutoffs close to 0 or up to 20000 Hz. The upper limit keeps w below
        // pi, where the sine and with it alpha would reach 0 and leave the poles without damping.
        const double cutoff = std::clamp(cutoff_.Value(), 10.0, 0.45 * kRate);
        if (settings_.order == 1) {
            // The share of the distance covered per sample. A cutoff at a hundredth of the sample
            // rate gives 1 - exp(-0.0628), about 0.061.
            onePole_ = 1.0 - std::exp(-kTwoPi * cutoff / kRate);
            return;
        }
        // The usual second-order sections from the bilinear transform of the analogue filters.
        const double w = kTwoPi * cutoff / kRate;
        const double cosW = std::cos(w);
        // A higher q makes alpha smaller and the resonance narrower. kQ keeps q above zero for
        // this division.
        const double alpha = std::sin(w) / (2.0 * settings_.q);
        double b0 = 0.0;
        double b1 = 0.0;
        double b2 = 0.0;
        switch (settings_.type) {
            case FilterType::LowPass:
                b0 = (1.0 - cosW) / 2.0;
                b1 = 1.0 - cosW;
                b2 = b0;
                break;
            case FilterType::HighPass:
                b0 = (1.0 + cosW) / 2.0;
                b1 = -(1.0 + cosW);
                b2 = b0;
                break;
            case FilterType::BandPass:  // 0 dB at the centre
                b0 = alpha;
                b1 = 0.0;
                b2 = -alpha;
                break;
            case FilterType::None:
                break;
        }
        // Dividing all coefficients by a0 here saves Process a division per sample. For the
        // low-pass they then add up to a gain of exactly 1 at 0 Hz.
        const double a0 = 1.0 + alpha;
        b0_ = b0 / a0;
        b1_ = b1 / a0;
        b2_ = b2 / a0;
        a1_ = -2.0 * cosW / a0;
        a2_ = (1.0 - alpha) / a0;
    }

    FilterSpec settings_;
    SweepCursor cutoff_;
    int sinceUpdate_ = 0;
    double b0_ = 1.0, b1_ = 0.0, b2_ = 0.0, a1_ = 0.0, a2_ = 0.0;
    double z1_ = 0.0, z2_ = 0.0;
    double onePole_ = 1.0;
    double low_ = 0.0;
};

// The level from the start of the layer, as if the release did not exist. It expects t to be at
// least 0, which EnvelopeLevel checks. An attack or decay of 0 skips its branch, so neither is
// divided by.
double EnvelopeBeforeRelease(const Envelope& e, double t) {
    if (t < e.attack) {
        return t / e.attack;
    }
    const double sinceAttack = t - e.attack;
    // A positive half-life replaces decay and sustain altogether. With an attack of 0.01 s and a
    // half-life of 0.2 s the level at 0.21 s is 0.5.
    if (e.halfLife > 0.0) {
        return std::exp2(-sinceAttack / e.halfLife);
    }
    if (sinceAttack < e.decay) {
        // A straight line from 1 down to the sustain level. With a sustain of 0.4, halfway through
        // the decay it stands at 1 - 0.6 * 0.5 = 0.7.
        return 1.0 - (1.0 - e.sustain) * sinceAttack / e.decay;
    }
    return e.sustain;
}

// `total` includes the release, which takes up the last part of it. Outside 0 to total the level
// is 0; RenderLayer relies on that when it looks one envelope step past the end.
double EnvelopeLevel(const Envelope& e, double t, double total) {
    if (t < 0.0 || t >= total) {
        return 0.0;
    }
    const double releaseStart = std::max(0.0, total - e.release);
    if (e.release > 0.0 && t >= releaseStart) {
        // The release falls from the level reached at its start, so it joins on without a jump
        // even when attack or decay was cut short. With a total of 1 s, a release of 0.2 s and a
        // held level of 0.5, t = 0.9 gives 0.5 * 0.1 / 0.2 = 0.25.
        const double held = EnvelopeBeforeRelease(e, releaseStart);
        return held * (total - t) / (total - releaseStart);
    }
    return EnvelopeBeforeRelease(e, t);
}

// Where one rendered layer goes: its start frame in the sound and its level in each channel.
struct Placement {
    // May lie beyond the end of the sound: RenderLayer then wraps it round in a loop and drops it
    // otherwise.
    std::int64_t startFrame = 0;
    double gain = 1.0;
    double notePitch = 0.0;  // Hz a note tunes an instrument's layer to; 0: the layer's own frequency
    std::uint64_t seed = 0;
    double seconds = 0.0;  // the layer's whole length, release included
};

// Renders one layer or one note's layer in blocks: source, filter, envelope, drive, gain. It adds
// to `out` instead of overwriting, so the calls mix. `out` must hold totalFrames times the channel
// count, and totalFrames must be above 0 because a loop takes its remainder.
void RenderLayer(const SoundLayer& layer, const Placement& placement, const SoundRecipe& recipe,
                 std::vector<float>& out, std::int64_t totalFrames) {
    const auto frames = static_cast<std::int64_t>(std::llround(placement.seconds * kRate));
    if (frames <= 0) {
        return;
    }
    Sweep frequency = layer.frequency;
    if (placement.notePitch > 0.0) {
        // 1200 cents make an octave. A note of 440 Hz with a ratio of 2 and a detune of 0 sounds
        // at 880 Hz, and a further detune of 1200 doubles that.
        const double hz = placement.notePitch * layer.ratio * std::exp2(layer.detune / 1200.0);
        frequency = Sweep{hz, hz, 0.0};
    }
    SweepCursor pitch(frequency, placement.seconds);
    Source source(layer.source, placement.seed);
    Filter filter(layer.filter, placement.seconds);
    // Scales the saturated signal so that an input of 1 still comes out as 1. With a drive of 2,
    // an input of 0.5 gives tanh(1) / tanh(2), about 0.79: quiet parts are lifted towards the loud
    // ones. A drive of 0 has no such factor and bypasses the stage.
    const double driveNorm = layer.drive > 0.0 ? 1.0 / std::tanh(layer.drive) : 1.0;
    const int channels = recipe.channels;
    // Balance rather than constant power: a centred layer keeps its full level in both ears.
    const double left = channels == 2 ? std::min(1.0, 1.0 - layer.pan) : 1.0;
    // With a pan of 0.5 the left level is 0.5 and the right stays 1; at -1 the right is silent.
    // The min keeps the side being panned towards from rising above 1.
    const double right = channels == 2 ? std::min(1.0, 1.0 + layer.pan) : 1.0;
    const double gain = layer.gain * placement.gain;
    double envelopeLevel = 0.0;
    double envelopeStep = 0.0;

    double block[kBlockFrames];
    for (std::int64_t first = 0; first < frames; first += kBlockFrames) {
        const auto count = static_cast<int>(std::min<std::int64_t>(kBlockFrames, frames - first));
        // Saves the work for blocks that lie wholly past the end. A looping sound has to go on,
        // since its tail is folded back to the start.
        if (!recipe.loop && placement.startFrame + first >= totalFrames) {
            return;
        }
        source.Fill(block, count, pitch);
        filter.Process(block, count);
        for (int i = 0; i < count; ++i) {
            // The envelope is worked out exactly every few frames and drawn straight between.
            if (i % kEnvelopeStepFrames == 0) {
                const std::int64_t n = first + i;
                // Time is counted from the start of the layer, not of the sound or the block.
                const double now = EnvelopeLevel(layer.envelope, static_cast<double>(n) / kRate, placement.seconds);
                const double next = EnvelopeLevel(layer.envelope, static_cast<double>(n + kEnvelopeStepFrames) / kRate,
                                                  placement.seconds);
                envelopeLevel = now;
                envelopeStep = (next - now) / kEnvelopeStepFrames;
            }
            double x = block[i] * envelopeLevel;
            envelopeLevel += envelopeStep;
            if (layer.drive > 0.0) {
                // The drive comes after the envelope, so the distortion eases off as the layer
                // fades. The gain comes later still and changes the loudness without changing the
                // distortion.
                x = std::tanh(layer.drive * x) * driveNorm;
            }
            block[i] = x * gain;
        }
        for (int i = 0; i < count; ++i) {
            std::int64_t at = placement.startFrame + first + i;
            if (at >= totalFrames) {
                if (!recipe.loop) {
                    return;
                }
                // In a loop of 1000 frames, frame 1010 lands on frame 10, so a release that
                // outlasts the loop is heard over its beginning. A layer longer than the loop goes
                // round more than once.
                at %= totalFrames;
            }
            const auto index = static_cast<std::size_t>(at);
            if (channels == 1) {
                out[index] += static_cast<float>(block[i]);
            } else {
                // Stereo samples are interleaved, left before right, so each frame takes up two
                // entries.
                out[index * 2] += static_cast<float>(block[i] * left);
                out[index * 2 + 1] += static_cast<float>(block[i] * right);
            }
        }
    }
}

std::int64_t ToFrames(double seconds) { return static_cast<std::int64_t>(std::llround(seconds * kRate)); }

}  // namespace

// Gives back either a recipe or an error text. The recipe is built in a local and moved into the
// result on success alone, so a half-read one is dropped.
SoundSynth::ParseResult SoundSynth::Parse(const OrderedJson& json, const std::string& name) {
    ParseResult result;
    Reader reader;
    SoundRecipe recipe;
    recipe.name = name;
    try {
        if (reader.Recipe(json, recipe)) {
            result.recipe = std::move(recipe);
        } else {
            result.error = reader.error();
        }
    } catch (const std::exception& exception) {
        // Only memory exhaustion can get here; reading a recipe still never throws.
        result.error = exception.what();
    }
    return result;
}

// Reads the whole file, then leaves the work to ParseJson and Parse. The sound is named after the
// file without folder or extension, so "sounds/hit.json" becomes "hit".
SoundSynth::ParseResult SoundSynth::ParseFile(const std::filesystem::path& file) {
    ParseResult result;
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        result.error = file.string() + ": cannot be read";
        return result;
    }
    std::ostringstream text;
    text << in.rdbuf();
    std::string error;
    const std::optional<OrderedJson> json = ParseJson(text.str(), error);
    if (!json) {
        result.error = file.string() + ": " + error;
        return result;
    }
    result = Parse(*json, file.stem().string());
    if (!result.Ok()) {
        // Parse knows the path inside the JSON but not the file, so the file is put in front here.
        result.error = file.string() + ": " + result.error;
    }
    return result;
}

std::int64_t SoundSynth::FrameCount(const SoundRecipe& recipe) { return ToFrames(recipe.duration); }

// Mixes all layers and notes at full length, then sets the level, clips and fades. The buffer has
// its full size even after a cancellation, with part of the sound possibly absent, so a caller
// that cancels has to consult its own flag and not the result's size.
std::vector<float> SoundSynth::Render(const SoundRecipe& recipe, const std::atomic<bool>* cancel) {
    const std::int64_t totalFrames = FrameCount(recipe);
    std::vector<float> out(static_cast<std::size_t>(totalFrames * recipe.channels), 0.0f);
    if (totalFrames <= 0) {
        return out;
    }
    // Relaxed order is enough because the flag stands alone: no other data is read on the strength
    // of it. It is looked at between layers and notes, so a layer already begun is finished.
    const auto cancelled = [cancel] { return cancel != nullptr && cancel->load(std::memory_order_relaxed); };

    for (std::size_t i = 0; i < recipe.layers.size() && !cancelled(); ++i) {
        const SoundLayer& layer = recipe.layers[i];
        Placement placement;
        placement.startFrame = ToFrames(layer.delay);
        placement.seed = MixSeed(recipe.seed, i + 1, 0);
        // A layer without a length lasts from its delay to the end of the sound. If the delay lies
        // past the end this gives 0, and RenderLayer returns at once.
        placement.seconds = layer.length > 0.0 ? layer.length : std::max(0.0, recipe.duration - layer.delay);
        RenderLayer(layer, placement, recipe, out, totalFrames);
    }

    if (recipe.sequence) {
        const double secondsPerBeat = 60.0 / recipe.sequence->tempo;
        // Counts sounded steps through all tracks, arpeggio steps included, so repeated notes get
        // different noise. Adding a note therefore changes the noise of those rendered after it.
        std::uint64_t noteIndex = 0;
        for (std::size_t t = 0; t < recipe.sequence->tracks.size(); ++t) {
            const SequenceTrack& track = recipe.sequence->tracks[t];
            for (const SequenceNote& note : track.notes) {
                if (cancelled()) {
                    return out;
                }
                // A chord sounds all its pitches at once; an arpeggio steps through them.
                const bool arpeggio = note.arpeggio > 0.0;
                // An arpeggio fits as many whole steps as it can into the note, and at least one.
                // The small addition makes up for rounding: 0.3 / 0.1 comes out just under 3 and
                // would otherwise lose its last step.
                const std::size_t steps =
                    arpeggio ? static_cast<std::size_t>(std::max(1.0, std::floor(note.length / note.arpeggio + 1e-9)))
                             : note.pitches.size();
                for (std::size_t k = 0; k < steps; ++k) {
                    // With three pitches and eight steps the order is 0, 1, 2, 0, 1, 2, 0, 1. For
                    // a chord k stays below the count, so each pitch sounds once.
                    const double pitch = note.pitches[k % note.pitches.size()];
                    const double beat = arpeggio ? note.beat + static_cast<double>(k) * note.arpeggio : note.beat;
                    const double held = (arpeggio ? note.arpeggio : note.length) * secondsPerBeat;
                    ++noteIndex;
                    for (std::size_t l = 0; l < track.instrument.size(); ++l) {
                        const SoundLayer& layer = track.instrument[l];
                        Placement placement;
                        // The beat is converted to seconds, while the layer's delay is in seconds
                        // already and does not stretch with the tempo.
                        placement.startFrame = ToFrames(beat * secondsPerBeat + layer.delay);
                        placement.gain = track.gain * note.velocity;
                        placement.notePitch = pitch;
                        // noteIndex is at least 1 here, so the last number is 16 or more and
                        // differs from the 0 used for plain layers. Steps of 16 leave room for the
                        // layers of one note.
                        placement.seed = MixSeed(recipe.seed, 1000 + t, noteIndex * 16 + l);
                        // The release comes on top of the held time. A note held 0.5 s with a
                        // release of 0.2 s renders 0.7 s, and EnvelopeLevel starts the release at
                        // 0.5 s.
                        placement.seconds = held + layer.envelope.release;
                        RenderLayer(layer, placement, recipe, out, totalFrames);
                    }
                }
            }
        }
    }

    double scale = recipe.gain;
    if (recipe.peak) {
        float largest = 0.0f;
        for (const float sample : out) {
            largest = std::max(largest, std::fabs(sample));
        }
        // With a largest sample of 0.8 and a peak of 0.5 the scale is 0.625; a mix that went above
        // 1 is brought down the same way. Silence keeps a scale of 1, as there is nothing to
        // divide by. The recipe's gain plays no part once a peak is set.
        scale = largest > 0.0f ? *recipe.peak / static_cast<double>(largest) : 1.0;
    }
    for (float& sample : out) {
        // The mix is a plain sum and can pass full scale; whatever still does after scaling is cut
        // off flat here.
        sample = std::clamp(static_cast<float>(sample * scale), -1.0f, 1.0f);
    }
    // A loop gets no fade because it would be heard as a dip at each repeat.
    if (!recipe.loop) {
        // A sound shorter than the fade is faded over its whole length, which keeps the first
        // frame index from going negative.
        const std::int64_t fade = std::min<std::int64_t>(kEndFadeFrames, totalFrames);
        for (std::int64_t i = 0; i < fade; ++i) {
            const std::int64_t frame = totalFrames - fade + i;
            // Over 48 frames the level falls from 48/49 to 1/49. The + 1 leaves out both full
            // level and zero, so each of the 48 frames is a real step of the fade. The channels of
            // a frame share one level, which keeps the stereo balance.
            const auto level = static_cast<float>(fade - i) / static_cast<float>(fade + 1);
            for (int c = 0; c < recipe.channels; ++c) {
                out[static_cast<std::size_t>(frame * recipe.channels + c)] *= level;
            }
        }
    }
    return out;
}

}  // namespace engine
