// OrvFrameTarget: what a program's frame loop drives. The loop reads the
// target's clock, hands it each frame with its step in seconds, and tells it
// the frame rate once a measuring period is complete. orvdemo's scene and
// orvview's model are both driven through it.
#pragma once

#include <cstdint>

class OrvFrameTarget {
  public:
    virtual ~OrvFrameTarget() = default;

    // One frame, dt seconds after the previous one.
    virtual void frame(float dt) = 0;
    // The frames rendered in the last measuring period.
    virtual void setFps(int framesPerSecond) = 0;
    // Milliseconds since the last call with reset non-zero, on a monotonic
    // clock; wraps like the unsigned 32-bit value it is.
    virtual uint32_t elapsedMilliseconds(int reset) = 0;
};
