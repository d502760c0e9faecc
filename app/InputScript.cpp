/*
 * Reads a JSON list of timed steps and plays them as input. Load checks the whole list first, so
 * one bad step refuses the script. BeforeFrame then goes over the steps twice: DeviceStep first
 * ends keys and sticks that are due, then each step is offered to WalkStep and to DeviceStep for
 * its start, and what neither claims is a tap or drag played with the mouse. Presses and releases
 * fire when the frame number matches exactly, and progress is kept in the steps, so frames must be
 * passed in rising order without gaps.
 */
#include "app/InputScript.h"

#include <algorithm>
#include <fstream>
#include <sstream>

#include <fmt/format.h>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/input/InputFeed.h"
#include "engine/reflect/Json.h"
#include "engine/render/Camera.h"
#include "engine/ui/Joystick.h"
#include "game/merge/MergeSlot.h"
#include "game/merge/MergeSlotManager.h"

namespace {

// [x, y] sets the pixels; {"slot": id} the slot, with no pixels.
bool ReadPoint(const engine::Json& json, std::optional<glm::vec2>& pixels, int& slotId) {
    // The sizes must match exactly, so a third number or an extra key beside "slot" is refused.
    // For pixels slotId is left alone, which is harmless because Resolve looks at the pixels
    // first.
    if (json.is_array() && json.size() == 2 && json[0].is_number() && json[1].is_number()) {
        pixels = glm::vec2(json[0].get<float>(), json[1].get<float>());
        return true;
    }
    if (json.is_object() && json.size() == 1 && json.contains("slot") && json["slot"].is_number_integer()) {
        slotId = json["slot"].get<int>();
        pixels.reset();
        return true;
    }
    return false;
}

}  // namespace

