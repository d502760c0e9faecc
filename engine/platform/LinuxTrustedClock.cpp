/*
 * Reports wall time as a stored anchor plus the boot clock elapsed since, never less than the last
 * time reported. The constructor loads the anchor and last reported time from a single database
 * row; the first reading checks them against the device clock, and takes a new anchor if none is
 * usable. Readings then save the reported time at intervals, and the destructor writes what is
 * left. When the database fails at any step it is closed, which turns IsPersistent false, and the
 * same arithmetic goes on in memory.
 */
#include "engine/platform/LinuxTrustedClock.h"

#include <sqlite3.h>
#include <time.h>

#include <algorithm>
#include <fstream>
#include <string>
#include <string_view>

#include "engine/core/Log.h"

namespace engine {

namespace {
using namespace std::chrono;

constexpr const char* kCreateTable =
    "CREATE TABLE IF NOT EXISTS trusted_clock (id INTEGER PRIMARY KEY CHECK (id = 1), boot_id TEXT NOT NULL, "
    "anchor_boot_ns INTEGER NOT NULL, anchor_wall_ns INTEGER NOT NULL, last_reported_ns INTEGER NOT NULL)";
constexpr std::string_view kSelect =
    "SELECT boot_id, anchor_boot_ns, anchor_wall_ns, last_reported_ns FROM trusted_clock WHERE id = 1";
// The table holds one row, id 1, so the first save inserts it and later ones overwrite all its
// columns together. Anchor and last reported time therefore never come from different saves.
constexpr std::string_view kSave =
    "INSERT INTO trusted_clock (id, boot_id, anchor_boot_ns, anchor_wall_ns, last_reported_ns) "
    "VALUES (1, ?1, ?2, ?3, ?4) ON CONFLICT (id) DO UPDATE SET boot_id = excluded.boot_id, "
    "anchor_boot_ns = excluded.anchor_boot_ns, anchor_wall_ns = excluded.anchor_wall_ns, "
    "last_reported_ns = excluded.last_reported_ns";

std::int64_t ToNanoseconds(system_clock::time_point time) {
    return duration_cast<nanoseconds>(time.time_since_epoch()).count();
}
system_clock::time_point FromNanoseconds(std::int64_t value) {
    return system_clock::time_point(duration_cast<system_clock::duration>(nanoseconds(value)));
}

// The day this file was compiled (__DATE__, "Jan  3 2027"), at 00:00 UTC: never later than the
// build, so no true time is earlier.
system_clock::time_point BuildDay() {
    constexpr std::string_view kMonths = "JanFebMarAprMayJunJulAugSepOctNovDec";
    const std::string_view text = __DATE__;
    // Each month name takes three letters, so the offset divided by 3 gives its index: "Mar" is
    // found at 6, and 6 / 3 + 1 = 3.
    const auto month = static_cast<unsigned>(kMonths.find(text.substr(0, 3)) / 3 + 1);
    // A day below 10 is padded with a space, as in " 3"; stoi skips it.
    const int day = std::stoi(std::string(text.substr(4, 2)));
    const int year = std::stoi(std::string(text.substr(7, 4)));
    return sys_days(std::chrono::year(year) / std::chrono::month(month) / std::chrono::day(day));
}

std::string ReadBootId() {
    std::ifstream stream("/proc/sys/kernel/random/boot_id");
    std::string id;
    std::getline(stream, id);
    return id;
}
}  // namespace

ClockSources ClockSources::System() {
    ClockSources sources;
    sources.deviceClock = [] { return system_clock::now(); };
    sources.bootClock = [] {
        timespec reading{};
        clock_gettime(CLOCK_BOOTTIME, &reading);
        return seconds(reading.tv_sec) + nanoseconds(reading.tv_nsec);
    };
    sources.bootId = ReadBootId();
    sources.earliest = BuildDay();
    return sources;
}

LinuxTrustedClock::LinuxTrustedClock(std::filesystem::path databaseFileIn, ClockSources sourcesIn)
    : databaseFile(std::move(databaseFileIn)), sources(std::move(sourcesIn)) {
    if (!databaseFile.empty()) OpenDatabase();
}

LinuxTrustedClock::~LinuxTrustedClock() {
    // Writes the part of the reported time that the interval in NowInstant held back. This must
    // come before the statement is finalized and the connection closed.
    if (lastReported > persistedReported) Persist();
    save.Finalize();
    connection.Close();
}

void LinuxTrustedClock::OpenDatabase() {
    // Every failed step ends here. The statement is finalized before the connection it belongs to
    // is closed, and values already read stay in use.
    auto fail = [&](int code, std::string_view step) {
        Log::Warning("Trusted clock cannot keep its anchor in {} ({}: {}); it is kept in memory for this run",
                     databaseFile.string(), step, connection.ErrorText(code));
        save.Finalize();
        connection.Close();
    };
    std::string answer;
    if (int code = connection.Open(databaseFile); code != SQLITE_OK) return fail(code, "cannot open");
    if (int code = connection.QueryText("PRAGMA journal_mode=WAL", answer); code != SQLITE_OK)
        return fail(code, "cannot switch to write-ahead logging");
    // The anchor only matters within one boot, and a power cut ends the boot. What a power cut can
    // take under NORMAL is the last reported times the system had not yet written out (seconds,
    // typically), so after it the clock may resume that little behind what it last showed. NORMAL
    // still has every commit in the -wal file before it returns, so a killed game keeps it, and it
    // spares the frequent small writes of the reported time a disk sync each.
    if (int code = connection.Execute("PRAGMA synchronous=NORMAL"); code != SQLITE_OK)
        return fail(code, "cannot set synchronous writes");
    if (int code = connection.Execute(kCreateTable); code != SQLITE_OK)
        return fail(code, "cannot create the table");
    // Preparing the save now also finds a table of the same name with other columns, before any
    // reading depends on it.
    if (int code = save.Prepare(connection, kSave); code != SQLITE_OK)
        return fail(code, "unexpected table layout");

    detail::SqliteStatement select;
    int code = select.Prepare(connection, kSelect);
    if (code != SQLITE_OK) return fail(code, "unexpected table layout");
    code = select.Step();
    if (code == SQLITE_ROW) {
        // Taken whatever the boot id says: after a reboot the anchor is useless, but this time is
        // still the floor the clock must not fall below.
        lastReported = persistedReported = FromNanoseconds(select.ColumnInt64(3));
        // Without a boot id a restart cannot be told from a reboot, whose boot clock restarted from 0.
        if (!sources.bootId.empty() && select.ColumnText(0) == sources.bootId)
            anchor = Anchor{nanoseconds(select.ColumnInt64(1)), FromNanoseconds(select.ColumnInt64(2))};
    } else if (code != SQLITE_DONE) {
        return fail(code, "cannot read the anchor");
    }
    if (sources.bootId.empty())
        Log::Warning("No boot id: the trusted clock takes the device clock again at every start of the game");
}

void LinuxTrustedClock::RefuseImpossibleStoredTimes(nanoseconds bootNow) {
    // A device clock that reads before the build day is no measure, so the build day stands in for
    // it.
    const auto reference = std::max(sources.deviceClock(), sources.earliest);
    auto impossible = [&](system_clock::time_point time) {
        return time < sources.earliest || time > reference + MaxAheadOfDevice;
    };
    const bool floorRefused = lastReported != system_clock::time_point{} && impossible(lastReported);
    // Tests the time the anchor would give now, not the anchor's own wall time. With a boot clock
    // behind the anchor the elapsed time would be negative; NowInstant replaces such an anchor
    // anyway.
    const bool anchorRefused =
        anchor && bootNow >= anchor->boot &&
        impossible(anchor->wall + duration_cast<system_clock::duration>(bootNow - anchor->boot));
    if (!floorRefused && !anchorRefused) return;
    Log::Warning(
        "Trusted clock in {} holds a time no clock could have shown (anchor {}, last reported {}, device "
        "clock {}); it is refused and the clock anchored afresh",
        databaseFile.string(), anchor ? LocalDateTime::FromInstant(anchor->wall).ToString() : "none",
        LocalDateTime::FromInstant(lastReported).ToString(),
        LocalDateTime::FromInstant(reference).ToString());
    // Both go even if only one was refused: a bad floor would be carried into the new anchor by
    // TakeAnchor, and a bad anchor may already have raised the floor. With no anchor left,
    // NowInstant takes one at once and its save overwrites the stored row.
    anchor.reset();
    lastReported = persistedReported = system_clock::time_point{};
}

system_clock::time_point LinuxTrustedClock::NowInstant() {
    const nanoseconds bootNow = sources.bootClock();
    // Checked once, at the first reading, and before the stored values can affect a reported time.
    if (!checkedStoredTimes) {
        checkedStoredTimes = true;
        RefuseImpossibleStoredTimes(bootNow);
    }
    // A boot clock behind the anchor means the anchor came from another boot after all.
    if (!anchor || bootNow < anchor->boot) TakeAnchor(bootNow);
    // With an anchor of 12:00:00 at boot second 100, a boot clock of 160 s gives 12:01:00,
    // whatever the device clock says by then.
    auto now = anchor->wall + duration_cast<system_clock::duration>(bootNow - anchor->boot);
    // The stored floor can lie ahead of the computed time; the clock then stands still until the
    // anchor's time catches up.
    if (now < lastReported) now = lastReported;
    lastReported = now;
    // At readings 0.4 s apart, the third after a save is 1.2 s ahead and is the one written.
    if (IsPersistent() && lastReported - persistedReported >= PersistInterval) Persist();
    return now;
}

void LinuxTrustedClock::TakeAnchor(nanoseconds bootNow) {
    const auto device = sources.deviceClock();
    if (device < lastReported)
        Log::Info(
            "Device clock {} is behind the last reported time {}; the trusted clock goes on from the latter",
            LocalDateTime::FromInstant(device).ToString(),
            LocalDateTime::FromInstant(lastReported).ToString());
    // The latest of the three wins. If the device says 10:00 and the last reported time was 11:00,
    // the anchor is 11:00 and time runs on from there.
    anchor = Anchor{bootNow, std::max({device, lastReported, sources.earliest})};
    lastReported = anchor->wall;
    // Saved at once, without waiting for the interval, so that a restart in this boot finds the
    // same anchor.
    if (IsPersistent()) Persist();
}

void LinuxTrustedClock::Persist() {
    if (!anchor || !IsPersistent()) return;
    save.Bind(1, sources.bootId);
    save.Bind(2, static_cast<std::int64_t>(anchor->boot.count()));
    save.Bind(3, ToNanoseconds(anchor->wall));
    save.Bind(4, ToNanoseconds(lastReported));
    if (int code = save.Run(); code != SQLITE_OK) {
        Log::Warning("Trusted clock cannot write its anchor to {} ({}); it is kept in memory for this run",
                     databaseFile.string(), connection.ErrorText(code));
        // Closing makes IsPersistent false, so later readings neither retry the write nor repeat
        // the warning.
        save.Finalize();
        connection.Close();
        return;
    }
    persistedReported = lastReported;
}

}  // namespace engine
