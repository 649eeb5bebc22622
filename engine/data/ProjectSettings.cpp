/*
 * Turns project.json into one process-wide settings object, held in a slot that Get, Reload and
 * Set share. Get parses on the first call, Reload empties the slot so that the next Get parses
 * again, and Set fills it directly without going through Parse's checks. The name lookups give a
 * position in a list, and KnownSortingLayer wraps one of them as a check on field data.
 */
#include "engine/data/JsonExcerpt.h"
#include "engine/data/ProjectSettings.h"

#include <memory>
#include "engine/core/Error.h"
#include "engine/data/DataPaths.h"
#include "engine/data/LoadContext.h"

namespace engine {
namespace {
std::unique_ptr<ProjectSettings>& Current() {
    static std::unique_ptr<ProjectSettings> settings;
    return settings;
}

// A missing key keeps its default, while a key of the wrong type throws, so a typing mistake in
// the file is not mistaken for an absent setting.
ProjectSettings Parse(const nlohmann::json& j) {
    ProjectSettings s;
    s.raw = j;
    auto strings = [&](const char* key, std::vector<std::string>& out) {
        if (!j.contains(key)) return;
        if (!j[key].is_array()) throw Error(std::string("project.json: \"") + key + "\" must be a list of names");
        for (auto& v : j[key]) {
            if (!v.is_string()) throw Error(std::string("project.json: \"") + key + "\" must be a list of names");
            out.push_back(v.get<std::string>());
        }
    };
    if (j.contains("firstScene")) {
        if (!j["firstScene"].is_string()) throw Error("project.json: \"firstScene\" must be a scene name");
        s.firstScene = j["firstScene"].get<std::string>();
    }
    strings("layers", s.layers);
    strings("sortingLayers", s.sortingLayers);
    // Runs after reading, so an explicit empty list ends up the same as a missing one and index 0
    // exists in both lists.
    if (s.layers.empty()) s.layers.push_back("Default");
    if (s.sortingLayers.empty()) s.sortingLayers.push_back("Default");
    if (s.layers.size() > 32) throw Error("project.json: at most 32 layers");
    return s;
}
}  // namespace

const ProjectSettings& ProjectSettings::Get() {
    auto& c = Current();
    if (!c) {
        nlohmann::json j = DataPaths::Exists("project.json") ? DataPaths::ReadJson("project.json")
                                                              : nlohmann::json::object();
        // Parse finishes before the slot is assigned: if it throws, the slot stays empty and the
        // next Get tries again.
        c = std::make_unique<ProjectSettings>(Parse(j));
    }
    return *c;
}

// References handed out by an earlier Get end here, and likewise in Set, so callers must fetch the
// settings again.
void ProjectSettings::Reload() { Current().reset(); }
void ProjectSettings::Set(ProjectSettings settings) {
    Current() = std::make_unique<ProjectSettings>(std::move(settings));
}

// The first match wins: with layers Default, UI, UI the name UI gives 1. The comparison is
// case-sensitive.
int ProjectSettings::LayerFromName(std::string_view name) const {
    for (size_t i = 0; i < layers.size(); ++i)
        if (layers[i] == name) return static_cast<int>(i);
    return -1;
}

int ProjectSettings::SortingLayerIndex(std::string_view name) const {
    for (size_t i = 0; i < sortingLayers.size(); ++i)
        if (sortingLayers[i] == name) return static_cast<int>(i);
    return -1;
}

FieldRange KnownSortingLayer() {
    // The settings are fetched when a value is checked, not when the range is made, so a range
    // kept in a field's reflection data follows later Reload and Set calls.
    return FieldRange::Checked([](const nlohmann::json& v) -> std::string {
        if (!v.is_string()) return "";  // the type check reports it
        // Get may throw on a broken project.json; its text then becomes this check's message
        // instead of escaping through the caller.
        try {
            const ProjectSettings& s = ProjectSettings::Get();
            if (s.SortingLayerIndex(v.get_ref<const std::string&>()) >= 0) return "";
            std::string listed;
            for (auto& name : s.sortingLayers) listed += (listed.empty() ? "" : ", ") + name;
            return "sorting layer " + JsonExcerpt(v) + " is not listed in project.json (" +
                   listed + ")";
        } catch (const std::exception& e) {
            return e.what();
        }
    });
}

}  // namespace engine
