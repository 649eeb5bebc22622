// What the game may ask about the platform it runs on: its kind, the application's
// version, the installer that installed it, the device's language; and quitting.
// Tests and the headless runner can stand in for another platform with the overrides.
#pragma once
#include <optional>
#include <string>
#include "engine/platform/PlatformKind.h"

namespace engine::Platform {

// The platform this build was compiled for, unless overridden.
PlatformKind kind();
void OverrideKind(std::optional<PlatformKind> kind);

// The application's version ("0.1.0"), as the build set it.
std::string applicationVersion();

// The package name of the store app that installed the game ("com.android.vending");
// empty on desktop and the web, where nothing installs it.
std::string installerName();
void OverrideInstallerName(std::optional<std::string> installer);

// The English name of the user's preferred language ("English", "German"), or "Unknown"
// when the platform does not say or the language has no name here (docs/services.md).
std::string deviceLanguage();
void OverrideDeviceLanguage(std::optional<std::string> language);

// Asks the main loop to end after the current frame.
void Quit();

}  // namespace engine::Platform
