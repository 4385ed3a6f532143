// A mesh's own box and an object's box in the world: computed from the
// vertices, computed again when the geometry changes, replaced by the
// program's own box, carried by the world matrix; and which meshes a scene
// that culls may skip.
#include <gtest/gtest.h>

#include "orv_engine_test.h"
#include "orv_expect_vector.h"
#include "orvane.h"

namespace {

// Fixture for every test below: each test starts with a fresh mesh named "probe" made through the
// node manager's create<OrvMesh>. A fatal failure in SetUp keeps the test body from running, so
// the bodies can use mesh without a null check.
class MeshBoundsTest : public OrvEngineTest {
  protected:
    // The base setup runs before the mesh is made, because the mesh comes from the engine's node
    // manager.
    void SetUp() override {
        OrvEngineTest::SetUp();
        mesh = nodes->create<OrvMesh>("probe");
        ASSERT_NE(mesh, nullptr);
    }

    // Set when the fixture is constructed, before SetUp runs; later tests create their extra nodes
    // through it.
    OrvSceneNodeMgr* nodes = OrvSceneNodeMgr::getInstance();
    OrvMesh* mesh = nullptr;
};

// Before any create call the mesh has no vertices, so both its local box and its world box must
// report empty.
TEST_F(MeshBoundsTest, AMeshWithoutVerticesHasAnEmptyBox) {
    EXPECT_TRUE(mesh->getLocalBounds()->isEmpty());
    EXPECT_TRUE(mesh->getWorldBounds()->isEmpty());
}

// createBox centres the box on the origin: 4 x 6 x 8 gives half extents 2, 3, 4, so min is (-2,
// -3, -4). createPlane lies flat at y 0: 10 x 20 spans x from -5 to 5 and z from -10 to 10.
// release drops the geometry, and the box goes back to empty.
TEST_F(MeshBoundsTest, TheBoxFollowsTheGeometry) {
    mesh->createBox(4.0f, 6.0f, 8.0f, 2, 2, 2);
    expectVector(mesh->getLocalBounds()->min, -2.0f, -3.0f, -4.0f, 1.0f);
    expectVector(mesh->getLocalBounds()->max, 2.0f, 3.0f, 4.0f, 1.0f);
    mesh->createPlane(10.0f, 20.0f, 2, 2);
    expectVector(mesh->getLocalBounds()->min, -5.0f, 0.0f, -10.0f, 1.0f);
    expectVector(mesh->getLocalBounds()->max, 5.0f, 0.0f, 10.0f, 1.0f);
    mesh->release();
    EXPECT_TRUE(mesh->getLocalBounds()->isEmpty());
}

// A program that writes positions itself says so as for its normals: flag 5
// at the next update, or computeNormals.
TEST_F(MeshBoundsTest, PositionsWrittenByTheProgramCountAfterItsNormalsMark) {
    // After the first update the box of the 2-wide cube has max.y 1.
    mesh->createBox(2.0f, 2.0f, 2.0f, 2, 2, 2);
    mesh->update(0.016f);
    EXPECT_FLOAT_EQ(mesh->getLocalBounds()->max.y, 1.0f);
    // This writes the y of vertex 0 straight into the position array. Setting
    // ORV_FLAG_NORMALS_DIRTY announces the write, so the next update rebuilds the box and max.y
    // becomes 50.
    mesh->getMeshData()->attributes[OrvMeshData::POSITIONS][0][1] = 50.0f;
    mesh->setFlag(ORV_FLAG_NORMALS_DIRTY, 1);
    mesh->update(0.016f);
    EXPECT_FLOAT_EQ(mesh->getLocalBounds()->max.y, 50.0f);
    // computeNormals rebuilds the box at once, with no update call, so min.y follows the new -70.
    mesh->getMeshData()->attributes[OrvMeshData::POSITIONS][0][1] = -70.0f;
    mesh->computeNormals();
    EXPECT_FLOAT_EQ(mesh->getLocalBounds()->min.y, -70.0f);
}

// The program's own box (x and z from -10 to 10, y from 0 to 30) wins even over the later
// createBox of width 4. Passing nullptr brings back the box computed from the current geometry,
// which now has max (2, 2, 2).
TEST_F(MeshBoundsTest, TheProgramsOwnBoxStandsUntilNullTakesItBack) {
    mesh->createBox(2.0f, 2.0f, 2.0f, 2, 2, 2);
    OrvBounds own;
    own.addPoint(-10.0f, 0.0f, -10.0f);
    own.addPoint(10.0f, 30.0f, 10.0f);
    mesh->setLocalBounds(&own);
    mesh->createBox(4.0f, 4.0f, 4.0f, 2, 2, 2);
    expectVector(mesh->getLocalBounds()->max, 10.0f, 30.0f, 10.0f, 1.0f);
    mesh->setLocalBounds(nullptr);
    expectVector(mesh->getLocalBounds()->max, 2.0f, 2.0f, 2.0f, 1.0f);
}

// The unit-half cube moved to centre (100, -20, 5) spans 99 to 101, -21 to -19 and 4 to 6. No
// update is called, so getWorldBounds must use the current world matrix when asked.
TEST_F(MeshBoundsTest, TheWorldBoxFollowsThePositionWithoutAnUpdate) {
    mesh->createBox(2.0f, 2.0f, 2.0f, 2, 2, 2);
    const OrvVector4 at{100.0f, -20.0f, 5.0f, 1.0f};
    mesh->setPosition(&at);
    expectVector(mesh->getWorldBounds()->min, 99.0f, -21.0f, 4.0f, 1.0f);
    expectVector(mesh->getWorldBounds()->max, 101.0f, -19.0f, 6.0f, 1.0f);
}

// The cast gives the initializer list one element type. Streaming getTypeName into the message
// names whichever of the three failed.
TEST_F(MeshBoundsTest, ObjectsWithoutAnExtentHaveAnEmptyBoxAndAreNeverCulled) {
    for (OrvSceneObject* object :
         {static_cast<OrvSceneObject*>(nodes->create<OrvCamera>(nullptr)),
          static_cast<OrvSceneObject*>(nodes->create<OrvLight>(nullptr)),
          static_cast<OrvSceneObject*>(nodes->create<OrvGizmo>(nullptr))}) {
        EXPECT_TRUE(object->getWorldBounds()->isEmpty()) << object->getTypeName();
        EXPECT_FALSE(object->isCullable()) << object->getTypeName();
    }
}

// A GPU program may move the vertices anywhere: only a box of the
// program's own lets a scene skip the mesh.
TEST_F(MeshBoundsTest, AMeshUnderAGpuProgramIsCullableOnlyWithItsOwnBox) {
    // A plain mesh is cullable, and a material without a GPU program keeps it so. Giving that
    // material a shader after it was set on the mesh makes isCullable false, so the answer is read
    // from the material at call time. A program's own box restores cullability, and nullptr
    // removes it again.
    mesh->createBox(2.0f, 2.0f, 2.0f, 2, 2, 2);
    EXPECT_TRUE(mesh->isCullable());
    OrvMaterial* programmed = OrvMaterialMgr::getInstance()->getMaterial("programmed");
    mesh->setMaterial(programmed, 0, -1);
    EXPECT_TRUE(mesh->isCullable());
    programmed->setGpuShader(nodes->create<OrvGpuShader>(nullptr));
    EXPECT_FALSE(mesh->isCullable());
    OrvBounds reach;
    reach.addPoint(-5.0f, -5.0f, -5.0f);
    reach.addPoint(5.0f, 5.0f, 5.0f);
    mesh->setLocalBounds(&reach);
    EXPECT_TRUE(mesh->isCullable());
    mesh->setLocalBounds(nullptr);
    EXPECT_FALSE(mesh->isCullable());
}

}  // namespace

