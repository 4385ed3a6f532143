/*
 * Reads the monotonic clock in whole milliseconds, keeps the low 32 bits, and returns the distance
 * from the reading stored at the last reset.
 */
#include "orv_millisecond_clock.h"

#include <time.h>

uint32_t OrvMillisecondClock::elapsed(int reset) {
    timespec now;
    clock_gettime(CLOCK_MONOTONIC, &now);
    uint32_t milliseconds = static_cast<uint32_t>(static_cast<uint64_t>(now.tv_sec) * 1000u +
                                                  static_cast<uint64_t>(now.tv_nsec) / 1000000u);
    if (reset != 0) {
        m_base = milliseconds;
        return 0;
    }
    return milliseconds - m_base;
}
