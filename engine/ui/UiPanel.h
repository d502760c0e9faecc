#pragma once

#include <glm/glm.hpp>

#include <cstdint>

#include "engine/core/Component.h"
#include "engine/reflect/Hook.h"

namespace engine {

// A panel the player can dismiss without aiming at its close button: Escape closes the open panel
// that was opened last (the one on top), and with closeOnTapOutside a tap (a press and release that
// did not become a drag) outside its rectangle closes it. Closing runs closeEvent, which says in data
// what closing means (hide it, tell its owner). A panel counts as open while it is enabled on an
// active object. A tap that shows the panel again (a tap on another item showing that one) keeps it
// open: whatever shows it calls Shown, and the tap outside is judged after the frame's updates.
// A modal panel (a dialog that must be answered) is on top of every other while it is open: Escape
// goes to it, and the on-screen joysticks read (0, 0), so keys and sticks move nothing behind it.
class UiPanel : public Behaviour {
public:
    Hook<> closeEvent;
    bool closeOnTapOutside = false;
    bool modal = false;

    void Close();
    // The panel was shown (again) this frame; a tap ending now does not close it.
    void Shown();
    // The modal panel opened last, else the panel opened last among the open ones; null when none is open.
    static UiPanel* Topmost();
    // Whether an open panel is modal.
    static bool ModalOpen();
    // Closes the topmost panel; false when none was open.
    static bool CloseTopmost();

protected:
    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnLateUpdate() override;

private:
    std::int64_t openedFrame = -1;
    std::int64_t pressFrame = -1;  // -1: no press outside is being followed
    glm::vec2 pressPosition{0.0f};
    std::uint64_t openedOrder = 0;
};

}  // namespace engine
