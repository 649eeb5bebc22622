/*
 * Holds a tree of named groups whose settings combine from a group up to the root. The constructor
 * makes the master group, and AddGroup hangs each further one under a group that already exists,
 * so the parent links cannot form a cycle. Load checks a JSON list entry by entry and feeds it to
 * AddGroup, which makes the order of the list matter.
 */
#include "engine/audio/AudioMixer.h"

#include <nlohmann/json.hpp>

#include "engine/core/Error.h"

namespace engine {

// Multiplies the volumes up to the root: 0.5 under a parent of 0.8 under a master of 1 gives 0.4.
// One muted group on the way silences the result, and a negative volume counts as 0.
float AudioMixerGroup::gain() const {
    float g = 1;
    for (const AudioMixerGroup* group = this; group; group = group->parent_) {
        if (group->mute) return 0;
        g *= group->volume > 0 ? group->volume : 0;
    }
    return g;
}

AudioMixer::AudioMixer() {
    // The null parent ends the walk in gain().
    groups_.push_back(std::make_unique<AudioMixerGroup>(kMasterName, nullptr));
}

AudioMixerGroup* AudioMixer::Find(std::string_view name) {
    // An empty name means the master, so a group added without a parent hangs directly under it.
    if (name.empty()) return &master();
    for (auto& g : groups_) {
        if (g->name() == name) return g.get();
    }
    return nullptr;
}

AudioMixerGroup& AudioMixer::AddGroup(std::string name, std::string_view parent) {
    if (name.empty()) throw Error("Audio mixer: a group needs a name");
    if (Find(name)) throw Error("Audio mixer: there is already a group named '" + name + "'");
    AudioMixerGroup* up = Find(parent);
    if (!up) {
        throw Error("Audio mixer: group '" + name + "' names the parent '" + std::string(parent) +
                    "', which is not a group made before it");
    }
    // Held by unique_ptr, so the parent pointers and returned references stay valid when the
    // vector grows.
    groups_.push_back(std::make_unique<AudioMixerGroup>(std::move(name), up));
    return *groups_.back();
}

// Throws at the first bad entry; groups added from the entries before it remain.
void AudioMixer::Load(const nlohmann::json& groups, std::string_view origin) {
    std::string where(origin);
    if (!groups.is_array()) {
        throw Error(where + ": the mixer groups must be a list of {\"name\": ...} objects");
    }
    for (std::size_t i = 0; i < groups.size(); ++i) {
        const auto& entry = groups[i];
        std::string at = where + ": mixer group [" + std::to_string(i) + "]";
        if (!entry.is_object()) throw Error(at + " must be an object");
        // Unknown keys are refused, so a misspelt field is reported instead of quietly leaving its
        // default in place.
        for (auto& [key, value] : entry.items()) {
            if (key != "name" && key != "parent" && key != "volume" && key != "mute") {
                throw Error(at + " has the unknown field '" + key +
                            "' (expected name, parent, volume, mute)");
            }
        }
        if (!entry.contains("name") || !entry["name"].is_string()) {
            throw Error(at + ": 'name' must be a string");
        }
        std::string parent;
        if (entry.contains("parent")) {
            if (!entry["parent"].is_string()) throw Error(at + ": 'parent' must be a string");
            parent = entry["parent"].get<std::string>();
        }
        float volume = 1;
        if (entry.contains("volume")) {
            if (!entry["volume"].is_number() || entry["volume"].get<double>() < 0) {
                throw Error(at + ": 'volume' must be a number of 0 or more");
            }
            volume = entry["volume"].get<float>();
        }
        bool mute = false;
        if (entry.contains("mute")) {
            if (!entry["mute"].is_boolean()) throw Error(at + ": 'mute' must be true or false");
            mute = entry["mute"].get<bool>();
        }
        try {
            AudioMixerGroup& g = AddGroup(entry["name"].get<std::string>(), parent);
            g.volume = volume;
            g.mute = mute;
        } catch (const Error& e) {
            // Duplicate or empty names and unknown parents surface in AddGroup; the rethrow adds
            // the origin and list position.
            throw Error(at + ": " + e.what());
        }
    }
}

}  // namespace engine
