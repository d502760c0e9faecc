#pragma once

#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/reflect/Hook.h"
#include "game/save/SaveValueTypes.h"

namespace engine {
class GameObject;
class Text;
}  // namespace engine

// The settings over the island: music and sound on or off (through the AudioManager's ToggleMusic
// and ToggleSfx, and kept between runs), full screen or a window, and quitting (the quit save runs
// as for any quit). Its window is a panel: Escape, the pad's back button or a tap outside it close
// it, and while it is open nothing behind it moves.
class SettingsPanel : public engine::Behaviour {
public:
    static constexpr const char* MusicOffSaveKey = "SettingsMusicOffSaveKey";
    static constexpr const char* SoundOffSaveKey = "SettingsSoundOffSaveKey";

    // Shown while the settings are open.
    engine::Ref<engine::GameObject> window;
    engine::Ref<engine::Text> musicLabel;
    engine::Ref<engine::Text> soundLabel;
    engine::Ref<engine::Text> fullScreenLabel;
    engine::Ref<engine::Text> qualityLabel;
    engine::Hook<> openedEvent;
    engine::Hook<> closedEvent;
    // Filled by the save manager. Kept as "off", so a new player (nothing saved) hears everything.
    std::shared_ptr<Zelk::Save::SaveValueBool> musicOff;
    std::shared_ptr<Zelk::Save::SaveValueBool> soundOff;

    void Open();
    void Close();
    void Toggle() { IsOpen() ? Close() : Open(); }
    bool IsOpen() const;

    void ToggleMusic();
    void ToggleSound();
    void ToggleFullScreen();
    // Low, medium, high, then low again: the renderer's quality, kept as the player's choice.
    void NextQuality();
    void Quit();
    bool MusicOn() const { return !(musicOff && musicOff->Value()); }
    bool SoundOn() const { return !(soundOff && soundOff->Value()); }

    static void DeclareManagedSaveValues();

protected:
    void OnStart() override;
    void OnUpdate() override;

private:
    void Apply();
    void Refresh();
};
