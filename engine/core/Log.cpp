/*
 * Sends each message to a shared spdlog console logger, then to every LogCapture alive at that
 * moment. Captures register themselves on construction and unregister on destruction. Locks nest
 * in one order, the capture list first and then the capture's own mutex; the reading methods take
 * only the latter.
 */
#include "engine/core/Log.h"

#include <spdlog/sinks/stdout_color_sinks.h>
#include <spdlog/spdlog.h>

#include <algorithm>

namespace engine {

namespace {
std::mutex capturesMutex;
std::vector<LogCapture*> captures;

spdlog::logger& Logger() {
    // Built once on first use, since spdlog throws when a logger name is registered twice.
    static std::shared_ptr<spdlog::logger> logger = [] {
        auto created = spdlog::stderr_color_mt("merge-isle");
        created->set_pattern("[%H:%M:%S.%e] [%^%l%$] %v");
        return created;
    }();
    return *logger;
}

spdlog::level::level_enum ToSpdlog(LogLevel level) {
    switch (level) {
        case LogLevel::Error:
            return spdlog::level::err;
        case LogLevel::Warning:
            return spdlog::level::warn;
        default:
            return spdlog::level::info;
    }
}
}  // namespace

void Log::Write(LogLevel level, std::string_view message) {
    // The message goes in as an argument, so braces inside it are not parsed as format fields.
    Logger().log(ToSpdlog(level), "{}", message);
    std::lock_guard lock(capturesMutex);
    for (auto* capture : captures) capture->Append(level, message);
}

void Log::SetConsoleLevel(LogLevel minimum) {
    Logger().set_level(ToSpdlog(minimum));
}

LogCapture::LogCapture() {
    std::lock_guard lock(capturesMutex);
    captures.push_back(this);
}

LogCapture::~LogCapture() {
    // Waits for a Write that is walking the list, so no Append reaches a capture that has been
    // destroyed.
    std::lock_guard lock(capturesMutex);
    std::erase(captures, this);
}

void LogCapture::Append(LogLevel level, std::string_view message) {
    std::lock_guard lock(mutex);
    entries.push_back({level, std::string(message)});
}

std::vector<LogEntry> LogCapture::Entries() const {
    std::lock_guard lock(mutex);
    return entries;
}

std::vector<std::string> LogCapture::Messages(LogLevel level) const {
    std::lock_guard lock(mutex);
    std::vector<std::string> result;
    for (const auto& entry : entries)
        if (entry.level == level) result.push_back(entry.message);
    return result;
}

bool LogCapture::Contains(LogLevel level, std::string_view text) const {
    std::lock_guard lock(mutex);
    // An empty text matches any entry of that level.
    return std::any_of(entries.begin(), entries.end(), [&](const LogEntry& entry) {
        return entry.level == level && entry.message.find(text) != std::string::npos;
    });
}

void LogCapture::Clear() {
    std::lock_guard lock(mutex);
    entries.clear();
}

}  // namespace engine
