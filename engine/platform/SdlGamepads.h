#pragma once

#include <map>

union SDL_Event;
struct _SDL_GameController;

namespace engine {

// Gamepads through SDL's game-controller interface, which maps every known pad to one layout:
// pads plugged in before or while the game runs are opened as SDL reports them and their axes go
// to InputFeed under SDL's instance id; a pad pulled out disconnects.
class SdlGamepads {
public:
    SdlGamepads() = default;
    ~SdlGamepads();
    SdlGamepads(const SdlGamepads&) = delete;
    SdlGamepads& operator=(const SdlGamepads&) = delete;

    // False (logged as a warning) when SDL has no game-controller support here; the game runs on
    // without pads.
    bool Init();
    void Shutdown();
    // Takes the game-controller events; false for any other event.
    bool HandleEvent(const SDL_Event& event);

    // Converts SDL's raw axis value (-32768..32767; sticks +y down) to the engine's (sticks -1..1,
    // +y up; triggers 0..1).
    static float AxisValue(int sdlAxis, int raw);

private:
    void Open(int deviceIndex);
    void Close(int instanceId);

    std::map<int, _SDL_GameController*> open;  // by SDL's instance id
    bool initialised = false;
};

}  // namespace engine
