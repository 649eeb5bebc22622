/*
 * Keeps a running 64-bit hash of strings and files, which the bake compares to tell whether an
 * output is current. The result depends on the order of the Add calls, so callers must feed the
 * same parts in the same order.
 */
#include "tools/bake/ContentHash.h"

#include <cstdio>
#include <fstream>
#include <sstream>

#include "tools/bake/SourceError.h"

namespace bake {

namespace {
// Bumped when the output formats change in a way the executable's bytes would not show.
constexpr std::string_view kFormatVersion = "bake-1";
}  // namespace

ContentHash& ContentHash::Add(std::string_view bytes) {
    for (unsigned char c : bytes) {
        value_ ^= c;
        value_ *= 0x100000001b3ull;
    }
    // A separator, so that ("ab","c") and ("a","bc") differ.
    value_ ^= 0xff;
    value_ *= 0x100000001b3ull;
    return *this;
}

ContentHash& ContentHash::AddFile(const std::filesystem::path& file,
                                  const std::filesystem::path& base) {
    // The path is hashed with forward slashes along with the bytes, so a renamed file counts as
    // changed.
    Add(file.lexically_relative(base).generic_string());
    return Add(ReadFileBytes(file));
}

std::string ContentHash::Hex() const {
    // Sixteen zero-padded digits and the terminator.
    char text[17];
    std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(value_));
    return text;
}

std::string ReadFileBytes(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) throw SourceError(file.string(), {}, "cannot be read");
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

std::string ToolFingerprint(const char* argv0) {
    ContentHash hash;
    hash.Add(kFormatVersion);
    std::error_code ec;
    // The first candidate that can be read is hashed whole, so a rebuilt tool whose bytes differ
    // makes every stamp out of date. If neither can be read, the fingerprint rests on the format
    // version alone.
    for (const std::filesystem::path& candidate :
         {std::filesystem::path("/proc/self/exe"), std::filesystem::path(argv0 ? argv0 : "")}) {
        if (candidate.empty() || !std::filesystem::is_regular_file(candidate, ec)) continue;
        std::ifstream in(candidate, std::ios::binary);
        if (!in) continue;
        std::ostringstream bytes;
        bytes << in.rdbuf();
        hash.Add(bytes.str());
        break;
    }
    return hash.Hex();
}

}  // namespace bake
