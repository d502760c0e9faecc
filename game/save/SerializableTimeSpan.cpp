/*
 * Splits a duration into days, hours, minutes and seconds and adds such parts up again; the
 * shorter constructors fill the missing larger parts with 0.
 */
#include "game/save/SerializableTimeSpan.h"

namespace Zelk::Serialization {

SerializableTimeSpan::SerializableTimeSpan(int days, int hours, int minutes, int seconds)
    : days(days), hours(hours), minutes(minutes), seconds(seconds) {}
SerializableTimeSpan::SerializableTimeSpan(int hours, int minutes, int seconds)
    : SerializableTimeSpan(0, hours, minutes, seconds) {}
SerializableTimeSpan::SerializableTimeSpan(int minutes, int seconds)
    : SerializableTimeSpan(0, 0, minutes, seconds) {}
SerializableTimeSpan::SerializableTimeSpan(int seconds) : SerializableTimeSpan(0, 0, 0, seconds) {}

SerializableTimeSpan SerializableTimeSpan::FromTimeSpan(std::chrono::nanoseconds span) {
    // Truncates towards zero, so each part keeps the span's sign.
    long long whole = std::chrono::duration_cast<std::chrono::seconds>(span).count();
    // 90061 seconds give 1 day, 1 hour, 1 minute and 1 second; -90061 gives -1 for each part.
    return SerializableTimeSpan(static_cast<int>(whole / 86400), static_cast<int>(whole / 3600 % 24),
                                static_cast<int>(whole / 60 % 60), static_cast<int>(whole % 60));
}

std::chrono::seconds SerializableTimeSpan::TimeSpan() const {
    // The parts are widened before multiplying, because 24856 days in seconds already overflow a
    // 32-bit int.
    return std::chrono::seconds(static_cast<long long>(days) * 86400 + static_cast<long long>(hours) * 3600 +
                                static_cast<long long>(minutes) * 60 + seconds);
}

}  // namespace Zelk::Serialization
