// Clip handles and the one-time hand-over of their samples.
#include "engine/AudioClip.h"

#include <algorithm>
#include <cmath>
#include <mutex>

namespace engine {

namespace {

// Creates audio clips whose length is known before their samples, and lets the samples be handed
// over once. Pending fixes the name, frame count and channels; HandOver then stores the samples as
// floats or packed 16-bit values and raises the ready flag, after which further hand-overs are
// refused. CopySamples gives floats for either form, and nothing until the flag is up. Lengths are
// rounded to whole frames, and a zero, negative or NaN length gives none.
std::int64_t FramesFor(double seconds) {
    if (!(seconds > 0.0)) {
        return 0;
    }
    return static_cast<std::int64_t>(std::llround(seconds * AudioClip::kSampleRate));
}

// Serialises the rare hand-overs so that two racing writers cannot both fill one clip.
std::mutex gHandOverMutex;

}  // namespace

AudioClip AudioClip::Pending(std::string name, double lengthSeconds, int channels) {
    auto data = std::make_shared<Data>();
    data->name = std::move(name);
    data->frames = FramesFor(lengthSeconds);
    data->length = static_cast<double>(data->frames) / kSampleRate;
    data->channels = channels == 2 ? 2 : 1;
    return AudioClip(std::move(data));
}

AudioClip AudioClip::FromSamples(std::string name, std::vector<float> samples, int channels) {
    const int used = channels == 2 ? 2 : 1;
    // Integer division drops a partial frame: 5 stereo samples make 2 frames, and the hand-over
    // trims the vector to 4.
    const auto frames = static_cast<std::int64_t>(samples.size()) / used;
    AudioClip clip = Pending(std::move(name), static_cast<double>(frames) / kSampleRate, used);
    clip.SetSamples(std::move(samples));
    return clip;
}

bool AudioClip::SetSamples(std::vector<float> samples) const { return HandOver(std::move(samples), false); }

bool AudioClip::SetPackedSamples(std::vector<float> samples) const { return HandOver(std::move(samples), true); }

bool AudioClip::HandOver(std::vector<float> samples, bool pack) const {
    if (data_ == nullptr) {
        return false;
    }
    const std::lock_guard lock(gHandOverMutex);
    if (data_->ready.load(std::memory_order_relaxed)) {
        return false;
    }
    // Fits the samples to the length promised by Pending: a short vector is padded with silence
    // and a long one is cut.
    samples.resize(static_cast<std::size_t>(data_->frames * data_->channels), 0.0f);
    if (pack) {
        std::vector<std::int16_t> packed(samples.size());
        for (std::size_t i = 0; i < samples.size(); ++i) {
            const float s = std::isfinite(samples[i]) ? std::clamp(samples[i], -1.0f, 1.0f) : 0.0f;
            packed[i] = static_cast<std::int16_t>(std::lround(s * kPackedScale));
        }
        data_->packed = std::move(packed);
    } else {
        data_->samples = std::move(samples);
    }
    // Stored last, with release order, so a thread that sees the flag through an acquire load also
    // sees the samples written above.
    data_->ready.store(true, std::memory_order_release);
    return true;
}

const std::string& AudioClip::Name() const {
    static const std::string kNone;
    return data_ != nullptr ? data_->name : kNone;
}

std::vector<float> AudioClip::CopySamples() const {
    if (!IsReady()) {
        return {};
    }
    if (data_->packed.empty()) {
        return data_->samples;
    }
    std::vector<float> samples(data_->packed.size());
    for (std::size_t i = 0; i < samples.size(); ++i) {
        samples[i] = static_cast<float>(data_->packed[i]) / kPackedScale;
    }
    return samples;
}

}  // namespace engine
