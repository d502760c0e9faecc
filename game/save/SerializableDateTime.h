#pragma once

#include <string>

#include "engine/platform/TrustedClock.h"
#include "engine/reflect/Json.h"

namespace Zelk::Serialization {

// A calendar date and time to the whole second, stored as its six fields so the stored form does not
// depend on any clock's epoch or time zone: the date is whatever the caller passed.
class SerializableDateTime {
public:
    int year = 1;
    int month = 1;
    int day = 1;
    int hour = 1;
    int minute = 1;
    int second = 1;

    SerializableDateTime() = default;
    SerializableDateTime(int year, int month, int day, int hour, int minute, int second);
    // Its local calendar fields; the fraction of the second is dropped.
    explicit SerializableDateTime(const engine::LocalDateTime& dateTime);

    // Year, month and day are raised to at least 1; hour, minute and second to at least 0.
    void SetSerializableFields(int year, int month, int day, int hour, int minute, int second);
    // The date-time of the six fields, with year, month and day raised to at least 1 again (and kept
    // so). Fields beyond their range carry over (day 32 is the first of the next month). A year the
    // engine's instant cannot reach (before 1678, after 2261) keeps its fields, and its instant is the
    // earliest or latest there is: it orders right, but a difference with it is out of range.
    engine::LocalDateTime DateTime();

    // Why stored fields (a JSON object of them; absent ones keep their initial 1) make no date, or empty
    // when they make one. Below-minimum year, month and day are fine: DateTime raises them.
    static std::string ProblemWithStoredFields(const engine::Json& fields);
};

}  // namespace Zelk::Serialization
