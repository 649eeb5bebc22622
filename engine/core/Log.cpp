/*
 * Hands each message to the listeners and then prints it to stderr, unless a listener silences
 * printing or the level is below the print level. Listeners and print level live in one shared
 * state. Plain listeners and LogCapture register through the same helper and differ only in the
 * silencing flag.
 */
#include "engine/core/Log.h"

#include <cstdio>
#include <utility>

namespace engine {
namespace {

struct Listener {
    int id;
    std::function<void(const LogEntry&)> fn;
    bool silencesPrint;
};

struct LogState {
    std::vector<Listener> listeners;
    int nextId = 1;
    LogLevel printLevel = LogLevel::Info;
};

// A function-local static is built on first use, so logging works even during static
// initialisation elsewhere.
LogState& State() {
    static LogState state;
    return state;
}

const char* Prefix(LogLevel level) {
    switch (level) {
        case LogLevel::Info: return "info";
        case LogLevel::Warning: return "warning";
        case LogLevel::Error: return "error";
    }
    return "";
}

int AddListenerImpl(std::function<void(const LogEntry&)> fn, bool silences) {
    auto& s = State();
    // Ids start at 1 and count up, which lets LogFile use 0 for "not registered".
    int id = s.nextId++;
    s.listeners.push_back({id, std::move(fn), silences});
    return id;
}

}  // namespace

void Log::Write(LogLevel level, std::string_view message) {
    auto& s = State();
    LogEntry entry{level, std::string(message)};
    bool silenced = false;
    // A copy: a listener may add or remove listeners.
    auto listeners = s.listeners;
    // Listeners run whatever the print level is. One removed during this loop still gets the
    // current message, since the copy holds it.
    for (auto& l : listeners) {
        l.fn(entry);
        silenced = silenced || l.silencesPrint;
    }
    // Relies on the enum order: with the print level at Warning, Info is dropped while Warning and
    // Error are printed.
    if (!silenced && level >= s.printLevel) {
        // A string_view need not end in a null character, so its length is passed along.
        std::fprintf(stderr, "[%s] %.*s\n", Prefix(level), static_cast<int>(message.size()),
                     message.data());
    }
}

void Log::Info(std::string_view message) { Write(LogLevel::Info, message); }
void Log::Warning(std::string_view message) { Write(LogLevel::Warning, message); }
void Log::Error(std::string_view message) { Write(LogLevel::Error, message); }
void Log::SetPrintLevel(LogLevel level) { State().printLevel = level; }

int Log::AddListener(std::function<void(const LogEntry&)> listener) {
    return AddListenerImpl(std::move(listener), false);
}

void Log::RemoveListener(int id) {
    auto& v = State().listeners;
    std::erase_if(v, [id](const Listener& l) { return l.id == id; });
}

// The listener holds this object's address, so the destructor must remove it.
LogCapture::LogCapture()
    : id_(AddListenerImpl([this](const LogEntry& e) { entries_.push_back(e); }, true)) {}

LogCapture::~LogCapture() { Log::RemoveListener(id_); }

std::vector<std::string> LogCapture::Messages(LogLevel level) const {
    std::vector<std::string> out;
    for (auto& e : entries_)
        if (e.level == level) out.push_back(e.message);
    return out;
}

bool LogCapture::Contains(LogLevel level, std::string_view text) const {
    for (auto& e : entries_)
        if (e.level == level && e.message.find(text) != std::string::npos) return true;
    return false;
}

int LogCapture::Count(LogLevel level) const {
    int n = 0;
    for (auto& e : entries_) n += e.level == level;
    return n;
}

}  // namespace engine
