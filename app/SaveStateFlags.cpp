#include "app/SaveStateFlags.h"

#include <iostream>

#include "game/save/states/SaveStateManager.h"

using Zelk::Save::SaveStateInfo;
using Zelk::Save::SaveStateManager;

void SaveStateNamed(const std::string& name) {
    SaveStateManager::SaveCurrentState(SaveStateInfo(name, SaveStateInfo::Source::DuringGameplaySave));
}

void LoadSaveStateNamed(const std::string& name) {
    SaveStateInfo info(name, SaveStateInfo::Source::DuringGameplaySave);
    auto file = SaveStateManager::FileOf(info);
    std::error_code error;
    if (file && !std::filesystem::exists(*file, error))
        std::cerr << "merge-isle: there is no save state " << name << "\n";
    SaveStateManager::LoadSaveState(info);
}
