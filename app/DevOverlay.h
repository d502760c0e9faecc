#pragma once

#include <chrono>
#include <deque>
#include <functional>
#include <memory>
#include <string>

#include "engine/core/CallbackList.h"
#include "engine/platform/TrustedClock.h"

union SDL_Event;
struct SDL_Window;

namespace engine {
class Engine;
class Renderer;
}  // namespace engine

// The development build's trusted clock: the real one moved on by whatever the tester asks, so offline
// progress can be tried without waiting. A normal build never installs it.
class DevelopmentClock final : public engine::ITrustedClock {
public:
    explicit DevelopmentClock(std::unique_ptr<engine::ITrustedClock> inner) : inner(std::move(inner)) {}
    engine::LocalDateTime Now() override;
    void AdvanceSeconds(double seconds);
    double OffsetSeconds() const;

private:
    std::unique_ptr<engine::ITrustedClock> inner;
    std::chrono::nanoseconds offset{0};
};

// The tester's overlay of the development build: F1 opens a panel over the game with the save states
// (list, save, load, delete), a reset of the game, a jump of the clock for trying offline progress,
// adding an item to the board, and the frame time as a graph. Drawn with Dear ImGui at the end of
// the overlay pass, so it sits over the game's own UI and shows in screenshots too.
class DevOverlay {
public:
    // advanceClock moves the development clock on by seconds.
    DevOverlay(SDL_Window* window, std::function<void(double)> advanceClock);
    ~DevOverlay();
    DevOverlay(const DevOverlay&) = delete;
    DevOverlay& operator=(const DevOverlay&) = delete;

    // Every platform event; true when the overlay took it (F1, or pointer and keys while it has them).
    bool HandleEvent(const SDL_Event& event);
    // Once a frame after the game has drawn: hooks the overlay into the renderer's overlay pass.
    void AttachTo(engine::Renderer& renderer);
    void SetOpen(bool open) { isOpen = open; }
    bool IsOpen() const { return isOpen; }

private:
    void Draw();
    void SyncTextInput();
    bool Shown() const;
    void DrawSaveStates();
    void DrawClock();
    void DrawBoard();
    void DrawTools();
    void DrawFrameTime();
    void Step();

    SDL_Window* window;
    std::function<void(double)> advanceClock;
    engine::Renderer* attached = nullptr;
    engine::CallbackToken overlayToken = 0;
    bool isOpen = false;
    bool askedTextInput = false;  // the overlay, not the game, switched the window's text input on
    std::string stateName = "state";
    int awayMinutes = 60;
    int itemType = 1;
    int itemLevel = 0;
    int toolType = 2;              // the pickaxe, the one a new game lacks
    std::deque<float> frameTimes;  // milliseconds, newest last
    // A trip away takes two frames: focus is lost (the game saves), then the clock moves and focus
    // comes back (the game measures the time away).
    double pendingAwaySeconds = 0.0;
    int awayStep = 0;
};
