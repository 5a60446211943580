// Playing, pausing and stopping a source's voices, and its real-time playing state.
#include "engine/AudioSource.h"

#include <cmath>

#include "engine/Log.h"
#include "engine/Runtime.h"
#include "engine/SceneObject.h"

namespace engine {

namespace {
// Room for one-shots made at the first one, so that firing costs no allocation: a gun firing
// full-auto has only a handful in flight at a time.
constexpr std::size_t kOneShotRoom = 16;
}  // namespace

double AudioSource::Now() const { return runtime().time().unscaledTime; }

AudioMixer& AudioSource::Mixer() const { return runtime().audio(); }

// Includes the pause still in progress, so while the source is paused this grows as fast as Now()
// and Elapsed stands still.
double AudioSource::PausedSeconds() const { return pausedTotal_ + (paused_ ? Now() - pausedSince_ : 0.0); }

// Only pauses since this playback began are subtracted. Started at 10 with pausedBefore 2, at time
// 15 with 3 paused seconds in total, it has sounded 15 - 10 - (3 - 2) = 4 seconds.
double AudioSource::Elapsed(const Playback& playback) const {
    return Now() - playback.start - (PausedSeconds() - playback.pausedBefore);
}

// A non-looping clip of length 0 is never running, since 0 < 0 is false.
bool AudioSource::IsRunning(const Playback& playback, bool looping) const {
    return looping || Elapsed(playback) < playback.length;
}

void AudioSource::DropFinishedOneShots() {
    std::erase_if(oneShots_, [this](const Playback& p) { return !IsRunning(p, false); });
}

AudioMixer::Voice AudioSource::Start(const AudioClip& clip, float volume, bool looping) {
    AudioMixer::PlayOptions options;
    options.volume = volume;
    options.loop = looping;
    options.muted = mute_;
    return Mixer().Play(clip, options);
}

void AudioSource::Play() {
    if (!object().ActiveInHierarchy()) {
        Log::Warning("AudioSource on '" + object().Name() + "' cannot play while its object is inactive");
        return;
    }
    if (!clip_.IsValid()) {
        Log::Warning("AudioSource on '" + object().Name() + "' has no clip to play");
        return;
    }
    // Must come before Start, which leaves the new voice unpaused: otherwise it would sound while
    // the source still counted as paused.
    UnPause();
    if (hasMain_) {
        Mixer().Stop(main_.voice);
    }
    main_ = Playback{Start(clip_, volume_, loop_), Now(), PausedSeconds(), clip_.Length(), 1.0f};
    // Kept apart from loop_, which can change after this play has run out.
    mainLooping_ = loop_;
    hasMain_ = true;
}

void AudioSource::PlayOneShot(const AudioClip& clip, float volumeScale) {
    if (!object().ActiveInHierarchy()) {
        Log::Warning("AudioSource on '" + object().Name() + "' cannot play while its object is inactive");
        return;
    }
    if (!clip.IsValid()) {
        Log::Warning("AudioSource on '" + object().Name() + "' was given no clip to play once");
        return;
    }
    UnPause();
    if (oneShots_.capacity() < kOneShotRoom) {
        oneShots_.reserve(kOneShotRoom);
    }
    // Runs before the size check so that finished one-shots don't push out one still running.
    DropFinishedOneShots();
    // More than the mixer has voices cannot be sounding: the oldest was stolen already.
    if (oneShots_.size() >= static_cast<std::size_t>(AudioMixer::kMaxVoices)) {
        // New entries go to the back, so the first is the oldest.
        oneShots_.erase(oneShots_.begin());
    }
    const float scale = std::isfinite(volumeScale) && volumeScale > 0.0f ? volumeScale : 0.0f;
    // The scale is stored so SetVolume can rebuild the level: scale 0.4 at volume 0.5 plays at
    // 0.2, and raising the volume to 1 gives 0.4.
    oneShots_.push_back(Playback{Start(clip, volume_ * scale, false), Now(), PausedSeconds(), clip.Length(), scale});
}

void AudioSource::Pause() {
    // A second Pause would otherwise move pausedSince_ forward and lose the paused time so far.
    if (paused_) {
        return;
    }
    paused_ = true;
    pausedSince_ = Now();
    if (hasMain_) {
        Mixer().SetVoicePaused(main_.voice, true);
    }
    for (const Playback& p : oneShots_) {
        Mixer().SetVoicePaused(p.voice, true);
    }
}

void AudioSource::UnPause() {
    if (!paused_) {
        return;
    }
    // Banks the pause before the flag clears, so PausedSeconds does not jump: paused at 20 and
    // resumed at 25 adds 5.
    pausedTotal_ += Now() - pausedSince_;
    paused_ = false;
    if (hasMain_) {
        Mixer().SetVoicePaused(main_.voice, false);
    }
    for (const Playback& p : oneShots_) {
        Mixer().SetVoicePaused(p.voice, false);
    }
}

void AudioSource::Stop() {
    if (hasMain_) {
        Mixer().Stop(main_.voice);
        hasMain_ = false;
    }
    for (const Playback& p : oneShots_) {
        Mixer().Stop(p.voice);
    }
    oneShots_.clear();
    // A stopped source is not paused: the next Play starts clean.
    if (paused_) {
        // The total is never reset; each Playback subtracts its own pausedBefore, so older pauses
        // don't count against it.
        pausedTotal_ += Now() - pausedSince_;
        paused_ = false;
    }
}

void AudioSource::SetVolume(float volume) {
    volume_ = std::isfinite(volume) && volume > 0.0f ? volume : 0.0f;
    if (hasMain_) {
        Mixer().SetVolume(main_.voice, volume_);
    }
    for (const Playback& p : oneShots_) {
        Mixer().SetVolume(p.voice, volume_ * p.volumeScale);
    }
}

void AudioSource::SetLoop(bool loop) {
    loop_ = loop;
    // Once the clip has run out, only loop_ changes, which the next Play picks up.
    if (!hasMain_ || !IsRunning(main_, mainLooping_)) {
        return;
    }
    if (mainLooping_ && !loop && main_.length > 0.0) {
        // From here on the clip plays out the pass it is in: count from that pass's start.
        const double passes = std::floor(Elapsed(main_) / main_.length);
        // With a 2 second clip 7 seconds in, 3 passes are done: start moves on by 6, Elapsed
        // becomes 1 and 1 second remains.
        main_.start += passes * main_.length;
    }
    mainLooping_ = loop;
    Mixer().SetLoop(main_.voice, loop);
}

void AudioSource::SetMute(bool mute) {
    mute_ = mute;
    if (hasMain_) {
        Mixer().SetMuted(main_.voice, mute);
    }
    for (const Playback& p : oneShots_) {
        Mixer().SetMuted(p.voice, mute);
    }
}

bool AudioSource::IsPlaying() const {
    // Checked first because a looping clip counts as running even while held.
    if (paused_) {
        return false;
    }
    if (hasMain_ && IsRunning(main_, mainLooping_)) {
        return true;
    }
    for (const Playback& p : oneShots_) {
        if (IsRunning(p, false)) {
            return true;
        }
    }
    return false;
}

void AudioSource::OnDisable() { Stop(); }

// Harmless after OnDisable: a second Stop finds no main playback, no one-shots and no pause.
void AudioSource::OnDestroy() { Stop(); }

}  // namespace engine
