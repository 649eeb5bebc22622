/*
 * Turns text into a file name in one pass over its bytes, writing a dash for each character that
 * is not allowed, then checks the result as a whole.
 */
#include "game/util/FileUtils.h"

#include <algorithm>

namespace game::FileUtils {
namespace {

// Takes an unsigned char so that UTF-8 bytes from 0x80 up do not turn negative and count as below
// 0x20.
bool ForbiddenByPlatform(unsigned char c) {
    if (c < 0x20 || c == 0x7F || c == '/' || c == '\\') return true;
#ifdef _WIN32
    switch (c) {
        case '<':
        case '>':
        case ':':
        case '"':
        case '|':
        case '*':
            return true;
        default:
            break;
    }
#endif
    return false;
}

bool ForbiddenByName(unsigned char c) {
    return c == '?' || c == '!' || c == ' ';
}

}  // namespace

std::string GetSafeFileName(std::string_view name) {
    std::string out;
    out.reserve(name.size());
    for (size_t i = 0; i < name.size(); ++i) {
        auto c = static_cast<unsigned char>(name[i]);
        // U+0080..U+009F, the C1 controls: two bytes in UTF-8, one character.
        if (c == 0xC2 && i + 1 < name.size()) {
            auto next = static_cast<unsigned char>(name[i + 1]);
            if (next >= 0x80 && next <= 0x9F) {
                out += '-';
                // Skips the second byte, so the pair C2 85 becomes one dash.
                ++i;
                continue;
            }
        }
        out += (ForbiddenByPlatform(c) || ForbiddenByName(c)) ? '-' : static_cast<char>(c);
    }
    // "..." and an empty name pass through unchanged.
    if (!out.empty() && std::all_of(out.begin(), out.end(), [](char c) { return c == '.'; }) &&
        out.size() <= 2)
        std::fill(out.begin(), out.end(), '-');
    return out;
}

}  // namespace game::FileUtils
