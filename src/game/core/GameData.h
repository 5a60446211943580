// A persistent data section of the player: a scene component that knows how to build, store,
// read and migrate its own record. DataManager drives every section through the same ten
// operations at start-up, on pause and on quit; a section overrides only the ones it needs.
#pragma once

#include <string>

#include "engine/Component.h"
#include "engine/Routine.h"

// The operations of a data section, in their fixed slot order.
class IGameData {
public:
    virtual ~IGameData() = default;

    virtual void Initiate() = 0;
    virtual void NewData() = 0;
    virtual void UpdateData() = 0;
    virtual void Delete() = 0;
    virtual void SaveData() = 0;
    virtual void LoadData() = 0;
    [[nodiscard]] virtual bool HasData() = 0;
    [[nodiscard]] virtual bool HasUpdateData() = 0;
    virtual engine::Routine ProcessData() = 0;
    [[nodiscard]] virtual std::string GetName() = 0;
};

class GameData : public engine::Component, public IGameData {
public:
    // Runs once the section's data is present at start-up.
    void Initiate() override {}
    // Builds a fresh record and stores it.
    void NewData() override {}
    // Migrates a stored record.
    void UpdateData() override {}
    void Delete() override {}
    void SaveData() override {}
    void LoadData() override {}
    // Whether a stored record exists: by default, whether the store holds the section's key.
    [[nodiscard]] bool HasData() override;
    [[nodiscard]] bool HasUpdateData() override { return false; }
    // A routine that waits one frame and ends.
    engine::Routine ProcessData() override;
    // The storage key: the section's class name (sections live in no namespace).
    [[nodiscard]] std::string GetName() override { return TypeName(); }
};
