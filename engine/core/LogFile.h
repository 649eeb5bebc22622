// A copy of the log in a file, so that a player can send what happened. Every run starts a
// fresh file; the files of the last few runs are kept beside it, the oldest dropped.
//   <folder>/looseends.log     this run
//   <folder>/looseends.1.log   the run before, .2 the one before that ...
#pragma once
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>

namespace engine {

class LogFile {
public:
    static constexpr const char* kBaseName = "looseends";
    static constexpr int kRunsKept = 5;

    // Moves the older runs' files along (keeping `runsKept` in all, this one included),
    // starts this run's file and copies every message written from now on into it, each
    // flushed as it is written. Throws engine::Error naming the file when the folder
    // cannot be made or the file cannot be opened; the console log goes on regardless.
    explicit LogFile(const std::filesystem::path& folder, int runsKept = kRunsKept);
    ~LogFile();
    LogFile(const LogFile&) = delete;
    LogFile& operator=(const LogFile&) = delete;

    const std::filesystem::path& path() const { return path_; }

    // The file of the run `age` runs ago (0: the newest).
    static std::filesystem::path RunFile(const std::filesystem::path& folder, int age);

private:
    std::filesystem::path path_;
    std::FILE* file_ = nullptr;
    int listener_ = 0;
};

}  // namespace engine