std::optional<InputScript> InputScript::Load(const std::string& path, std::string& error) {
    std::ifstream file(path);
    if (!file) {
        error = fmt::format("cannot read the input script '{}'", path);
        return std::nullopt;
    }
    std::stringstream text;
    text << file.rdbuf();
    // The last argument turns exceptions off: malformed text gives a discarded value, which the
    // next test catches along with a wrong shape.
    engine::Json document = engine::Json::parse(text.str(), nullptr, false);
    if (document.is_discarded() || !document.is_object() || !document.contains("steps") ||
        !document["steps"].is_array()) {
        error = fmt::format("'{}' is not an input script: expected {{\"steps\": [...]}}", path);
        return std::nullopt;
    }
    InputScript script;
    for (std::size_t i = 0; i < document["steps"].size(); ++i) {
        const auto& entry = document["steps"][i];
        // Ends the load at the first bad step. The index in the message counts from 0, so the
        // third step is reported as step 2.
        auto fail = [&](const char* what) {
            error = fmt::format("step {} of '{}': {}", i, path, what);
            return std::nullopt;
        };
        // The order of the tests matters: the entry is const, so a lookup cannot add a missing
        // key, and contains has to come before it.
        if (!entry.is_object() || !entry.contains("frame") || !entry["frame"].is_number_integer() ||
            entry["frame"].get<int>() < 0)
            return fail("expected a \"frame\" number of 0 or more");
        Step step;
        step.frame = entry["frame"].get<int>();
        auto readPoint = [](const engine::Json& json, Point& point) {
            return ReadPoint(json, point.pixels, point.slotId);
        };
        // The first kind found in this order decides and the others are ignored: an entry with
        // both "tap" and "key" is a tap.
        if (entry.contains("tap")) {
            step.kind = Step::Kind::Tap;
            if (!readPoint(entry["tap"], step.from)) return fail("a tap is [x, y] or {\"slot\": id}");
            // A tap is a press and release at one point, so the release in BeforeFrame needs no
            // case of its own.
            step.to = step.from;
        } else if (entry.contains("drag")) {
            const auto& drag = entry["drag"];
            step.kind = Step::Kind::Drag;
            step.drag = true;
            if (!drag.is_object() || !drag.contains("from") || !drag.contains("to") ||
                !readPoint(drag["from"], step.from) || !readPoint(drag["to"], step.to))
                return fail("a drag has \"from\" and \"to\", each [x, y] or {\"slot\": id}");
            // Without "frames" a drag keeps the default of 10. The minimum of 1 also keeps the
            // division in BeforeFrame from dividing by zero.
            if (drag.contains("frames")) {
                if (!drag["frames"].is_number_integer() || drag["frames"].get<int>() < 1)
                    return fail("a drag's \"frames\" is a number of 1 or more");
                step.moveFrames = drag["frames"].get<int>();
            }
        } else if (entry.contains("key")) {
            step.kind = Step::Kind::Key;
            auto key = entry["key"].is_string() ? engine::KeyFromName(entry["key"].get<std::string>())
                                                : std::nullopt;
            if (!key || *key == engine::KeyCode::None)
                return fail("a key is named as the engine names it: \"W\", \"Space\", \"UpArrow\"");
            step.key = *key;
        } else if (entry.contains("text")) {
            step.kind = Step::Kind::Text;
            if (!entry["text"].is_string()) return fail("a text is a string");
            step.text = entry["text"].get<std::string>();
        } else if (entry.contains("stick")) {
            step.kind = Step::Kind::Stick;
            const auto& stick = entry["stick"];
            if (!stick.is_array() || stick.size() != 2 || !stick[0].is_number() || !stick[1].is_number())
                return fail("a stick is [x, y], each from -1 to 1");
            step.stick = glm::vec2(stick[0].get<float>(), stick[1].get<float>());
        } else if (entry.contains("walk") || entry.contains("walkTo")) {
            // With both keys present walkTo wins. Both kinds store their pair in stick, so its y
            // holds a world z for walkTo.
            const bool to = entry.contains("walkTo");
            const auto& walk = entry[to ? "walkTo" : "walk"];
            const char* second = to ? "z" : "y";
            step.kind = to ? Step::Kind::WalkTo : Step::Kind::Walk;
            if (!walk.is_object() || !walk.contains("x") || !walk["x"].is_number() ||
                !walk.contains(second) || !walk[second].is_number())
                return fail(to ? "a walkTo is {\"x\": ..., \"z\": ..., \"frames\": n}, a world point"
                               : "a walk is {\"x\": ..., \"y\": ..., \"frames\": n}, a joystick direction");
            step.stick = glm::vec2(walk["x"].get<float>(), walk[second].get<float>());
            step.moveFrames = 1;
            if (walk.contains("frames")) {
                if (!walk["frames"].is_number_integer() || walk["frames"].get<int>() < 1)
                    return fail("a walk's \"frames\" is a number of 1 or more");
                step.moveFrames = walk["frames"].get<int>();
            }
        } else {
            return fail("expected \"tap\", \"drag\", \"key\", \"text\", \"stick\", \"walk\" or \"walkTo\"");
        }
        // Replaces the default of 10, which is meant for drags: a key or stick with no "frames" is
        // held for one frame. On a text step "frames" is not looked at.
        if ((step.kind == Step::Kind::Key || step.kind == Step::Kind::Stick) && entry.contains("frames")) {
            if (!entry["frames"].is_number_integer() || entry["frames"].get<int>() < 1)
                return fail("a held key's or stick's \"frames\" is a number of 1 or more");
            step.moveFrames = entry["frames"].get<int>();
        } else if (step.kind == Step::Kind::Key || step.kind == Step::Kind::Stick) {
            step.moveFrames = 1;
        }
        // Steps stay in file order and are not sorted by frame; those that start in the same frame
        // act in the order they were written.
        script.steps.push_back(step);
    }
    return script;
}

// Pixels are returned as they are, without needing a camera. A slot is looked up afresh, so it
// must exist, and a main camera with it, at the moment the step begins.
std::optional<glm::vec2> InputScript::Resolve(const Point& point) {
    if (point.pixels) return point.pixels;
    auto* slot = Merge::MergeSlotManager::GetMergeSlot(point.slotId);
    auto* camera = engine::Camera::Main();
    if (!slot || !camera) {
        engine::Log::Error("Input script: there is no slot {} on screen to point at", point.slotId);
        return std::nullopt;
    }
    glm::vec3 screen = camera->WorldToScreenPoint(slot->ItemHolderTransform().Position());
    return glm::vec2(screen.x, screen.y);
}

// One call handles either starts or ends, as starting says. A key at frame 120 with 30 frames is
// pressed before frame 120 and released before frame 150, so it is down for frames 120 to 149. The
// result tells whether the kind belongs here, not whether anything was fed.
bool InputScript::DeviceStep(Step& step, int frame, bool starting) {
    using engine::GamepadAxis;
    using engine::InputFeed;
    const bool begins = starting && frame == step.frame;
    const bool ends = !starting && frame == step.frame + step.moveFrames;
    switch (step.kind) {
        case Step::Kind::Key:
            if (begins) InputFeed::PressKey(step.key);
            if (ends) InputFeed::ReleaseKey(step.key);
            return true;
        case Step::Kind::Text:
            if (begins) InputFeed::TypeText(step.text);
            return true;
        case Step::Kind::Stick:
            if (begins) {
                // The pad is connected once and stays connected between stick steps; their ends
                // only centre it.
                if (!gamepadConnected) InputFeed::ConnectGamepad(ScriptGamepadId);
                gamepadConnected = true;
                InputFeed::SetGamepadAxis(ScriptGamepadId, GamepadAxis::LeftX, step.stick.x);
                InputFeed::SetGamepadAxis(ScriptGamepadId, GamepadAxis::LeftY, step.stick.y);
            }
            if (ends) {
                InputFeed::SetGamepadAxis(ScriptGamepadId, GamepadAxis::LeftX, 0.0f);
                InputFeed::SetGamepadAxis(ScriptGamepadId, GamepadAxis::LeftY, 0.0f);
            }
            return true;
        default:
            return false;
    }
}

