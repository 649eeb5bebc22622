// Spoken lines: every line exists as a recording per language and voice, made beforehand
// by tools/bake and named after its text. Picks the voice, plays the recording at the
// speaking figure and waits until it has finished; languages without voices speak English.
#pragma once
#include <map>
#include <optional>
#include <string>
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"

namespace game::TextToSpeech {

inline const std::string baseBundleName = "speech";
inline const std::string defaultSpeechLanguage = "en";
// The voices per language.
const std::map<std::string, std::string>& femaleVoices();
const std::map<std::string, std::string>& maleVoices();

// The current language when it has voices, else the default speech language.
std::string currentSpeechLanguage();
bool DoesLanguageSupportSpeech(const std::string& language);
std::optional<std::string> GetVoice(const std::string& language, bool isFemale);
std::optional<std::string> GetMaleVoice(const std::string& language);
std::optional<std::string> GetFemaleVoice(const std::string& language);
std::string GetBundleName(const std::string& language);
// The resource name of a line's recording: "speech-en/Alex-Hello-there-".
std::string RecordingName(const std::string& text, bool isFemale, const std::string& language);

// Speaks `text` at `obj` and finishes when the recording has; await it from a routine. A
// missing recording is one warning ("no clip found: <text>") and one frame. While it plays,
// its pitch follows the time scale, so speech freezes with a paused game.
engine::Routine Say(std::string text, bool isFemale, std::string language,
                    engine::Ref<engine::GameObject> obj);

}  // namespace game::TextToSpeech
