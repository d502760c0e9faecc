/*
 * Tests a clock that runs on the boot clock from a stored anchor, so that changes to the wall
 * clock do not move it within a boot, and the calendar type that turns instants into local fields
 * and back. Device supplies both clock readings by hand, while a database file in a fresh folder
 * carries the anchor from one clock object to the next. Closing and reopening a clock thus plays a
 * restart of the game, and a new boot id plays a reboot. The later tests cover the fake clock
 * behind the shared access point, and local time under a zone set through TZ, which is process
 * state and has to be restored.
 */
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <chrono>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/StaticReset.h"
#include "engine/platform/FakeClock.h"
#include "engine/platform/LinuxTrustedClock.h"
#include "engine/platform/SqlitePreferenceStore.h"
#include "engine/platform/SqlitePreferenceStoreConnection.h"
#include "engine/platform/TrustedClock.h"
#include "tests/support/TempFolder.h"

using namespace engine;
using namespace std::chrono;

namespace {

namespace fs = std::filesystem;

// Each test's files live in a fresh "merge-isle-clock-XXXXXX" folder.
struct TempFolder : testing_support::TempFolder {
    TempFolder() : testing_support::TempFolder("merge-isle-clock") {}
};

// A device whose wall clock the player sets and whose boot clock runs with real time.
struct Device {
    system_clock::time_point wall = FakeClock::DefaultStart;
    nanoseconds boot = hours(3);
    std::string bootId = "boot-a";

    // The lambdas capture this, so an open clock sees later changes to wall and boot, and the
    // Device must outlive it. The boot id is passed as it stands at the call, so sources have to
    // be taken again after Reboot.
    ClockSources Sources() {
        return {[this] { return wall; }, [this] { return boot; }, bootId};
    }
    // Real time passing: both clocks move.
    void Elapse(nanoseconds span) {
        wall += span;
        boot += span;
    }
    // Leaves the wall clock alone, so a test sets that separately. The boot clock may drop here,
    // for example from over 3 hours to 20 seconds, as it does on a real restart.
    void Reboot(std::string newId, nanoseconds upFor) {
        bootId = std::move(newId);
        boot = upFor;
    }
};

class TrustedClockTest : public ::testing::Test {
protected:
    fs::path File() const { return SqlitePreferenceStore::DefaultFileIn(folder.path); }
    std::unique_ptr<LinuxTrustedClock> Open() {
        return std::make_unique<LinuxTrustedClock>(File(), device.Sources());
    }

