// The player's preferences: integers and strings by key that survive restarts (level
// progress, language, exhibition mode). One store per process, in prefs.json under the
// pref path; every change is on disk when the call returns (see PrefsStore).
#pragma once
#include <filesystem>
#include <string>
#include <string_view>

namespace engine::PlayerPrefs {

inline constexpr const char* kFileName = "prefs.json";

// The default when the key is absent.
int GetInt(std::string_view key, int defaultValue = 0);
void SetInt(std::string_view key, int value);
std::string GetString(std::string_view key, std::string_view defaultValue = "");
void SetString(std::string_view key, std::string_view value);
bool HasKey(std::string_view key);
void DeleteKey(std::string_view key);
void DeleteAll();
// Retries a write that failed earlier; changes are otherwise saved as they are made.
void Save();

// The store's file; empty when the platform has no pref path (values then live in
// memory only, after one warning).
std::filesystem::path file();
// From now on the store is prefs.json in this folder, read afresh (tests, the headless
// runner's --prefs). An empty path goes back to the pref path.
void UseFolder(const std::filesystem::path& folder);

}  // namespace engine::PlayerPrefs
