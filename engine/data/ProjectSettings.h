// Project-wide data settings from data/project.json: the first scene, layer names,
// sorting layers, and the sections other modules read (physics, audio mixer groups).
#pragma once
#include <nlohmann/json.hpp>
#include "engine/data/FieldRange.h"
#include <string>
#include <string_view>
#include <vector>

namespace engine {

struct ProjectSettings {
    std::string firstScene;
    std::vector<std::string> layers;         // index = layer number
    std::vector<std::string> sortingLayers;  // drawing order, first at the back
    nlohmann::json raw;                      // the whole file, for other modules' sections

    // Loaded from "project.json" under the data roots on first use (defaults when absent:
    // layers "Default", sorting layer "Default").
    static const ProjectSettings& Get();
    // Forgets the loaded settings (tests change the data roots).
    static void Reload();
    // Tests may set them directly.
    static void Set(ProjectSettings settings);

    // The layer number of a name, or -1.
    int LayerFromName(std::string_view name) const;
    int SortingLayerIndex(std::string_view name) const;
};

// For sortingLayerName fields: the name must be one of the project's sorting layers.
FieldRange KnownSortingLayer();

}  // namespace engine
