/*
 * Keeps the process-wide source in a function-local static, built on first use, and fills the slot
 * with the defaults-only source whenever it is found empty.
 */
#include "game/services/RemoteConfig.h"

namespace Zelk::RemoteConfig {

namespace {
std::unique_ptr<IRemoteConfigSource>& Slot() {
    static std::unique_ptr<IRemoteConfigSource> source;
    return source;
}
}  // namespace

IRemoteConfigSource& RemoteConfigSource::Current() {
    auto& source = Slot();
    if (!source) source = std::make_unique<DefaultsOnlySource>();
    return *source;
}

// Replacing the source destroys the one before, so a reference from Current() must not be kept
// across this call.
void RemoteConfigSource::Set(std::unique_ptr<IRemoteConfigSource> source) {
    Slot() = std::move(source);
}

}  // namespace Zelk::RemoteConfig
