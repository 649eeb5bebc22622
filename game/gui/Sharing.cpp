/*
 * Builds the share text and two web share addresses around the same web page and hands them to the
 * platform layer. The builders are static and open nothing themselves; the Share methods,
 * registered by name, do that.
 */
#include "game/gui/Sharing.h"

#include "engine/data/FieldTraits.h"
#include "engine/platform/OpenUrl.h"
#include "engine/platform/TextSharing.h"

namespace game {

ENGINE_REGISTER(Sharing)

namespace {
constexpr const char* kShareWords = "I love Loose Ends.";
}

void Sharing::Reflect(engine::Reflector<Sharing>& r) {
    r.Method("ShareNative", &Sharing::ShareNative)
        .Method("ShareFacebook", &Sharing::ShareFacebook)
        .Method("ShareTwitter", &Sharing::ShareTwitter);
}

std::string Sharing::shareText() {
    return std::string(kShareWords) + "\n" + kGameWebAddress;
}

std::string Sharing::facebookUrl() {
    return std::string("https://www.facebook.com/sharer/sharer.php?u=") +
           engine::Platform::EscapeUrlComponent(kGameWebAddress);
}

std::string Sharing::twitterUrl() {
    // Words, line break and address are escaped together as one value, so that none of their
    // characters can be read as part of the surrounding address's syntax.
    return "https://twitter.com/home?status=" +
           engine::Platform::EscapeUrlComponent(std::string(kShareWords) + " \n" + kGameWebAddress);
}

void Sharing::ShareNative() {
    engine::Platform::ShareText(shareText());
}

void Sharing::ShareFacebook() {
    engine::Platform::OpenURL(facebookUrl());
}

void Sharing::ShareTwitter() {
    engine::Platform::OpenURL(twitterUrl());
}

}  // namespace game
