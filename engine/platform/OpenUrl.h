// Opening a link in the system's browser. Only http and https links open: anything else
// (file:, javascript:, custom schemes, malformed text) is refused with a warning, so data
// or a shared text can never make the game launch something else.
#pragma once
#include <functional>
#include <string>
#include <string_view>

namespace engine::Platform {

// True when the link was handed to the browser. A refused or failed link logs a warning
// naming it and gives false.
bool OpenURL(std::string_view url);
// Whether OpenURL would accept the link: "http://" or "https://" (any case) and a host,
// without spaces or control characters.
bool IsOpenableUrl(std::string_view url);
// Percent-encodes a text for a query value or path piece: every byte but the unreserved
// A–Z a–z 0–9 - _ . ~ becomes %XX (UTF-8 bytes one by one), so "a b\n" is "a%20b%0A".
std::string EscapeUrlComponent(std::string_view text);
// Replaces the system browser (tests, the headless runner); null restores it. The opener
// returns false with a reason when it could not open the link.
void SetUrlOpener(std::function<bool(const std::string& url, std::string& failure)> opener);

}  // namespace engine::Platform
