#include "engine/ui/text/TextLayout.h"

#include <algorithm>
#include <cmath>

namespace engine::ui {
namespace {

using unicode::Script;


bool IsSkipped(char32_t c) {
    return c == '\r' || (c < 0x20 && c != '\t' && c != '\n');
}

struct Builder {
    const StyledText& text;
    const Font& font;
    int size;
    float spacing;
    float wrap;  // <= 0: none
    TextLayout out;
    std::vector<int> faceOf;
    std::vector<Script> scriptOf;
    std::vector<FontMetrics> metrics;  // per face of the chain, at this size

    Builder(const StyledText& t, const Font& f, int s, float ls, float w)
        : text(t), font(f), size(s), spacing(std::max(0.0f, ls)), wrap(w) {}

    const std::u32string& chars() const { return text.chars; }

    // Which face draws each character: the first of the chain that has it. Spaces,
    // punctuation and marks stay with the face before them when it has them too, so a
    // Japanese sentence is not cut into runs at every comma.
    void AssignFaces() {
        size_t n = chars().size();
        faceOf.assign(n, 0);
        scriptOf.assign(n, Script::Common);
        int previous = -1;
        for (size_t i = 0; i < n; ++i) {
            char32_t c = chars()[i];
            if (c == '\n' || IsSkipped(c)) {
                previous = -1;
                continue;
            }
            char32_t shown = c == '\t' ? U' ' : c;
            Script s = unicode::ScriptOf(shown);
            scriptOf[i] = s;
            bool joins = s == Script::Common || unicode::IsCombining(shown);
            int face = -1;
            if (joins && previous >= 0 &&
                font.chain()[static_cast<size_t>(previous)]->HasGlyph(shown))
                face = previous;
            else
                face = font.FaceFor(shown);
            if (face < 0) {
                if (!unicode::IsCombining(shown)) ++out.missingGlyphs;
                face = 0;
            }
            faceOf[i] = face;
            previous = face;
        }
        // Shared characters take the script of the run they sit in: the one before them,
        // or at the start of a paragraph the one after.
        Script last = Script::Common;
        for (size_t i = 0; i < n; ++i) {
            if (chars()[i] == '\n') last = Script::Common;
            if (scriptOf[i] == Script::Common || unicode::IsCombining(chars()[i]))
                scriptOf[i] = last;
            else
                last = scriptOf[i];
        }
        Script next = Script::Common;
        for (size_t i = n; i-- > 0;) {
            if (chars()[i] == '\n') next = Script::Common;
            if (scriptOf[i] == Script::Common)
                scriptOf[i] = next;
            else
                next = scriptOf[i];
        }
        metrics.clear();
        for (auto& face : font.chain()) metrics.push_back(face->Metrics(size));
    }

    bool Drawn(size_t i) const {
        char32_t c = chars()[i];
        return c != '\n' && !IsSkipped(c);
    }

    // Shaped width of [first, end), piece by piece of one face and script.
    int Measure(size_t first, size_t end) const {
        int width = 0;
        size_t i = first;
        while (i < end) {
            if (!Drawn(i)) {
                ++i;
                continue;
            }
            size_t j = i + 1;
            while (j < end && Drawn(j) && faceOf[j] == faceOf[i] && scriptOf[j] == scriptOf[i]) ++j;
            const FontFace& face = *font.chain()[static_cast<size_t>(faceOf[i])];
            if (j == i + 1)
                width += face.Advance(size, chars()[i] == '\t' ? U' ' : chars()[i]);
            else
                width += face.Measure(size, Utf8(i, j), unicode::ScriptTag(scriptOf[i]));
            i = j;
        }
        return width;
    }

    std::string Utf8(size_t first, size_t end) const {
        std::string s;
        for (size_t i = first; i < end; ++i)
            if (Drawn(i)) unicode::AppendUtf8(s, chars()[i] == '\t' ? U' ' : chars()[i]);
        return s;
    }

