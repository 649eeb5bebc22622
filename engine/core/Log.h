// Leveled log. Messages go to stderr; tests install a LogCapture to read them instead.
#pragma once
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class LogLevel { Info, Warning, Error };

struct LogEntry {
    LogLevel level;
    std::string message;
};

namespace Log {
void Info(std::string_view message);
void Warning(std::string_view message);
void Error(std::string_view message);
void Write(LogLevel level, std::string_view message);
// Messages below this level are not printed (captures still see them). Default Info.
void SetPrintLevel(LogLevel level);

// A listener sees every message; returns an id for RemoveListener.
int AddListener(std::function<void(const LogEntry&)> listener);
void RemoveListener(int id);
}  // namespace Log

// Collects every message written while it exists, and keeps them from stderr.
class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    const std::vector<LogEntry>& entries() const { return entries_; }
    // Messages of exactly this level.
    std::vector<std::string> Messages(LogLevel level) const;
    // True when some message of this level contains the text.
    bool Contains(LogLevel level, std::string_view text) const;
    int Count(LogLevel level) const;
    void Clear() { entries_.clear(); }

private:
    std::vector<LogEntry> entries_;
    int id_;
};

}  // namespace engine
