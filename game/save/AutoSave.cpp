#include "game/save/AutoSave.h"

#include "engine/core/Time.h"
#include "game/save/SaveManager.h"

namespace Zelk::Save {

namespace {
struct AutoSaveState {
    bool changed = false;
    float sinceChange = 0.0f;  // seconds of play since the first change not yet saved
    int saves = 0;
};

AutoSaveState& S() {
    static AutoSaveState state;
    return state;
}
}  // namespace

void AutoSave::Reset() {
    S() = AutoSaveState{};
}

void AutoSave::MarkChanged() {
    if (!S().changed) S().sinceChange = 0.0f;
    S().changed = true;
}

int AutoSave::SavesMade() {
    return S().saves;
}

void AutoSave::OnPause(bool isPaused) {
    paused = isPaused;
}

void AutoSave::OnUpdate() {
    if (paused || !SaveManager::IsIntialized()) return;
    float step = engine::Time::UnscaledDeltaTime();
    sinceSave += step;
    AutoSaveState& s = S();
    if (s.changed) s.sinceChange += step;
    bool due = (s.changed && s.sinceChange >= delayAfterChange) || sinceSave >= interval;
    if (!due) return;
    // Marked first: a change reported while saving waits for the next save.
    s.changed = false;
    sinceSave = 0.0f;
    ++s.saves;
    SaveManager::SaveAll();
}

}  // namespace Zelk::Save
