/// @file
/// OrvPickHit, where a picking ray met a mesh.
#pragma once

#include <cstdint>

#include "core/orv_math.h"

class OrvMesh;

/// Where a picking ray met a mesh (OrvScene::pick): a plain record the
/// caller owns.
struct OrvPickHit {
    /// The mesh hit, null for none; a node of the node manager.
    OrvMesh* mesh = nullptr;
    /// The point hit, in world space.
    OrvVector4 point;
    /// From the ray's origin to the point, in world units.
    float distance = 0.0f;
    /// The triangle hit: its index in the mesh record as it stands (after
    /// the grouping by material), -1 for none.
    int32_t face = -1;
};
