/*
 * Shows a note and counts it down in unscaled time. A later text replaces the current one and
 * restarts the full countdown.
 */
#include "game/merge/BoardNotice.h"

#include <fmt/format.h>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/ui/Text.h"

namespace Merge {

void BoardNotice::Show(const std::string& text) {
    shown = text;
    if (auto* label = noteText.Get()) label->SetText(text);
    if (auto* shownObject = note.Get()) shownObject->SetActive(true);
    left = showSeconds;
}

void BoardNotice::ShowItemsFromTimeAway(int count) {
    if (count <= 0) return;
    Show(fmt::format("While you were away: {} new item{}", count, count == 1 ? "" : "s"));
}

bool BoardNotice::IsShowing() const {
    auto* shownObject = note.Get();
    return shownObject && shownObject->ActiveSelf();
}

void BoardNotice::OnUpdate() {
    // Zero or below means no countdown is running, so the hide below happens once, on the frame
    // that uses up the time.
    if (left <= 0.0f) return;
    left -= engine::Time::UnscaledDeltaTime();
    if (left > 0.0f) return;
    if (auto* shownObject = note.Get()) shownObject->SetActive(false);
}

}  // namespace Merge
