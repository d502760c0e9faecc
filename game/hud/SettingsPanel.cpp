/*
 * Keeps the saved flags, the audio manager and the labels in step. The audio toggles write the
 * flag, Apply hands the result to the mixer and Refresh rewrites the labels; the flag must come
 * first because both later steps read it. Full screen and quality have no copy in this class and
 * are read from Screen and RenderQuality each time.
 */
#include "game/hud/SettingsPanel.h"

#include <algorithm>
#include <cctype>
#include <string>

#include <string>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/platform/Screen.h"
#include "engine/render/RenderQuality.h"
#include "engine/ui/Text.h"
#include "game/presentation/AudioManager.h"
#include "game/save/SaveManager.h"

void SettingsPanel::DeclareManagedSaveValues() {
    Zelk::Save::SaveManager::Declare<SettingsPanel>("SettingsPanel")
        .PerObject("musicOff", &SettingsPanel::musicOff, {MusicOffSaveKey, true})
        .PerObject("soundOff", &SettingsPanel::soundOff, {SoundOffSaveKey, true});
}

void SettingsPanel::OnStart() {
    Apply();
    Refresh();
}

bool SettingsPanel::IsOpen() const {
    const auto* shown = window.Get();
    return shown && shown->ActiveSelf();
}

void SettingsPanel::Open() {
    auto* shown = window.Get();
    // An open window returns here, so openedEvent fires once per opening; Close mirrors this.
    if (!shown || shown->ActiveSelf()) return;
    shown->SetActive(true);
    Refresh();
    openedEvent.Invoke();
}

void SettingsPanel::Close() {
    auto* shown = window.Get();
    if (!shown || !shown->ActiveSelf()) return;
    shown->SetActive(false);
    closedEvent.Invoke();
}

void SettingsPanel::ToggleMusic() {
    // The flag stores off, so writing the present on state flips it: while music plays MusicOn()
    // is true, and off becomes true. Without a save value the music stays on.
    if (musicOff) musicOff->SetValue(MusicOn());
    Apply();
    Refresh();
}

void SettingsPanel::ToggleSound() {
    if (soundOff) soundOff->SetValue(SoundOn());
    Apply();
    Refresh();
}

void SettingsPanel::ToggleFullScreen() {
    engine::Screen::SetFullScreen(!engine::Screen::FullScreen());
    Refresh();
}

void SettingsPanel::NextQuality() {
    const auto levels = engine::RenderQuality::Levels();
    const auto at = std::find(levels.begin(), levels.end(), engine::RenderQuality::Level());
    // An unknown level and the last one both wrap to the first: with low, medium and high, high
    // gives low.
    const auto next = at == levels.end() || at + 1 == levels.end() ? levels.front() : *(at + 1);
    engine::RenderQuality::Set(next);
    Refresh();
}

void SettingsPanel::Quit() {
    engine::Application::Quit();
}

// The mixer is the live manager's, which outlives scene loads; this scene's settings set it again
// each time they start, so a manager made after a load hears them too.
void SettingsPanel::Apply() {
    auto* audio = AudioManager::Instance();
    if (!audio) return;
    audio->ToggleMusic(MusicOn());
    audio->ToggleSfx(SoundOn());
}

// Full screen can change under the panel (F11, Alt+Enter), so its label follows every frame it shows.
void SettingsPanel::OnUpdate() {
    if (IsOpen()) Refresh();
}

void SettingsPanel::Refresh() {
    auto label = [](engine::Ref<engine::Text>& text, const char* what, bool on) {
        if (auto* shown = text.Get()) {
            std::string wanted = std::string(what) + (on ? ": On" : ": Off");
            // Refresh runs every frame while the window shows, so the text is set only when it
            // differs.
            if (shown->text != wanted) shown->SetText(wanted);
        }
    };
    label(musicLabel, "Music", MusicOn());
    label(soundLabel, "Sound", SoundOn());
    label(fullScreenLabel, "Full screen", engine::Screen::FullScreen());
    if (auto* shown = qualityLabel.Get()) {
        std::string name = engine::RenderQuality::Name(engine::RenderQuality::Level());
        // toupper is undefined for a negative char, hence the cast to unsigned char first.
        if (!name.empty()) name[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(name[0])));
        const std::string wanted = "Quality: " + name;
        if (shown->text != wanted) shown->SetText(wanted);
    }
}
