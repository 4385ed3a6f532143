// Picking: rays against known boxes (the nearest hit, its point, distance
// and face), what is skipped (drawing off, triangles no range draws), and
// the camera's ray through a point of its viewport.
#include <gtest/gtest.h>

#include <cmath>
#include <type_traits>

#include "orv_engine_test.h"
#include "orv_expect_vector.h"
#include "orvane.h"

namespace {

class PickingTest : public OrvEngineTest {
  protected:
    PickingTest() : OrvEngineTest(OrvLog::NORMAL) {}

    void SetUp() override {
        OrvEngineTest::SetUp();
        scene = OrvSceneMgr::getInstance()->createScene("picking");
        near = addBox("near", 0.0f, 0.0f, 0.0f);
        far = addBox("far", 0.0f, 0.0f, -10.0f);
        side = addBox("side", 10.0f, 0.0f, 0.0f);
    }

    // A box 2 wide, drawn with a material of its own.
    OrvMesh* addBox(const char* name, float x, float y, float z) {
        OrvMesh* box = nodes->create<OrvMesh>(name);
        box->createBox(2.0f, 2.0f, 2.0f, 2, 2, 2);
        box->getRenderState()->clearMaterials();
        box->setMaterial("box", 0, -1);
        box->update(0.016f);
        const OrvVector4 at{x, y, z, 1.0f};
        box->setPosition(&at);
        scene->addObject(box);
        return box;
    }
    // A ray down the z axis from the front.
    OrvMesh* pick() {
        const OrvRay down = ray(0.0f, 0.0f, 20.0f, 0.0f, 0.0f, -1.0f);
        return scene->pick(&down, nullptr);
    }
    static OrvRay ray(float x, float y, float z, float dx, float dy, float dz) {
        OrvRay r;
        r.origin.set(x, y, z, 1.0f);
        const float length = std::sqrt(dx * dx + dy * dy + dz * dz);
        r.direction.set(dx / length, dy / length, dz / length, 0.0f);
        return r;
    }
    // Every corner of the face hit lies on the box's side the hit is on:
    // the face index names the triangle hit.
    static void expectFaceOnSide(const OrvPickHit& hit, int axis, float side) {
        const OrvMeshData* data = hit.mesh->getMeshData();
        ASSERT_GE(hit.face, 0);
        ASSERT_LT(static_cast<uint32_t>(hit.face), data->faceCount);
        for (size_t k = 0; k < 3; ++k) {
            const float* corner =
                data->attributes[OrvMeshData::POSITIONS][data->indexAt(3 * hit.face + k)];
            EXPECT_FLOAT_EQ(corner[axis], side) << "corner " << k;
        }
    }

