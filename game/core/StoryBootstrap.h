// Starts the story until the start screen exists: loads the story scene beside the global
// objects and jumps to the level to play — the runner's --level, else the stored progress
// (the last level once the story is finished).
#pragma once
#include <string>
#include "engine/core/Component.h"

namespace game {

class StoryBootstrap : public engine::Component {
    ENGINE_CLASS(StoryBootstrap, engine::Component)
public:
    std::string storyScene = "scene";

    static void Reflect(engine::Reflector<StoryBootstrap>& r);
    void Start() override;

    // The level a start goes to: LaunchOptions::level() when set, else the stored progress,
    // kept inside 0 .. levelCount - 1.
    static int LevelToStart(int levelCount);
};

}  // namespace game
