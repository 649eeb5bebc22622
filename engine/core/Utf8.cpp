#include "engine/core/Utf8.h"

namespace engine::Utf8 {
namespace {

constexpr char kHex[] = "0123456789ABCDEF";

void AppendByteEscape(std::string& out, unsigned char byte) {
    out += "\\x";
    out += kHex[byte >> 4];
    out += kHex[byte & 0xF];
}

bool IsContinuation(unsigned char byte) {
    return (byte & 0xC0) == 0x80;
}

// How a character of one line is written inside an excerpt.
std::string_view ControlEscape(unsigned char byte) {
    switch (byte) {
        case '\n':
            return "\\n";
        case '\t':
            return "\\t";
        case '\r':
            return "\\r";
        default:
            return {};
    }
}

}  // namespace

std::size_t CharLength(std::string_view text) {
    if (text.empty()) return 0;
    auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    unsigned char lead = byte(0);
    if (lead < 0x80) return 1;
    std::size_t length;
    char32_t cp;
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
        cp = lead & 0x1F;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        cp = lead & 0x0F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        cp = lead & 0x07;
    } else {
        return 0;  // a continuation byte, an overlong two-byte lead (C0, C1) or F5..FF
    }
    if (text.size() < length) return 0;
    for (std::size_t i = 1; i < length; ++i) {
        if (!IsContinuation(byte(i))) return 0;
        cp = (cp << 6) | (byte(i) & 0x3F);
    }
    bool overlong = (length == 3 && cp < 0x800) || (length == 4 && cp < 0x10000);
    bool surrogate = cp >= 0xD800 && cp <= 0xDFFF;
    if (overlong || surrogate || cp > 0x10FFFF) return 0;
    return length;
}

bool IsValid(std::string_view text) {
    while (!text.empty()) {
        std::size_t n = CharLength(text);
        if (n == 0) return false;
        text.remove_prefix(n);
    }
    return true;
}

std::string_view Cut(std::string_view text, std::size_t maxBytes) {
    if (text.size() <= maxBytes) return text;
    // Find where the character holding the first byte past the cut begins (at most three
    // bytes back); when a well-formed character starting there runs over the cut, cut
    // before it. Stray bytes of broken text may be cut anywhere.
    std::size_t start = maxBytes;
    while (start > 0 && maxBytes - start < 3 &&
           IsContinuation(static_cast<unsigned char>(text[start])))
        --start;
    if (start < maxBytes && start + CharLength(text.substr(start)) > maxBytes)
        return text.substr(0, start);
    return text.substr(0, maxBytes);
}

std::string Escape(std::string_view bytes) {
    std::string out;
    out.reserve(bytes.size());
    while (!bytes.empty()) {
        std::size_t n = CharLength(bytes);
        if (n == 0) {
            AppendByteEscape(out, static_cast<unsigned char>(bytes[0]));
            n = 1;
        } else {
            out.append(bytes.substr(0, n));
        }
        bytes.remove_prefix(n);
    }
    return out;
}

std::string Excerpt(std::string_view bytes, std::size_t maxBytes) {
    std::string out;
    while (!bytes.empty()) {
        std::size_t n = CharLength(bytes);
        auto byte = static_cast<unsigned char>(bytes[0]);
        std::string piece;
        if (n == 0 || byte < 0x20 || byte == 0x7F) {
            std::string_view named = n == 0 ? std::string_view{} : ControlEscape(byte);
            if (!named.empty())
                piece = named;
            else
                AppendByteEscape(piece, byte);
            n = 1;
        } else {
            piece = bytes.substr(0, n);
        }
        // Whole pieces only: an escape or a character is never split by the cut.
        if (out.size() + piece.size() > maxBytes) return out + "...";
        out += piece;
        bytes.remove_prefix(n);
    }
    return out;
}

}  // namespace engine::Utf8
