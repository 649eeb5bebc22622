// The story scene's registry of frame-by-frame animations: scripts and controllers name
// animations as text and find them here. One per story scene; GameScene publishes it.
#pragma once
#include <string>
#include <unordered_map>
#include <vector>
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/data/Asset.h"

namespace game {

class SpriteAnimation;

class AnimationManager : public engine::Component {
    ENGINE_CLASS(AnimationManager, engine::Component)
public:
    // Designer-set: every animation the scene's scripts and objects may name.
    std::vector<engine::AssetRef<SpriteAnimation>> allAnimations;
    // Designer-set: data folders ("assets/animations") whose every .json file below is a
    // SpriteAnimation registered after allAnimations, in path order. The figure bake writes
    // its animations there, so a new animation needs no edit of the scene.
    std::vector<std::string> animationFolders;
    // Name → animation, case-sensitive; filled on creation.
    std::unordered_map<std::string, SpriteAnimation*> allAnimationsByName;

    static void Reflect(engine::Reflector<AnimationManager>& r);

    // The scene's manager: GameScene's when there is one, else the latest one created;
    // null when none is alive.
    static AnimationManager* current();

    // The animation of exactly this name; throws engine::Error naming the name and the
    // manager's object when there is none.
    SpriteAnimation* GetAnimationByName(const std::string& animationName);
    // The same without the error: null when there is none.
    SpriteAnimation* FindAnimation(const std::string& animationName);
    // Adds one animation under its name; throws engine::Error naming both files when the
    // name is taken (the first keeps it).
    void Register(SpriteAnimation* animation);
    // Fills the registry from allAnimations and the folders (once; later calls do nothing).
    // Every animation that can be registered is; the problems (a file that does not load, a
    // name taken twice, an empty entry) are thrown afterwards as one engine::Error.
    void Fill();

    void Awake() override;
    void OnDestroy() override;

private:
    bool filled_ = false;
    // Where each registered name came from, for the duplicate error.
    std::unordered_map<std::string, std::string> sourceOf_;
    static inline engine::Ref<AnimationManager> latest_;
};

}  // namespace game
