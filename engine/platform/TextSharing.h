// Handing a text to the system's share sheet. Desktop and web builds have none: there
// the call says so once in the log and reports that nothing was shared.
#pragma once
#include <functional>
#include <string>
#include <string_view>

namespace engine::Platform {

bool isTextSharingAvailable();
// True when the text went to the share sheet. Where sharing is unavailable: false, and one
// warning naming the platform for the whole run.
bool ShareText(std::string_view text);
// A platform bridge (or a test) that shares texts; null goes back to none.
void SetTextSharer(std::function<bool(const std::string& text)> sharer);

}  // namespace engine::Platform
