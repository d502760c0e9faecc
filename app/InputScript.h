#pragma once

#include <optional>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/input/KeyCode.h"

// Input for a headless run, read from a file: taps and drags that start at given frames, on screen
// pixels (origin bottom-left) or on board slots by id, which are looked up through the main camera
// when the step begins; keys held for some frames (by their engine names, "W", "Space",
// "Backspace"); typed text; and the left stick of a scripted gamepad held in a direction for some
// frames (x right, y up, each -1..1; the pad connects with the first such step). The events go
// through the engine's input feed, as a player's would. On the island, "walk" holds the on-screen
// joystick in a direction for some frames, and "walkTo" steers it toward a world point (x, z) each
// frame until the player stands within 0.5 m of it or the frames run out.
//
//   {"steps": [{"frame": 30, "drag": {"from": {"slot": 23}, "to": {"slot": 24}, "frames": 15}},
//              {"frame": 90, "tap": [540, 300]},
//              {"frame": 120, "key": "W", "frames": 30},
//              {"frame": 160, "text": "Ada"},
//              {"frame": 200, "stick": [1, 0], "frames": 60},
//              {"frame": 300, "walk": {"x": 0.0, "y": 1.0, "frames": 120}},
//              {"frame": 500, "walkTo": {"x": 3.0, "z": -2.0, "frames": 600}}]}
class InputScript {
public:
    // Null with a message naming the problem when the file cannot be read or is not a script.
    static std::optional<InputScript> Load(const std::string& path, std::string& error);

    // Feeds what the script does in this frame (0 is the first frame run); call before running it.
    void BeforeFrame(int frame);
    // Whether it has walk or walkTo steps, which hold the on-screen joystick from here rather than
    // through the input feed, so a recording of the run does not carry them.
    bool HoldsTheJoystickItself() const;

private:
    struct Point {
        std::optional<glm::vec2> pixels;
        int slotId = -1;
    };
    // The id of the gamepad the script's stick steps push; far from the small ids SDL hands out.
    static constexpr int ScriptGamepadId = 9000;

    struct Step {
        enum class Kind { Tap, Drag, Key, Text, Stick, Walk, WalkTo };
        int frame = 0;
        Kind kind = Kind::Tap;
        bool drag = false;
        engine::KeyCode key = engine::KeyCode::None;
        std::string text;
        glm::vec2 stick{0.0f};  // also the walk direction, or the walkTo point (x, z)
        bool arrived = false;
        Point from;
        Point to;
        int moveFrames = 10;
        // Resolved when the step begins.
        glm::vec2 start{0.0f};
        glm::vec2 end{0.0f};
        bool resolved = false;
    };

    static std::optional<glm::vec2> Resolve(const Point& point);
    // Key, text and stick steps, their starts or their ends; false for pointer steps.
    bool DeviceStep(Step& step, int frame, bool starting);
    // Walk and walkTo steps; false for the others.
    static bool WalkStep(Step& step, int frame);

    std::vector<Step> steps;
    bool gamepadConnected = false;
};
