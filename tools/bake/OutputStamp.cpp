/*
 * Keeps a small JSON stamp of a bake's input hash and output names, and uses it to skip or clean
 * up work. ReadStamp feeds both the up-to-date check and, through its caller, RemoveStale, so an
 * old stamp has to be read before WriteStamp replaces it.
 */
#include "tools/bake/OutputStamp.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <fstream>
#include <stdexcept>

#include "tools/bake/ContentHash.h"

namespace bake {

std::optional<OutputStamp> ReadStamp(const std::filesystem::path& file) {
    std::error_code ec;
    if (!std::filesystem::is_regular_file(file, ec)) return std::nullopt;
    try {
        const auto json = nlohmann::json::parse(ReadFileBytes(file));
        OutputStamp stamp;
        // A missing key or a value of the wrong type throws here too, so a half-valid stamp counts
        // as no stamp.
        stamp.hash = json.at("hash").get<std::string>();
        stamp.outputs = json.at("outputs").get<std::vector<std::string>>();
        return stamp;
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

void WriteStamp(const OutputStamp& stamp, const std::filesystem::path& file) {
    const nlohmann::json json = {{"hash", stamp.hash}, {"outputs", stamp.outputs}};
    WriteFileAtomically(file, json.dump() + "\n");
}

bool IsUpToDate(const std::filesystem::path& stampFile, const std::string& hash) {
    const auto stamp = ReadStamp(stampFile);
    if (!stamp || stamp->hash != hash) return false;
    std::error_code ec;
    // An empty output list passes, leaving the hash alone to decide.
    return std::all_of(stamp->outputs.begin(), stamp->outputs.end(), [&](const std::string& name) {
        return std::filesystem::is_regular_file(stampFile.parent_path() / name, ec);
    });
}

void RemoveStale(const std::optional<OutputStamp>& old, const std::vector<std::string>& kept,
                 const std::filesystem::path& folder) {
    if (!old) return;
    for (const auto& name : old->outputs) {
        if (std::find(kept.begin(), kept.end(), name) != kept.end()) continue;
        // Only plain names are ours to remove; a doctored stamp cannot reach outside the folder.
        if (name.find('/') != std::string::npos || name.find('\\') != std::string::npos ||
            name == "..")
            continue;
        std::error_code ec;
        std::filesystem::remove(folder / name, ec);
    }
}

void WriteFileAtomically(const std::filesystem::path& file, const std::string& bytes) {
    const auto temporary = std::filesystem::path(file.string() + ".tmp");
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        // Flushing first brings a late write error, such as a full disk, into the stream state
        // before it is tested. The enclosing block then closes the file, which Windows needs
        // before a rename.
        out.flush();
        if (!out) throw std::runtime_error(file.string() + ": could not be written");
    }
    std::error_code ec;
    std::filesystem::rename(temporary, file, ec);
    if (ec) {
        std::filesystem::remove(temporary, ec);
        throw std::runtime_error(file.string() + ": could not be written (" + ec.message() + ")");
    }
}

}  // namespace bake
