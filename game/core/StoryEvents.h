// What the story reports as it goes: entered sub-scenes and the endings taken. The
// headless runner's report listens; the game itself needs no listener.
#pragma once
#include <string>
#include "engine/core/Event.h"

namespace game::StoryEvents {

// The sub-scene's object name and its level (-1 when it is not a loadable level).
engine::Event<const std::string&, int>& OnSubSceneEntered();
// The ending sub-scene's object name and the ending's name, when an ending is accepted.
engine::Event<const std::string&, const std::string&>& OnEndingTaken();

}  // namespace game::StoryEvents
