// A 64-bit fingerprint of the inputs of one output (source bytes, their names, the tool
// itself), stored beside the output so that a bake only rewrites what changed.
#pragma once
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

namespace bake {

class ContentHash {
public:
    ContentHash& Add(std::string_view bytes);
    // Adds the file's name (relative to `base`) and its bytes.
    ContentHash& AddFile(const std::filesystem::path& file, const std::filesystem::path& base);
    std::string Hex() const;

private:
    // FNV-1a: change detection only, nothing adversarial.
    uint64_t value_ = 0xcbf29ce484222325ull;
};

std::string ReadFileBytes(const std::filesystem::path& file);

// The running tool's identity: a hash of its own executable where the platform shows it, so a
// rebuilt bake rebakes everything it may now draw differently.
std::string ToolFingerprint(const char* argv0);

}  // namespace bake
