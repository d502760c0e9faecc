#pragma once

#include <string>

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/reflect/Hook.h"

namespace Zelk::General {

// Relays numbers from designer hooks to a text hook (a counter feeding a label, say).
class EventListenerConvertToStringEvent : public engine::Behaviour {
public:
    using StringEvent = engine::Hook<std::string>;
    StringEvent receivedValueEvent;

    void OnReceiveValue(int value);
    void OnReceiveValue(float value);
    void OnReceiveValue(double value);
    // "(x, y, z)" with each component in the general number form.
    void OnReceiveValue(glm::vec3 value);

    static std::string ToText(double value);
};

}  // namespace Zelk::General
