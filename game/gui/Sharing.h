// Telling others about the game: the platform's share sheet, or the web share pages of
// two social networks opened in the browser.
#pragma once
#include <string>
#include "engine/core/Component.h"

namespace game {

// The game's web page, shared and linked from the menu.
inline constexpr const char* kGameWebAddress = "https://looseends.itch.io";

class Sharing : public engine::Component {
    ENGINE_CLASS(Sharing, engine::Component)
public:
    static std::string shareText();
    static std::string facebookUrl();
    static std::string twitterUrl();

    void ShareNative();
    void ShareFacebook();
    void ShareTwitter();
    static void Reflect(engine::Reflector<Sharing>& r);
};

}  // namespace game