bool InputScript::WalkStep(Step& step, int frame) {
    if (step.kind != Step::Kind::Walk && step.kind != Step::Kind::WalkTo) return false;
    // The window includes one frame past the hold, for the release: a walk at 300 with 120 frames
    // holds in 300 to 419 and lets go in 420. Outside it the answer is still true, so that the
    // caller does not treat the step as a tap.
    if (frame < step.frame || frame > step.frame + step.moveFrames) return true;
    auto* stick = engine::Joystick::Current();
    // Reported once, in the first frame, rather than in every frame of the walk. A joystick that
    // appears later in the window is still taken up.
    if (!stick) {
        if (frame == step.frame)
            engine::Log::Error("Input script: there is no joystick on screen to walk with");
        return true;
    }
    const bool last = frame == step.frame + step.moveFrames;
    if (step.kind == Step::Kind::Walk) {
        if (last)
            stick->ReleaseHold();
        else
            stick->Hold(step.stick);
        return true;
    }
    // Once arrived, the step leaves the joystick alone, even if the player is moved away again.
    if (step.arrived) return true;
    auto* player = engine::GameObject::FindWithTag("Player");
    glm::vec2 toward(0.0f);
    if (player) {
        const glm::vec3 at = player->GetTransform().Position();
        toward = glm::vec2(step.stick.x - at.x, step.stick.y - at.z);
    }
    // Within 0.5 m the walk is done; the stick's y is the world's z, as the camera looks along it.
    if (!player || last || glm::length(toward) <= 0.5f) {
        // With no player toward is still zero and would pass as arrived, hence the test for one.
        // The stick is let go, and the next frame looks for the player again.
        step.arrived = player && glm::length(toward) <= 0.5f;
        stick->ReleaseHold();
        if (last || step.arrived) step.arrived = true;
        return true;
    }
    // The length is above 0.5 here, so normalizing cannot divide by zero. From (0, 0) toward (3,
    // -2) the stick is held at about (0.83, -0.55): the direction counts, not the distance.
    stick->Hold(glm::normalize(toward));
    return true;
}

bool InputScript::HoldsTheJoystickItself() const {
    return std::any_of(steps.begin(), steps.end(), [](const Step& step) {
        return step.kind == Step::Kind::Walk || step.kind == Step::Kind::WalkTo;
    });
}

void InputScript::BeforeFrame(int frame) {
    // Ends before starts, so a step that takes over from one ending in the same frame holds.
    for (auto& step : steps) DeviceStep(step, frame, false);
    for (auto& step : steps) {
        if (WalkStep(step, frame)) continue;
        if (DeviceStep(step, frame, true)) continue;
        // The frame of the release. A tap at 90 is released at 91; a drag at 30 with 15 frames
        // moves in 31 to 45 and is released at 46, one frame after the pointer reaches its end.
        const int last = step.frame + (step.drag ? step.moveFrames + 1 : 1);
        if (frame < step.frame || frame > last) continue;
        if (frame == step.frame) {
            // Both ends are fixed now, so a camera that moves during the drag does not shift its
            // target.
            auto start = Resolve(step.from);
            auto end = Resolve(step.to);
            step.resolved = start && end;
            // Nothing has been pressed yet, and with resolved false the later frames skip the step
            // too, so no release comes without its press.
            if (!step.resolved) continue;
            step.start = *start;
            step.end = *end;
            engine::InputFeed::SetMouse(step.start);
            engine::InputFeed::PressMouseButton(0);
            continue;
        }
        if (!step.resolved) continue;
        if (frame == last) {
            engine::InputFeed::SetMouse(step.end);
            engine::InputFeed::ReleaseMouseButton(0);
            continue;
        }
        // Only drags get here, as a tap has no frame between its press and its release. The casts
        // avoid integer division: for the drag above, frame 36 gives 6 / 15 = 0.4 of the way, and
        // frame 45 gives 1.
        const float along = static_cast<float>(frame - step.frame) / static_cast<float>(step.moveFrames);
        engine::InputFeed::SetMouse(step.start + (step.end - step.start) * along);
    }
}
