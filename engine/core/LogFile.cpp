/*
 * Shifts the files of earlier runs up by one number, opens a new file and mirrors the log into it
 * through a listener. A bad count, folder or open throws before the listener exists, while
 * rotation errors are ignored.
 */
#include "engine/core/LogFile.h"

#include <cerrno>
#include <cstring>
#include <ctime>

#include "engine/core/Error.h"
#include "engine/core/Log.h"

namespace engine {
namespace fs = std::filesystem;

namespace {
const char* LevelName(LogLevel level) {
    switch (level) {
        case LogLevel::Info:
            return "info";
        case LogLevel::Warning:
            return "warning";
        case LogLevel::Error:
            return "error";
    }
    return "";
}

std::string Now() {
    std::time_t t = std::time(nullptr);
    std::tm local{};
    localtime_r(&t, &local);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S", &local);
    return text;
}
}  // namespace

// Age 0 gives "looseends.log", age 2 gives "looseends.2.log".
fs::path LogFile::RunFile(const fs::path& folder, int age) {
    std::string name = kBaseName;
    if (age > 0) name += "." + std::to_string(age);
    return folder / (name + ".log");
}

LogFile::LogFile(const fs::path& folder, int runsKept) : path_(RunFile(folder, 0)) {
    if (runsKept < 1)
        throw Error("a log file keeps at least this run's file, not " + std::to_string(runsKept));
    std::error_code ec;
    fs::create_directories(folder, ec);
    if (ec) throw Error("cannot make the log folder '" + folder.string() + "': " + ec.message());
    // Oldest first, so that each rename has a free place to go; failures leave a file
    // where it was, which the next rename then replaces: no run is worse off than lost.
    fs::remove(RunFile(folder, runsKept - 1), ec);
    // With runsKept 5, file 4 has just been removed, then 3 becomes 4, 2 becomes 3, 1 becomes 2
    // and 0 becomes 1. With runsKept 1 the newest file was removed and the loop does not run.
    for (int age = runsKept - 2; age >= 0; --age) {
        fs::path from = RunFile(folder, age);
        if (fs::exists(from, ec)) fs::rename(from, RunFile(folder, age + 1), ec);
    }
    // Mode "w" also empties a newest file that could not be renamed.
    file_ = std::fopen(path_.c_str(), "w");
    if (!file_)
        throw Error("cannot write the log file '" + path_.string() + "': " + std::strerror(errno));
    std::fprintf(file_, "Loose Ends log, started %s\n", Now().c_str());
    std::fflush(file_);
    // Registered last, so the callback always finds an open file.
    listener_ = Log::AddListener([this](const LogEntry& e) {
        std::fprintf(file_, "[%s] %s\n", LevelName(e.level), e.message.c_str());
        std::fflush(file_);
    });
}

LogFile::~LogFile() {
    // The listener goes first, or a later message would be written to a closed file.
    if (listener_) Log::RemoveListener(listener_);
    if (file_) std::fclose(file_);
}

}  // namespace engine
