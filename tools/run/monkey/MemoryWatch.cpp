/*
 * Reads the process's resident memory and stores two samples of it, one after settling and one at
 * the end.
 */
#include "MemoryWatch.h"

#include <unistd.h>
#include <cstdio>

namespace monkey {

long ResidentMemoryKiB() {
    std::FILE* f = std::fopen("/proc/self/statm", "r");
    if (!f) return -1;
    long size = 0, resident = 0;
    const bool read = std::fscanf(f, "%ld %ld", &size, &resident) == 2;
    std::fclose(f);
    const long page = sysconf(_SC_PAGESIZE);
    // statm counts pages: with 4096-byte pages, 500 resident pages give 500 * 4 = 2000 KiB.
    return read && page > 0 ? resident * (page / 1024) : -1;
}

void MemoryWatch::Frame(double time) {
    if (settled() || time < kSettleSeconds) return;
    settledAt_ = time;
    settledKiB_ = ResidentMemoryKiB();
}

void MemoryWatch::Finish(double time) {
    endAt_ = time;
    endKiB_ = ResidentMemoryKiB();
}

}  // namespace monkey
