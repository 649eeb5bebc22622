// What the fuzz targets share: a scratch folder of their own, and the checks every message
// must pass whatever the input (valid UTF-8, a bounded length).
#pragma once
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>
#include "engine/core/Log.h"
#include "engine/core/Utf8.h"

namespace fuzz {

// A fresh folder under the system's temporary folder, made once per process.
inline const std::filesystem::path& Scratch() {
    static const std::filesystem::path dir = [] {
        std::string pattern = (std::filesystem::temp_directory_path() / "le-fuzz-XXXXXX").string();
        if (!mkdtemp(pattern.data())) std::abort();
        return std::filesystem::path(pattern);
    }();
    return dir;
}

inline void WriteFile(const std::filesystem::path& path, const uint8_t* data, size_t size) {
    std::filesystem::create_directories(path.parent_path());
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) std::abort();
    if (size > 0 && std::fwrite(data, 1, size, f) != size) std::abort();
    std::fclose(f);
}

// A finding: the message is printed and the run stops, so libFuzzer keeps the input.
[[noreturn]] inline void Fail(std::string_view what, std::string_view message) {
    std::fprintf(stderr, "fuzz finding: %.*s: %s\n", static_cast<int>(what.size()), what.data(),
                 engine::Utf8::Excerpt(message, 400).c_str());
    std::abort();
}

// Every message a bad input causes is valid UTF-8 and, when it quotes the input, short.
inline void CheckMessage(std::string_view message, size_t maxBytes) {
    if (!engine::Utf8::IsValid(message)) Fail("a message that is not UTF-8", message);
    if (message.size() > maxBytes) Fail("a message longer than its bound", message);
}

inline void CheckMessages(const engine::LogCapture& log, size_t maxBytes) {
    for (const engine::LogEntry& e : log.entries()) CheckMessage(e.message, maxBytes);
}

}  // namespace fuzz
