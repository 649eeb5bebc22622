// The data loader on any bytes, as a scene file and as a template file: broken data gives
// an engine::Error (or logged errors) in short valid UTF-8, never a crash, and the game's
// frame goes on after what loaded.
#include <cstdint>
#include <filesystem>
#include "FuzzSupport.h"
#include "engine/core/Error.h"
#include "engine/core/Runtime.h"
#include "engine/data/DataPaths.h"
#include "engine/data/Instantiate.h"
#include "engine/data/SceneManager.h"

namespace fs = std::filesystem;

namespace {

// Loader messages name file, object, component and field, and list several errors: they
// are longer than one quote, but must not grow with the input.
constexpr size_t kMaxMessage = 64 * 1024;

void Expect(const engine::Error& e) {
    fuzz::CheckMessage(e.what(), kMaxMessage);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool rooted = [] {
        // The fuzzed files first; the game's own data behind them, so that they can refer
        // to real templates and assets.
        engine::DataPaths::SetRoots({fuzz::Scratch(), LE_BUILD_DATA_DIR, LE_SOURCE_DATA_DIR});
        engine::Log::SetPrintLevel(engine::LogLevel::Error);
        return true;
    }();
    (void)rooted;
    fuzz::WriteFile(fuzz::Scratch() / "scenes" / "fuzz.json", data, size);
    fuzz::WriteFile(fuzz::Scratch() / "templates" / "fuzz.json", data, size);

    engine::LogCapture log;
    {
        engine::Runtime runtime;
        try {
            engine::SceneManager::LoadScene("fuzz");
        } catch (const engine::Error& e) {
            Expect(e);
        }
        try {
            engine::Instantiate(engine::TemplateRef("templates/fuzz.json"));
        } catch (const engine::Error& e) {
            Expect(e);
        }
        runtime.StepFrame(1.0f / 60.0f);
        runtime.Shutdown();
    }
    fuzz::CheckMessages(log, kMaxMessage);
    return 0;
}
