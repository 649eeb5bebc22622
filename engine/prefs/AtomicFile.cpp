/*
 * Saves by writing a sibling temporary file and renaming it over the target, then syncing the
 * folder. A step that fails ends in Fail, which builds its message from errno, so errno is saved
 * before cleanup calls and put back afterwards.
 */
#include "engine/prefs/AtomicFile.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include "engine/core/Error.h"

namespace engine::AtomicFile {
namespace {
[[noreturn]] void Fail(const std::filesystem::path& file, const char* step) {
    throw Error("cannot save '" + file.string() + "': " + step + " failed (" +
                std::strerror(errno) + ")");
}

// The rename is only durable once the folder's own entry list has reached the disk.
void SyncFolder(const std::filesystem::path& file) {
    std::filesystem::path folder = file.parent_path();
    if (folder.empty()) folder = ".";
    int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY);
    if (fd < 0) Fail(file, "opening its folder");
    int rc = ::fsync(fd);
    // close may overwrite errno, so the value left by fsync is kept for the test and the message
    // below.
    int saved = errno;
    ::close(fd);
    errno = saved;
    // Some file systems cannot sync a folder; the data itself is already safe there.
    if (rc != 0 && errno != EINVAL && errno != ENOTSUP) Fail(file, "flushing its folder");
}
}  // namespace

void Write(const std::filesystem::path& file, std::string_view contents) {
    std::filesystem::path temporary = file;
    temporary += ".tmp";
    FILE* out = std::fopen(temporary.c_str(), "wb");
    if (!out) Fail(file, "creating the temporary file");
    // The chain stops at the first failing step. fflush must come before fsync, which can only
    // flush what has already left stdio's buffer.
    bool ok = std::fwrite(contents.data(), 1, contents.size(), out) == contents.size() &&
              std::fflush(out) == 0 && ::fsync(::fileno(out)) == 0;
    int saved = errno;
    // The stream is closed even after a failed write; its own error counts only when nothing
    // failed earlier, so the first cause is reported.
    if (std::fclose(out) != 0 && ok) {
        ok = false;
        saved = errno;
    }
    if (!ok) {
        std::remove(temporary.c_str());
        errno = saved;
        Fail(file, "writing the temporary file");
    }
    if (std::rename(temporary.c_str(), file.c_str()) != 0) {
        saved = errno;
        std::remove(temporary.c_str());
        errno = saved;
        Fail(file, "renaming the temporary file over it");
    }
    SyncFolder(file);
}

}  // namespace engine::AtomicFile
