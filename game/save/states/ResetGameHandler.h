#pragma once

#include <functional>
#include <optional>

#include "game/save/states/SaveState.h"

namespace Zelk::Save {

// Restarts the game at its first scene, optionally wiping every saved value first, behind the loading
// screen when the options ask for one.
class ResetGameHandler {
public:
    // The completion runs once the first scene has loaded.
    //
    // A wipe blocks every save value before it deletes the store, and keeps them blocked until the
    // first scene has loaded (apart from the moment the values in memory go back to their defaults),
    // so no save before that load, the sweep included, can write the old values back. In
    // every case the offline timers are then rebuilt from their save value, so that the next sweep
    // writes what was restored (or nothing, after a wipe) instead of the timers of the game before.
    //
    // While one reset (or state load) is under way, until its first scene has loaded, another is
    // refused with a logged error: it would restore or wipe under the loading screen of the first.
    static void ResetGame(bool wipeData, const std::optional<ResetGameDisplayOptions>& options = std::nullopt,
                          std::function<void()> completion = nullptr);
    static bool IsUnderWay() { return underWay; }
    // Asks in the game's own dialog before it wipes every saved value, then resets as ResetGame does.
    static void AskAndWipe(const std::optional<ResetGameDisplayOptions>& options = std::nullopt);
    // Logs that a load or reset is refused because one is under way; whether it is.
    static bool RefuseWhileUnderWay(const char* what);

private:
    static inline bool underWay = false;
};

}  // namespace Zelk::Save
