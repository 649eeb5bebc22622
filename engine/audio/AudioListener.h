// The ears of the scene: placed sources are heard from this object's position and rotation.
// One is heard; a second active listener is ignored with a warning.
#pragma once
#include "engine/core/Component.h"

namespace engine {

class AudioListener final : public Component {
    ENGINE_CLASS(AudioListener, Component)
public:
    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace engine
