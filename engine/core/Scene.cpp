/*
 * Frees a scene's roots one by one from the last, and finds a root by name, the first match in
 * scene order or null.
 */
#include "engine/core/Scene.h"

#include "engine/core/GameObject.h"

namespace engine {

Scene::~Scene() {
    while (!roots_.empty()) roots_.pop_back();
}

}  // namespace engine

#include "engine/core/Find.h"

namespace engine {
GameObject* FindRootObject(std::string_view name) {
    for (auto& scene : Runtime::current().scenes())
        for (auto& root : scene->roots())
            if (root->name == name) return root.get();
    return nullptr;
}
}  // namespace engine
