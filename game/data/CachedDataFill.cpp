/*
 * Fills a cache once from designer data, by two ways in: Schedule, which logs a failing fill, and
 * Ensure, which lets the failure reach its caller. Both end in Fill, which sets filled only after
 * the fill has returned, so a later Ensure can try again after a failure.
 */
#include "game/data/CachedDataFill.h"

#include "engine/core/Log.h"
#include "game/data/DataAccessor.h"

namespace Data {

CachedDataFill::CachedDataFill(std::string name, std::function<void()> fill, std::function<void()> clear)
    : name(std::move(name)), fill(std::move(fill)), clear(std::move(clear)) {}

void CachedDataFill::Reset() {
    // Left in place, the waiting callback would fill the cache again after the reset.
    if (waitToken != 0) Zelk::Data::DataAccessor::OnInitialized.Remove(waitToken);
    waitToken = 0;
    scheduled = false;
    filled = false;
    clear();
}

void CachedDataFill::Fill() {
    // Drops whatever an earlier fill had stored before it threw.
    clear();
    fill();
    filled = true;
}

void CachedDataFill::TryFill() {
    if (filled) return;
    try {
        Fill();
    } catch (const std::exception& error) {
        engine::Log::Error("{}: {}", name, error.what());
    }
}

void CachedDataFill::Schedule() {
    if (scheduled) return;
    scheduled = true;
    if (Zelk::Data::DataAccessor::IsInitialized())
        TryFill();
    else
        waitToken = Zelk::Data::DataAccessor::OnInitialized.Add([this] {
            waitToken = 0;
            TryFill();
        });
}

void CachedDataFill::Ensure() {
    Schedule();
    if (filled) return;
    // Building the lookup tells the scheduled fill; a fill that failed earlier runs again here.
    Zelk::Data::DataAccessor::BuildLookup();
    if (!filled) Fill();
}

}  // namespace Data
