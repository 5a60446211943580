// The game's sound: the looping background music on its own source, and every other sound on
// a recycled source of its own so that sounds overlap freely. Clicks and gun sounds obey the
// profile's sound setting; the music plays regardless of it.
#pragma once

#include <memory>

#include "engine/AudioClip.h"
#include "engine/AudioSource.h"
#include "engine/Ref.h"
#include "game/core/MonoSingleton.h"
#include "game/framework/AudioSourcePool.h"
#include "game/framework/AudioType.h"

class AudioAsset;

namespace engine {
class Prefab;
}

class AudioManager : public MonoSingleton<AudioManager> {
public:
    void OnStart() override { OnInit(); }

    // Once: makes the recycler, fills the catalogue's lookup and starts the background music.
    void OnInit();

    // Plays the type's clip on the music source; a type without a clip stops the music.
    void PlayMusic(AudioType audioType, float volume, bool isLoop);
    // Mute and unmute: the music keeps running silently meanwhile.
    void PauseMusic();
    void UnPauseMusic();

    // The named clip as a sound, when the profile lets sounds play.
    void PlaySound(AudioType type);
    // Any clip as a sound on a recycled source, when the profile lets sounds play.
    void PlaySound(const engine::AudioClip& clip);
    // The named clip as an overlapping one-shot on the last sound source. It obeys this
    // manager's own flag (SetSound), not the profile's.
    void PlayOnceShot(AudioType type);

    // Pause and resume the last sound source, if there is one.
    void PauseSound();
    void UnPauseSound();

    void SetMusic(bool isOn);
    void SetSound(bool isOn);

    // The clip of a type, or an empty clip.
    [[nodiscard]] engine::AudioClip GetClip(AudioType audioType) const;
    // A source from the recycler; null before initialisation.
    engine::AudioSource* GetSource();

    const engine::Prefab* audioPrefab = nullptr;  // template of the recycled sources; not owned
    std::unique_ptr<AudioSourcePool> audioSourcePool;
    AudioAsset* audioAsset = nullptr;              // the clip catalogue; not owned
    engine::Ref<engine::AudioSource> soundSource;  // the source used last for a sound
    engine::Ref<engine::AudioSource> musicSource;  // the dedicated music source
    bool isMusicOn = true;
    bool isSoundOn = true;
    bool isInit = false;

protected:
    void Initiate() override;

private:
    // The profile's sound setting: the live profile once Home has one, otherwise the stored one.
    [[nodiscard]] static bool ProfileSoundOn();
};
