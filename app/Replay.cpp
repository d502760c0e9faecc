/*
 * Saves a run's starting conditions, frame times and input events as one JSON file and feeds them
 * back later. ReplayRecorder gathers events from the input feed, Finish adds the start values and
 * Save writes the file. For playback, Load checks the file and builds a Replay, ApplyTo moves its
 * start values into Options, and ReplayPlayer hands over the time and events of each frame. Events
 * carry a frame number and must stay in frame order, because the player walks them with a single
 * cursor. StateHash condenses a map of strings into a short fingerprint.
 */
#include "app/Replay.h"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include <chrono>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>

#include "engine/input/InputFeed.h"
#include "engine/platform/HeadlessBackend.h"
#include "engine/platform/TrustedClock.h"

namespace {

using Json = nlohmann::json;
using OrderedJson = nlohmann::ordered_json;
using engine::detail::InputEvent;

// Save writes this as "format" and Load demands the same text, so changing it makes existing
// recordings unreadable.
constexpr const char* kFormatName = "merge-isle replay";
// The input event kinds are an unscoped enumeration whose values fit in five bits; a kind this
// build does not know falls through the feed untouched.
constexpr int kLargestKind = 31;
// A frame longer than this is no frame the game steps by (it clamps long frames far below).
constexpr double kLongestFrameSeconds = 10.0;

// Writes an event as nine values without names. EventFromJson reads them back by position, so a
// change of order or number must be made in both places.
OrderedJson EventToJson(const Replay::Event& recorded) {
    const InputEvent& event = recorded.event;
    return OrderedJson::array({recorded.frame, static_cast<int>(event.kind), event.index,
                               static_cast<int>(event.key), static_cast<int>(event.axis), event.vector.x,
                               event.vector.y, event.flag, event.text});
}

// True for a whole number from low to high, both included. The JSON library treats 3.0 as floating
// point, so it is refused, as are booleans and strings.
bool IsInt(const Json& value, std::int64_t low, std::int64_t high) {
    if (!value.is_number_integer()) return false;
    const auto number = value.get<std::int64_t>();
    return number >= low && number <= high;
}

bool IsFiniteNumber(const Json& value) {
    return value.is_number() && std::isfinite(value.get<double>());
}

// Null with the reason when an entry is not an event of a frame in 0..frames.
std::optional<Replay::Event> EventFromJson(const Json& entry, int frames, std::string& reason) {
    // The size is settled first because the lines below index entries 0 to 8 without asking again.
    if (!entry.is_array() || entry.size() != 9) {
        reason = "expected [frame, kind, index, key, axis, x, y, flag, text]";
        return std::nullopt;
    }
    // The upper bound is the frame count itself, one past the last frame's index, since Finish may
    // leave events there. With 3 frame times, frames 0 to 3 are valid.
    if (!IsInt(entry[0], 0, frames)) {
        reason = fmt::format("the frame is a whole number from 0 to {}", frames);
        return std::nullopt;
    }
    // The ranges are checked before the numbers are cast to enumerations below. Count is one past
    // the last key or axis, hence the minus one.
    if (!IsInt(entry[1], 0, kLargestKind) || !IsInt(entry[2], INT32_MIN, INT32_MAX) ||
        !IsInt(entry[3], 0, static_cast<int>(engine::KeyCode::Count) - 1) ||
        !IsInt(entry[4], 0, static_cast<int>(engine::GamepadAxis::Count) - 1)) {
        reason = "kind, index, key and axis are whole numbers this game knows";
        return std::nullopt;
    }
    if (!IsFiniteNumber(entry[5]) || !IsFiniteNumber(entry[6]) || !entry[7].is_boolean() ||
        !entry[8].is_string()) {
        reason = "x and y are numbers, flag is true or false, text is a string";
        return std::nullopt;
    }
    Replay::Event recorded;
    recorded.frame = entry[0].get<int>();
    // The constructor takes only kind, index, vector and flag; key, axis and text have to be set
    // afterwards or they would be lost.
    recorded.event =
        InputEvent(static_cast<InputEvent::Kind>(entry[1].get<int>()), entry[2].get<int>(),
                   glm::vec2(entry[5].get<float>(), entry[6].get<float>()), entry[7].get<bool>());
    recorded.event.key = static_cast<engine::KeyCode>(entry[3].get<int>());
    recorded.event.axis = static_cast<engine::GamepadAxis>(entry[4].get<int>());
    recorded.event.text = entry[8].get<std::string>();
    return recorded;
}

// A replay nests three deep at most (the document, its events, an event). Checked before parsing, so a
// file of millions of nested brackets is refused without building millions of values.
constexpr int kDeepestNesting = 3;
// Counts open brackets in one pass without building anything. In {"events":[[0]]} the depth
// reaches 3 and passes; one more bracket inside the event makes it 4 and stops the scan.
bool NestsNoDeeperThan(std::string_view text, int deepest) {
    int depth = 0;
    bool inString = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (inString) {
            // Brackets inside strings do not nest, so the scan tracks quotes. A backslash skips
            // the next character, so an escaped quote does not end the string early.
            if (c == '\\')
                ++i;
            else if (c == '"')
                inString = false;
        } else if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            if (++depth > deepest) return false;
        } else if (c == ']' || c == '}') {
            // Brackets are neither matched by kind nor checked for balance here; Json::parse
            // refuses text where they do not pair up.
            --depth;
        }
    }
    return true;
}