    // The clocks are locals of the test bodies, so they are destroyed before the folder and device
    // they depend on.
    TempFolder folder;
    Device device;
};

struct Tamper {
    const char* name;
    nanoseconds shift;  // added to the device clock only
};

class TrustedClockTamperTest : public TrustedClockTest, public ::testing::WithParamInterface<Tamper> {};

// With ForwardADay the wall clock reads start + 24 h + 30 s at the first check, but the boot clock
// has moved by 30 s only, and that is what the trusted clock must add.
TEST_P(TrustedClockTamperTest, DeviceClockChangesMoveNothingWithinABoot) {
    auto clock = Open();
    ASSERT_TRUE(clock->IsPersistent());
    const auto start = clock->NowInstant();
    EXPECT_EQ(start, device.wall) << "the first reading of a boot is the device clock";
    device.Elapse(seconds(30));
    device.wall += GetParam().shift;
    EXPECT_EQ(clock->NowInstant(), start + seconds(30));
    device.Elapse(seconds(90));
    EXPECT_EQ(clock->NowInstant(), start + seconds(120));

    // The clock is destroyed here, so the next reading can only come from the file. By then the
    // wall clock is two shifts off, while the boot clock has moved 30 + 90 + 600 s, which gives
    // start + 720 s.
    clock.reset();
    device.wall += GetParam().shift;  // and again while the game is closed
    device.Elapse(minutes(10));
    EXPECT_EQ(Open()->NowInstant(), start + seconds(120) + minutes(10)) << "a restart in the same boot";
}

INSTANTIATE_TEST_SUITE_P(TrustedClock, TrustedClockTamperTest,
                         ::testing::Values(Tamper{"ForwardADay", hours(24)}, Tamper{"BackADay", -hours(24)},
                                           Tamper{"BackAYear", -hours(24 * 365)},
                                           Tamper{"ForwardTenMinutes", minutes(10)}),
                         [](const auto& info) { return std::string(info.param.name); });

struct Reboot {
    const char* name;
    nanoseconds deviceAfterReboot;  // device clock after the reboot, relative to the last reported time
    nanoseconds expected;           // the first reading after the reboot, relative to the last reported time
};

class TrustedClockRebootTest : public TrustedClockTest, public ::testing::WithParamInterface<Reboot> {};

// The expected value is the larger of zero and the device offset: 7 hours ahead is followed in
// full, while 30 hours or 1 ms behind both give the last reported time itself.
TEST_P(TrustedClockRebootTest, FollowsTheDeviceClockButNeverGoesBack) {
    system_clock::time_point lastReported;
    {
        auto clock = Open();
        // The anchor has to exist before the wall clock goes back two hours, or the lower time
        // would become the starting point.
        clock->NowInstant();
        device.wall -= hours(2);  // no effect within the boot
        device.Elapse(minutes(5));
        lastReported = clock->NowInstant();
    }
    // The block above has closed the first clock, so the file holds lastReported exactly. The boot
    // clock now restarts at 20 s under another id, and the old anchor can no longer be continued.
    device.Reboot("boot-b", seconds(20));
    device.wall = lastReported + GetParam().deviceAfterReboot;
    auto clock = Open();
    const auto first = clock->NowInstant();
    EXPECT_EQ(first, lastReported + GetParam().expected);
    device.Elapse(seconds(10));
    EXPECT_EQ(clock->NowInstant(), first + seconds(10)) << "then anchored to the new boot";
}

INSTANTIATE_TEST_SUITE_P(TrustedClock, TrustedClockRebootTest,
                         ::testing::Values(Reboot{"DeviceAhead", hours(7), hours(7)},
                                           Reboot{"DeviceBehind", -hours(30), nanoseconds(0)},
                                           Reboot{"DeviceJustBehind", -milliseconds(1), nanoseconds(0)}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(TrustedClockTest, AKilledGameLosesLessThanOnePersistIntervalOfTheLastReportedTime) {
    auto running = Open();
    system_clock::time_point last;
    // The last pass reads 19 x 350 ms = 6.65 s after the first reading. The file may trail that
    // value, since not every reading has to be written.
    for (int step = 0; step < 20; ++step) {
        last = running->NowInstant();
        device.Elapse(milliseconds(350));
    }
    // Read back while the first clock is still alive, as a kill would leave it: no final write.
    device.Reboot("boot-b", seconds(5));
    // Two days back puts the device clock far below the stored time, so the first reading shows
    // the stored floor and nothing else.
    device.wall = last - hours(48);
    auto afterReboot = Open();
    const auto first = afterReboot->NowInstant();
    EXPECT_LE(first, last);
    EXPECT_GT(first, last - LinuxTrustedClock::PersistInterval);
    afterReboot.reset();
}

TEST_F(TrustedClockTest, DeletingEveryPreferenceKeepsTheAnchor) {
    // Store and clock share one database file, so deleting all preferences has to leave the
    // clock's own data in place.
    SqlitePreferenceStore store(File());
    auto clock = Open();
    const auto start = clock->NowInstant();
    store.SetString("gold", "10");
    ASSERT_TRUE(store.Flush());
    clock.reset();

    // The clock is closed before the deletion, so no live object can write the anchor again and
    // hide its loss. A lost anchor would show as start + 3 days + 1 s.
    store.DeleteAll();
    ASSERT_TRUE(store.Flush());
    device.wall += hours(24 * 3);
    device.Elapse(seconds(1));
    EXPECT_EQ(Open()->NowInstant(), start + seconds(1));
}

TEST_F(TrustedClockTest, WithoutADatabaseTheAnchorLastsTheRun) {
    // A plain file takes the name the database needs for its folder, so the database cannot be
    // opened. The temporary stream closes at the end of the statement, before the clock is built.
    std::ofstream(folder.path / "data") << "not a folder";
    // The capture has to exist before the clock, because the warning is expected before the first
    // reading.
    LogCapture log;
    LinuxTrustedClock clock(folder.path / "data" / "preferences.db", device.Sources());
    EXPECT_FALSE(clock.IsPersistent());
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "kept in memory for this run"));
    const auto start = clock.NowInstant();
    device.wall += hours(24);
    device.Elapse(seconds(3));
    EXPECT_EQ(clock.NowInstant(), start + seconds(3));
}

TEST_F(TrustedClockTest, WithoutABootIdEveryStartTakesTheDeviceClockButNeverGoesBack) {
    device.bootId.clear();
    const auto start = Open()->NowInstant();
    // The wall clock ends up at start - 5 h + 2 s, below the floor, so the reading stays at start
    // and the 2 s do not count.
    device.wall -= hours(5);
    device.Elapse(seconds(2));
    EXPECT_EQ(Open()->NowInstant(), start) << "an unknown boot cannot reuse the anchor, only the floor";
    // This brings the device to start + 5 h + 2 s, above the floor, so its time is taken
    // unchanged.
    device.wall += hours(10);
    EXPECT_EQ(Open()->NowInstant(), device.wall);
}

struct EditedAnchor {
    const char* name;
    sys_days storedAs;  // what an editor wrote as anchor and last reported time
};

class TrustedClockEditedAnchorTest : public TrustedClockTest,
                                     public ::testing::WithParamInterface<EditedAnchor> {};

// An anchor moved by hand to a time no clock could have shown is refused and the clock anchored to
// the device again; the same boot, so a true anchor would have been kept.
TEST_P(TrustedClockEditedAnchorTest, IsRefusedAndTheClockReanchored) {
    device.wall = sys_days(2027y / January / 10) + hours(9);
    device.bootId = "boot-a";
    // Builds the sources anew for each clock, adding the lower bound that Device itself does not
    // set.
    auto sources = [&] {
        auto from = device.Sources();
        from.earliest = sys_days(2027y / January / 3);  // the build's day
        return from;
    };
    // This clock opens without the bound, but the device stands at 10 January, a week after it, so
    // the anchor it writes is one the bounded clocks would accept.
    Open()->NowInstant();  // the true anchor, written to the file
    {
        // The block closes this second connection before the clock opens the file again.
        detail::SqliteConnection editor;
        ASSERT_EQ(editor.Open(File()), SQLITE_OK);
        // A signed 64-bit count holds the latest case: 2100 is about 4.1e18 ns after 1970, and the
        // limit is about 9.2e18.
        const auto stored = duration_cast<nanoseconds>(GetParam().storedAs.time_since_epoch()).count();
        // Both columns are changed, because the last reported time acts as a floor: left in force
        // at 2100, it would hold the clock there even with a new anchor. The stored boot id is not
        // touched.
        const std::string edit = "UPDATE trusted_clock SET anchor_wall_ns = " + std::to_string(stored) +
                                 ", last_reported_ns = " + std::to_string(stored);
        ASSERT_EQ(editor.Execute(edit.c_str()), SQLITE_OK);
    }
    device.Elapse(minutes(5));
    LogCapture log;
    {
        LinuxTrustedClock clock(File(), sources());
        EXPECT_EQ(clock.NowInstant(), device.wall);
        device.Elapse(seconds(4));
        EXPECT_EQ(clock.NowInstant(), device.wall) << "and then runs from the new anchor";
    }
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "refused"))
        << ::testing::PrintToString(log.Messages(LogLevel::Warning));
    // The clock is opened once more to show that the correction reached the file and was not just
    // held in memory.
    device.Elapse(seconds(6));
    EXPECT_EQ(LinuxTrustedClock(File(), sources()).NowInstant(), device.wall) << "the new anchor was kept";
}

