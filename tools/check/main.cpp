// check: validates every file under the data folders, and the animation library against what
// the scene scripts play, and lists every error it finds.
//   check [--data DIR]...   (default: this build's generated data, then the source data/)
// Exits 0 when the data is sound, 1 when there are errors, 2 on bad usage.
#include <cstdio>
#include <string>
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/data/DataCheck.h"
#include "engine/data/DataPaths.h"
#include "tools/check/AnimationCheck.h"

int main(int argc, char** argv) {
    std::string error;
    if (!engine::DataPaths::UseRootsFromArguments(argc, argv, LE_BUILD_DATA_DIR,
                                                  LE_SOURCE_DATA_DIR, error)) {
        std::fprintf(stderr, "check: %s\nusage: check [--data DIR]...\n", error.c_str());
        return 2;
    }

    engine::LogCapture quiet;  // loading may log; the report below is what counts
    engine::DataCheckResult result;
    {
        engine::Runtime runtime;
        result = engine::CheckAllData();
        const auto animations = check::CheckAnimations();
        result.errors.insert(result.errors.end(), animations.errors.begin(),
                             animations.errors.end());
    }
    for (auto& e : result.errors) std::printf("%s\n", e.c_str());
    std::printf("check: %d files, %zu errors\n", result.filesChecked, result.errors.size());
    return result.errors.empty() ? 0 : 1;
}
