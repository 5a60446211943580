// The component game code plays sounds through: one clip of its own (Play, Stop, loop) plus any
// number of overlapping one-shots, with a volume, a mute and a pause that cover all of them.
//
// Whether the source is playing is worked out on the game thread from real time (the clip's
// length, when it started and how long the source was paused since), never asked of the audio
// thread. So a clip that is still being synthesised already counts as playing, a time scale of
// 0 does not stop sounds, and the answer is the same headless as with a sound card.
//
// Disabling the component or deactivating its object stops everything it plays, as destroying
// it does; enabling it again does not restart anything.
#pragma once

#include <vector>

#include "engine/AudioClip.h"
#include "engine/AudioMixer.h"
#include "engine/Component.h"

namespace engine {

class AudioSource : public Component {
public:
    [[nodiscard]] const AudioClip& clip() const { return clip_; }
    // The clip Play starts; what is already playing goes on.
    void SetClip(AudioClip clip) { clip_ = std::move(clip); }
    [[nodiscard]] float volume() const { return volume_; }
    // Applies at once to what is playing, one-shots included (they play at their own volume
    // times this one).
    void SetVolume(float volume);
    [[nodiscard]] bool loop() const { return loop_; }
    // Applies to the source's own clip, also while it plays: switched off, the clip ends at the
    // end of the pass it is in.
    void SetLoop(bool loop);
    [[nodiscard]] bool mute() const { return mute_; }
    // Silences (or unsilences) everything the source plays; muted sounds go on running silently.
    void SetMute(bool mute);

    // Starts the source's clip from its beginning, replacing the previous play of it.
    void Play();
    // Plays a clip over whatever the source is playing; the source's own clip is left alone.
    void PlayOneShot(const AudioClip& clip, float volumeScale = 1.0f);
    // Holds everything the source plays where it is. Play or PlayOneShot on a paused source
    // first resumes what it held.
    void Pause();
    void UnPause();
    void Stop();

    // True while the source's clip or one of its one-shots is sounding (or waiting for its
    // samples) by real time: not after it ran out, not while paused, always while looping.
    [[nodiscard]] bool IsPlaying() const;
    [[nodiscard]] bool IsPaused() const { return paused_; }

    void OnDisable() override;
    void OnDestroy() override;

private:
    struct Playback {
        AudioMixer::Voice voice;
        double start = 0.0;         // real seconds when it started
        double pausedBefore = 0.0;  // the source's paused seconds when it started
        double length = 0.0;        // seconds of one pass of the clip
        float volumeScale = 1.0f;   // one-shots: their own volume
    };

    [[nodiscard]] double Now() const;
    [[nodiscard]] double PausedSeconds() const;
    // Real seconds the playback has sounded, pauses left out.
    [[nodiscard]] double Elapsed(const Playback& playback) const;
    [[nodiscard]] bool IsRunning(const Playback& playback, bool looping) const;
    [[nodiscard]] AudioMixer& Mixer() const;
    void DropFinishedOneShots();
    AudioMixer::Voice Start(const AudioClip& clip, float volume, bool looping);

    AudioClip clip_;
    float volume_ = 1.0f;
    bool loop_ = false;
    bool mute_ = false;

    bool hasMain_ = false;
    Playback main_;
    bool mainLooping_ = false;
    std::vector<Playback> oneShots_;

    bool paused_ = false;
    double pausedSince_ = 0.0;  // real seconds when the current pause began
    double pausedTotal_ = 0.0;  // real seconds of earlier pauses
};

}  // namespace engine
