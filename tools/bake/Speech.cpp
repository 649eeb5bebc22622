#include "tools/bake/Speech.h"

#include <espeak-ng/speak_lib.h>

#include <algorithm>
#include <set>
#include <stdexcept>

#include "game/localisation/CsvTable.h"
#include "game/util/FileUtils.h"
#include "tools/bake/SourceField.h"

namespace bake {

SpeechSource LoadSpeechSource(const std::filesystem::path& file) {
    const nlohmann::json json = SourceField::ParseFile(file);
    SourceField root(json, file.string());
    root.AllowOnly({"language", "ids", "voices"});
    SpeechSource source;
    if (auto f = root.Find("language")) source.language = f->String();
    if (auto f = root.Find("ids")) source.ids = f->String();
    SourceField voices = root.At("voices");
    for (const auto& [name, value] : voices.Value().items()) {
        SourceField v = voices.At(name);
        v.AllowOnly({"espeak", "rate", "pitch"});
        SpeechVoice voice;
        voice.espeak = v.At("espeak").String();
        if (voice.espeak.empty()) v.At("espeak").Fail("expected an espeak-ng voice name");
        voice.rate = v.Integer("rate", voice.rate, 80, 450);
        voice.pitch = v.Integer("pitch", voice.pitch, 0, 100);
        source.voices.emplace(name, voice);
    }
    if (source.voices.empty()) voices.Fail("expected at least one voice");
    return source;
}

std::vector<SpeechLine> SpokenLines(const SpeechSource& source, const std::string& tableText,
                                    const std::string& tableFile) {
    std::vector<game::CsvRow> rows = game::ParseCsv(tableText, tableFile);
    if (rows.empty()) throw std::runtime_error(tableFile + ": the string table is empty");
    const game::CsvRow& header = rows.front();
    auto column = std::find(header.begin() + 1, header.end(), source.language);
    if (column == header.end())
        throw std::runtime_error(tableFile + ": no column for the spoken language '" +
                                 source.language + "'");
    const size_t c = static_cast<size_t>(column - header.begin());
    std::set<std::string> texts;
    for (size_t r = 1; r < rows.size(); ++r) {
        const game::CsvRow& row = rows[r];
        if (row.empty() || row[0].rfind(source.ids, 0) != 0 || c >= row.size()) continue;
        // Each variation is spoken on its own: the game picks one and plays its recording.
        std::string text = row[c];
        size_t start = 0;
        for (;;) {
            size_t bar = text.find('|', start);
            std::string part = text.substr(start, bar == std::string::npos ? bar : bar - start);
            if (!part.empty()) texts.insert(part);
            if (bar == std::string::npos) break;
            start = bar + 1;
        }
    }
    std::vector<SpeechLine> lines;
    for (const auto& [voice, settings] : source.voices)
        for (const auto& text : texts)
            lines.push_back({voice, text, voice + "-" + game::FileUtils::GetSafeFileName(text)});
    std::sort(lines.begin(), lines.end(),
              [](const SpeechLine& a, const SpeechLine& b) { return a.name < b.name; });
    return lines;
}

namespace {

int Collect(short* wav, int count, espeak_EVENT* events) {
    if (!wav || count <= 0) return 0;
    auto* out = static_cast<std::vector<short>*>(events->user_data);
    out->insert(out->end(), wav, wav + count);
    return 0;
}

// espeak-ng speaks at its own rate (22.05 kHz); the game's clips are 44.1 kHz.
std::vector<float> Resample(const std::vector<short>& in, int rate) {
    constexpr double kOut = 44100;
    const double step = rate / kOut;
    std::vector<float> out;
    if (in.empty()) return out;
    const size_t n = static_cast<size_t>(static_cast<double>(in.size() - 1) / step) + 1;
    out.reserve(n);
    for (size_t i = 0; i < n; ++i) {
        const double at = static_cast<double>(i) * step;
        const size_t a = static_cast<size_t>(at);
        const size_t b = std::min(a + 1, in.size() - 1);
        const double t = at - static_cast<double>(a);
        out.push_back(static_cast<float>(((1 - t) * in[a] + t * in[b]) / 32768.0));
    }
    return out;
}

}  // namespace

std::vector<float> Speak(const SpeechVoice& voice, const std::string& text) {
    // One engine for the whole process, synchronous: the callback receives every sample.
    static const int rate = [] {
        int r = espeak_Initialize(AUDIO_OUTPUT_SYNCHRONOUS, 0, nullptr,
                                  espeakINITIALIZE_DONT_EXIT);
        if (r > 0) espeak_SetSynthCallback(Collect);
        return r;
    }();
    if (rate <= 0) throw std::runtime_error("espeak-ng could not start (are its voices installed?)");
    if (espeak_SetVoiceByName(voice.espeak.c_str()) != EE_OK)
        throw std::runtime_error("espeak-ng has no voice '" + voice.espeak + "'");
    espeak_SetParameter(espeakRATE, voice.rate, 0);
    espeak_SetParameter(espeakPITCH, voice.pitch, 0);
    std::vector<short> samples;
    if (espeak_Synth(text.c_str(), text.size() + 1, 0, POS_CHARACTER, 0, espeakCHARS_UTF8,
                     nullptr, &samples) != EE_OK ||
        espeak_Synchronize() != EE_OK)
        throw std::runtime_error("espeak-ng could not speak \"" + text + "\" in '" +
                                 voice.espeak + "'");
    return Resample(samples, rate);
}

}  // namespace bake
