// File names made from text (recorded speech is named after its line): what a file name
// cannot hold, and "?", "!" and spaces, become "-". Path separators and control characters
// are replaced on every platform, so a name built from text never leaves its folder.
#pragma once
#include <string>
#include <string_view>

namespace game::FileUtils {

// Replaces each forbidden character by "-": "/" and "\", every control character (C0,
// DEL and the C1 controls of UTF-8), on Windows also < > : " | *, then "?", "!" and
// space. Other UTF-8 text is kept byte for byte. A name of only dots ("." or "..")
// becomes dashes, since it would name a folder.
std::string GetSafeFileName(std::string_view name);

}  // namespace game::FileUtils
