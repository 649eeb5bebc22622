#include "engine/platform/Platform.h"

#include "engine/core/Application.h"
#include "engine/platform/DeviceLanguage.h"
#include "engine/platform/PlatformBackend.h"

// The build passes the project's version; a build that does not is plainly marked.
#ifndef LE_APP_VERSION
#define LE_APP_VERSION "0.0.0-unversioned"
#endif

namespace engine {

const char* PlatformKindName(PlatformKind kind) {
    for (auto& [value, name] : EnumNames<PlatformKind>::values())
        if (value == kind) return name;
    return "Other";
}

namespace Platform {
namespace {
struct Overrides {
    std::optional<PlatformKind> kind;
    std::optional<std::string> installer;
    std::optional<std::string> language;
};
Overrides& overrides() {
    static Overrides o;
    return o;
}

constexpr PlatformKind CompiledKind() {
#if defined(__EMSCRIPTEN__)
    return PlatformKind::WebGLPlayer;
#elif defined(__ANDROID__)
    return PlatformKind::Android;
#elif defined(__APPLE__) && defined(__IPHONE_OS_VERSION_MIN_REQUIRED)
    return PlatformKind::IPhonePlayer;
#elif defined(__APPLE__)
    return PlatformKind::OSXPlayer;
#elif defined(_WIN32)
    return PlatformKind::WindowsPlayer;
#elif defined(__linux__)
    return PlatformKind::LinuxPlayer;
#else
    return PlatformKind::Other;
#endif
}
}  // namespace

PlatformKind kind() {
    return overrides().kind.value_or(CompiledKind());
}
void OverrideKind(std::optional<PlatformKind> kind) {
    overrides().kind = kind;
}

std::string applicationVersion() {
    return LE_APP_VERSION;
}

// Only the Android store apps install the game in a way worth asking about; this build
// has no Android bridge, so outside an override the answer is "nobody".
std::string installerName() {
    return overrides().installer.value_or("");
}
void OverrideInstallerName(std::optional<std::string> installer) {
    overrides().installer = std::move(installer);
}

std::string deviceLanguage() {
    if (overrides().language) return *overrides().language;
    std::vector<std::string> locales = PlatformBackend::PreferredLocales();
    return locales.empty() ? "Unknown" : LanguageNameOfLocale(locales.front());
}
void OverrideDeviceLanguage(std::optional<std::string> language) {
    overrides().language = std::move(language);
}

void Quit() {
    Application::Quit();
}

}  // namespace Platform
}  // namespace engine
