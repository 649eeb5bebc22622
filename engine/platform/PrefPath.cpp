/*
 * Looks the player's data folder up anew at each call, so a changed override counts from the next
 * Get.
 */
#include "engine/platform/PrefPath.h"

#include "engine/core/Error.h"
#include "engine/platform/PlatformBackend.h"

namespace engine::PrefPath {
namespace {
constexpr const char* kOrganisation = "LooseEnds";
constexpr const char* kApplication = "LooseEnds";

// A function-local static is built on first use, so no static initialiser can reach it too early.
std::filesystem::path& Override() {
    static std::filesystem::path folder;
    return folder;
}
}  // namespace

std::filesystem::path Get() {
    if (!Override().empty()) return Override();
    if (auto folder = PlatformBackend::UserDataFolder(kOrganisation, kApplication)) return *folder;
    throw Error("this platform gives no folder for the player's data (preferences, analytics)");
}

void SetOverride(std::filesystem::path folder) {
    Override() = std::move(folder);
}

}  // namespace engine::PrefPath
