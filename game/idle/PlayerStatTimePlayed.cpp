/*
 * Adds the frame time to a saved total on every application update. Initialize waits for the first
 * valid scene, whose handler then subscribes OnUpdate. Reads and writes go through TimePlayed,
 * which finds or creates the save value.
 */
#include "game/idle/PlayerStatTimePlayed.h"

#include "engine/core/Time.h"
#include "game/save/SaveManager.h"
#include "game/scene/SceneLoader.h"
#include "game/ui/AppEventBroadcaster.h"

namespace Zelk::PlayerStats {

namespace {
constexpr const char* TimePlayedSaveKey = "PlayerStatTimePlayedSaveKey";
}  // namespace

void PlayerStatTimePlayed::Initialize() {
    SceneLoader::LoadedFirstValidSceneAction.Add(&PlayerStatTimePlayed::OnLoadedFirstValidScene);
}

void PlayerStatTimePlayed::DeclareManagedSaveValues() {
    Save::SaveManager::Declare<PlayerStatTimePlayed>("PlayerStatTimePlayed",
                                                     Save::SaveCategoryAttribute{"PlayerStats"})
        .Static("savedTimePlayed", &savedTimePlayed, {TimePlayedSaveKey, false});
}

// Drops the value but not the update subscription; the next call to TimePlayed fetches the value
// again by its key.
void PlayerStatTimePlayed::Reset() {
    savedTimePlayed.reset();
}

// Can return null when no value could be made, so callers test the pointer.
Save::SaveValueDouble* PlayerStatTimePlayed::TimePlayed() {
    // The save manager fills the field at load; without it the value is made here.
    if (!savedTimePlayed)
        savedTimePlayed = Save::SaveValue<>::CreateInstance<Save::SaveValueDouble>(TimePlayedSaveKey);
    return savedTimePlayed.get();
}

std::chrono::duration<double> PlayerStatTimePlayed::GetTimePlayed() {
    auto* value = TimePlayed();
    // A missing value reads as zero seconds played.
    return std::chrono::duration<double>(value ? value->Value() : 0.0);
}

void PlayerStatTimePlayed::ManuallySetTimePlayed(double seconds) {
    if (auto* value = TimePlayed()) value->SetValue(seconds);
}

void PlayerStatTimePlayed::OnLoadedFirstValidScene() {
    General::AppEventBroadcaster::UpdateAction.Add(&PlayerStatTimePlayed::OnUpdate);
}

void PlayerStatTimePlayed::OnUpdate() {
    // A total of 10.0 s and a frame of 0.02 s give 10.02.
    if (auto* value = TimePlayed()) value->SetValue(value->Value() + engine::Time::DeltaTime());
}

}  // namespace Zelk::PlayerStats
