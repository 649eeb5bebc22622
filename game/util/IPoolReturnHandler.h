// Implemented by components of pooled objects that must forget their last use: called
// when their object goes back into the pool.
#pragma once

namespace game {

class IPoolReturnHandler {
public:
    virtual ~IPoolReturnHandler() = default;
    virtual void ResetForPooling() = 0;
};

}  // namespace game