namespace {

// A box 2 x 4 x 6 scaled by 2 and turned a quarter about y, under a parent
// moved by (100, 0, 0): x spans the turned z (6 x 2), z the x (2 x 2).
TEST_F(MeshBoundsTest, TheWorldBoxFollowsRotationScaleAndParents) {
    // Worked numbers: a box of 2 x 4 x 6 scaled by 2 has half extents 2, 4, 6. Turning it 90
    // degrees about y swaps x and z, giving half extents 6 in x and 2 in z. The parent at x 100
    // puts x at 94 to 106, y at -4 to 4 and z at -2 to 2. EXPECT_NEAR allows for the float error
    // of the quarter turn.
    mesh->createBox(2.0f, 4.0f, 6.0f, 2, 2, 2);
    const OrvVector4 twice{2.0f, 2.0f, 2.0f, 1.0f};
    mesh->setScale(&twice);
    mesh->setRotationEuler(0.0f, 90.0f, 0.0f);
    OrvGizmo* group = nodes->create<OrvGizmo>("group");
    const OrvVector4 away{100.0f, 0.0f, 0.0f, 1.0f};
    group->setPosition(&away);
    // attach returns 0 on success. The world box must reflect the parent's move as soon as it is
    // asked for.
    ASSERT_EQ(group->attach(mesh), 0);
    const OrvBounds* world = mesh->getWorldBounds();
    EXPECT_NEAR(world->min.x, 94.0f, 1e-4f);
    EXPECT_NEAR(world->max.x, 106.0f, 1e-4f);
    EXPECT_NEAR(world->min.y, -4.0f, 1e-4f);
    EXPECT_NEAR(world->max.y, 4.0f, 1e-4f);
    EXPECT_NEAR(world->min.z, -2.0f, 1e-4f);
    EXPECT_NEAR(world->max.z, 2.0f, 1e-4f);
}

// A group's box holds its children's, its children's children's too; the
// group is cullable only while every child is.
TEST_F(MeshBoundsTest, AGroupsBoxIsTheUnionOfItsSubtree) {
    // An empty group has an empty box and is not cullable, like the objects with no extent. With
    // mesh at the origin and other at x 10 under middle, the union spans -1 to 11 in x. The gizmo
    // middle adds no extent of its own.
    OrvGizmo* group = nodes->create<OrvGizmo>("group");
    EXPECT_TRUE(group->getWorldBounds()->isEmpty());
    EXPECT_FALSE(group->isCullable());
    mesh->createBox(2.0f, 2.0f, 2.0f, 2, 2, 2);
    OrvMesh* other = nodes->create<OrvMesh>("other");
    other->createBox(2.0f, 2.0f, 2.0f, 2, 2, 2);
    const OrvVector4 right{10.0f, 0.0f, 0.0f, 1.0f};
    other->setPosition(&right);
    OrvGizmo* middle = nodes->create<OrvGizmo>("middle");
    ASSERT_EQ(group->attach(mesh), 0);
    ASSERT_EQ(group->attach(middle), 0);
    ASSERT_EQ(middle->attach(other), 0);
    expectVector(group->getWorldBounds()->min, -1.0f, -1.0f, -1.0f, 1.0f);
    expectVector(group->getWorldBounds()->max, 11.0f, 1.0f, 1.0f, 1.0f);
    EXPECT_TRUE(group->isCullable());
    // Giving the grandchild a GPU program reaches up through middle, so the group becomes
    // uncullable.
    OrvMaterial* programmed = OrvMaterialMgr::getInstance()->getMaterial("programmed");
    other->setMaterial(programmed, 0, -1);
    programmed->setGpuShader(nodes->create<OrvGpuShader>(nullptr));
    EXPECT_FALSE(group->isCullable());
}

}  // namespace

