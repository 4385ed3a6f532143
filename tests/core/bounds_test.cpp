// OrvBounds: the empty box, growing by points and boxes, and the box around
// a box carried by a matrix, under translation, rotation and scale.
#include <gtest/gtest.h>

#include <cmath>

#include "core/orv_bounds.h"
#include "orv_expect_vector.h"

namespace {

// Builds a box from two corner points; since each point only widens min and max per axis, the
// corners need not be ordered, so (1, 2, 3) and (-1, 5, 0) give min (-1, 2, 0) and max (1, 5, 3).
OrvBounds box(float x0, float y0, float z0, float x1, float y1, float z1) {
    OrvBounds b;
    b.addPoint(x0, y0, z0);
    b.addPoint(x1, y1, z1);
    return b;
}

// One point makes a box of zero size with min equal to max, and setEmpty makes it empty again.
TEST(OrvBoundsTest, ANewBoxHoldsNothingNotEvenTheOrigin) {
    OrvBounds b;
    EXPECT_TRUE(b.isEmpty());
    b.addPoint(0.0f, 0.0f, 0.0f);
    EXPECT_FALSE(b.isEmpty());
    expectVector(b.min, 0.0f, 0.0f, 0.0f, 1.0f);
    expectVector(b.max, 0.0f, 0.0f, 0.0f, 1.0f);
    b.setEmpty();
    EXPECT_TRUE(b.isEmpty());
}

// An empty box, added to a box or to another empty one, changes nothing.
TEST(OrvBoundsTest, GrowsByPointsAndBoxesButNotByEmptyOnes) {
    OrvBounds b = box(1.0f, 2.0f, 3.0f, -1.0f, 5.0f, 0.0f);
    expectVector(b.min, -1.0f, 2.0f, 0.0f, 1.0f);
    expectVector(b.max, 1.0f, 5.0f, 3.0f, 1.0f);
    b.addBounds(OrvBounds());
    expectVector(b.min, -1.0f, 2.0f, 0.0f, 1.0f);
    b.addBounds(box(0.0f, -4.0f, 0.0f, 9.0f, 0.0f, 0.0f));
    expectVector(b.min, -1.0f, -4.0f, 0.0f, 1.0f);
    expectVector(b.max, 9.0f, 5.0f, 3.0f, 1.0f);
    OrvBounds none;
    none.addBounds(OrvBounds());
    EXPECT_TRUE(none.isEmpty());
}

// The result must be the axis-aligned box around all eight carried corners, not just the two
// carried extremes.
TEST(OrvBoundsTest, ACarriedBoxHoldsEveryCarriedCorner) {
    struct Case {
        const char* label;
        OrvMatrix4 m;
        float min[3];
        float max[3];
    };
    const float c = std::cos(0.5235988f);  // 30 degrees
    const float s = std::sin(0.5235988f);
    // A box of 2 x 4 x 6 about (1, 2, 3).
    const OrvBounds local = box(0.0f, 0.0f, 0.0f, 2.0f, 4.0f, 6.0f);
    // The matrices keep translation in elements 12 to 14, as the moved case shows. The -1 scale on
    // y sends y in [0, 4] to [-4, 0], so min and max must be re-sorted. At 30 degrees, (2, 0) goes
    // to (2c, 2s) and (0, 4) to (-4s, 4c), giving x from about -2 to 1.73.
    const Case cases[] = {
        {"identity", {{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1}}, {0, 0, 0}, {2, 4, 6}},
        {"moved", {{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 10, -5, 2, 1}}, {10, -5, 2}, {12, -1, 8}},
        {"scaled by 2, -1, 0.5",
         {{2, 0, 0, 0, 0, -1, 0, 0, 0, 0, 0.5f, 0, 0, 0, 0, 1}},
         {0, -4, 0},
         {4, 0, 3}},
        // A quarter turn about y: x becomes -z, z becomes x.
        {"turned 90 degrees about y",
         {{0, 0, -1, 0, 0, 1, 0, 0, 1, 0, 0, 0, 0, 0, 0, 1}},
         {0, 0, -2},
         {6, 4, 0}},
        // 30 degrees about z: the corners (2, 0) and (0, 4) reach furthest.
        {"turned 30 degrees about z",
         {{c, s, 0, 0, -s, c, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1}},
         {-4 * s, 0, 0},
         {2 * c, 2 * s + 4 * c, 6}},
    };
    for (const Case& k : cases) {
        OrvBounds carried;
        carried.setTransformed(local, k.m);
        SCOPED_TRACE(k.label);
        EXPECT_NEAR(carried.min.x, k.min[0], 1e-5f);
        EXPECT_NEAR(carried.min.y, k.min[1], 1e-5f);
        EXPECT_NEAR(carried.min.z, k.min[2], 1e-5f);
        EXPECT_NEAR(carried.max.x, k.max[0], 1e-5f);
        EXPECT_NEAR(carried.max.y, k.max[1], 1e-5f);
        EXPECT_NEAR(carried.max.z, k.max[2], 1e-5f);
    }
}

// Carrying an empty source overwrites a box that was full, rather than keeping it or placing a
// point at the translation.
TEST(OrvBoundsTest, AnEmptyBoxCarriedStaysEmpty) {
    OrvMatrix4 m;
    m.setIdentity();
    OrvBounds carried = box(0, 0, 0, 1, 1, 1);
    carried.setTransformed(OrvBounds(), m);
    EXPECT_TRUE(carried.isEmpty());
}

}  // namespace
