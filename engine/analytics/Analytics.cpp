/*
 * Turns named events into JSON lines appended to a log file. One process-wide state holds the
 * switches, the session id and the resolved path, and the public functions share it. CustomEvent
 * checks that recording has begun and the name is not empty, builds the line, adds the identifying
 * fields unless tracking is limited, then asks LogFile for the path and Append to write. The path
 * is looked up at first need and kept until UseFolder picks another.
 */
#include "engine/analytics/Analytics.h"

#include <charconv>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <nlohmann/json.hpp>
#include <optional>
#include <random>
#include "engine/core/Log.h"
#include "engine/platform/Platform.h"
#include "engine/platform/PrefPath.h"

namespace engine::Analytics {
namespace fs = std::filesystem;
namespace {
struct State {
    bool initialized = false;
    bool limited = false;
    std::string session;
    // An explicit folder wins over the pref path.
    std::optional<fs::path> folder;  // set by UseFolder; else the pref path, looked up once
    fs::path file;
    // True once a lookup was tried, whether or not it succeeded.
    bool fileKnown = false;
    bool warnedWrite = false;
};
State& state() {
    static State s;
    return s;
}

// Sixteen random hex digits, so 64 bits tell one run from another.
std::string NewSessionId() {
    std::random_device rd;
    std::uniform_int_distribution<unsigned> digit(0, 15);
    std::string id(16, '0');
    for (char& c : id) c = "0123456789abcdef"[digit(rd)];
    return id;
}

std::string UtcNow() {
    std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm utc{};
    gmtime_r(&now, &utc);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%SZ", &utc);
    return text;
}

nlohmann::json ToJson(const AnalyticsValue& value) {
    if (const float* f = std::get_if<float>(&value)) {
        // Through the float's shortest text, so 0.1f is written 0.1, not 0.10000000149011612.
        char text[32];
        // to_chars writes no terminating zero, so the end pointer bounds the string made below.
        auto end = std::to_chars(text, text + sizeof text, *f).ptr;
        return std::strtod(std::string(text, end).c_str(), nullptr);
    }
    // The other alternatives (int, string, bool) map straight onto JSON types.
    return std::visit([](const auto& v) { return nlohmann::json(v); }, value);
}

const fs::path& LogFile() {
    State& s = state();
    if (!s.fileKnown) {
        // Set before the lookup, so a failing pref path is tried and warned about once, not at
        // each event.
        s.fileKnown = true;
        try {
            s.file = (s.folder ? *s.folder : PrefPath::Get()) / kFileName;
        } catch (const std::exception& e) {
            Log::Warning(std::string(e.what()) + "; analytics events are not kept");
        }
    }
    return s.file;
}

bool Append(const fs::path& file, const std::string& line) {
    std::error_code ec;
    // An error here is ignored: if the folder is really missing, the open below fails and reports
    // it.
    fs::create_directories(file.parent_path(), ec);
    // One write of the whole line in append mode: lines of concurrent runs never interleave.
    FILE* out = std::fopen(file.c_str(), "ab");
    if (!out) return false;
    bool ok = std::fwrite(line.data(), 1, line.size(), out) == line.size();
    // fclose stands first so that the file is closed after a short write too; its result counts
    // because buffered bytes may fail only when flushed.
    return std::fclose(out) == 0 && ok;
}
}  // namespace

void Initialize() {
    state().initialized = true;
}
bool isInitialized() {
    return state().initialized;
}
void SetLimitUserTracking(bool limit) {
    state().limited = limit;
}
bool limitUserTracking() {
    return state().limited;
}

AnalyticsResult CustomEvent(std::string_view name, const AnalyticsData& data) {
    State& s = state();
    if (!s.initialized) return AnalyticsResult::NotInitialized;
    if (name.empty()) {
        Log::Warning("analytics event without a name dropped");
        return AnalyticsResult::InvalidName;
    }
    nlohmann::json line;
    line["event"] = std::string(name);
    nlohmann::json fields = nlohmann::json::object();
    for (auto& [key, value] : data) fields[key] = ToJson(value);
    line["data"] = std::move(fields);
    line["version"] = Platform::applicationVersion();
    if (!s.limited) {
        // The id is drawn at the first unlimited event and then kept, so switching the limit on
        // and off within a run does not change it.
        if (s.session.empty()) s.session = NewSessionId();
        line["time"] = UtcNow();
        line["session"] = s.session;
        line["platform"] = PlatformKindName(Platform::kind());
        line["language"] = Platform::deviceLanguage();
    }
    const fs::path& file = LogFile();
    // Invalid UTF-8 in a string must not cost the event: replace it rather than throw.
    std::string text = line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) + "\n";
    // An empty path means LogFile has already warned, so only a failed append warns here. The flag
    // silences repeats until a write succeeds or UseFolder clears it.
    if (file.empty() || !Append(file, text)) {
        if (!s.warnedWrite && !file.empty())
            Log::Warning("could not append analytics event '" + std::string(name) + "' to '" +
                         file.string() + "'");
        s.warnedWrite = true;
        return AnalyticsResult::WriteFailed;
    }
    s.warnedWrite = false;
    return AnalyticsResult::Ok;
}

fs::path file() {
    return LogFile();
}

void UseFolder(const fs::path& folder) {
    State& s = state();
    s.folder = folder.empty() ? std::nullopt : std::optional<fs::path>(folder);
    s.fileKnown = false;
    s.warnedWrite = false;
}

// Leaves the chosen folder and log file as they are. The emptied session makes the next unlimited
// event draw a new id.
void Reset() {
    State& s = state();
    s.initialized = false;
    s.limited = false;
    s.session.clear();
}

}  // namespace engine::Analytics
