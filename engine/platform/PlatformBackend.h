// What a platform backend provides to the platform services: the per-user data folder,
// handing a link to the system, the user's preferred locales. One backend file implements
// these (engine/platform/sdl/ on every target SDL serves); nothing else calls them.
#pragma once
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace engine::PlatformBackend {

// The writable per-user folder for this organisation and application, created when
// missing; nothing when the platform has none.
std::optional<std::filesystem::path> UserDataFolder(const char* organisation,
                                                    const char* application);
// Hands the link to the system's browser; false with a reason when it refused.
bool OpenURL(const std::string& url, std::string& failure);
// Locales the user prefers, most preferred first, as "language" or "language_COUNTRY"
// ("en", "de_DE"); empty when the platform does not say.
std::vector<std::string> PreferredLocales();

}  // namespace engine::PlatformBackend