// The start of the run: everything but the frames and events. False with the reason.
bool ReadStart(const Json& document, Replay& replay, std::string& reason) {
    // Passes ok through and notes the reason on failure. The chain below stops at the first
    // failing member, so the reason names that one.
    auto need = [&](const char* member, bool ok, const char* what) {
        if (!ok) reason = fmt::format("\"{}\" is {}", member, what);
        return ok;
    };
    // contains() comes before each lookup because operator[] on a const JSON object must not be
    // given a missing key.
    if (!need("game", document.contains("game") && document["game"].is_string(), "the game version") ||
        !need("seed", document.contains("seed") && document["seed"].is_number_unsigned(), "a whole number") ||
        !need("clockStart", document.contains("clockStart") && document["clockStart"].is_number_integer(),
              "nanoseconds since 1970") ||
        !need("scene", document.contains("scene") && document["scene"].is_string(), "a scene name") ||
        !need("acceptTerms", document.contains("acceptTerms") && document["acceptTerms"].is_boolean(),
              "true or false") ||
        !need("startStateHash", document.contains("startStateHash") && document["startStateHash"].is_string(),
              "a hash in hex") ||
        !need("screen", document.contains("screen"), "[width, height] or null"))
        return false;
    // Types have been checked by now, so these conversions do not throw.
    replay.game = document["game"].get<std::string>();
    replay.seed = document["seed"].get<std::uint64_t>();
    replay.clockStart = document["clockStart"].get<std::int64_t>();
    replay.scene = document["scene"].get<std::string>();
    replay.acceptTerms = document["acceptTerms"].get<bool>();
    replay.startStateHash = document["startStateHash"].get<std::string>();
    const Json& screen = document["screen"];
    // Null means the recording had no screen size, and replay.screen stays empty.
    if (screen.is_null()) return true;
    if (!screen.is_array() || screen.size() != 2 || !IsInt(screen[0], 1, 16384) ||
        !IsInt(screen[1], 1, 16384)) {
        reason = "\"screen\" is [width, height], each 1 to 16384 pixels, or null";
        return false;
    }
    replay.screen = ScreenSize{screen[0].get<int>(), screen[1].get<int>()};
    return true;
}

// Frame times are read before the events because their number limits the frame an event may name.
bool ReadFrames(const Json& document, Replay& replay, std::string& reason) {
    if (!document.contains("frameTimes") || !document["frameTimes"].is_array()) {
        reason = "\"frameTimes\" is a list of seconds, one per frame";
        return false;
    }
    for (const auto& seconds : document["frameTimes"]) {
        if (!IsFiniteNumber(seconds) || seconds.get<double>() <= 0.0 ||
            seconds.get<double>() > kLongestFrameSeconds) {
            // The good times so far have been pushed, so the list's size is the index of the bad
            // one: if the third entry fails, the message says frame 2.
            reason = fmt::format("frame {} lasts no time the game steps by (above 0 s, at most {} s)",
                                 replay.frameTimes.size(), kLongestFrameSeconds);
            return false;
        }
        replay.frameTimes.push_back(seconds.get<double>());
    }
    // "frames" may be absent, but when present it must agree with the list, which catches a file
    // that was cut or edited by hand.
    if (document.contains("frames") && document["frames"] != replay.frameTimes.size()) {
        reason = "\"frames\" is not the number of frame times";
        return false;
    }
    if (!document.contains("events") || !document["events"].is_array()) {
        reason = "\"events\" is a list of input events";
        return false;
    }
    const int frames = static_cast<int>(replay.frameTimes.size());
    for (std::size_t i = 0; i < document["events"].size(); ++i) {
        auto event = EventFromJson(document["events"][i], frames, reason);
        // Equal frames are fine, going back is not: 4, 4, 7 passes and 4, 7, 5 fails at event 2.
        // ReplayPlayer stops at the first event of a later frame, so a misplaced one would arrive
        // late. The reset sends this case through the same error path as a malformed event.
        if (event && !replay.events.empty() && event->frame < replay.events.back().frame) {
            reason = "the events are not in frame order";
            event.reset();
        }
        if (!event) {
            reason = fmt::format("event {}: {}", i, reason);
            return false;
        }
        replay.events.push_back(std::move(*event));
    }
    return true;
}

}  // namespace

