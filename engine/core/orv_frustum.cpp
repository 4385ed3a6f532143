#include "core/orv_frustum.h"

void OrvFrustum::setFromMatrix(const OrvMatrix4& clip) {
    // Row r of the column-major matrix is m[r], m[4 + r], m[8 + r], m[12 + r];
    // a point is inside when -w <= x, y, z <= w, which is row 3 plus or minus
    // rows 0, 1 and 2.
    const float* m = clip.m;
    for (int plane = 0; plane < kPlanes; ++plane) {
        const int row = plane / 2;
        const float sign = plane % 2 == 0 ? 1.0f : -1.0f;
        for (int column = 0; column < 4; ++column) {
            planes[plane][column] = m[4 * column + 3] + sign * m[4 * column + row];
        }
    }
}

// Each plane is tried with the box's corner furthest along its normal: when
// even that corner is beyond it, every corner is.
bool OrvFrustum::isOutside(const OrvBounds& bounds) const {
    if (bounds.isEmpty()) {
        return false;
    }
    for (const float* p : planes) {
        const float x = p[0] >= 0.0f ? bounds.max.x : bounds.min.x;
        const float y = p[1] >= 0.0f ? bounds.max.y : bounds.min.y;
        const float z = p[2] >= 0.0f ? bounds.max.z : bounds.min.z;
        if (p[0] * x + p[1] * y + p[2] * z + p[3] < 0.0f) {
            return true;
        }
    }
    return false;
}
