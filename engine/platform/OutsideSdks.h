#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/reflect/Json.h"

namespace engine {

// Where the desktop stand-ins of the outside SDKs put what the game would have sent: one JSON object
// a call ({"sdk": "attribution", "call": "connect", "appKey": "..."}).
class ISdkCallSink {
public:
    virtual ~ISdkCallSink() = default;
    virtual void Record(const Json& call) = 0;
};

// Appends each call as one line of compact JSON to a file (created on the first call, so a run that
// sends nothing leaves no file).
class JsonLinesSdkCallSink final : public ISdkCallSink {
public:
    explicit JsonLinesSdkCallSink(std::filesystem::path file) : file(std::move(file)) {}
    void Record(const Json& call) override;
    const std::filesystem::path& File() const { return file; }

private:
    std::filesystem::path file;
};

// The test double: keeps the calls in memory.
class MemorySdkCallSink final : public ISdkCallSink {
public:
    void Record(const Json& call) override { calls.push_back(call); }
    const std::vector<Json>& Calls() const { return calls; }
    // "attribution connect", "social setAutoLogAppEventsEnabled true": one short line a call.
    std::vector<std::string> Lines() const;
    void Clear() { calls.clear(); }

private:
    std::vector<Json> calls;
};

// The install-attribution SDK, as much of it as the game calls.
class IAttributionSdk {
public:
    virtual ~IAttributionSdk() = default;
    // The SDK's instance for the app key: the calls below go to that app.
    virtual void SelectApp(const std::string& appKey) = 0;
    virtual void Connect() = 0;
    virtual void OptIn() = 0;
    virtual void OptOut() = 0;
};

// The social SDK, as much of it as the game calls.
class ISocialSdk {
public:
    virtual ~ISocialSdk() = default;
    // onInitComplete runs once the SDK is up; onHideGame when it covers or uncovers the game.
    virtual void Init(std::function<void()> onInitComplete, std::function<void(bool)> onHideGame) = 0;
    virtual bool IsInitialized() const = 0;
    virtual void SetAdvertiserIDCollectionEnabled(bool enabled) = 0;
    virtual void SetAdvertiserTrackingEnabled(bool enabled) = 0;
    virtual void SetAutoLogAppEventsEnabled(bool enabled) = 0;
    virtual void LogAppEvent(const std::string& eventName) = 0;
};

// The desktop stand-in of the attribution SDK: each call is recorded in the sink.
class RecordingAttributionSdk final : public IAttributionSdk {
public:
    explicit RecordingAttributionSdk(std::shared_ptr<ISdkCallSink> sink) : sink(std::move(sink)) {}
    void SelectApp(const std::string& appKey) override { this->appKey = appKey; }
    void Connect() override { Send("connect"); }
    void OptIn() override { Send("optIn"); }
    void OptOut() override { Send("optOut"); }

private:
    void Send(const char* call);
    std::shared_ptr<ISdkCallSink> sink;
    std::string appKey;
};

// The desktop stand-in of the social SDK: each call is recorded; initialising completes at once.
class RecordingSocialSdk final : public ISocialSdk {
public:
    explicit RecordingSocialSdk(std::shared_ptr<ISdkCallSink> sink) : sink(std::move(sink)) {}
    void Init(std::function<void()> onInitComplete, std::function<void(bool)> onHideGame) override;
    bool IsInitialized() const override { return initialized; }
    void SetAdvertiserIDCollectionEnabled(bool enabled) override;
    void SetAdvertiserTrackingEnabled(bool enabled) override;
    void SetAutoLogAppEventsEnabled(bool enabled) override;
    void LogAppEvent(const std::string& eventName) override;

private:
    void Send(const char* call, Json value);
    std::shared_ptr<ISdkCallSink> sink;
    bool initialized = false;
    std::function<void(bool)> onHideGame;
};

// The process-wide SDKs. Until the app installs others, both record into one memory sink (what tests
// read); a static reset puts a fresh pair back.
class OutsideSdks {
public:
    static IAttributionSdk& Attribution();
    static ISocialSdk& Social();
    // Both SDKs recording into this sink.
    static void RecordInto(const std::shared_ptr<ISdkCallSink>& sink);
    static void Set(std::unique_ptr<IAttributionSdk> attribution, std::unique_ptr<ISocialSdk> social);
    // The memory sink of the default pair (null after RecordInto or Set).
    static MemorySdkCallSink* MemorySink();
    // A fresh recording pair, as at start-up (the static resets).
    static void Reset();
};

}  // namespace engine
