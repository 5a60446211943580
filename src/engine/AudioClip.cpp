// Clip handles and the one-time hand-over of their samples.
#include "engine/AudioClip.h"

#include <cmath>
#include <mutex>

namespace engine {

namespace {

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
    const auto frames = static_cast<std::int64_t>(samples.size()) / used;
    AudioClip clip = Pending(std::move(name), static_cast<double>(frames) / kSampleRate, used);
    clip.SetSamples(std::move(samples));
    return clip;
}

bool AudioClip::SetSamples(std::vector<float> samples) const {
    if (data_ == nullptr) {
        return false;
    }
    const std::lock_guard lock(gHandOverMutex);
    if (data_->ready.load(std::memory_order_relaxed)) {
        return false;
    }
    samples.resize(static_cast<std::size_t>(data_->frames * data_->channels), 0.0f);
    data_->samples = std::move(samples);
    data_->ready.store(true, std::memory_order_release);
    return true;
}

const std::string& AudioClip::Name() const {
    static const std::string kNone;
    return data_ != nullptr ? data_->name : kNone;
}

std::span<const float> AudioClip::Samples() const {
    if (!IsReady()) {
        return {};
    }
    return data_->samples;
}

}  // namespace engine
