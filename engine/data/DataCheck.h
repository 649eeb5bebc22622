// Validates the game's data without running it: every scene, template and asset file is
// built (nothing wakes up) and every error found is listed, not just the first.
#pragma once
#include <string>
#include <vector>

namespace engine {

struct DataCheckResult {
    int filesChecked = 0;
    std::vector<std::string> errors;
};

// Checks the files under the current data roots. Needs a running Runtime (for the caches).
DataCheckResult CheckAllData();

}  // namespace engine
