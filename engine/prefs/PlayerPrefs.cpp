/*
 * Puts one process-wide PrefsStore behind free functions. Each call goes through Store(), which
 * creates the store on first use, and is forwarded to it; UseFolder replaces or drops the store
 * held in Slot(), which later calls then pick up.
 */
#include "engine/prefs/PlayerPrefs.h"

#include <memory>
#include "engine/core/Log.h"
#include "engine/platform/PrefPath.h"
#include "engine/prefs/PrefsStore.h"

namespace engine::PlayerPrefs {
namespace {
std::unique_ptr<PrefsStore>& Slot() {
    static std::unique_ptr<PrefsStore> store;
    return store;
}

// Opened on first use, so a pref path override set at start-up is honoured.
PrefsStore& Store() {
    auto& store = Slot();
    if (!store) {
        std::filesystem::path file;
        // A throw leaves the path empty, which PrefsStore takes as memory only. The store is
        // created all the same, so later calls find it and do not repeat the warning.
        try {
            file = PrefPath::Get() / kFileName;
        } catch (const std::exception& e) {
            Log::Warning(std::string(e.what()) + "; preferences will not outlive this run");
        }
        store = std::make_unique<PrefsStore>(file);
    }
    return *store;
}
}  // namespace

int GetInt(std::string_view key, int defaultValue) {
    return Store().GetInt(key, defaultValue);
}
void SetInt(std::string_view key, int value) {
    Store().SetInt(key, value);
}
std::string GetString(std::string_view key, std::string_view defaultValue) {
    return Store().GetString(key, defaultValue);
}
void SetString(std::string_view key, std::string_view value) {
    Store().SetString(key, value);
}
bool HasKey(std::string_view key) {
    return Store().HasKey(key);
}
void DeleteKey(std::string_view key) {
    Store().DeleteKey(key);
}
void DeleteAll() {
    Store().DeleteAll();
}
void Save() {
    Store().Save();
}
std::filesystem::path file() {
    return Store().file();
}

void UseFolder(const std::filesystem::path& folder) {
    if (folder.empty()) {
        // Nothing is opened here: the next call to Store() builds a new store and asks for the
        // pref path again.
        Slot().reset();
        return;
    }
    Slot() = std::make_unique<PrefsStore>(folder / kFileName);
}

}  // namespace engine::PlayerPrefs
