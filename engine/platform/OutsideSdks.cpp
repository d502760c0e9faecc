/*
 * Stands in for outside SDKs by turning each call into a JSON record and passing it to a sink,
 * which appends it to a file or keeps it in memory. The access point holds one attribution and one
 * social SDK for the process and builds a recording pair with a shared memory sink whenever either
 * is missing.
 */
#include "engine/platform/OutsideSdks.h"

#include <fstream>
#include <system_error>

#include "engine/core/Log.h"

namespace engine {

void JsonLinesSdkCallSink::Record(const Json& call) {
    std::error_code error;
    if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path(), error);
    // Opened anew for each call in append mode, so earlier records stay and each call adds one
    // line.
    std::ofstream out(file, std::ios::app | std::ios::binary);
    if (out) out << call.dump() << '\n';
    if (!out) Log::Warning("Could not record an outside SDK call in {}", file.string());
}

std::vector<std::string> MemorySdkCallSink::Lines() const {
    std::vector<std::string> lines;
    for (const Json& call : calls) {
        std::string line = call.value("sdk", "") + " " + call.value("call", "");
        // The value is dumped as JSON, so text keeps its quotes: an event named start gives social
        // logAppEvent "start".
        if (call.contains("value")) line += " " + call["value"].dump();
        lines.push_back(std::move(line));
    }
    return lines;
}

void RecordingAttributionSdk::Send(const char* call) {
    Json record = Json::object();
    record["sdk"] = "attribution";
    record["call"] = call;
    record["appKey"] = appKey;
    sink->Record(record);
}

void RecordingSocialSdk::Init(std::function<void()> onInitComplete, std::function<void(bool)> onHide) {
    Json record = Json::object();
    record["sdk"] = "social";
    record["call"] = "init";
    sink->Record(record);
    initialized = true;
    onHideGame = std::move(onHide);
    // Runs before Init returns, so the state above is set first for a callback that uses this
    // object.
    if (onInitComplete) onInitComplete();
}

void RecordingSocialSdk::SetAdvertiserIDCollectionEnabled(bool enabled) {
    Send("setAdvertiserIDCollectionEnabled", enabled);
}
void RecordingSocialSdk::SetAdvertiserTrackingEnabled(bool enabled) {
    Send("setAdvertiserTrackingEnabled", enabled);
}
void RecordingSocialSdk::SetAutoLogAppEventsEnabled(bool enabled) {
    Send("setAutoLogAppEventsEnabled", enabled);
}
void RecordingSocialSdk::LogAppEvent(const std::string& eventName) {
    Send("logAppEvent", eventName);
}

void RecordingSocialSdk::Send(const char* call, Json value) {
    Json record = Json::object();
    record["sdk"] = "social";
    record["call"] = call;
    record["value"] = std::move(value);
    sink->Record(record);
}

namespace {

struct Sdks {
    std::unique_ptr<IAttributionSdk> attribution;
    std::unique_ptr<ISocialSdk> social;
    std::shared_ptr<MemorySdkCallSink> memory;
};

Sdks& Current() {
    static Sdks sdks;
    // One missing SDK replaces both, so that the pair records into the same sink.
    if (!sdks.attribution || !sdks.social) {
        sdks.memory = std::make_shared<MemorySdkCallSink>();
        sdks.attribution = std::make_unique<RecordingAttributionSdk>(sdks.memory);
        sdks.social = std::make_unique<RecordingSocialSdk>(sdks.memory);
    }
    return sdks;
}

}  // namespace

IAttributionSdk& OutsideSdks::Attribution() {
    return *Current().attribution;
}

ISocialSdk& OutsideSdks::Social() {
    return *Current().social;
}

void OutsideSdks::RecordInto(const std::shared_ptr<ISdkCallSink>& sink) {
    Set(std::make_unique<RecordingAttributionSdk>(sink), std::make_unique<RecordingSocialSdk>(sink));
}

void OutsideSdks::Set(std::unique_ptr<IAttributionSdk> attribution, std::unique_ptr<ISocialSdk> social) {
    Sdks& sdks = Current();
    sdks.attribution = std::move(attribution);
    sdks.social = std::move(social);
    // The memory sink belonged to the replaced pair, so MemorySink gives null while a pair set
    // from outside is in place.
    sdks.memory.reset();
    // If either argument was null, this builds the default pair at once and the other argument is
    // dropped too.
    if (!sdks.attribution || !sdks.social) Current();
}

void OutsideSdks::Reset() {
    // Leaves everything empty; the next access builds a fresh pair with no recorded calls.
    Current() = Sdks{};
}

// The caller borrows the pointer, which does not keep the sink alive past a Set or Reset.
MemorySdkCallSink* OutsideSdks::MemorySink() {
    return Current().memory.get();
}

}  // namespace engine
