// The mixer: named gain buses between the sources and the output. Every source feeds one
// group (Master when it names none); a group's gain is its volume times its parent's, and
// 0 while it or a parent is muted. Groups come from data or from code.
#pragma once
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class AudioMixerGroup {
public:
    AudioMixerGroup(std::string name, AudioMixerGroup* parent)
        : name_(std::move(name)), parent_(parent) {}

    const std::string& name() const { return name_; }
    AudioMixerGroup* parent() const { return parent_; }

    float volume = 1;  // linear factor, 0 or more
    bool mute = false;

    // What the bus multiplies its sources by, parents included.
    float gain() const;

private:
    std::string name_;
    AudioMixerGroup* parent_;
};

class AudioMixer {
public:
    static constexpr const char* kMasterName = "Master";

    AudioMixer();
    AudioMixer(const AudioMixer&) = delete;
    AudioMixer& operator=(const AudioMixer&) = delete;

    AudioMixerGroup& master() { return *groups_.front(); }
    // A new group under `parent` (Master when empty). Throws engine::Error when the name is
    // taken or empty, or the parent does not exist.
    AudioMixerGroup& AddGroup(std::string name, std::string_view parent = {});
    // Null when no group has that name; "" is Master.
    AudioMixerGroup* Find(std::string_view name);

    // Adds the groups of a data list, parents before children:
    //   [{"name": "Effects"}, {"name": "Speech", "parent": "Effects", "volume": 0.8, "mute":
    //   false}]
    // `origin` names the file in messages. Throws engine::Error naming the entry and field.
    void Load(const nlohmann::json& groups, std::string_view origin);

    const std::vector<std::unique_ptr<AudioMixerGroup>>& groups() const { return groups_; }

private:
    // In order of creation; groups are never removed, so pointers to them stay valid.
    std::vector<std::unique_ptr<AudioMixerGroup>> groups_;
};

}  // namespace engine
