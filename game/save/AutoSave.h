#pragma once

#include "engine/core/Component.h"

namespace Zelk::Save {

// Saves beyond the save manager's own save points (focus loss, scene loads, quit), so a kill or a
// crash loses seconds rather than a session: SaveManager::SaveAll runs delayAfterChange seconds
// after something reported a change (the board's merges, moves and spawns, a boost), and every
// interval seconds of play in any case, since timers and the clock move on their own. Time is
// unscaled and stops while the game is paused. One sweep and its flush cost well under a
// millisecond (see bench/SaveBench), so it runs on the frame.
class AutoSave : public engine::Behaviour {
public:
    float delayAfterChange = 1.0f;  // seconds; a burst of changes is one save
    float interval = 10.0f;         // seconds of play between saves

    // Something worth keeping changed; the next save comes within delayAfterChange seconds.
    static void MarkChanged();
    // The same, as an operation data can name.
    void ReportChange() { MarkChanged(); }
    // Saves made by autosaves since the last static reset.
    static int SavesMade();
    // No change pending and no saves made, as at program start.
    static void Reset();

protected:
    void OnUpdate() override;
    void OnPause(bool paused) override;

private:
    float sinceSave = 0.0f;  // seconds of play
    bool paused = false;
};

}  // namespace Zelk::Save
