/// @file
/// OrvFrustum, the six planes of what a camera sees, for culling boxes.
#pragma once

#include "core/orv_bounds.h"
#include "core/orv_export.h"
#include "core/orv_math.h"

/// The space a camera sees, as six planes taken from its projection times
/// its view (Gribb and Hartmann's extraction from the rows of the matrix).
/// A plain value, copied freely.
class ORVANE_API OrvFrustum {
  public:
    /// Sees everything until set.
    OrvFrustum() = default;
    /// The planes of @p clip, the column-major projection times view matrix
    /// that carries world space into OpenGL's clip space.
    void setFromMatrix(const OrvMatrix4& clip);
    /// True when the whole of @p bounds lies beyond one plane, so that
    /// nothing of it can show; false for an empty box and for one that
    /// reaches into the view or straddles a plane.
    bool isOutside(const OrvBounds& bounds) const;

  private:
    static constexpr int kPlanes = 6;
    // a, b, c, d of a x + b y + c z + d >= 0 for the points inside.
    float planes[kPlanes][4] = {};
};
