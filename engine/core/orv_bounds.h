/// @file
/// OrvBounds, an axis-aligned box: what a mesh's vertices, an object or a
/// group of objects take up in space. A plain value, copied freely.
#pragma once

#include "core/orv_export.h"
#include "core/orv_math.h"

struct OrvRay;

/// An axis-aligned box from its smallest to its largest x, y and z. A new box
/// is empty: it holds nothing, not even the origin, and min lies above max.
struct ORVANE_API OrvBounds {
    /// The corners; w stays 1 and means nothing here.
    ///@{
    OrvVector4 min{kEmptyMin, kEmptyMin, kEmptyMin, 1.0f};
    OrvVector4 max{kEmptyMax, kEmptyMax, kEmptyMax, 1.0f};
    ///@}

    /// True while the box holds no point.
    bool isEmpty() const { return min.x > max.x || min.y > max.y || min.z > max.z; }
    /// Makes it hold nothing again.
    void setEmpty();
    /// Grows the box to hold the point (x, y, z).
    void addPoint(float x, float y, float z);
    /// Grows the box to hold @p other too; an empty one adds nothing.
    void addBounds(const OrvBounds& other);
    /// Makes this the box around @p local carried by the affine matrix @p m
    /// (column-major, as OpenGL loads it): every corner of the carried box
    /// lies inside, under rotation and scale too. Empty stays empty.
    void setTransformed(const OrvBounds& local, const OrvMatrix4& m);
    /// True when @p ray meets the box at or after its origin; @p entry (not
    /// null) gets how far along the ray it enters, 0 when the origin is
    /// inside. An empty box is never met.
    bool intersectRay(const OrvRay& ray, float* entry) const;

  private:
    static constexpr float kEmptyMin = 3.402823466e38f;
    static constexpr float kEmptyMax = -3.402823466e38f;
};
