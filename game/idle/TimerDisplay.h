#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/reflect/Hook.h"

namespace Zelk::General {

// Turns a number of seconds into clock text for a label. Wire a timer's whole-second hook to
// UpdateDisplay and its exact-time hook to UpdateDisplayAccurate, and this hook to the label.
class TimerDisplay : public engine::Behaviour {
public:
    using StringEvent = engine::Hook<std::string>;
    StringEvent timeReadableUpdatedEvent;

    // "04:05" (minutes, seconds), or "01:02:03" once there are hours. Whole days are not shown.
    void UpdateDisplay(int secondsValue);
    // To the millisecond: "05:250" (seconds, milliseconds) under a minute, "01:05:500" (minutes,
    // seconds, milliseconds) under an hour, then "01:02:03" (hours, minutes, seconds).
    void UpdateDisplay(double accurateSecondsValue);
    void UpdateDisplayAccurate(double accurateSecondsValue) { UpdateDisplay(accurateSecondsValue); }

    static std::string FormatSeconds(int secondsValue);
    static std::string FormatAccurateSeconds(double accurateSecondsValue);
};

}  // namespace Zelk::General
