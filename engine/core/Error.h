// The one exception type of engine and game: thrown where broken data or a wrong call
// makes going on meaningless. The frame loop logs what escapes a callback and goes on.
#pragma once
#include <stdexcept>
#include <string>

namespace engine {

class Error : public std::runtime_error {
public:
    explicit Error(const std::string& message) : std::runtime_error(message) {}
};

}  // namespace engine
