// Integers and strings by key, kept in one JSON file. Every change is on disk, written
// atomically, when the call returns. A file that cannot be read back (truncated, garbage,
// empty, wrong value types) is set aside as <file>.damaged-<n>, one warning names it, and
// the store starts empty: the game goes on from its defaults.
#pragma once
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

namespace engine {

class PrefsStore {
public:
    // Reads the file at once. An empty path keeps the values in memory only.
    explicit PrefsStore(std::filesystem::path file);

    // The default when the key is absent or holds the other kind of value (the latter
    // also logs a warning: it is a wrong call).
    int GetInt(std::string_view key, int defaultValue = 0) const;
    std::string GetString(std::string_view key, std::string_view defaultValue = "") const;
    // Replaces any value of the key, of either kind. An empty key throws engine::Error.
    void SetInt(std::string_view key, int value);
    void SetString(std::string_view key, std::string_view value);
    bool HasKey(std::string_view key) const;
    void DeleteKey(std::string_view key);
    void DeleteAll();
    // Writes the file if a change is not on disk yet (after a failed write).
    void Save();

    const std::filesystem::path& file() const { return file_; }

private:
    using Value = std::variant<int, std::string>;
    void Load();
    // Reads the file into the values; what is wrong with it, if anything.
    std::optional<std::string> Read();
    void SetAside(const std::string& reason);
    void Change(std::string_view key, Value value);
    static void CheckKey(std::string_view key);

    std::filesystem::path file_;
    std::map<std::string, Value, std::less<>> values_;
    bool unsaved_ = false;
    bool warnedSaveFailure_ = false;
};

}  // namespace engine
