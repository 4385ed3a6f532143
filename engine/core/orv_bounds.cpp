#include "core/orv_bounds.h"

#include <algorithm>
#include <cmath>

#include "core/orv_ray.h"

void OrvBounds::setEmpty() {
    *this = OrvBounds();
}

void OrvBounds::addPoint(float x, float y, float z) {
    min.x = std::min(min.x, x);
    min.y = std::min(min.y, y);
    min.z = std::min(min.z, z);
    max.x = std::max(max.x, x);
    max.y = std::max(max.y, y);
    max.z = std::max(max.z, z);
}

void OrvBounds::addBounds(const OrvBounds& other) {
    if (!other.isEmpty()) {
        addPoint(other.min.x, other.min.y, other.min.z);
        addPoint(other.max.x, other.max.y, other.max.z);
    }
}

// The carried centre plus the half extents carried by the matrix's absolute
// values: the tightest box around all eight carried corners, without
// carrying each of them.
void OrvBounds::setTransformed(const OrvBounds& local, const OrvMatrix4& m) {
    if (local.isEmpty()) {
        setEmpty();
        return;
    }
    const float centre[3] = {0.5f * (local.min.x + local.max.x), 0.5f * (local.min.y + local.max.y),
                             0.5f * (local.min.z + local.max.z)};
    const float half[3] = {0.5f * (local.max.x - local.min.x), 0.5f * (local.max.y - local.min.y),
                           0.5f * (local.max.z - local.min.z)};
    float low[3];
    float high[3];
    for (int row = 0; row < 3; ++row) {
        float at = m.m[12 + row];
        float reach = 0.0f;
        for (int column = 0; column < 3; ++column) {
            at += m.m[4 * column + row] * centre[column];
            reach += std::fabs(m.m[4 * column + row]) * half[column];
        }
        low[row] = at - reach;
        high[row] = at + reach;
    }
    min.set(low[0], low[1], low[2], 1.0f);
    max.set(high[0], high[1], high[2], 1.0f);
}

// The slabs between each pair of faces: the ray is inside the box where it
// is inside all three. A direction of 0 along an axis gives infinite
// parameters, which the comparisons take as they come.
bool OrvBounds::intersectRay(const OrvRay& ray, float* entry) const {
    if (isEmpty()) {
        return false;
    }
    const float origin[3] = {ray.origin.x, ray.origin.y, ray.origin.z};
    const float direction[3] = {ray.direction.x, ray.direction.y, ray.direction.z};
    const float low[3] = {min.x, min.y, min.z};
    const float high[3] = {max.x, max.y, max.z};
    float enter = 0.0f;
    float leave = INFINITY;
    for (int axis = 0; axis < 3; ++axis) {
        if (direction[axis] == 0.0f) {
            if (origin[axis] < low[axis] || origin[axis] > high[axis]) {
                return false;
            }
            continue;
        }
        const float inverse = 1.0f / direction[axis];
        const float near = (low[axis] - origin[axis]) * inverse;
        const float far = (high[axis] - origin[axis]) * inverse;
        enter = std::max(enter, std::min(near, far));
        leave = std::min(leave, std::max(near, far));
    }
    if (enter > leave) {
        return false;
    }
    *entry = enter;
    return true;
}
