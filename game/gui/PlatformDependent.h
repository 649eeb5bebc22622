// Removes an element (or one of its components) on the platforms where it makes no sense:
// a quit button on a phone, a full-screen switch on a tablet.
#pragma once
#include <vector>
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/platform/PlatformKind.h"

namespace game {

enum class PlatformDependentMode { ExcludeIn = 0, IncludeIn = 1 };

class PlatformDependent : public engine::Component {
    ENGINE_CLASS(PlatformDependent, engine::Component)
public:
    PlatformDependentMode mode = PlatformDependentMode::IncludeIn;
    std::vector<engine::PlatformKind> platforms;
    engine::Ref<engine::Component> targetComponent;

    static void Reflect(engine::Reflector<PlatformDependent>& r);
    void Awake() override;
};

}  // namespace game

ENGINE_ENUM_NAMES(game::PlatformDependentMode,
                  {game::PlatformDependentMode::ExcludeIn, "ExcludeIn"},
                  {game::PlatformDependentMode::IncludeIn, "IncludeIn"})
