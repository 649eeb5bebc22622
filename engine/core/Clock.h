// Where the frame loop reads real time. The game uses the steady system clock; tests and
// the headless runner use a virtual clock that moves only when told, so runs repeat exactly.
#pragma once
#include <cstdint>

namespace engine {

class Clock {
public:
    virtual ~Clock() = default;
    // Seconds since some fixed start.
    virtual double Now() const = 0;
};

class SystemClock final : public Clock {
public:
    double Now() const override;
};

class VirtualClock final : public Clock {
public:
    double Now() const override { return static_cast<double>(nanos_) * 1e-9; }
    // Time is kept in whole nanoseconds so that many small steps add up exactly.
    void Advance(double seconds) { nanos_ += static_cast<int64_t>(seconds * 1e9 + 0.5); }

private:
    int64_t nanos_ = 0;
};

}  // namespace engine
