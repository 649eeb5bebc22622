/*
 * Chooses a voice, builds the name of a recording from it and plays that recording. Two constant
 * tables give the voice names, and their lookups feed both the test for a spoken language and the
 * resource name. Say ties these together as a coroutine: it settles the language, loads the clip,
 * starts it and then yields frame by frame until playback ends.
 */
#include "game/localisation/TextToSpeech.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/resources/Resources.h"
#include "game/audio/AudioUtils.h"
#include "game/localisation/Localization.h"
#include "game/util/FileUtils.h"

namespace game::TextToSpeech {

const std::map<std::string, std::string>& femaleVoices() {
    // Built on the first call and kept for the whole run, so the returned reference stays valid.
    static const std::map<std::string, std::string> voices{{"en", "Victoria"}};
    return voices;
}

const std::map<std::string, std::string>& maleVoices() {
    static const std::map<std::string, std::string> voices{{"en", "Alex"}};
    return voices;
}

namespace {
std::optional<std::string> Lookup(const std::map<std::string, std::string>& voices,
                                  const std::string& language) {
    auto it = voices.find(language);
    if (it == voices.end()) return std::nullopt;
    return it->second;
}
}  // namespace

std::optional<std::string> GetMaleVoice(const std::string& language) {
    return Lookup(maleVoices(), language);
}

std::optional<std::string> GetFemaleVoice(const std::string& language) {
    return Lookup(femaleVoices(), language);
}

std::optional<std::string> GetVoice(const std::string& language, bool isFemale) {
    return isFemale ? GetFemaleVoice(language) : GetMaleVoice(language);
}

bool DoesLanguageSupportSpeech(const std::string& language) {
    // Both voices are required: a language entered in one table alone counts as unsupported, and
    // Say falls back to English for either speaker.
    return GetMaleVoice(language) && GetFemaleVoice(language);
}

std::string currentSpeechLanguage() {
    const std::string& current = Localization::currentLanguage();
    return DoesLanguageSupportSpeech(current) ? current : defaultSpeechLanguage;
}

std::string GetBundleName(const std::string& language) {
    return baseBundleName + "-" + language;
}

std::string RecordingName(const std::string& text, bool isFemale, const std::string& language) {
    // A missing voice raises no error here; Say avoids that case by replacing an unsupported
    // language first.
    std::string voice = GetVoice(language, isFemale).value_or("");
    return GetBundleName(language) + "/" + voice + "-" + FileUtils::GetSafeFileName(text);
}

// The strings are taken by value so the coroutine owns them; a reference could dangle if the body
// ran after the caller's temporaries were gone.
engine::Routine Say(std::string text, bool isFemale, std::string language,
                    engine::Ref<engine::GameObject> obj) {
    // A language without voices has no recordings: its lines are spoken in English.
    if (!DoesLanguageSupportSpeech(language)) language = defaultSpeechLanguage;
    // Stays null both when the loader finds nothing and when it throws, so both cases share the
    // warning path below.
    engine::AudioClip* clip = nullptr;
    try {
        clip = engine::Resources::TryLoadAudioClip(RecordingName(text, isFemale, language));
    } catch (const std::exception& e) {
        engine::Log::Warning(std::string("TextToSpeech: ") + e.what());
    }
    if (!clip) {
        engine::Log::Warning("no clip found: " + text);
        co_await engine::NextFrame{};
        co_return;
    }
    engine::Ref<engine::AudioSource> source =
        AudioUtils::PlayClip(clip, 1, obj.get(), engine::Vec3{0, 0, 0}, 1, false, 1, false);
    // The reference is tested again after each frame, since the source can be destroyed during the
    // wait; that ends the routine as well.
    while (source && source->isPlaying()) {
        source->pitch = engine::Time::timeScale();
        co_await engine::NextFrame{};
    }
}

}  // namespace game::TextToSpeech
