#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/data/TextAsset.h"
#include "game/save/states/SaveState.h"

namespace Zelk::Save {

// Lists, writes, loads and deletes snapshots of every managed save value, for testers and designers
// to capture a game situation and jump back to it later.
//
// A snapshot's name is a plain file name of at most 200 bytes: not empty, not ".", and without "/", "\",
// "..", ":" (so no drive letter) or control characters; anything else is refused with a logged error. A file
// is written whole to a temporary file beside it and then renamed over it, so a failed write leaves the old
// snapshot as it was. A snapshot that cannot be read whole restores nothing and reloads nothing.
class SaveStateManager {
public:
    using Completion = std::function<void()>;

    static constexpr const char* RelativeResourcesSaveFileDirectory = "Assets/Resources/Zelk/SaveStates/";
    static constexpr const char* ResourcesSaveStateFolder = "Zelk/SaveStates";
    // The data folder followed by "/Zelk/SaveStates".
    static std::filesystem::path AbsoluteStreamingAssetsFileDirectory();

    // Shipped snapshots (name order), then the game's own (directory order).
    static std::vector<SaveStateInfo> GetSaveStateInfos();
    // The text of the first shipped snapshot with this name; none when there is none.
    static std::shared_ptr<engine::TextAsset> GetSaveStateAsset(const std::string& name);

    // Every managed value as it is in memory now (nothing is saved or grabbed first).
    static SaveState GetCurrentSaveState();
    static std::string GetCurrentSaveStateSerialized();

    // Writes the snapshot; a game snapshot of an existing name asks before it is overwritten.
    static void SaveCurrentState(const SaveStateInfo& info);
    // Writes the snapshot at once, over any of that name; whether it was written (failures logged).
    static bool WriteCurrentState(const SaveStateInfo& info);
    // Restores the snapshot into the store and reloads the first scene; the player's answer to the
    // terms is kept as it is. A missing game snapshot does nothing.
    static void LoadSaveState(const SaveStateInfo& info,
                              const std::optional<ResetGameDisplayOptions>& options = std::nullopt);
    static void LoadSaveState(const SaveState& state, const std::optional<ResetGameDisplayOptions>& options,
                              Completion completion);
    static void DeleteSaveState(const SaveStateInfo& info);

    // Whether a name is a plain file name (see above); logs why when it is not.
    static bool IsValidStateName(const std::string& name);
    // Why a name is refused, without logging; none when it is a plain file name.
    static const char* NameProblem(const std::string& name);
    // Room for the extension and the temporary file's marks within a file name of 255 bytes.
    static constexpr std::size_t MaxNameBytes = 200;
    // The file of a snapshot, checked to lie inside its folder; none (logged) when the name is refused.
    static std::optional<std::filesystem::path> FileOf(const SaveStateInfo& info);

private:
    static std::vector<std::string> ResourcesSaveStateNames();
    static bool WriteFile(const std::filesystem::path& file, const std::string& text);
};

}  // namespace Zelk::Save
