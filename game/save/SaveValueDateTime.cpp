/*
 * Converts the held calendar record to a local date-time, with a fallback for null.
 */
#include "game/save/SaveValueDateTime.h"

namespace Zelk::Save {

engine::LocalDateTime SaveValueDateTime::DateTime() const {
    if (const auto& held = Value()) return held->DateTime();
    return Serialization::SerializableDateTime(1, 1, 1, 0, 0, 0).DateTime();
}

}  // namespace Zelk::Save