    OrvSceneNodeMgr* nodes = OrvSceneNodeMgr::getInstance();
    OrvScene* scene = nullptr;
    OrvMesh* near = nullptr;
    OrvMesh* far = nullptr;
    OrvMesh* side = nullptr;
};

TEST_F(PickingTest, RaysAgainstKnownBoxes) {
    struct Case {
        const char* label;
        OrvRay ray;
        OrvMesh* const* expected;
        float distance;
        int axis;    // the axis of the side hit, in the box's own space
        float side;  // -1 or 1 along it
    };
    const Case cases[] = {
        {"down -z: the near box's front", ray(0.5f, 0.5f, 10.0f, 0, 0, -1), &near, 9.0f, 2, 1.0f},
        {"up +z from behind: the far box's back", ray(0.0f, -0.5f, -20.0f, 0, 0, 1), &far, 9.0f, 2,
         -1.0f},
        {"along -x: the side box's right", ray(20.0f, 0.2f, 0.3f, -1, 0, 0), &side, 9.0f, 0, 1.0f},
        {"from inside the near box: its top", ray(0.0f, 0.0f, 0.0f, 0, 1, 0), &near, 1.0f, 1, 1.0f},
        {"slanted onto the side box's top", ray(10.0f, 5.0f, 4.0f, 0, -1, -1), &side,
         4.0f * std::sqrt(2.0f), 1, 1.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        OrvPickHit hit;
        OrvMesh* expected = *c.expected;
        EXPECT_EQ(scene->pick(&c.ray, &hit), expected);
        ASSERT_EQ(hit.mesh, expected);
        EXPECT_NEAR(hit.distance, c.distance, 1e-4f);
        EXPECT_NEAR(hit.point.x, c.ray.origin.x + c.distance * c.ray.direction.x, 1e-4f);
        EXPECT_NEAR(hit.point.y, c.ray.origin.y + c.distance * c.ray.direction.y, 1e-4f);
        EXPECT_NEAR(hit.point.z, c.ray.origin.z + c.distance * c.ray.direction.z, 1e-4f);
        expectFaceOnSide(hit, c.axis, c.side);
    }
}

TEST_F(PickingTest, RaysThatMeetNothing) {
    const OrvRay misses[] = {
        ray(0.0f, 5.0f, 10.0f, 0, 0, -1),   // above every box
        ray(0.0f, 0.0f, 10.0f, 0, 0, 1),    // away from them
        ray(5.0f, 0.0f, 10.0f, 0, 0, -1),   // between the near and the side box
        ray(0.0f, 0.0f, -12.0f, 0, 0, -1),  // past the far box
    };
    for (const OrvRay& r : misses) {
        OrvPickHit hit;
        hit.face = 7;
        EXPECT_EQ(scene->pick(&r, &hit), nullptr);
        EXPECT_EQ(hit.mesh, nullptr);
        EXPECT_EQ(hit.face, -1);
    }
    EXPECT_EQ(scene->pick(nullptr, nullptr), nullptr);
}

// What is not drawn is not picked: the ray goes on to the box behind.
TEST_F(PickingTest, DrawingOffAndUndrawnTrianglesAreSkipped) {
    const OrvRay down = ray(0.0f, 0.0f, 10.0f, 0, 0, -1);
    near->setFlag(ORV_FLAG_DRAW, 0);
    EXPECT_EQ(scene->pick(&down, nullptr), far);
    near->setFlag(ORV_FLAG_DRAW, 1);
    // Without a material the near box's triangles belong to no range drawn.
    near->getRenderState()->clearMaterials();
    near->update(0.016f);
    EXPECT_EQ(scene->pick(&down, nullptr), far);
    scene->removeObject(far);
    EXPECT_EQ(scene->pick(&down, nullptr), nullptr);
}

// The ray through the middle of the viewport runs from the near plane along
// the line of sight; one through a corner leans by half the field of view.
TEST_F(PickingTest, TheCamerasRayThroughAPointOfItsViewport) {
    OrvCamera* camera = nodes->create<OrvCamera>(nullptr);
    camera->setViewport(0, 0, 200, 100);
    camera->setPerspective(90.0f, 2.0f, 1.0f, 100.0f);
    const OrvVector4 eye{0.0f, 0.0f, 10.0f, 1.0f};
    const OrvVector4 centre{0.0f, 0.0f, 0.0f, 1.0f};
    camera->setLookAt(&eye, &centre, nullptr);
    OrvRay middle;
    ASSERT_EQ(camera->getPickRay(100.0f, 50.0f, &middle), 0);
    expectVector(middle.origin, 0.0f, 0.0f, 9.0f, 1.0f);
    expectVector(middle.direction, 0.0f, 0.0f, -1.0f, 0.0f);
    OrvPickHit hit;
    EXPECT_EQ(scene->pick(&middle, &hit), near);
    EXPECT_NEAR(hit.distance, 8.0f, 1e-4f);
    // The top-right corner: x = 2, y = 1 at depth 1, y up on screen.
    OrvRay corner;
    ASSERT_EQ(camera->getPickRay(200.0f, 0.0f, &corner), 0);
    EXPECT_NEAR(corner.origin.x, 2.0f, 1e-4f);
    EXPECT_NEAR(corner.origin.y, 1.0f, 1e-4f);
    EXPECT_NEAR(corner.direction.x / -corner.direction.z, 2.0f, 1e-4f);
    EXPECT_EQ(camera->getPickRay(1.0f, 1.0f, nullptr), -1);
    camera->setViewport(0, 0, 0, 100);
    EXPECT_EQ(camera->getPickRay(1.0f, 1.0f, &corner), -1);
}

}  // namespace

namespace {

// The scene picks from a copy of its meshes' world boxes: after each change
// below, a second ray down the z axis must see the scene as it is now, not
// as the first ray found it (near at the front).
TEST_F(PickingTest, EachRaySeesTheChangesSinceTheLast) {
    using Test = std::remove_pointer_t<decltype(this)>;
    struct Case {
        const char* change;
        // Returns the mesh the ray must now meet.
        OrvMesh* (*apply)(Test* test);
    };
    const Case cases[] = {
        {"near moved away",
         [](Test* t) {
             const OrvVector4 away{0.0f, 50.0f, 0.0f, 1.0f};
             t->near->setPosition(&away);
             return t->far;
         }},
        {"near's new parent moved away",
         [](Test* t) {
             OrvGizmo* holder = t->nodes->create<OrvGizmo>("holder");
             holder->attach(t->near);
             t->pick();
             const OrvVector4 away{0.0f, 50.0f, 0.0f, 1.0f};
             holder->setPosition(&away);
             return t->far;
         }},
        {"near's geometry released",
         [](Test* t) {
             t->near->release();
             return t->far;
         }},
        {"near taken off the scene",
         [](Test* t) {
             t->scene->removeObject(t->near);
             return t->far;
         }},
        {"near destroyed",
         [](Test* t) {
             t->nodes->destroyNode(t->near);
             return t->far;
         }},
        {"a box added in front", [](Test* t) { return t->addBox("front", 0, 0, 10); }},
        {"side moved in front",
         [](Test* t) {
             const OrvVector4 front{0.0f, 0.0f, 5.0f, 1.0f};
             t->side->setPosition(&front);
             return t->side;
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.change);
        TearDown();
        SetUp();
        ASSERT_EQ(pick(), near);
        OrvMesh* expected = c.apply(this);
        EXPECT_EQ(pick(), expected);
    }
}

}  // namespace
