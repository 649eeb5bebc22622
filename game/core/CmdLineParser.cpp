/*
 * Ignores the argument's text, so an empty string also gives false.
 */
#include "game/core/CmdLineParser.h"

namespace game::CmdLineParser {

bool HasArgument(std::string_view) {
    return false;
}

}  // namespace game::CmdLineParser
