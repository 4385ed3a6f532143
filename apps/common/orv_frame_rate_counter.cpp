/*
 * Turns clock readings into each frame's step for the target and, once per period, a frame count
 * for setFps; start must come before the first idleFrame.
 */
#include "orv_frame_rate_counter.h"

#include "orv_frame_target.h"

OrvFrameRateCounter::OrvFrameRateCounter()
    : m_lastFrameTime(0), m_accumulatedTime(0), m_frameCount(0) {}

void OrvFrameRateCounter::start(uint32_t now) {
    m_lastFrameTime = now;
    m_accumulatedTime = 0;
    m_frameCount = 0;
}

void OrvFrameRateCounter::idleFrame(uint32_t now, OrvFrameTarget* target) {
    // Unsigned subtraction stays right across a wrap: a last time of 4294967290 and a now of 6
    // give a step of 12.
    uint32_t dt = now - m_lastFrameTime;
    m_lastFrameTime = now;
    m_accumulatedTime += dt;
    target->frame(static_cast<float>(dt) * 0.001f);
    ++m_frameCount;
    // The milliseconds beyond the period are dropped, so each period starts
    // from zero.
    if (m_accumulatedTime >= kPeriodMilliseconds) {
        target->setFps(m_frameCount);
        m_frameCount = 0;
        m_accumulatedTime = 0;
    }
}
