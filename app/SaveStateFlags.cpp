#include "app/SaveStateFlags.h"

#include <iostream>

#include "game/save/states/SaveStateManager.h"

using Zelk::Save::SaveStateInfo;
using Zelk::Save::SaveStateManager;

bool SaveStateNamed(const std::string& name, bool overwrite) {
    SaveStateInfo info(name, SaveStateInfo::Source::DuringGameplaySave);
    auto file = SaveStateManager::FileOf(info);
    // A refused name is logged with its reason; nothing was saved, so the run does not end as a success.
    if (!file) {
        std::cerr << "merge-isle: the save state was not written: its name is refused (see the log)\n";
        return false;
    }
    std::error_code error;
    // A run has no one to answer the overlay's question, so the flag is the answer.
    if (!overwrite && std::filesystem::exists(*file, error)) {
        std::cerr << "merge-isle: the save state " << name
                  << " exists and is kept; --overwrite-state replaces it\n";
        return false;
    }
    if (SaveStateManager::WriteCurrentState(info)) return true;
    std::cerr << "merge-isle: the save state " << name << " was not written (see the log)\n";
    return false;
}

void LoadSaveStateNamed(const std::string& name) {
    SaveStateInfo own(name, SaveStateInfo::Source::DuringGameplaySave);
    auto file = SaveStateManager::FileOf(own);
    if (!file) return;
    std::error_code error;
    if (std::filesystem::exists(*file, error)) {
        SaveStateManager::LoadSaveState(own);
        return;
    }
    if (SaveStateManager::GetSaveStateAsset(name)) {
        SaveStateManager::LoadSaveState(SaveStateInfo(name, SaveStateInfo::Source::EditorAsset));
        return;
    }
    std::cerr << "merge-isle: there is no save state " << name << "\n";
}
