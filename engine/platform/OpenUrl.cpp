/*
 * Vets a link and hands it to the installed opener or, without one, to the platform backend.
 * OpenURL runs IsOpenableUrl before either, so a refused link reaches neither. EscapeUrlComponent
 * is a separate helper for building links, whose raw spaces would otherwise be refused.
 */
#include "engine/platform/OpenUrl.h"

#include <algorithm>
#include <cctype>
#include "engine/core/Log.h"
#include "engine/platform/PlatformBackend.h"

namespace engine::Platform {
namespace {
// Returned by reference so that SetUrlOpener can assign to it; the static is built on first use.
std::function<bool(const std::string&, std::string&)>& Opener() {
    static std::function<bool(const std::string&, std::string&)> opener;
    return opener;
}

bool StartsWithNoCase(std::string_view s, std::string_view prefix) {
    // The size test must come first, as std::equal reads prefix.size() characters from s without
    // checking.
    return s.size() >= prefix.size() &&
           std::equal(prefix.begin(), prefix.end(), s.begin(), [](char a, char b) {
               return std::tolower(static_cast<unsigned char>(a)) ==
                      std::tolower(static_cast<unsigned char>(b));
           });
}
}  // namespace

bool IsOpenableUrl(std::string_view url) {
    std::string_view rest;
    if (StartsWithNoCase(url, "https://"))
        rest = url.substr(8);
    else if (StartsWithNoCase(url, "http://"))
        rest = url.substr(7);
    else
        return false;
    // Covers the whole link, not just the host. Bytes from 0x80 up pass, so unescaped UTF-8 is
    // accepted.
    bool clean = std::none_of(url.begin(), url.end(), [](char c) {
        unsigned char u = static_cast<unsigned char>(c);
        return u <= 0x20 || u == 0x7f;
    });
    // The host is what comes before the first '/', '?' or '#'; it must not be empty.
    size_t hostEnd = rest.find_first_of("/?#");
    return clean && (hostEnd == std::string_view::npos ? !rest.empty() : hostEnd > 0);
}

std::string EscapeUrlComponent(std::string_view text) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        // The shift and mask need an unsigned value to index kHex: byte 0xC3 gives 12 and 3,
        // written "%C3".
        unsigned char u = static_cast<unsigned char>(c);
        if (std::isalnum(u) || c == '-' || c == '_' || c == '.' || c == '~') {
            out += c;
        } else {
            out += '%';
            out += kHex[u >> 4];
            out += kHex[u & 15];
        }
    }
    return out;
}

bool OpenURL(std::string_view url) {
    std::string link(url);
    if (!IsOpenableUrl(url)) {
        Log::Warning("refused to open link '" + link + "': only http and https links open");
        return false;
    }
    std::string failure;
    // An empty opener tests false, which is how passing null to SetUrlOpener brings the backend
    // back.
    bool opened = Opener() ? Opener()(link, failure) : PlatformBackend::OpenURL(link, failure);
    if (!opened) Log::Warning("could not open link '" + link + "': " + failure);
    return opened;
}

void SetUrlOpener(std::function<bool(const std::string&, std::string&)> opener) {
    Opener() = std::move(opener);
}

}  // namespace engine::Platform
