#pragma once

#include <chrono>
#include <memory>

#include "game/save/SaveValueTypes.h"

namespace Zelk::PlayerStats {

// The total time played, in scaled seconds, counted every frame from the first valid scene on and
// saved with every save sweep.
class PlayerStatTimePlayed {
public:
    // Load-time initializer.
    static void Initialize();
    // Declares the saved total to the save manager; from the module's registration.
    static void DeclareManagedSaveValues();
    static void Reset();

    static std::chrono::duration<double> GetTimePlayed();
    static void ManuallySetTimePlayed(double seconds);

private:
    static void OnLoadedFirstValidScene();
    static void OnUpdate();
    static Save::SaveValueDouble* TimePlayed();

    static inline std::shared_ptr<Save::SaveValueDouble> savedTimePlayed;
};

}  // namespace Zelk::PlayerStats
