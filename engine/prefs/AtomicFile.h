// Replacing a file so that a crash or power loss at any moment leaves either the old
// contents or the new ones, never a mix: write a temporary file beside it, flush it to
// disk, rename it over the old one, then flush the folder that holds the name.
#pragma once
#include <filesystem>
#include <string_view>

namespace engine::AtomicFile {

// Throws engine::Error naming the file and the failing step. The temporary file is
// `file` + ".tmp"; a leftover one from an interrupted write is simply overwritten.
void Write(const std::filesystem::path& file, std::string_view contents);

}  // namespace engine::AtomicFile
