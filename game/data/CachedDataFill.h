#pragma once

#include <functional>
#include <string>

#include "engine/core/CallbackList.h"

namespace Data {

// The fill-once bookkeeping of a game accessor's cache. The fill is scheduled once: it runs at once
// when DataAccessor's lookup exists, else as soon as the lookup is built. A getter that finds the
// cache unfilled builds the lookup and fills on the spot, so the answer never depends on the order in
// which the load-time initializers ran.
class CachedDataFill {
public:
    // fill throws when the data it needs is missing; the cache then counts as unfilled.
    CachedDataFill(std::string name, std::function<void()> fill, std::function<void()> clear);

    // The accessor's InitializeData: once per run. A failure here is logged, not thrown, since it
    // runs at load time and at the first valid scene; the next getter reports it to its caller.
    void Schedule();
    // Before a getter answers: throws what the fill throws.
    void Ensure();

    bool HasInitializedData() const { return scheduled; }
    bool IsFilled() const { return filled; }
    // Back to unscheduled and empty, as at program start.
    void Reset();

private:
    void Fill();
    void TryFill();

    std::string name;
    std::function<void()> fill;
    std::function<void()> clear;
    bool scheduled = false;
    bool filled = false;
    engine::CallbackToken waitToken = 0;
};

}  // namespace Data