namespace {

// A group above a middle gizmo that holds the mesh, with a second mesh ten
// to the right; every box is asked for first, so that each case finds them
// kept, and must see its change in the group's box and the mesh's.
class KeptWorldBoxTest : public MeshBoundsTest {
  protected:
    // The boxes are all asked for at the end of SetUp, so each case starts with kept boxes that
    // its change must make stale. The mesh sits under middle at the origin, and other hangs
    // directly under group at x 10.
    void SetUp() override {
        MeshBoundsTest::SetUp();
        group = nodes->create<OrvGizmo>("group");
        middle = nodes->create<OrvGizmo>("middle");
        other = nodes->create<OrvMesh>("other");
        mesh->createBox(2.0f, 2.0f, 2.0f, 2, 2, 2);
        other->createBox(2.0f, 2.0f, 2.0f, 2, 2, 2);
        const OrvVector4 right{10.0f, 0.0f, 0.0f, 1.0f};
        other->setPosition(&right);
        ASSERT_EQ(group->attach(middle), 0);
        ASSERT_EQ(middle->attach(mesh), 0);
        ASSERT_EQ(group->attach(other), 0);
        expectBox(group, {-1.0f, -1.0f, -1.0f}, {11.0f, 1.0f, 1.0f});
        expectBox(middle, {-1.0f, -1.0f, -1.0f}, {1.0f, 1.0f, 1.0f});
        expectBox(other, {9.0f, -1.0f, -1.0f}, {11.0f, 1.0f, 1.0f});
    }

