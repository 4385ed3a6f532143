// OrvMillisecondClock: the programs' frame clock, milliseconds on the
// monotonic clock since the last reset.
#pragma once

#include <cstdint>

class OrvMillisecondClock {
  public:
    // Milliseconds since the last call with reset non-zero (which starts the
    // count again and returns 0); wraps like the unsigned 32-bit value it is.
    uint32_t elapsed(int reset);

  private:
    uint32_t m_base = 0;
};
