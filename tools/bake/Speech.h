// Recorded speech: every spoken line of the string table (the English texts of the ids the
// dialogue speaks, each variation on its own) recorded once per voice with espeak-ng, as
// <out>/sounds/speech-en/<Voice>-<the line made safe as a file name>.wav. The voices are a
// source of their own, content/speech/voices.json:
//   {"language": "en", "ids": "dialog_",
//    "voices": {"Victoria": {"espeak": "en-us+f3", "rate": 150, "pitch": 60}, ...}}
#pragma once
#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace bake {

struct SpeechVoice {
    std::string espeak;  // the espeak-ng voice and variant ("en-us+f3")
    int rate = 160;      // words per minute, 80 ... 450
    int pitch = 50;      // 0 ... 100
};

struct SpeechSource {
    std::string language = "en";     // the table's column that is spoken
    std::string ids = "dialog_";     // the ids whose texts are spoken start with this
    std::map<std::string, SpeechVoice> voices;  // by the name the game asks for
};

// Reads and checks voices.json; errors name the file and the field.
SpeechSource LoadSpeechSource(const std::filesystem::path& file);

struct SpeechLine {
    std::string voice;  // "Alex"
    std::string text;   // "Hello there!"
    std::string name;   // "Alex-Hello-there-", the recording's name in its folder
};

// Every recording the table asks for, sorted by name, each once. The table is RFC 4180 CSV
// with the language codes in its first row; errors name `tableFile` and the line.
std::vector<SpeechLine> SpokenLines(const SpeechSource& source, const std::string& tableText,
                                    const std::string& tableFile);

// The recording of one line: mono samples at 44.1 kHz in -1 ... 1. Throws std::runtime_error
// naming the voice when espeak-ng cannot speak it.
std::vector<float> Speak(const SpeechVoice& voice, const std::string& text);

}  // namespace bake