// The checks run from cheap to costly: file size, nesting, format, version, then contents. Each
// failure sets error and returns nothing, so a half-filled replay never reaches the caller.
std::optional<Replay> Replay::Load(const std::string& path, std::string& error) {
    std::error_code code;
    // The error_code overload reports a missing file through code where the other overload would
    // throw.
    const auto bytes = std::filesystem::file_size(path, code);
    if (code) {
        error = fmt::format("cannot read the replay '{}': {}", path, code.message());
        return std::nullopt;
    }
    // Tested before reading, so an oversized file is not pulled into memory. The shift by 20 turns
    // bytes into MiB for the message.
    if (bytes > MaxFileBytes) {
        error = fmt::format("the replay '{}' is {} bytes, more than the {} MiB a replay may be", path, bytes,
                            MaxFileBytes >> 20);
        return std::nullopt;
    }
    std::ifstream file(path, std::ios::binary);
    std::stringstream text;
    text << file.rdbuf();
    // Looks at the file stream, which is in a failed state if it could not be opened. An empty
    // file marks only the text stream as failed, so it passes here and is refused after parsing.
    if (!file) {
        error = fmt::format("cannot read the replay '{}'", path);
        return std::nullopt;
    }
    if (!NestsNoDeeperThan(text.view(), kDeepestNesting)) {
        error = fmt::format("'{}' is not a replay (it nests deeper than a replay does)", path);
        return std::nullopt;
    }
    // With exceptions switched off, bad JSON comes back as a discarded value, which the next test
    // catches.
    const Json document = Json::parse(text.view(), nullptr, false);
    if (document.is_discarded() || !document.is_object() || !document.contains("format") ||
        document["format"] != kFormatName) {
        error = fmt::format("'{}' is not a replay (expected a JSON object with \"format\": \"{}\")", path,
                            kFormatName);
        return std::nullopt;
    }
    if (!document.contains("version") || !IsInt(document["version"], 1, INT32_MAX)) {
        error = fmt::format("the replay '{}' names no format version", path);
        return std::nullopt;
    }
    // Only the exact version is played; older and newer files are both refused, so a change to the
    // layout needs a new FormatVersion.
    if (document["version"].get<int>() != FormatVersion) {
        error = fmt::format("the replay '{}' is of format {}; this game plays format {}", path,
                            document["version"].get<int>(), FormatVersion);
        return std::nullopt;
    }
    Replay replay;
    std::string reason;
    if (!ReadStart(document, replay, reason) || !ReadFrames(document, replay, reason)) {
        error = fmt::format("the replay '{}' is damaged: {}", path, reason);
        return std::nullopt;
    }
    return replay;
}

bool Replay::Save(const std::string& path, std::string& error) const {
    OrderedJson list = OrderedJson::array();
    for (const auto& event : events) list.push_back(EventToJson(event));
    // The ordered JSON type keeps the members in this sequence. "clockStartLocal" is there for
    // people reading the file: Load takes the time from "clockStart" and ignores it.
    OrderedJson document = {
        {"format", kFormatName},
        {"version", FormatVersion},
        {"game", game},
        {"seed", seed},
        {"clockStart", clockStart},
        {"clockStartLocal", engine::LocalDateTime::FromInstant(
                                engine::LocalDateTime::Instant(std::chrono::nanoseconds(clockStart)))
                                .ToString()},
        {"scene", scene},
        {"screen", screen ? OrderedJson::array({screen->width, screen->height}) : OrderedJson()},
        {"acceptTerms", acceptTerms},
        {"startStateHash", startStateHash},
        {"frames", frameTimes.size()},
        {"frameTimes", frameTimes},
        {"events", std::move(list)}};
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << document.dump() << "\n";
    // Flushing before the test brings out write errors, such as a full disk, that could otherwise
    // stay hidden in the buffer.
    out.flush();
    if (!out) {
        error = fmt::format("cannot write the replay '{}'", path);
        return false;
    }
    return true;
}

