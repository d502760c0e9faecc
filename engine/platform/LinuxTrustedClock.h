#pragma once

#include <chrono>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>

#include "engine/platform/SqlitePreferenceStoreConnection.h"
#include "engine/platform/TrustedClock.h"

namespace engine {

// Where the clock reads time. The system's by default; tests drive their own.
struct ClockSources {
    // The wall clock the player can set.
    std::function<std::chrono::system_clock::time_point()> deviceClock;
    // Time since boot, suspend included (CLOCK_BOOTTIME); only ever moves forward with real time.
    std::function<std::chrono::nanoseconds()> bootClock;
    // Differs from boot to boot (/proc/sys/kernel/random/boot_id); empty when unknown.
    std::string bootId;
    // No true time is earlier: the day this build was made. The epoch when unknown.
    std::chrono::system_clock::time_point earliest{};

    static ClockSources System();
};

// Anchors the wall clock to the boot clock. The first reading in a boot records (boot id, boot clock,
// wall clock) as the anchor; from then on now = anchor wall time + boot clock elapsed since the
// anchor, so changes of the device clock do nothing, also across restarts of the game in that boot.
// After a reboot the device clock is taken again as the new anchor, raised to the last time reported
// if it is behind it, so the clock never goes back.
//
// Anchor and last reported time live in table "trusted_clock" of the database file given (the
// preference store's, so deleting every preference does not reset the clock); an empty path or an
// unusable file keeps them in memory for the run. Open the preference store first: it is the one
// that moves a damaged file aside.
//
// A stored anchor or last reported time is refused, with a warning, and the clock anchored afresh when
// it lies before the earliest true time or puts the game's time more than MaxAheadOfDevice past the
// device clock (or the earliest time, if the device clock reads before that): only an edited file
// gets there, since a device clock is set back by hours or days, and by years only when it lost its
// setting, when it reads before the build.
class LinuxTrustedClock final : public ITrustedClock {
public:
    // The last reported time is written at most this often; a crash loses less than this much of it.
    static constexpr std::chrono::seconds PersistInterval{1};
    static constexpr std::chrono::hours MaxAheadOfDevice{24 * 365 * 5};

    explicit LinuxTrustedClock(std::filesystem::path databaseFile,
                               ClockSources sources = ClockSources::System());
    ~LinuxTrustedClock() override;
    LinuxTrustedClock(const LinuxTrustedClock&) = delete;
    LinuxTrustedClock& operator=(const LinuxTrustedClock&) = delete;

    LocalDateTime Now() override { return LocalDateTime::FromInstant(NowInstant()); }
    std::chrono::system_clock::time_point NowInstant();

    bool IsPersistent() const { return connection.IsOpen(); }

private:
    struct Anchor {
        std::chrono::nanoseconds boot{};
        std::chrono::system_clock::time_point wall{};
    };
    void OpenDatabase();
    // Drops a stored anchor and floor that no true clock could have written.
    void RefuseImpossibleStoredTimes(std::chrono::nanoseconds bootNow);
    void TakeAnchor(std::chrono::nanoseconds bootNow);
    void Persist();

    std::filesystem::path databaseFile;
    ClockSources sources;
    std::optional<Anchor> anchor;
    // The epoch until something is known: no device clock worth anchoring to is earlier.
    std::chrono::system_clock::time_point lastReported{};
    std::chrono::system_clock::time_point persistedReported{};
    bool checkedStoredTimes = false;

    detail::SqliteConnection connection;
    detail::SqliteStatement save;
};

}  // namespace engine