    // A plain triple, so call sites can pass a corner in braces.
    struct Corner {
        float x, y, z;
    };

    // Checks both corners of the object's world box, with w 1 for a point.
    static void expectBox(OrvSceneObject* object, Corner min, Corner max) {
        const OrvBounds* box = object->getWorldBounds();
        expectVector(box->min, min.x, min.y, min.z, 1.0f);
        expectVector(box->max, max.x, max.y, max.z, 1.0f);
    }

    OrvGizmo* group = nullptr;
    OrvGizmo* middle = nullptr;
    OrvMesh* other = nullptr;
};

// One row of the table: change labels the SCOPED_TRACE, apply makes the change on the fixture's
// nodes, and the four arrays are the expected world corners of the group and of the mesh.
struct KeptBoxCase {
    const char* change;
    void (*apply)(OrvSceneNodeMgr* nodes, OrvGizmo* group, OrvGizmo* middle, OrvMesh* mesh,
                  OrvMesh* other);
    float groupMin[3];
    float groupMax[3];
    float meshMin[3];
    float meshMax[3];
};

const KeptBoxCase kKeptBoxCases[] = {
    {"parent moved",
     [](OrvSceneNodeMgr*, OrvGizmo*, OrvGizmo* middle, OrvMesh*, OrvMesh*) {
         // The mesh moves to y 19 to 21, and the group's max.y becomes 21. Its min.y stays -1
         // because of other.
         const OrvVector4 up{0.0f, 20.0f, 0.0f, 1.0f};
         middle->setPosition(&up);
     },
     {-1.0f, -1.0f, -1.0f},
     {11.0f, 21.0f, 1.0f},
     {-1.0f, 19.0f, -1.0f},
     {1.0f, 21.0f, 1.0f}},
    {"grandparent scaled",
     [](OrvSceneNodeMgr*, OrvGizmo* group, OrvGizmo*, OrvMesh*, OrvMesh*) {
         // Scaling the group by 2 about the origin moves other from x 9..11 to x 18..22, and the
         // mesh spans -2 to 2.
         const OrvVector4 twice{2.0f, 2.0f, 2.0f, 1.0f};
         group->setScale(&twice);
     },
     {-2.0f, -2.0f, -2.0f},
     {22.0f, 2.0f, 2.0f},
     {-2.0f, -2.0f, -2.0f},
     {2.0f, 2.0f, 2.0f}},
    {"geometry replaced",
     [](OrvSceneNodeMgr*, OrvGizmo*, OrvGizmo*, OrvMesh* mesh, OrvMesh*) {
         // The mesh grows to -3 to 3, while the group's max.x stays 11 because of other.
         mesh->createBox(6.0f, 6.0f, 6.0f, 2, 2, 2);
     },
     {-3.0f, -3.0f, -3.0f},
     {11.0f, 3.0f, 3.0f},
     {-3.0f, -3.0f, -3.0f},
     {3.0f, 3.0f, 3.0f}},
    {"positions written, then new normals",
     [](OrvSceneNodeMgr*, OrvGizmo*, OrvGizmo*, OrvMesh* mesh, OrvMesh*) {
         // computeNormals alone rebuilds the mesh's box; the group must also see the new max.y of
         // 50 without an update.
         mesh->getMeshData()->attributes[OrvMeshData::POSITIONS][0][1] = 50.0f;
         mesh->computeNormals();
     },
     {-1.0f, -1.0f, -1.0f},
     {11.0f, 50.0f, 1.0f},
     {-1.0f, -1.0f, -1.0f},
     {1.0f, 50.0f, 1.0f}},
    {"box of the program's own",
     [](OrvSceneNodeMgr*, OrvGizmo*, OrvGizmo*, OrvMesh* mesh, OrvMesh*) {
         // The own box reaches y 40, and that reach must show in both the mesh's box and the
         // group's box.
         OrvBounds reach;
         reach.addPoint(-1.0f, -1.0f, -1.0f);
         reach.addPoint(1.0f, 40.0f, 1.0f);
         mesh->setLocalBounds(&reach);
     },
     {-1.0f, -1.0f, -1.0f},
     {11.0f, 40.0f, 1.0f},
     {-1.0f, -1.0f, -1.0f},
     {1.0f, 40.0f, 1.0f}},
    {"child reparented",
     [](OrvSceneNodeMgr* nodes, OrvGizmo*, OrvGizmo*, OrvMesh*, OrvMesh* other) {
         // Moving other under another gizmo drops it from group, so the group shrinks to the
         // mesh's box.
         nodes->create<OrvGizmo>("elsewhere")->attach(other);
     },
     {-1.0f, -1.0f, -1.0f},
     {1.0f, 1.0f, 1.0f},
     {-1.0f, -1.0f, -1.0f},
     {1.0f, 1.0f, 1.0f}},
    {"child destroyed",
     [](OrvSceneNodeMgr* nodes, OrvGizmo*, OrvGizmo*, OrvMesh*, OrvMesh* other) {
         // Destroying other must have the same effect on the group's box as reparenting it.
         nodes->destroyNode(other);
     },
     {-1.0f, -1.0f, -1.0f},
     {1.0f, 1.0f, 1.0f},
     {-1.0f, -1.0f, -1.0f},
     {1.0f, 1.0f, 1.0f}},
    {"grandchild attached",
     [](OrvSceneNodeMgr* nodes, OrvGizmo*, OrvGizmo* middle, OrvMesh*, OrvMesh*) {
         // A new mesh at z -30 under middle extends the group's min.z to -31. The mesh's own box
         // is unchanged.
         OrvMesh* behind = nodes->create<OrvMesh>("behind");
         behind->createBox(2.0f, 2.0f, 2.0f, 2, 2, 2);
         const OrvVector4 back{0.0f, 0.0f, -30.0f, 1.0f};
         behind->setPosition(&back);
         middle->attach(behind);
     },
     {-1.0f, -1.0f, -31.0f},
     {11.0f, 1.0f, 1.0f},
     {-1.0f, -1.0f, -1.0f},
     {1.0f, 1.0f, 1.0f}},
};

// TearDown then SetUp rebuild the tree before each case, so every case starts from freshly kept
// boxes and no change carries into the next. gtest's own SetUp and TearDown still bracket the
// whole loop.
TEST_F(KeptWorldBoxTest, NoBoxIsStaleAfterAChange) {
    for (const KeptBoxCase& c : kKeptBoxCases) {
        SCOPED_TRACE(c.change);
        TearDown();
        SetUp();
        c.apply(nodes, group, middle, mesh, other);
        expectBox(group, {c.groupMin[0], c.groupMin[1], c.groupMin[2]},
                  {c.groupMax[0], c.groupMax[1], c.groupMax[2]});
        expectBox(mesh, {c.meshMin[0], c.meshMin[1], c.meshMin[2]},
                  {c.meshMax[0], c.meshMax[1], c.meshMax[2]});
    }
}

// Asked again with nothing changed, the box is the one kept, not a new
// computation over the subtree.
TEST_F(KeptWorldBoxTest, AnUnchangedSubtreeKeepsItsBox) {
    // Right after SetUp no kept box is stale. Moving middle and reading the group's world matrix
    // marks the group's box stale. other lies outside the moved branch, so it keeps its box.
    EXPECT_FALSE(group->getTransform()->isBoundsStale());
    EXPECT_FALSE(other->getTransform()->isBoundsStale());
    const OrvVector4 up{0.0f, 5.0f, 0.0f, 1.0f};
    middle->setPosition(&up);
    group->getWorldMatrix();
    EXPECT_TRUE(group->getTransform()->isBoundsStale());
    EXPECT_FALSE(other->getTransform()->isBoundsStale());
}

}  // namespace
