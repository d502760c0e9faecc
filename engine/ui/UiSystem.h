#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/CallbackList.h"

namespace engine {

class Canvas;
class EventSystem;
class InputField;
class Joystick;
class OverlayPainter;
class Renderer;
class UiPanel;

// The UI of one engine. It keeps the live canvases, lays them out once a frame in the UI layout stage
// (after the after-every-frame calls, before the frame is drawn) and draws the screen canvases in the
// overlay pass of the renderer the frame is drawn with; with no renderer (plain headless) the layout
// still runs and nothing is drawn. In the pointer events stage, at the start of the frame, its event
// systems turn the frame's pointers into pointer events. It also keeps the engine's open panels, its
// joysticks and the input field being typed into.
class UiSystem {
public:
    UiSystem();
    ~UiSystem();
    UiSystem(const UiSystem&) = delete;
    UiSystem& operator=(const UiSystem&) = delete;

    void Register(Canvas& canvas);
    void Unregister(Canvas& canvas);
    // Enabled canvases with no canvas above them, in the order they were enabled.
    std::vector<Canvas*> RootCanvases() const;
    // Screen canvases in draw order: camera canvases by their camera's depth, then the overlays, each
    // by sorting order.
    std::vector<Canvas*> ScreenCanvasesInDrawOrder() const;

    // The layout pass: every root canvas takes its place and its tree follows, parents first.
    void LayoutAll();
    void DrawScreenCanvases(OverlayPainter& painter);
    // Makes the renderer's overlay pass draw this engine's screen canvases, once per renderer: the
    // drawing stage calls it before the renderer draws.
    void JoinOverlayPass(Renderer& renderer);

    // The pointer events stage: every enabled event system, in the order they were enabled, handles
    // the frame's pointers.
    void DispatchPointerEvents();
    void Add(EventSystem& system);
    void Remove(EventSystem& system);
    // The first enabled event system on an active object; null when there is none.
    EventSystem* CurrentEventSystem() const;

    // Panels in the order they opened (see UiPanel).
    std::vector<UiPanel*>& OpenPanels() { return openPanels; }
    // Numbers the panels in the order they open; never reused in one engine.
    std::uint64_t NextPanelOrder() { return nextPanelOrder++; }

    // Joysticks in the order they were enabled (see Joystick::Current).
    std::vector<Joystick*>& Joysticks() { return joysticks; }

    // The input field being typed into; null when none is.
    InputField* FocusedField() const { return focusedField; }
    void SetFocusedField(InputField* field) { focusedField = field; }

private:
    std::vector<Canvas*> canvases;
    std::vector<EventSystem*> eventSystems;
    std::vector<UiPanel*> openPanels;
    std::uint64_t nextPanelOrder = 1;
    std::vector<Joystick*> joysticks;
    InputField* focusedField = nullptr;
    // The renderer whose overlay pass draws the canvases: only compared with the one a frame is drawn
    // with, never followed, since it may be gone (a new one at the same address is told apart by its
    // not holding the token). The callback holds a weak share of alive, so a renderer that outlives
    // this system calls nothing that is gone.
    Renderer* overlayRenderer = nullptr;
    CallbackToken overlayToken = 0;
    std::shared_ptr<UiSystem*> alive;
};

}  // namespace engine
