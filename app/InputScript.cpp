#include "InputScript.h"

#include <fstream>
#include <sstream>

#include <fmt/format.h>

#include "core/Log.h"
#include "core/Transform.h"
#include "input/InputFeed.h"
#include "merge/MergeSlot.h"
#include "merge/MergeSlotManager.h"
#include "reflect/Json.h"
#include "render/Camera.h"

namespace {

// [x, y] sets the pixels; {"slot": id} the slot, with no pixels.
bool ReadPoint(const engine::Json& json, std::optional<glm::vec2>& pixels, int& slotId) {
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
    engine::Json document = engine::Json::parse(text.str(), nullptr, false);
    if (document.is_discarded() || !document.is_object() || !document.contains("steps") ||
        !document["steps"].is_array()) {
        error = fmt::format("'{}' is not an input script: expected {{\"steps\": [...]}}", path);
        return std::nullopt;
    }
    InputScript script;
    for (std::size_t i = 0; i < document["steps"].size(); ++i) {
        const auto& entry = document["steps"][i];
        auto fail = [&](const char* what) {
            error = fmt::format("step {} of '{}': {}", i, path, what);
            return std::nullopt;
        };
        if (!entry.is_object() || !entry.contains("frame") || !entry["frame"].is_number_integer() ||
            entry["frame"].get<int>() < 0)
            return fail("expected a \"frame\" number of 0 or more");
        Step step;
        step.frame = entry["frame"].get<int>();
        auto readPoint = [](const engine::Json& json, Point& point) {
            return ReadPoint(json, point.pixels, point.slotId);
        };
        if (entry.contains("tap")) {
            if (!readPoint(entry["tap"], step.from)) return fail("a tap is [x, y] or {\"slot\": id}");
            step.to = step.from;
        } else if (entry.contains("drag")) {
            const auto& drag = entry["drag"];
            step.drag = true;
            if (!drag.is_object() || !drag.contains("from") || !drag.contains("to") ||
                !readPoint(drag["from"], step.from) || !readPoint(drag["to"], step.to))
                return fail("a drag has \"from\" and \"to\", each [x, y] or {\"slot\": id}");
            if (drag.contains("frames")) {
                if (!drag["frames"].is_number_integer() || drag["frames"].get<int>() < 1)
                    return fail("a drag's \"frames\" is a number of 1 or more");
                step.moveFrames = drag["frames"].get<int>();
            }
        } else {
            return fail("expected \"tap\" or \"drag\"");
        }
        script.steps.push_back(step);
    }
    return script;
}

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

void InputScript::BeforeFrame(int frame) {
    for (auto& step : steps) {
        const int last = step.frame + (step.drag ? step.moveFrames + 1 : 1);
        if (frame < step.frame || frame > last) continue;
        if (frame == step.frame) {
            auto start = Resolve(step.from);
            auto end = Resolve(step.to);
            step.resolved = start && end;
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
        const float along = static_cast<float>(frame - step.frame) / static_cast<float>(step.moveFrames);
        engine::InputFeed::SetMouse(step.start + (step.end - step.start) * along);
    }
}
