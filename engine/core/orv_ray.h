/// @file
/// OrvRay, a half-line in world space, as picking casts it.
#pragma once

#include "core/orv_math.h"

/// A half-line from origin along direction (w 0, of length 1 when the engine
/// makes it). A plain value, copied freely.
struct OrvRay {
    OrvVector4 origin;                              ///< Where it starts, w 1.
    OrvVector4 direction{0.0f, 0.0f, -1.0f, 0.0f};  ///< Where it goes, w 0.
};
