/*
 * Builds a map from animation names to assets and answers lookups from it. Fill registers the
 * listed assets first, then the .json files of each folder, collecting problems on the way and
 * throwing them together at the end. It runs from Awake, or from a lookup that comes earlier, and
 * filled_ keeps it from running twice.
 */
#include "game/animation/AnimationManager.h"

#include "engine/core/Error.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/data/DataPaths.h"
#include "engine/data/FieldTraits.h"
#include "game/animation/SpriteAnimation.h"
#include "game/core/GameScene.h"

namespace game {

ENGINE_REGISTER(AnimationManager)

void AnimationManager::Reflect(engine::Reflector<AnimationManager>& r) {
    r.Field("allAnimations", &AnimationManager::allAnimations)
        .Field("animationFolders", &AnimationManager::animationFolders);
}

AnimationManager* AnimationManager::current() {
    if (AnimationManager* m = GameScene::animationManager()) return m;
    return latest_.get();
}

void AnimationManager::Awake() {
    latest_ = this;
    Fill();
}

void AnimationManager::OnDestroy() {
    // A newer manager may have taken latest_ over since; it must stay current when this one goes.
    if (latest_.get() == this) latest_ = nullptr;
}

namespace {
std::string SourceName(const SpriteAnimation& a) {
    return a.path.empty() ? "'" + a.name + "' (made by code)" : a.path;
}
}  // namespace

void AnimationManager::Register(SpriteAnimation* animation) {
    if (!animation) throw engine::Error("AnimationManager: cannot register no animation");
    const std::string& key = animation->cachedName();
    // emplace leaves an existing entry alone, so the first holder keeps the name and sourceOf_
    // still tells where it came from.
    auto [it, inserted] = allAnimationsByName.emplace(key, animation);
    if (!inserted) {
        if (it->second == animation) return;  // the same asset listed twice
        throw engine::Error("AnimationManager on '" + gameObject()->path() + "': the name '" + key +
                            "' is taken twice: by " + sourceOf_[key] + " and by " +
                            SourceName(*animation));
    }
    sourceOf_[key] = SourceName(*animation);
}

void AnimationManager::Fill() {
    if (filled_) return;
    // Set before the work, so a fill that throws is not repeated: names already registered stay,
    // and an Awake after an early lookup does not report the problems again.
    filled_ = true;
    std::string problems;
    auto note = [&problems](const std::string& p) {
        problems += (problems.empty() ? "" : "\n") + p;
    };
    std::string where = "AnimationManager on '" + gameObject()->path() + "'";
    for (size_t i = 0; i < allAnimations.size(); ++i) {
        if (!allAnimations[i]) {
            note(where + ": allAnimations[" + std::to_string(i) + "] is not set");
            continue;
        }
        // Caught per entry, so one bad asset does not keep the rest out.
        try {
            Register(allAnimations[i].get());
        } catch (const std::exception& e) {
            note(e.what());
        }
    }
    for (const std::string& folder : animationFolders) {
        std::vector<std::string> files = engine::DataPaths::List(folder, ".json");
        if (files.empty())
            note(where + ": animationFolders names '" + folder + "', which holds no .json file");
        for (const std::string& file : files) {
            try {
                Register(engine::AssetCache::current().Load<SpriteAnimation>(file));
            } catch (const std::exception& e) {
                note(e.what());
            }
        }
    }
    // Thrown only now, one problem after another on new lines, when everything that could be
    // registered is in the map.
    if (!problems.empty()) throw engine::Error(problems);
}

SpriteAnimation* AnimationManager::FindAnimation(const std::string& animationName) {
    if (!filled_) {
        try {
            Fill();
        } catch (const std::exception& e) {
            // Asked before its own creation: the problems are reported here, once, and the
            // asker gets the animations that did load.
            engine::Log::Error(e.what());
        }
    }
    // Uses find rather than [], which would add a null entry for an unknown name.
    auto it = allAnimationsByName.find(animationName);
    return it == allAnimationsByName.end() ? nullptr : it->second;
}

SpriteAnimation* AnimationManager::GetAnimationByName(const std::string& animationName) {
    if (SpriteAnimation* a = FindAnimation(animationName)) return a;
    throw engine::Error("AnimationManager on '" + gameObject()->path() +
                        "': no animation is named '" + animationName + "'");
}

}  // namespace game
