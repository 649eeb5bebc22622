// The version label: the application's version and the build's source revision.
#pragma once
#include <string>
#include "engine/core/Component.h"

namespace game {

class UIVersionString : public engine::Component {
    ENGINE_CLASS(UIVersionString, engine::Component)
public:
    static constexpr size_t kCommitLength = 10;
    // "0.1.0 / 1a2b3c4d5e" from the version and the "commit" text ("0" when absent).
    static std::string VersionText();
    static void Reflect(engine::Reflector<UIVersionString>& r);
    void Awake() override;
};

}  // namespace game
