#pragma once

#include <chrono>

namespace Zelk::Serialization {

// A span of time in four whole-number parts, stored as they are. Parts beyond their usual range (90
// minutes) simply add up.
class SerializableTimeSpan {
public:
    int days = 0;
    int hours = 0;
    int minutes = 0;
    int seconds = 0;

    SerializableTimeSpan() = default;
    SerializableTimeSpan(int days, int hours, int minutes, int seconds);
    SerializableTimeSpan(int hours, int minutes, int seconds);
    SerializableTimeSpan(int minutes, int seconds);
    explicit SerializableTimeSpan(int seconds);

    // The span's day, hour, minute and second parts (a negative span has negative parts); the fraction
    // of a second is dropped.
    static SerializableTimeSpan FromTimeSpan(std::chrono::nanoseconds span);
    std::chrono::seconds TimeSpan() const;
};

}  // namespace Zelk::Serialization
