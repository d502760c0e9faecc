#pragma once

#include <fmt/format.h>

#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class LogLevel { Info, Warning, Error };

// The platform log: error, warning and information, through spdlog.
class Log {
public:
    template <class... A>
    static void Error(fmt::format_string<A...> format, A&&... args) {
        Write(LogLevel::Error, fmt::format(format, std::forward<A>(args)...));
    }
    template <class... A>
    static void Warning(fmt::format_string<A...> format, A&&... args) {
        Write(LogLevel::Warning, fmt::format(format, std::forward<A>(args)...));
    }
    template <class... A>
    static void Info(fmt::format_string<A...> format, A&&... args) {
        Write(LogLevel::Info, fmt::format(format, std::forward<A>(args)...));
    }
    static void Write(LogLevel level, std::string_view message);

    // Console output can be turned down (tests keep errors only); captures still see everything.
    static void SetConsoleLevel(LogLevel minimum);
};

struct LogEntry {
    LogLevel level;
    std::string message;
};

// Collects every message written while it exists, so tests can assert on exact texts.
class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    std::vector<LogEntry> Entries() const;
    std::vector<std::string> Messages(LogLevel level) const;
    bool Contains(LogLevel level, std::string_view text) const;  // substring match
    void Clear();

private:
    friend class Log;
    void Append(LogLevel level, std::string_view message);
    mutable std::mutex mutex;
    std::vector<LogEntry> entries;
};

}  // namespace engine
