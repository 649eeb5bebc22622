// Command-line options of the game: there are none. The game takes its configuration from
// designer data only, so every question answers no.
#pragma once
#include <string_view>

namespace game::CmdLineParser {

// Always false.
bool HasArgument(std::string_view arg);

}  // namespace game::CmdLineParser
