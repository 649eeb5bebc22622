// Resident memory over a soak: one sample once the play has passed its first minute (the
// story loaded, caches and pools filled), one at the end, and the growth between them. A
// leak grows with the play; what is allocated once sits in the first sample already.
#pragma once

namespace monkey {

// The resident memory of the process now, in KiB (/proc/self/statm); -1 where unknown.
long ResidentMemoryKiB();

class MemoryWatch {
public:
    static constexpr double kSettleSeconds = 60;

    // Each stepped frame with the virtual time after it: takes the first sample once the time
    // reaches kSettleSeconds.
    void Frame(double time);
    // The play is over: the last sample.
    void Finish(double time);

    bool settled() const { return settledAt_ >= 0; }
    double settledAt() const { return settledAt_; }
    long settledKiB() const { return settledKiB_; }
    double endAt() const { return endAt_; }
    long endKiB() const { return endKiB_; }
    // End minus settled, 0 when the play never reached its first minute.
    long growthKiB() const { return settled() && endKiB_ >= 0 ? endKiB_ - settledKiB_ : 0; }

private:
    double settledAt_ = -1, endAt_ = -1;
    long settledKiB_ = -1, endKiB_ = -1;
};

}  // namespace monkey