void Replay::ApplyTo(Options& options) const {
    options.headless = true;
    const int frames = static_cast<int>(frameTimes.size());
    // --frames may shorten a replay but not lengthen it. With 100 recorded frames, -1 and 250 both
    // become 100, and 40 stays 40.
    if (options.frames < 0 || options.frames > frames) options.frames = frames;
    options.seed = seed;
    // The clock's own duration may be coarser than nanoseconds, and such a conversion needs an
    // explicit cast.
    options.clock = engine::LocalDateTime::FromInstant(
        engine::LocalDateTime::Instant(std::chrono::duration_cast<engine::LocalDateTime::Instant::duration>(
            std::chrono::nanoseconds(clockStart))));
    options.scene = scene;
    // Assigned even when the recording has no size, so a --screen given beside --replay is
    // dropped.
    options.screen = screen;
    options.acceptTerms = acceptTerms;
}

// Fills in the seed and clock when the command line gave none. They have to be fixed in Options
// before the run uses them, so that Finish records the values the run started from.
void PrepareRecording(Options& options) {
    if (!options.seed) {
        std::random_device entropy;
        // Two draws make up the high and low 32 bits. The cast comes before the shift because a
        // 32-bit value cannot be shifted by 32.
        options.seed = (static_cast<std::uint64_t>(entropy()) << 32) | entropy();
    }
    if (!options.clock) {
        // Rounded down to a whole second: 12:00:00.7 starts the clock at 12:00:00.
        const auto now = std::chrono::floor<std::chrono::seconds>(std::chrono::system_clock::now());
        options.clock = engine::LocalDateTime::FromInstant(now);
    }
}

ReplayRecorder::ReplayRecorder() {
    // The callback holds this object's address, so the recorder must stay where it was built for
    // as long as it is registered. Each event is stored with the current frame number.
    engine::InputFeed::SetFrameObserver([this](std::span<const InputEvent> events) {
        for (const auto& event : events) recorded.events.push_back({current, event});
    });
}

ReplayRecorder::~ReplayRecorder() {
    // An empty observer replaces the callback, which would otherwise point at a destroyed
    // recorder.
    engine::InputFeed::SetFrameObserver({});
}

// Works on a copy, so the recorder's own data stays as it was. A missing seed or clock is written
// as 0.
Replay ReplayRecorder::Finish(const Options& options, const std::string& startStateHash) const {
    Replay replay = recorded;
    replay.game = MERGEISLE_VERSION;
    replay.seed = options.seed.value_or(0);
    replay.clockStart =
        options.clock
            ? std::chrono::duration_cast<std::chrono::nanoseconds>(options.clock->instant.time_since_epoch())
                  .count()
            : 0;
    replay.scene = options.scene;
    replay.screen = options.screen;
    replay.acceptTerms = options.acceptTerms;
    replay.startStateHash = startStateHash;
    // A frame cut short by a quit ran no full step; its events, if any, stay with the last whole frame.
    const int frames = static_cast<int>(replay.frameTimes.size());
    // With 120 frame times, an event tagged 121 moves to 120, the highest frame Load accepts.
    // Clamping cannot upset the frame order.
    for (auto& event : replay.events) event.frame = std::min(event.frame, frames);
    return replay;
}

// Call before each frame, with rising frame numbers. The recorded time is set only on a headless
// backend and only while recorded frames remain.
void ReplayPlayer::BeforeFrame(int frame, engine::IPlatformBackend& backend) {
    if (auto* headless = dynamic_cast<engine::HeadlessBackend*>(&backend);
        headless && frame < static_cast<int>(replay.frameTimes.size()))
        headless->SetFrameTime(replay.frameTimes[static_cast<std::size_t>(frame)]);
    // The cursor next lives on between calls, so each event is queued once. Using <= also delivers
    // events of a frame number that was passed over.
    while (next < replay.events.size() && replay.events[next].frame <= frame)
        engine::InputFeed::QueueEvent(replay.events[next++].event);
}

// The map iterates in key order, so equal contents give the same hash whatever order they were
// inserted in.
std::string StateHash(const std::map<std::string, std::string, std::less<>>& values) {
    std::uint64_t hash = 0xcbf29ce484222325ull;  // FNV-1a's 64-bit offset basis
    auto mix = [&hash](std::string_view bytes) {
        // Bytes are taken as unsigned, since a negative char would be sign-extended and alter the
        // upper bits of the hash. The multiplication wraps at 64 bits, as FNV intends.
        for (unsigned char byte : bytes) {
            hash ^= byte;
            hash *= 0x100000001b3ull;  // FNV's 64-bit prime
        }
    };
    for (const auto& [key, value] : values) {
        // Lengths first, so ("ab", "c") and ("a", "bc") differ.
        mix(fmt::format("{}:", key.size()));
        mix(key);
        mix(fmt::format("{}:", value.size()));
        mix(value);
    }
    // Padded with zeros to 16 digits, so a small hash has the same length as a large one.
    return fmt::format("{:016x}", hash);
}
