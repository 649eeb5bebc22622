// Which platform the game runs on, as scene data names it (PlatformDependent lists,
// store choices). The three desktop players are the "standalone" ones.
#pragma once
#include "engine/data/FieldTraits.h"

namespace engine {

enum class PlatformKind {
    LinuxPlayer,
    WindowsPlayer,
    OSXPlayer,
    IPhonePlayer,
    Android,
    WebGLPlayer,
    Other,
};

const char* PlatformKindName(PlatformKind kind);

}  // namespace engine

ENGINE_ENUM_NAMES(engine::PlatformKind, {engine::PlatformKind::LinuxPlayer, "LinuxPlayer"},
                  {engine::PlatformKind::WindowsPlayer, "WindowsPlayer"},
                  {engine::PlatformKind::OSXPlayer, "OSXPlayer"},
                  {engine::PlatformKind::IPhonePlayer, "IPhonePlayer"},
                  {engine::PlatformKind::Android, "Android"},
                  {engine::PlatformKind::WebGLPlayer, "WebGLPlayer"},
                  {engine::PlatformKind::Other, "Other"})
