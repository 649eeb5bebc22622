// Loading and unloading scenes by name ("boot" is data/scenes/boot.json). Loads run to
// completion inside the call, so a run with the same input is the same run; the returned
// operation lets callers (and routines) wait for completion all the same.
#pragma once
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <nlohmann/json_fwd.hpp>
#include "engine/core/Event.h"

namespace engine {

class Scene;
class GameObject;

enum class LoadSceneMode { Single, Additive };

class SceneOperation {
public:
    SceneOperation() = default;
    bool isDone() const { return state_ && state_->done; }
    Scene* scene() const { return state_ ? state_->scene : nullptr; }
    // Runs at once when already done.
    void OnCompleted(std::function<void()> callback) const;

private:
    friend class SceneManager;
    struct State {
        bool done = false;
        Scene* scene = nullptr;
        std::vector<std::function<void()>> callbacks;
    };
    std::shared_ptr<State> state_ = std::make_shared<State>();
};

class SceneManager {
public:
    // Single unloads every other scene (objects kept across scenes stay) first.
    static SceneOperation LoadScene(std::string_view name, LoadSceneMode mode = LoadSceneMode::Single);
    // Builds a scene from JSON given directly (tests).
    static Scene& LoadSceneFromJson(std::string name, const nlohmann::json& json,
                                    LoadSceneMode mode = LoadSceneMode::Additive);
    static SceneOperation UnloadScene(std::string_view name);
    static Scene* GetSceneByName(std::string_view name);
    static bool IsSceneLoaded(std::string_view name);
    // Raised after a scene's objects have woken up.
    static Event<Scene*>& OnSceneLoaded();
    // Moves a root object into the scene that is never unloaded.
    static void PersistAcrossScenes(GameObject* object);
    static std::string ScenePath(std::string_view name);
};

}  // namespace engine
