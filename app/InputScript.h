#pragma once

#include <optional>
#include <string>
#include <vector>

#include <glm/glm.hpp>

// Pointer input for a headless run, read from a file: taps and drags that start at given frames, on
// screen pixels (origin bottom-left) or on board slots by id, which are looked up through the main
// camera when the step begins. The events go through the engine's input feed, as a player's would.
//
//   {"steps": [{"frame": 30, "drag": {"from": {"slot": 23}, "to": {"slot": 24}, "frames": 15}},
//              {"frame": 90, "tap": [540, 300]}]}
class InputScript {
public:
    // Null with a message naming the problem when the file cannot be read or is not a script.
    static std::optional<InputScript> Load(const std::string& path, std::string& error);

    // Feeds what the script does in this frame (0 is the first frame run); call before running it.
    void BeforeFrame(int frame);

private:
    struct Point {
        std::optional<glm::vec2> pixels;
        int slotId = -1;
    };
    struct Step {
        int frame = 0;
        bool drag = false;
        Point from;
        Point to;
        int moveFrames = 10;
        // Resolved when the step begins.
        glm::vec2 start{0.0f};
        glm::vec2 end{0.0f};
        bool resolved = false;
    };

    static std::optional<glm::vec2> Resolve(const Point& point);

    std::vector<Step> steps;
};
