// The preferences loader on any bytes: it never crashes, a file it cannot take is set aside
// with one short warning, and a file it takes reads back the same after a save.
#include <cstdint>
#include <filesystem>
#include "FuzzSupport.h"
#include "engine/prefs/PrefsStore.h"

namespace fs = std::filesystem;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const fs::path dir = fuzz::Scratch() / "prefs";
    std::error_code ec;
    fs::remove_all(dir, ec);
    const fs::path file = dir / "prefs.json";
    fuzz::WriteFile(file, data, size);

    engine::LogCapture log;
    engine::PrefsStore store(file);
    // The warning names the folder twice (the file and where it went) and quotes a little.
    fuzz::CheckMessages(log, 2 * dir.string().size() + 400);
    if (log.Count(engine::LogLevel::Warning) > 1) fuzz::Fail("more than one warning", "");
    const bool setAside = log.Count(engine::LogLevel::Warning) == 1;
    if (setAside == fs::exists(file))
        fuzz::Fail("a damaged file left in place, or a good one moved", "");
    if (setAside) return 0;

    // What was taken survives a write and a read.
    store.SetString("fuzz-check", "1");
    engine::PrefsStore again(file);
    if (log.Count(engine::LogLevel::Warning) != 0)
        fuzz::Fail("a saved file does not read back", "");
    if (again.GetString("fuzz-check") != "1") fuzz::Fail("a saved value is lost", "");
    return 0;
}
