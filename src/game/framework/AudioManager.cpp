// Music, recycled sounds and one-shots.
#include "game/framework/AudioManager.h"

#include <exception>
#include <optional>

#include "engine/SceneObject.h"
#include "engine/Transform.h"
#include "game/core/DataManager.h"
#include "game/core/DataUser.h"
#include "game/framework/AudioAsset.h"
#include "game/framework/FrameWorkUtility.h"

void AudioManager::Initiate() { object().MarkSurvivesLoad(); }

bool AudioManager::ProfileSoundOn() {
    // Only the registered manager: asking for the instance in the loading scene would make an
    // empty temporary one, and with it a silent game, before Home exists.
    if (const DataManager* dataManager = DataManager::Registered()) {
        if (const DataUser* user = dataManager->GetData<DataUser>()) {
            return user->HasSound();
        }
    }
    // Before Home (or after it is gone) the profile as stored says. A first start has none yet,
    // and the profile it is about to make has the sound on.
    const std::optional<DataSaveUser> stored = DataUser::Stored();
    return stored.has_value() ? stored->isSoundOn : DataSaveUser{}.isSoundOn;
}

void AudioManager::OnInit() {
    if (isInit) {
        return;
    }
    isInit = true;
    audioSourcePool = std::make_unique<AudioSourcePool>(audioPrefab);
    if (audioAsset != nullptr) {
        audioAsset->InitDic();
    }
    PlayMusic(AudioType::BG_MUSIC, 0.5f, true);
}

void AudioManager::PlayMusic(AudioType audioType, float volume, bool isLoop) {
    if (!isInit) {
        return;
    }
    if (!musicSource) {
        // A manager the scene did not wire still gets music: on a source of its own object.
        musicSource = &object().AddComponent<engine::AudioSource>();
    }
    const engine::AudioClip clip = GetClip(audioType);
    if (!clip) {
        musicSource->Stop();
        return;
    }
    musicSource->SetVolume(volume);
    musicSource->SetLoop(isLoop);
    musicSource->SetClip(clip);
    musicSource->SetMute(!isMusicOn);
    musicSource->Play();
}

void AudioManager::PauseMusic() {
    if (musicSource) {
        musicSource->SetMute(true);
    }
}

void AudioManager::UnPauseMusic() {
    if (musicSource) {
        musicSource->SetMute(false);
    }
}

void AudioManager::PlaySound(AudioType type) {
    try {
        if (!isInit || !ProfileSoundOn()) {
            return;
        }
        PlaySound(GetClip(type));
    } catch (const std::exception& e) {
        FrameWorkUtility::Log(e);
    }
}

void AudioManager::PlaySound(const engine::AudioClip& clip) {
    try {
        if (!isInit || !ProfileSoundOn() || !clip) {
            return;
        }
        engine::AudioSource* source = GetSource();
        soundSource = source;
        source->transform().SetParent(&transform());
        source->SetClip(clip);
        source->SetLoop(false);
        source->Play();
    } catch (const std::exception& e) {
        FrameWorkUtility::Log(e);
    }
}

void AudioManager::PlayOnceShot(AudioType type) {
    try {
        if (!isInit || !isSoundOn) {
            return;
        }
        if (!soundSource) {
            soundSource = &object().AddComponent<engine::AudioSource>();
        }
        if (const engine::AudioClip clip = GetClip(type)) {
            soundSource->PlayOneShot(clip);
        }
    } catch (const std::exception& e) {
        FrameWorkUtility::Log(e);
    }
}

void AudioManager::PauseSound() {
    if (soundSource) {
        soundSource->Pause();
    }
}

void AudioManager::UnPauseSound() {
    if (soundSource) {
        soundSource->UnPause();
    }
}

void AudioManager::SetMusic(bool isOn) {
    isMusicOn = isOn;
    if (musicSource) {
        musicSource->SetMute(!isOn);
    }
}

void AudioManager::SetSound(bool isOn) {
    isSoundOn = isOn;
    if (isOn) {
        UnPauseSound();
    } else {
        PauseSound();
    }
}

engine::AudioClip AudioManager::GetClip(AudioType audioType) const {
    return audioAsset != nullptr ? audioAsset->GetClip(audioType) : engine::AudioClip{};
}

engine::AudioSource* AudioManager::GetSource() {
    return audioSourcePool != nullptr ? audioSourcePool->GetSource() : nullptr;
}
