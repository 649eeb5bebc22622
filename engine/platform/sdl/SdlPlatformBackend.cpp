// The platform services on SDL: SDL answers these on desktop, Android, iOS and the web alike.
#include <SDL.h>

#include "engine/platform/PlatformBackend.h"

namespace engine::PlatformBackend {

std::optional<std::filesystem::path> UserDataFolder(const char* organisation,
                                                    const char* application) {
    char* path = SDL_GetPrefPath(organisation, application);
    if (!path) return std::nullopt;
    std::filesystem::path folder(path);
    // SDL allocated this string and the path holds its own copy, so it is released here.
    SDL_free(path);
    return folder;
}

bool OpenURL(const std::string& url, std::string& failure) {
    if (SDL_OpenURL(url.c_str()) == 0) return true;
    failure = SDL_GetError();
    return false;
}

std::vector<std::string> PreferredLocales() {
    std::vector<std::string> out;
    SDL_Locale* locales = SDL_GetPreferredLocales();
    if (!locales) return out;
    // SDL ends the array with an entry whose language is null. The country may be null too: "de"
    // with "DE" gives "de_DE", "en" alone stays "en".
    for (SDL_Locale* l = locales; l->language; ++l)
        out.push_back(l->country ? std::string(l->language) + "_" + l->country
                                 : std::string(l->language));
    // One call frees the array together with its strings, which is why they were copied.
    SDL_free(locales);
    return out;
}

}  // namespace engine::PlatformBackend
