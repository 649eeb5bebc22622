// The folder where the game keeps what it writes for the player: preferences and the
// analytics log. Tests and the headless runner (--prefs DIR) point it elsewhere.
#pragma once
#include <filesystem>

namespace engine::PrefPath {

// The override when one is set, else the platform's per-user folder of "LooseEnds".
// Throws engine::Error when the platform has no such folder.
std::filesystem::path Get();
// An empty path goes back to the platform's folder. Stores already open keep their file;
// PlayerPrefs::UseFolder and Analytics::UseFolder switch them.
void SetOverride(std::filesystem::path folder);

}  // namespace engine::PrefPath
