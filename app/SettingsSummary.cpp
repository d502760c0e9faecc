// The settings' and the focus's sections of the run summary.
#include <cmath>

#include "app/RunSummary.h"
#include "engine/audio/AudioMixer.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/platform/Screen.h"
#include "engine/ui/FocusNavigator.h"
#include "game/hud/SettingsPanel.h"
#include "game/presentation/AudioManager.h"

namespace {

// Searches the active scene's roots in order and passes over components whose object is about to
// be destroyed, so a dying one does not hide a live one behind it. Objects in the persistent scene
// are not searched. Null when nothing is found.
template <class T>
T* FirstInActiveScene() {
    for (auto* root : engine::SceneManager::ActiveScene().RootObjects())
        for (auto* component : root->GetComponentsInChildren<T>(true))
            if (!component->GetGameObject().IsPendingDestroy()) return component;
    return nullptr;
}

// Null when there is no audio manager, no mixer or no such parameter, which keeps "unknown" apart
// from a real level of 0 dB.
nlohmann::ordered_json MixerDecibels(const char* parameter) {
    auto* audio = AudioManager::Instance();
    float decibels = 0.0f;
    if (!audio || !audio->mixer || !audio->mixer->GetFloat(parameter, decibels)) return nullptr;
    return decibels;
}

nlohmann::ordered_json Rounded(const engine::Rect& area) {
    // Hundredths of a pixel, as the ui section gives them.
    auto round = [](float v) { return std::round(v * 100.0f) / 100.0f; };
    // For example, 12.346 becomes 1234.6, then 1235, then 12.35. Four numbers in braces make a
    // JSON array: x, y, width, height.
    return {round(area.x), round(area.y), round(area.width), round(area.height)};
}

}  // namespace

nlohmann::ordered_json SettingsSummary() {
    auto* settings = FirstInActiveScene<SettingsPanel>();
    if (!settings) return nullptr;
    nlohmann::ordered_json out;
    out["open"] = settings->IsOpen();
    out["music"] = settings->MusicOn();
    out["sound"] = settings->SoundOn();
    // Read from the engine's screen, not from the panel, so it tells the state in force.
    out["fullScreen"] = engine::Screen::FullScreen();
    out["musicVolume"] = MixerDecibels("MusicVolume");
    out["sfxVolume"] = MixerDecibels("SFXVolume");
    return out;
}

nlohmann::ordered_json FocusSummary() {
    auto* navigator = FirstInActiveScene<engine::FocusNavigator>();
    if (!navigator) return nullptr;
    nlohmann::ordered_json out;
    // Focus counts only while its frame is shown. Folding both conditions into one pointer makes
    // "focused" and "frame" null together, never one without the other.
    engine::GameObject* focused = navigator->FrameShown() ? navigator->Focused() : nullptr;
    out["focused"] = focused ? nlohmann::ordered_json(focused->Name()) : nlohmann::ordered_json(nullptr);
    out["frame"] = focused ? Rounded(navigator->FrameRect()) : nlohmann::ordered_json(nullptr);
    return out;
}
