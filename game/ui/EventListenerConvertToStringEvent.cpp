#include "game/ui/EventListenerConvertToStringEvent.h"

#include <fmt/format.h>

namespace Zelk::General {

std::string EventListenerConvertToStringEvent::ToText(double value) {
    return fmt::format("{}", value);
}

void EventListenerConvertToStringEvent::OnReceiveValue(int value) {
    receivedValueEvent.Invoke(std::to_string(value));
}

// Formatted as a float without widening: 0.1f gives "0.1", while the same value as a double would
// show its extra digits.
void EventListenerConvertToStringEvent::OnReceiveValue(float value) {
    receivedValueEvent.Invoke(fmt::format("{}", value));
}

void EventListenerConvertToStringEvent::OnReceiveValue(double value) {
    receivedValueEvent.Invoke(ToText(value));
}

void EventListenerConvertToStringEvent::OnReceiveValue(glm::vec3 value) {
    receivedValueEvent.Invoke(fmt::format("({}, {}, {})", value.x, value.y, value.z));
}

}  // namespace Zelk::General
