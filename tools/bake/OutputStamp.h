// What a bake leaves beside its outputs: the hash of the inputs they were made from and the
// list of files they are, so an unchanged source is skipped and a removed one is cleaned up.
#pragma once
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace bake {

struct OutputStamp {
    std::string hash;
    std::vector<std::string> outputs;  // file names in the stamp's folder
};

// Nothing when the stamp is missing or unreadable (the outputs are then simply rebaked).
std::optional<OutputStamp> ReadStamp(const std::filesystem::path& file);
void WriteStamp(const OutputStamp& stamp, const std::filesystem::path& file);

// True when the stamp holds `hash` and every output it lists exists.
bool IsUpToDate(const std::filesystem::path& stampFile, const std::string& hash);

// Removes the outputs listed in an old stamp that a new bake no longer makes.
void RemoveStale(const std::optional<OutputStamp>& old, const std::vector<std::string>& kept,
                 const std::filesystem::path& folder);

// Writes through a temporary file and a rename, so a reader never sees half a file.
void WriteFileAtomically(const std::filesystem::path& file, const std::string& bytes);

}  // namespace bake
