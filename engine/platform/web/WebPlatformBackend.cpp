// The platform services in a browser tab: the player's folder is kept in IndexedDB (the
// page mounts it, WebPrefs.js), links open in a new tab, and the page's languages are the
// device's.
#include <emscripten.h>

#include <cstdlib>
#include <string_view>
#include <system_error>

#include "engine/platform/PlatformBackend.h"

// A new tab, so that the game's page stays as it is; the tab's link back to the game is cut
// so that the linked page cannot reach into it. 0 when a popup blocker refused the tab.
// (JavaScript, which clang-format would take for C++.)
// clang-format off
EM_JS(int, le_web_open_tab, (const char* url), {
    var tab = window.open(UTF8ToString(url), "_blank");
    if (!tab) return 0;
    tab.opener = null;
    return 1;
});
// clang-format on

// navigator.languages (most preferred first), else navigator.language, as locales joined by
// commas: "pt-BR" becomes "pt_BR" (a script subtag stays: "zh_Hant_TW"). The caller frees
// the text.
// clang-format off
EM_JS(char*, le_web_languages, (), {
    var list = (navigator.languages && navigator.languages.length) ? navigator.languages
                                                                   : [navigator.language || ""];
    var text = list.filter(function(tag) { return tag; })
                   .map(function(tag) { return tag.split("-").join("_"); })
                   .join(",");
    var size = lengthBytesUTF8(text) + 1;
    var out = _malloc(size);
    stringToUTF8(text, out, size);
    return out;
});
// clang-format on

namespace engine::PlatformBackend {
namespace {
// Where WebPrefs.js mounts the IndexedDB folder before main runs.
constexpr const char* kPrefsMount = "/prefs";
}  // namespace

std::optional<std::filesystem::path> UserDataFolder(const char* organisation,
                                                    const char* application) {
    std::filesystem::path folder = std::filesystem::path(kPrefsMount) / organisation / application;
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    if (ec) return std::nullopt;
    return folder;
}

bool OpenURL(const std::string& url, std::string& failure) {
    if (le_web_open_tab(url.c_str())) return true;
    failure = "the browser opened no tab (a popup blocker?)";
    return false;
}

std::vector<std::string> PreferredLocales() {
    char* joined = le_web_languages();
    std::vector<std::string> out;
    std::string_view rest = joined ? joined : "";
    while (!rest.empty()) {
        size_t comma = rest.find(',');
        out.emplace_back(rest.substr(0, comma));
        rest = comma == std::string_view::npos ? std::string_view() : rest.substr(comma + 1);
    }
    std::free(joined);
    return out;
}

}  // namespace engine::PlatformBackend
