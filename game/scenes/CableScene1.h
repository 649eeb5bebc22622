// The first cable sub-scene: the first plug-in that the player lets go of shows the title,
// every later one goes on to the next cable; once the title was shown, each plug-in flips
// the picture. Bound to the cable plug's designer events in the scene data.
#pragma once
#include "engine/core/Component.h"

namespace game {

class CableScene1 : public engine::Component {
    ENGINE_CLASS(CableScene1, engine::Component)
public:
    bool titleShown = false;

    // The plug was let go of plugged in: ends the sub-scene by "title", later by "nextcable".
    void OnReleasePlugged();
    // The plug came close or plugged in.
    void OnPlug();

    static void Reflect(engine::Reflector<CableScene1>& r);
};

}  // namespace game
