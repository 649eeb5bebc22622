/*
 * Builds the error text for values that the physics layer turns down.
 */
#include "engine/physics/PhysicsLimits.h"

#include <sstream>
#include "engine/core/Component.h"
#include "engine/core/Log.h"

namespace engine::physics_limits {

std::string Number(float v) {
    // The stream's default is six significant digits, so 1234567 reads 1.23457e+06.
    std::ostringstream s;
    s << v;
    return s.str();
}

void LogRefused(const Component& c, const char* what, const std::string& shown,
                const char* mustBe) {
    Log::Error(c.DebugName() + ": " + what + " " + shown + " is refused (it must be " + mustBe +
               ")");
}

}  // namespace engine::physics_limits
