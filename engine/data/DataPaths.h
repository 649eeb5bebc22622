// Where the game's data lives: a list of roots searched in order (the build's generated
// data first, then the source data/ folder). Paths in data files are relative to a root,
// with '/' separators, and never leave it.
#pragma once
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>
#include <nlohmann/json.hpp>

namespace engine::DataPaths {

void SetRoots(std::vector<std::filesystem::path> roots);
const std::vector<std::filesystem::path>& roots();
// The roots of this build: the generated data folder, then the source data folder
// (compiled in), unless LE_DATA_DIR / LE_BUILD_DATA_DIR in the environment say otherwise.
void UseDefaultRoots(const std::string& buildDataDir, const std::string& sourceDataDir);
// For programs whose only options are "--data DIR"...: the roots given, or the default
// roots when none are. Anything else is refused: `error` names it and the result is false.
bool UseRootsFromArguments(int argc, char** argv, const std::string& buildDataDir,
                           const std::string& sourceDataDir, std::string& error);

// The file in the first root that has it; nothing when no root has it or when the path
// is absolute or climbs out with "..".
std::optional<std::filesystem::path> Resolve(std::string_view relative);
bool Exists(std::string_view relative);
// Throws engine::Error naming the path and the roots searched.
std::filesystem::path ResolveOrThrow(std::string_view relative);
std::string ReadText(std::string_view relative);
std::vector<unsigned char> ReadBytes(std::string_view relative);
// Parses a JSON file; a syntax error, a number out of range or nesting beyond the data
// limits names the file, line and column.
nlohmann::json ReadJson(std::string_view relative);
// Every file below a folder of the roots (relative paths, sorted, without duplicates).
std::vector<std::string> List(std::string_view folder, std::string_view extension);

}  // namespace engine::DataPaths
