/*
 * Turns SDL game-controller events into calls on InputFeed. Init starts the SDL subsystem; after
 * that HandleEvent opens pads on added events, closes them on removed events, and translates axis
 * and button events through two lookup functions into the engine's own names. The map of open
 * pads, keyed by instance id, decides which axis and button events count: those of a pad not in it
 * are swallowed. Shutdown, also run by the destructor, closes the open pads before it stops the
 * subsystem.
 */
#include "engine/platform/SdlGamepads.h"

#include <SDL.h>

#include <algorithm>
#include <optional>

#include "engine/core/Log.h"
#include "engine/input/InputFeed.h"

namespace engine {

namespace {
std::optional<GamepadAxis> EngineAxis(int sdlAxis) {
    switch (sdlAxis) {
        case SDL_CONTROLLER_AXIS_LEFTX:
            return GamepadAxis::LeftX;
        case SDL_CONTROLLER_AXIS_LEFTY:
            return GamepadAxis::LeftY;
        case SDL_CONTROLLER_AXIS_RIGHTX:
            return GamepadAxis::RightX;
        case SDL_CONTROLLER_AXIS_RIGHTY:
            return GamepadAxis::RightY;
        case SDL_CONTROLLER_AXIS_TRIGGERLEFT:
            return GamepadAxis::LeftTrigger;
        case SDL_CONTROLLER_AXIS_TRIGGERRIGHT:
            return GamepadAxis::RightTrigger;
        default:
            return std::nullopt;
    }
}
// Face buttons go by position in SDL's Xbox-style layout, so A at the bottom is South and Y at the
// top is North. Buttons not listed give nullopt, and HandleEvent then drops the event.
std::optional<GamepadButton> EngineButton(int sdlButton) {
    switch (sdlButton) {
        case SDL_CONTROLLER_BUTTON_A:
            return GamepadButton::South;
        case SDL_CONTROLLER_BUTTON_B:
            return GamepadButton::East;
        case SDL_CONTROLLER_BUTTON_X:
            return GamepadButton::West;
        case SDL_CONTROLLER_BUTTON_Y:
            return GamepadButton::North;
        case SDL_CONTROLLER_BUTTON_BACK:
            return GamepadButton::Back;
        case SDL_CONTROLLER_BUTTON_GUIDE:
            return GamepadButton::Guide;
        case SDL_CONTROLLER_BUTTON_START:
            return GamepadButton::Start;
        case SDL_CONTROLLER_BUTTON_LEFTSTICK:
            return GamepadButton::LeftStick;
        case SDL_CONTROLLER_BUTTON_RIGHTSTICK:
            return GamepadButton::RightStick;
        case SDL_CONTROLLER_BUTTON_LEFTSHOULDER:
            return GamepadButton::LeftShoulder;
        case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER:
            return GamepadButton::RightShoulder;
        case SDL_CONTROLLER_BUTTON_DPAD_UP:
            return GamepadButton::DPadUp;
        case SDL_CONTROLLER_BUTTON_DPAD_DOWN:
            return GamepadButton::DPadDown;
        case SDL_CONTROLLER_BUTTON_DPAD_LEFT:
            return GamepadButton::DPadLeft;
        case SDL_CONTROLLER_BUTTON_DPAD_RIGHT:
            return GamepadButton::DPadRight;
        default:
            return std::nullopt;
    }
}
}  // namespace

SdlGamepads::~SdlGamepads() {
    Shutdown();
}

bool SdlGamepads::Init() {
    // A second call must not start the subsystem again: SDL counts the starts, and Shutdown undoes
    // just one.
    if (initialised) return true;
    if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) {
        Log::Warning("No gamepads: SDL's game-controller support did not start: {}", SDL_GetError());
        return false;
    }
    initialised = true;
    // Pads already plugged in arrive as added events on the first poll.
    return true;
}

void SdlGamepads::Shutdown() {
    // Close erases the entry it is given, so taking the first one repeatedly empties the map. The
    // pads must go while the subsystem still runs, and the feed hears of each disconnect.
    if (!initialised) return;
    while (!open.empty()) Close(open.begin()->first);
    SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
    initialised = false;
}

float SdlGamepads::AxisValue(int sdlAxis, int raw) {
    // The raw range is lopsided: -32768 / 32767 is slightly below -1, hence the clamp. A left
    // stick pushed halfway up reads about -16384 and comes out as about 0.5 after the Y flip;
    // triggers keep their sign.
    float value = std::clamp(static_cast<float>(raw) / 32767.0f, -1.0f, 1.0f);
    if (sdlAxis == SDL_CONTROLLER_AXIS_LEFTY || sdlAxis == SDL_CONTROLLER_AXIS_RIGHTY) value = -value;
    return value;
}

void SdlGamepads::Open(int deviceIndex) {
    SDL_GameController* pad = SDL_GameControllerOpen(deviceIndex);
    if (!pad) {
        Log::Warning("A gamepad was plugged in but could not be opened: {}", SDL_GetError());
        return;
    }
    // The device index serves only to open the pad and can shift as pads come and go; the instance
    // id stays with this connection, and later events carry it.
    int id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(pad));
    // SDL may report a pad present at start-up twice; opening it again only added a reference.
    if (open.contains(id)) {
        SDL_GameControllerClose(pad);
        return;
    }
    open[id] = pad;
    InputFeed::ConnectGamepad(id);
    // A stick already pushed when the pad arrives sends no motion until it moves.
    for (int axis = 0; axis < SDL_CONTROLLER_AXIS_MAX; ++axis)
        if (auto engineAxis = EngineAxis(axis))
            InputFeed::SetGamepadAxis(
                id, *engineAxis,
                AxisValue(axis, SDL_GameControllerGetAxis(pad, static_cast<SDL_GameControllerAxis>(axis))));
    Log::Info("Gamepad connected: {}", SDL_GameControllerName(pad) ? SDL_GameControllerName(pad) : "unnamed");
}

void SdlGamepads::Close(int instanceId) {
    auto found = open.find(instanceId);
    // An id that was never opened, such as that of a pad SDL could not open, ends here without
    // telling the feed.
    if (found == open.end()) return;
    SDL_GameControllerClose(found->second);
    open.erase(found);
    InputFeed::DisconnectGamepad(instanceId);
}

bool SdlGamepads::HandleEvent(const SDL_Event& event) {
    switch (event.type) {
        case SDL_CONTROLLERDEVICEADDED:
            // Here the which field is a device index; in the removed, axis and button events below
            // it is an instance id.
            Open(event.cdevice.which);
            return true;
        case SDL_CONTROLLERDEVICEREMOVED:
            Close(event.cdevice.which);
            return true;
        case SDL_CONTROLLERAXISMOTION:
            // Still reported as handled, since it is a controller event, though nothing reaches
            // the feed.
            if (!open.contains(event.caxis.which)) return true;
            if (auto axis = EngineAxis(event.caxis.axis))
                InputFeed::SetGamepadAxis(event.caxis.which, *axis,
                                          AxisValue(event.caxis.axis, event.caxis.value));
            return true;
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP:
            if (!open.contains(event.cbutton.which)) return true;
            if (auto button = EngineButton(event.cbutton.button)) {
                if (event.type == SDL_CONTROLLERBUTTONDOWN)
                    InputFeed::PressGamepadButton(event.cbutton.which, *button);
                else
                    InputFeed::ReleaseGamepadButton(event.cbutton.which, *button);
            }
            return true;
        default:
            return false;
    }
}

}  // namespace engine
