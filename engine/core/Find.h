// Finding components among the loaded objects, in scene order and depth first.
#pragma once
#include <vector>
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"

namespace engine {

template <class T>
T* FindObjectOfType(bool includeInactive = false) {
    for (auto& scene : Runtime::current().scenes())
        for (auto& root : scene->roots())
            if (T* t = root->GetComponentInChildren<T>(includeInactive)) return t;
    return nullptr;
}

template <class T>
std::vector<T*> FindObjectsOfType(bool includeInactive = false) {
    std::vector<T*> out;
    for (auto& scene : Runtime::current().scenes())
        for (auto& root : scene->roots()) {
            auto found = root->GetComponentsInChildren<T>(includeInactive);
            out.insert(out.end(), found.begin(), found.end());
        }
    return out;
}

// A root object by name in any loaded scene, or null.
GameObject* FindRootObject(std::string_view name);

}  // namespace engine
