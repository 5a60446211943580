// The player's profile section: settings, unlocked guns, unlocked range levels and the master
// mode. Every change is stored at once.
#pragma once

#include <functional>
#include <optional>

#include "game/core/DataSaveUser.h"
#include "game/core/GameData.h"
#include "game/core/GunType.h"

class DataUser : public GameData {
public:
    DataSaveUser dataSave;
    bool isCheat = false;  // a fresh profile starts with the master mode open

    [[nodiscard]] DataSaveUser& DataSave() { return dataSave; }
    void SetDataSave(DataSaveUser save) { dataSave = std::move(save); }

    // The profile as last stored, read without loading the section or changing the store; none
    // before the first start has stored one, or when it cannot be read.
    [[nodiscard]] static std::optional<DataSaveUser> Stored();

    void LoadData() override;
    void SaveData() override;
    // The fresh profile, built from the catalogues' flags, then stored.
    void NewData() override;

    [[nodiscard]] bool HasSound() const { return dataSave.isSoundOn; }
    void SetSound(bool isOn);
    [[nodiscard]] bool HasVibration() const { return dataSave.isVibrationOn; }
    void SetVibration(bool isOn);
    [[nodiscard]] bool HasFlash() const { return dataSave.isFlash; }
    void SetFlash(bool isOn);
    [[nodiscard]] bool HasMusic() const { return dataSave.isMusicOn; }
    void SetMusic(bool isOn);
    [[nodiscard]] bool HasNoAd() const { return dataSave.isNoAd; }
    void SetNoAd(bool isNoAd);

    [[nodiscard]] bool IsGunUnlocked(GunType gunType) const;
    void UnlockGun(GunType gunType);
    // Records the level index for the gun, even past the gun's last level.
    void UnlockNextChallenge(GunType gunType, int shootingRangeIndex);
    [[nodiscard]] bool IsUnlockThisChallenge(GunType gunType, int index) const;
    // Opens the master mode once: the callback hears true the first time, false afterwards.
    void UnlockMasterMode(const std::function<void(bool)>& unlockCallback);
    [[nodiscard]] bool IsUnlockMasterMode() const { return dataSave.isUnlockMasterMode; }

private:
    [[nodiscard]] GunChallengeContent* FindChallenges(GunType gunType);
};
