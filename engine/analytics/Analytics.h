// Analytics: named custom events with key/value data. Nothing is recorded before
// Initialize. On desktop each event becomes one JSON line appended to analytics.jsonl in
// the pref path; nothing goes over the network.
//
// Limited user tracking (SetLimitUserTracking(true)) keeps only what the event itself
// says: the event name, its data and the application version. Otherwise a line also
// carries the time (UTC), a random id of this run ("session"), the platform and the
// device language.
#pragma once
#include <filesystem>
#include <map>
#include <string>
#include <string_view>
#include <variant>

namespace engine {

using AnalyticsValue = std::variant<int, float, std::string, bool>;
using AnalyticsData = std::map<std::string, AnalyticsValue>;

enum class AnalyticsResult {
    Ok,
    NotInitialized,  // before Initialize: dropped, as it should be
    InvalidName,     // empty event name (warned)
    WriteFailed,     // the sink could not keep it (warned once per run of failures)
};

namespace Analytics {

inline constexpr const char* kFileName = "analytics.jsonl";

// Starts recording. Call SetLimitUserTracking first when tracking is to be limited from
// the first event on.
void Initialize();
bool isInitialized();
void SetLimitUserTracking(bool limit);
bool limitUserTracking();

AnalyticsResult CustomEvent(std::string_view name, const AnalyticsData& data = {});

// The log file; empty when the platform has no pref path.
std::filesystem::path file();
// Appends to analytics.jsonl in this folder from now on (tests, the runner); an empty
// path goes back to the pref path.
void UseFolder(const std::filesystem::path& folder);
// Back to the state of a fresh run: not initialised, tracking not limited, a new session.
void Reset();

}  // namespace Analytics
}  // namespace engine
