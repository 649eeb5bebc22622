/*
 * Keeps preferences in a map in memory and mirrors them to a JSON file. Construction loads the
 * file through Load and Read, with SetAside taking over when the content is unusable. Setters go
 * through Change, which, like the deletions, marks the store unsaved and calls Save at once. Save
 * rewrites the whole map, and the unsaved mark outlives a failed write, so the next change or an
 * explicit Save tries again.
 */
#include "engine/prefs/PrefsStore.h"

#include <cstdint>
#include <exception>
#include <fstream>
#include <limits>
#include <nlohmann/json.hpp>
#include <sstream>
#include "engine/core/Error.h"
#include "engine/core/Log.h"
#include "engine/core/Utf8.h"
#include "engine/data/JsonExcerpt.h"
#include "engine/prefs/AtomicFile.h"

namespace engine {
namespace fs = std::filesystem;
namespace {
bool FitsInt(const nlohmann::json& v) {
    if (v.is_number_unsigned()) return v.get<std::uint64_t>() <= std::numeric_limits<int>::max();
    if (!v.is_number_integer()) return false;
    std::int64_t i = v.get<std::int64_t>();
    return i >= std::numeric_limits<int>::min() && i <= std::numeric_limits<int>::max();
}
}  // namespace

PrefsStore::PrefsStore(fs::path file) : file_(std::move(file)) {
    Load();
}

void PrefsStore::Load() {
    values_.clear();
    if (file_.empty()) return;
    std::error_code ec;
    if (!fs::exists(file_, ec)) return;  // a first start: nothing to read, nothing wrong
    // Whatever goes wrong while reading, the file is set aside and the game starts: a file
    // that stopped one start would stop every later one.
    try {
        if (std::optional<std::string> fault = Read()) SetAside(*fault);
    } catch (const std::exception& e) {
        values_.clear();
        SetAside(std::string("it cannot be read: ") + Utf8::Excerpt(e.what(), 200));
    }
}

// Entries are gathered in a local map and moved into values_ only at the end, so one bad entry
// rejects the whole file: nine good keys and one holding true load nothing.
std::optional<std::string> PrefsStore::Read() {
    std::ifstream in(file_, std::ios::binary);
    if (!in) return "it cannot be opened";
    std::ostringstream text;
    text << in.rdbuf();
    if (in.bad()) return "it cannot be read";
    const std::string contents = text.str();
    // Checked apart from the parse so that the warning can tell an empty file from a garbled one.
    if (contents.empty()) return "it is empty";

    // The last argument turns parse exceptions off; bad text comes back as a discarded value
    // instead.
    nlohmann::json json = nlohmann::json::parse(contents, nullptr, false);
    if (json.is_discarded()) return "it is not valid JSON";
    if (!json.is_object())
        return "it holds " + std::string(json.type_name()) + ", expected an object of keys";
    std::map<std::string, Value, std::less<>> read;
    for (auto& [key, value] : json.items()) {
        if (FitsInt(value))
            read.emplace(key, value.get<int>());
        else if (value.is_string())
            read.emplace(key, value.get<std::string>());
        else
            // Quoted in part: the value may be of any size and nesting.
            return "key '" + Utf8::Excerpt(key) + "' holds " + JsonExcerpt(value) +
                   ", expected a whole number or a string";
    }
    values_ = std::move(read);
    return std::nullopt;
}

void PrefsStore::SetAside(const std::string& reason) {
    fs::path aside;
    std::error_code ec;
    // Takes the first free number so that earlier damaged files are kept: with .damaged-1 and
    // .damaged-2 present, this one becomes .damaged-3.
    for (int n = 1;; ++n) {
        aside = file_;
        aside += ".damaged-" + std::to_string(n);
        if (!fs::exists(aside, ec)) break;
    }
    // The error_code form does not throw on a failed move, so the failure ends up in the warning
    // and the game still starts.
    fs::rename(file_, aside, ec);
    // A path is bytes to the system; the message must stay valid UTF-8 all the same.
    const std::string file = Utf8::Escape(file_.string());
    if (ec)
        Log::Warning("preferences file '" + file + "' is damaged (" + reason +
                     ") and could not be moved aside (" + ec.message() +
                     "); starting from defaults, the next save replaces it");
    else
        Log::Warning("preferences file '" + file + "' is damaged (" + reason + "); moved it to '" +
                     Utf8::Escape(aside.string()) + "' and starting from defaults");
}

// Guards writes only: the getters, HasKey and DeleteKey just look an empty key up.
void PrefsStore::CheckKey(std::string_view key) {
    if (key.empty()) throw Error("a preference key must not be empty");
}

int PrefsStore::GetInt(std::string_view key, int defaultValue) const {
    // The map's std::less<> comparator lets a string_view be looked up without building a
    // std::string.
    auto it = values_.find(key);
    if (it == values_.end()) return defaultValue;
    if (const int* v = std::get_if<int>(&it->second)) return *v;
    Log::Warning("preference '" + std::string(key) + "' holds a string, read as a whole number");
    return defaultValue;
}

std::string PrefsStore::GetString(std::string_view key, std::string_view defaultValue) const {
    auto it = values_.find(key);
    if (it == values_.end()) return std::string(defaultValue);
    if (const std::string* v = std::get_if<std::string>(&it->second)) return *v;
    Log::Warning("preference '" + std::string(key) + "' holds a whole number, read as a string");
    return std::string(defaultValue);
}

bool PrefsStore::HasKey(std::string_view key) const {
    return values_.find(key) != values_.end();
}

void PrefsStore::SetInt(std::string_view key, int value) {
    Change(key, value);
}

void PrefsStore::SetString(std::string_view key, std::string_view value) {
    Change(key, std::string(value));
}

void PrefsStore::Change(std::string_view key, Value value) {
    CheckKey(key);
    auto it = values_.find(key);
    // An equal value costs no disk write. The variant compares the kind as well, so replacing 1
    // with "1" counts as a change. Setting an equal value does not retry an earlier failed write
    // either; Save() does.
    if (it != values_.end() && it->second == value) return;
    if (it != values_.end())
        it->second = std::move(value);
    else
        values_.emplace(std::string(key), std::move(value));
    // Must be set before Save, which returns at once without it.
    unsaved_ = true;
    Save();
}

void PrefsStore::DeleteKey(std::string_view key) {
    auto it = values_.find(key);
    if (it == values_.end()) return;
    values_.erase(it);
    unsaved_ = true;
    Save();
}

void PrefsStore::DeleteAll() {
    if (values_.empty()) return;
    values_.clear();
    unsaved_ = true;
    Save();
}

void PrefsStore::Save() {
    // A memory-only store stops here, and its unsaved mark simply stays set.
    if (!unsaved_ || file_.empty()) return;
    nlohmann::json json = nlohmann::json::object();
    // A named reference, not a structured binding: clang 14 cannot capture bindings.
    for (auto& entry : values_) {
        const std::string& key = entry.first;
        // The lambda is compiled once for int and once for string, so each value is written as the
        // JSON type that Read accepts for it.
        std::visit([&](const auto& v) { json[key] = v; }, entry.second);
    }
    try {
        std::error_code ec;
        // An error here is not checked: if the folder is still missing, Write fails to create its
        // temporary file and reports that.
        fs::create_directories(file_.parent_path(), ec);
        AtomicFile::Write(file_, json.dump(2) + "\n");
        // Reached only when Write has not thrown. Clearing the warning flag as well lets a later
        // run of failures warn again.
        unsaved_ = false;
        warnedSaveFailure_ = false;
    } catch (const Error& e) {
        // One warning per run of failures: a full disk would otherwise warn on every change.
        if (!warnedSaveFailure_)
            Log::Warning(std::string(e.what()) + "; the preferences are kept in memory");
        warnedSaveFailure_ = true;
    }
}

}  // namespace engine
