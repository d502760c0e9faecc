#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/Text.h"

namespace Merge {

// A short note over the board (the board is full; what came in while the player was away): its
// child shows the text for showSeconds of unscaled time, then hides again.
class BoardNotice : public engine::Behaviour {
public:
    engine::Ref<engine::GameObject> note;  // shown and hidden; holds the text
    engine::Ref<engine::Text> noteText;
    float showSeconds = 3.0f;  // seconds

    void Show(const std::string& text);
    // "While you were away: 3 new items" (nothing for none).
    void ShowItemsFromTimeAway(int count);
    bool IsShowing() const;
    const std::string& Shown() const { return shown; }

protected:
    void OnUpdate() override;

private:
    float left = 0.0f;  // seconds
    std::string shown;
};

}  // namespace Merge