// The cases lie on both sides of the plausible range, and the last is only three days below the
// bound of 3 January 2027.
INSTANTIATE_TEST_SUITE_P(TrustedClock, TrustedClockEditedAnchorTest,
                         ::testing::Values(EditedAnchor{"AheadTo2100", sys_days(2100y / January / 1)},
                                           EditedAnchor{"BackTo1970", sys_days(1970y / January / 2)},
                                           EditedAnchor{"BeforeTheBuild", sys_days(2026y / December / 31)}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(TrustedClockTest, ADeviceClockThatLostItsSettingKeepsATrueAnchorAndNeverReadsBeforeTheBuild) {
    const auto build = sys_days(2027y / January / 3);
    device.wall = build + days(40);
    auto sources = device.Sources();
    sources.earliest = build;
    // The temporary clock is destroyed at the end of this statement, so the anchor is in the file
    // before the device clock is changed.
    const auto start = LinuxTrustedClock(File(), sources).NowInstant();
    device.wall = sys_days(2000y / January / 1);  // a dead clock battery, same boot
    device.Elapse(seconds(30));
    sources = device.Sources();
    sources.earliest = build;
    // The device reads the year 2000, below the bound, yet the same boot id lets the stored anchor
    // stand, and the boot clock adds its 30 s.
    EXPECT_EQ(LinuxTrustedClock(File(), sources).NowInstant(), start + seconds(30));
    // Under a new boot id the anchor no longer applies. Of the device time in 2000, the build day
    // and the stored time, the stored one is the latest and wins.
    device.Reboot("boot-b", seconds(5));
    sources = device.Sources();
    sources.earliest = build;
    EXPECT_EQ(LinuxTrustedClock(File(), sources).NowInstant(), start + seconds(30))
        << "after a reboot the last reported time is the floor";
    // An empty folder has no stored floor, so only the build day is left to lift the device's year
    // 2000.
    TempFolder other;
    EXPECT_EQ(LinuxTrustedClock(SqlitePreferenceStore::DefaultFileIn(other.path), sources).NowInstant(),
              system_clock::time_point(build))
        << "a fresh clock never starts before the build";
}

TEST_F(TrustedClockTest, TheSystemSourcesReadTheRunningBoot) {
    const auto sources = ClockSources::System();
    std::ifstream stream("/proc/sys/kernel/random/boot_id");
    std::string id;
    std::getline(stream, id);
    EXPECT_EQ(sources.bootId, id);
    // 32 hex digits and 4 hyphens. The length check also keeps two empty ids, from a file that
    // could not be read, from passing as equal.
    EXPECT_EQ(sources.bootId.size(), 36u) << "a UUID";
    // The direct reading is taken between two source readings. The boot clock does not run
    // backwards, so the order must hold with no tolerance.
    const auto before = sources.bootClock();
    timespec reading{};
    clock_gettime(CLOCK_BOOTTIME, &reading);
    const auto after = sources.bootClock();
    const auto direct = seconds(reading.tv_sec) + nanoseconds(reading.tv_nsec);
    EXPECT_LE(before, direct);
    EXPECT_LE(direct, after);
}

// ---- The settable double and the access point ----

TEST(TrustedClockFake, AdvancesExactlyAndIsTheCurrentClockOnceInstalled) {
    // There is no fixture here, so the test resets the statics itself, first to start clean and at
    // the end to take the fake out again.
    StaticResets::RunAll();
    auto& fake = FakeClock::Install();
    EXPECT_EQ(&TrustedClock::Current(), &fake);
    EXPECT_EQ(TrustedClock::Now().instant, FakeClock::DefaultStart);
    fake.AdvanceSeconds(86'400);
    EXPECT_EQ(TrustedClock::Now().instant, FakeClock::DefaultStart + hours(24));
    // 0.25 and 1.5 have exact binary forms, so the sum is exactly 24 h - 1.25 s, and the
    // comparison needs no tolerance.
    fake.AdvanceSeconds(0.25);
    fake.AdvanceSeconds(-1.5);
    EXPECT_EQ(fake.Instant(), FakeClock::DefaultStart + hours(24) - milliseconds(1250));
    fake.Advance(nanoseconds(1));
    EXPECT_EQ(fake.Instant(), FakeClock::DefaultStart + hours(24) - milliseconds(1250) + nanoseconds(1));
    fake.Set(FakeClock::DefaultStart);
    EXPECT_EQ(fake.Now().instant, FakeClock::DefaultStart);

    // A run started at the end of the --clock range and played for 25 hours stays at its end.
    fake.Set(*LocalDateTime::ParseLocal("2262-04-10 23:59:59"));
    for (int hour = 0; hour < 25; ++hour) fake.AdvanceSeconds(3600.0);
    EXPECT_EQ(fake.Instant(), LocalDateTime::Instant::max());
    EXPECT_GE(fake.Now().year, 2262) << "never wrapped to 1677";
    // Converted to nanoseconds, this is beyond even a double, so the limit has to apply before the
    // value becomes an integer.
    fake.AdvanceSeconds(1e308);
    EXPECT_EQ(fake.Instant(), LocalDateTime::Instant::max());
    // Reaching the maximum does not freeze the clock; it can still be moved back from there.
    fake.AdvanceSeconds(-1.0);
    EXPECT_LT(fake.Instant(), LocalDateTime::Instant::max());

    StaticResets::RunAll();
    // The pointer form of dynamic_cast gives null on a mismatch instead of throwing. The fake
    // reference is not used after the reset, which may have ended the object.
    EXPECT_EQ(dynamic_cast<FakeClock*>(&TrustedClock::Current()), nullptr)
        << "a reset puts the real clock back";
    EXPECT_NE(dynamic_cast<LinuxTrustedClock*>(&TrustedClock::Current()), nullptr);
}

// ---- Local calendar fields ----

// Sets the process time zone for one test and puts the previous one back.
class ScopedTimeZone {
public:
    explicit ScopedTimeZone(const char* zone) {
        // The old value is copied before setenv can overwrite it. An empty optional means TZ was
        // unset, which differs from TZ set to an empty string.
        if (const char* current = std::getenv("TZ")) previous = current;
        setenv("TZ", zone, 1);
        tzset();
    }
    ~ScopedTimeZone() {
        if (previous)
            setenv("TZ", previous->c_str(), 1);
        else
            unsetenv("TZ");
        // Without this call the C library could go on using the zone it had read for the test.
        tzset();
    }

private:
    std::optional<std::string> previous;
};

struct ZoneCase {
    const char* name;
    const char* zone;  // POSIX TZ rules, so no zone database is needed
    sys_seconds instant;
    // dayOfWeek counts from Sunday as 0, and utcOffsetSeconds is positive east of UTC.
    int year, month, day, hour, minute, second, dayOfWeek, utcOffsetSeconds;
};

class TrustedClockLocalTime : public ::testing::TestWithParam<ZoneCase> {};

TEST_P(TrustedClockLocalTime, CalendarFieldsFollowTheSystemZoneAndConvertBack) {
    const auto& c = GetParam();
    ScopedTimeZone zone(c.zone);
    // The extra 250 ms show that the fraction survives the conversion and does not disturb the
    // whole seconds.
    const auto value = LocalDateTime::FromInstant(c.instant + milliseconds(250));
    EXPECT_EQ(value.year, c.year);
    EXPECT_EQ(value.month, c.month);
    EXPECT_EQ(value.day, c.day);
    EXPECT_EQ(value.hour, c.hour);
    EXPECT_EQ(value.minute, c.minute);
    EXPECT_EQ(value.second, c.second);
    EXPECT_EQ(value.nanosecond, 250'000'000);
    EXPECT_EQ(value.dayOfWeek, c.dayOfWeek);
    EXPECT_EQ(value.utcOffsetSeconds, c.utcOffsetSeconds);

    // FromLocal is given whole seconds and so returns the instant without the 250 ms. Ticks are
    // 100 ns long, so the round trip through them keeps the fraction exactly.
    EXPECT_EQ(LocalDateTime::FromLocal(c.year, c.month, c.day, c.hour, c.minute, c.second).instant,
              c.instant);
    EXPECT_EQ(LocalDateTime::FromLocalTicks(value.LocalTicks()).instant, value.instant);
}

TEST(TrustedClockParse, TakesRealDatesWithinTheInstantsRangeOnly) {
    ScopedTimeZone zone("UTC0");
    struct Case {
        const char* text;
        bool accepted;
    };
    // Both ends of the range are covered: 1970-01-01 00:00:00 is accepted and one second earlier
    // is not; 2262-04-09 still fits in 64-bit nanoseconds and 2263 does not.
    const Case cases[] = {
        {"2024-06-01 12:00:00", true},  {"2024-02-29 23:59:59", true},   {"1970-01-01 00:00:00", true},
        {"2262-04-09 12:00:00", true},  {"2031-02-30 10:00:00", false},  {"2023-02-29 10:00:00", false},
        {"2024-04-31 10:00:00", false}, {"2024-13-01 10:00:00", false},  {"2024-06-01 24:00:00", false},
        {"2024-06-01 12:60:00", false}, {"1969-12-31 23:59:59", false},  {"2263-01-01 00:00:00", false},
        {"9999-12-31 00:00:00", false}, {"2024-06-01 12:00:00x", false}, {"2024-06-01", false},
    };
    for (const auto& c : cases) {
        const auto parsed = LocalDateTime::ParseLocal(c.text);
        EXPECT_EQ(parsed.has_value(), c.accepted) << c.text;
        if (parsed) {
            // ToString adds a fraction and an offset, so only the first 19 characters are
            // compared. Carrying would have turned 2031-02-30 into 2031-03-02.
            EXPECT_EQ(parsed->ToString().substr(0, 19), c.text) << "no carrying into the next month";
        }
    }
}

// POSIX offsets are added to local time to get UTC, so their sign is reversed: "<+14>-14" is 14
// hours ahead, and 10:00 UTC on 31 December becomes midnight on 1 January. With "<-03>3", 01:00
// UTC on 1 June is 22:00 on 31 May, a Friday.
INSTANTIATE_TEST_SUITE_P(
    TrustedClock, TrustedClockLocalTime,
    ::testing::Values(
        // 2024-06-01 12:00:00 UTC was a Saturday.
        ZoneCase{"Utc", "UTC0", sys_days(2024y / June / 1) + hours(12), 2024, 6, 1, 12, 0, 0, 6, 0},
        ZoneCase{"HalfHourAhead", "<+0530>-5:30", sys_days(2024y / June / 1) + hours(12), 2024, 6, 1, 17, 30,
                 0, 6, 19'800},
        ZoneCase{"BehindAcrossMidnight", "<-03>3", sys_days(2024y / June / 1) + hours(1), 2024, 5, 31, 22, 0,
                 0, 5, -10'800},
        ZoneCase{"WinterOfADaylightSavingZone", "EST5EDT,M3.2.0,M11.1.0",
                 sys_days(2024y / January / 15) + hours(12), 2024, 1, 15, 7, 0, 0, 1, -18'000},
        ZoneCase{"SummerOfADaylightSavingZone", "EST5EDT,M3.2.0,M11.1.0",
                 sys_days(2024y / July / 15) + hours(12), 2024, 7, 15, 8, 0, 0, 1, -14'400},
        ZoneCase{"NewYearAhead", "<+14>-14", sys_days(2023y / December / 31) + hours(10), 2024, 1, 1, 0, 0, 0,
                 1, 50'400}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(TrustedClockLocalTimeTicks, CountFromYearOneOfTheLocalCalendar) {
    ScopedTimeZone zone("<+02>-2");
    // 2024-01-01 00:00 is 738'885 days after 0001-01-01, 864 billion ticks a day.
    const auto newYear = LocalDateTime::FromLocal(2024, 1, 1);
    // 738,885 x 864,000,000,000 gives this number. The two-hour offset plays no part, because
    // ticks count local time.
    EXPECT_EQ(newYear.LocalTicks(), 638'396'640'000'000'000);
    EXPECT_EQ(newYear.instant, sys_days(2023y / December / 31) + hours(22)) << "local midnight is 22:00 UTC";
    // 1,234,567,800 ns is one second plus 2,345,678 ticks of 100 ns, so nothing is lost to
    // rounding.
    const auto later = LocalDateTime::FromInstant(newYear.instant + hours(36) + nanoseconds(1'234'567'800));
    EXPECT_EQ(later.LocalTicks() - newYear.LocalTicks(),
              (36 * 3600 + 1) * LocalDateTime::TicksPerSecond + 2'345'678);
    EXPECT_EQ(later.ToString(), "2024-01-02 12:00:01.2345678 +02:00");
    EXPECT_EQ(later - newYear, hours(36) + nanoseconds(1'234'567'800));
}

TEST(TrustedClockLocalTimeTicks, ALocalTimeSkippedByDaylightSavingLandsAfterTheChange) {
    ScopedTimeZone zone("EST5EDT,M3.2.0,M11.1.0");
    // Clocks went from 02:00 straight to 03:00 on 2024-03-10.
    const auto skipped = LocalDateTime::FromLocal(2024, 3, 10, 2, 30);
    EXPECT_EQ(skipped.hour, 3);
    EXPECT_EQ(skipped.minute, 30);
    EXPECT_EQ(skipped.utcOffsetSeconds, -14'400);
    EXPECT_EQ(LocalDateTime::FromLocal(2024, 3, 10, 1, 30).hour, 1);
    // 01:30 is 06:30 UTC, so the two lie one hour apart although the local fields differ by two.
    EXPECT_EQ(skipped - LocalDateTime::FromLocal(2024, 3, 10, 1, 30), hours(1))
        << "differences use the instant, so the skipped hour does not count";
}

}  // namespace

// Stored dates can lie far outside the instant's reach (the year-1 minimum date, edited saves).
TEST(LocalDateTimeReach, FarDatesKeepTheirFieldsAndOrderWithoutOverflow) {
    struct Case {
        int year, month, day;
    };
    // A 64-bit nanosecond instant reaches from 1677 to 2262, and all four dates fall outside it,
    // two on each side.
    const Case cases[] = {{1, 1, 1}, {1500, 6, 30}, {2500, 12, 31}, {9999, 12, 31}};
    const auto now = engine::LocalDateTime::FromLocal(2024, 6, 1, 12, 0, 0);
    for (const auto& c : cases) {
        auto date = engine::LocalDateTime::FromLocal(c.year, c.month, c.day, 8, 30, 15);
        EXPECT_EQ(date.year, c.year);
        EXPECT_EQ(date.month, c.month);
        EXPECT_EQ(date.day, c.day);
        EXPECT_EQ(date.hour, 8);
        EXPECT_EQ(date.second, 15);
        // None of the cases lies in 2024, so the year alone settles the expected order.
        EXPECT_EQ(date < now, c.year < 2024) << c.year;
    }
}
