#pragma once

#include <memory>

#include "engine/platform/TrustedClock.h"
#include "game/save/SaveValue.h"
#include "game/save/SerializableDateTime.h"

namespace Zelk::Save {

// A date-time to the whole second, stored as its six calendar fields.
class SaveValueDateTime final : public SaveValue<std::shared_ptr<Serialization::SerializableDateTime>> {
public:
    // The held date, or the minimum date (year 1, January 1, 00:00:00; its instant is the earliest there
    // is) when none is held.
    engine::LocalDateTime DateTime() const;
};

}  // namespace Zelk::Save