    void EmitLine(size_t first, size_t end) {
        // Spaces at a break belong to neither line.
        size_t shownEnd = end;
        while (shownEnd > first && unicode::IsSpace(chars()[shownEnd - 1])) --shownEnd;
        TextLine line;
        line.first = static_cast<uint32_t>(first);
        line.end = static_cast<uint32_t>(shownEnd);
        line.firstRun = static_cast<uint32_t>(out.runs.size());
        int ascent = 0, descent = 0, skip = 0;
        size_t i = first;
        while (i < shownEnd) {
            if (!Drawn(i)) {
                ++i;
                continue;
            }
            size_t j = i + 1;
            while (j < shownEnd && Drawn(j) && faceOf[j] == faceOf[i] &&
                   scriptOf[j] == scriptOf[i] && text.colorOf[j] == text.colorOf[i])
                ++j;
            TextRun run;
            run.first = static_cast<uint32_t>(i);
            run.end = static_cast<uint32_t>(j);
            run.face = faceOf[i];
            run.script = scriptOf[i];
            run.color = text.colorOf[i];
            run.x = line.width;
            run.width = font.chain()[static_cast<size_t>(run.face)]->Measure(
                size, Utf8(i, j), unicode::ScriptTag(run.script));
            line.width += run.width;
            const FontMetrics& m = metrics[static_cast<size_t>(run.face)];
            ascent = std::max(ascent, m.ascent);
            descent = std::max(descent, m.descent);
            skip = std::max(skip, m.lineSkip);
            out.runs.push_back(run);
            i = j;
        }
        line.runCount = static_cast<uint32_t>(out.runs.size()) - line.firstRun;
        if (line.runCount == 0) {  // an empty line is as tall as the main face's
            ascent = metrics[0].ascent;
            descent = metrics[0].descent;
            skip = metrics[0].lineSkip;
        }
        line.ascent = ascent;
        line.descent = descent;
        if (!out.lines.empty()) {
            const TextLine& above = out.lines.back();
            line.top = above.top +
                       static_cast<int>(std::lround(static_cast<float>(lineSkipOfLast) * spacing));
        }
        lineSkipOfLast = skip;
        out.width = std::max(out.width, line.width);
        out.height = line.top + line.ascent + line.descent;
        out.lines.push_back(line);
    }
    int lineSkipOfLast = 0;

    // Greedy filling: each word goes on the line when it fits, else starts the next one; a
    // word wider than a whole line is split between characters.
    void BreakParagraph(size_t first, size_t end) {
        if (wrap <= 0 || first == end) {
            EmitLine(first, end);
            return;
        }
        size_t lineStart = first;
        bool hasContent = false;
        size_t w = first;
        while (w < end) {
            size_t wordEnd = w + 1;
            while (wordEnd < end && !StartsWord(wordEnd)) ++wordEnd;
            size_t contentEnd = wordEnd;
            while (contentEnd > w && unicode::IsSpace(chars()[contentEnd - 1])) --contentEnd;
            int content = Measure(w, contentEnd);
            // The line as it would be drawn, shaped whole, so what fits here fits drawn.
            if (hasContent &&
                static_cast<float>(Measure(lineStart, contentEnd)) > wrap + kFitSlack) {
                EmitLine(lineStart, w);
                lineStart = w;
                hasContent = false;
            }
            size_t from = w;
            while (static_cast<float>(content) > wrap + kFitSlack && contentEnd - from > 1) {
                size_t cut = CutToFit(from, contentEnd);
                out.brokeWords = true;
                EmitLine(lineStart, cut);
                lineStart = from = cut;
                content = Measure(from, contentEnd);
            }
            hasContent = hasContent || contentEnd > from;
            w = wordEnd;
        }
        EmitLine(lineStart, end);
    }

    bool StartsWord(size_t i) const {
        char32_t prev = chars()[i - 1], c = chars()[i];
        if (unicode::IsSpace(prev) && !unicode::IsSpace(c)) return true;
        return unicode::MayBreakBetween(prev, c);
    }

    // The end of the longest run of characters from `from` that fits a line (at least one
    // character, and never separating a mark from its letter).
    size_t CutToFit(size_t from, size_t end) const {
        size_t cut = from + 1;
        while (cut < end && unicode::IsCombining(chars()[cut])) ++cut;
        for (size_t next = cut; next < end;) {
            size_t after = next + 1;
            while (after < end && unicode::IsCombining(chars()[after])) ++after;
            if (static_cast<float>(Measure(from, after)) > wrap + kFitSlack) break;
            cut = next = after;
        }
        return cut;
    }

    void Run() {
        if (chars().empty()) return;
        AssignFaces();
        size_t start = 0;
        for (size_t i = 0; i <= chars().size(); ++i)
            if (i == chars().size() || chars()[i] == '\n') {
                BreakParagraph(start, i);
                start = i + 1;
            }
    }
};

}  // namespace

TextLayout TextLayout::Build(const StyledText& text, const Font& font, int pixelSize,
                             float lineSpacing, float wrapWidth) {
    Builder b(text, font, std::max(1, pixelSize), lineSpacing, wrapWidth);
    b.out.pixelSize = b.size;
    b.Run();
    return std::move(b.out);
}

std::string RunUtf8(const StyledText& text, const TextRun& run) {
    std::string s;
    for (uint32_t i = run.first; i < run.end; ++i) {
        char32_t c = text.chars[i];
        if (c == '\n' || IsSkipped(c)) continue;
        unicode::AppendUtf8(s, c == '\t' ? U' ' : c);
    }
    return s;
}

}  // namespace engine::ui
