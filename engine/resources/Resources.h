// Resources by name: the game asks for "strings", "commit" or "speech-en/Alex-Hello" and
// gets the text, the sound or the sprite, whatever the file's ending. A name is looked up
// below each data root in turn (the build's generated data first, then the source data/),
// in the kind's folders, trying the kind's file endings. See docs/services.md.
#pragma once
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>
#include "engine/render/SpriteRef.h"

namespace engine {

class AudioClip;

struct ResourceKind {
    const char* description;              // for messages: "text resource"
    std::vector<std::string> folders;     // below each data root, tried in order
    std::vector<std::string> extensions;  // tried in order; "" is the name as given
};

namespace Resources {

// "strings" -> text/strings.csv, "languages" -> text/languages, "commit" -> text/commit.txt
const ResourceKind& TextKind();
// "speech-en/Alex-Hello" -> sounds/speech-en/Alex-Hello.ogg (or .wav, .flac)
const ResourceKind& AudioKind();
// "title" -> sprites/title.png (or textures/title.png)
const ResourceKind& ImageKind();

// The data path ("text/strings.csv") of the first file that matches, root by root, then
// folder by folder, then ending by ending; nothing when none does.
// A name that is empty, absolute or climbs out with ".." throws engine::Error.
std::optional<std::string> Find(const ResourceKind& kind, std::string_view name);
// Like Find, but a missing resource throws engine::Error naming the resource, the places
// tried and the data roots searched.
std::string FindOrThrow(const ResourceKind& kind, std::string_view name);

std::string LoadText(std::string_view name);
// Nothing when no such resource exists (the caller has a fallback, like "0" for "commit").
std::optional<std::string> TryLoadText(std::string_view name);
std::vector<unsigned char> LoadBytes(const ResourceKind& kind, std::string_view name);

// Decoded through the running audio system, once per file. A broken file always throws;
// a missing one throws from Load and gives null from TryLoad.
AudioClip* LoadAudioClip(std::string_view name);
AudioClip* TryLoadAudioClip(std::string_view name);

// An atlas sprite by its reference ("atlases/<page>#<sprite>"), or a whole image resource
// by name, at 100 pixels per unit with a centred pivot. Throws engine::Error when missing.
SpriteRef LoadSprite(std::string_view name);

}  // namespace Resources
}  // namespace engine
