// What the scene scripts share: ending the sub-scene they sit in by name.
#pragma once
#include <string>
#include "engine/core/Component.h"

namespace game {

// Ends the sub-scene at or above the script's object by the named ending. Outside any
// sub-scene it logs an error naming the script and does nothing; a missing ending throws
// engine::Error "Ending '<name>' not found", as the sub-scene does.
void EndSubScene(engine::Component* script, const std::string& endingName);

}  // namespace game
