// View-frustum culling through the recording renderer: boxes just inside,
// just outside and straddling each of the six planes; what a culled object
// costs (no call at all); a mesh under a GPU program kept unless it has a
// box of its own; the counts; and static batches built per region only
// while the scene culls.
#include <gtest/gtest.h>

#include <memory>

#include "orv_bench_scene.h"
#include "orv_engine_test.h"
#include "orvane.h"

namespace {

constexpr float kFrameSeconds = 0.016f;

class CullingTest : public OrvEngineTest {
  protected:
    CullingTest() : OrvEngineTest(OrvLog::NORMAL) {}

    // A camera at the origin looking down -z with a 90-degree square view
    // from 1 to 100: at depth d it sees x and y from -d to d.
    void SetUp() override {
        OrvEngineTest::SetUp();
        scene = OrvSceneMgr::getInstance()->createScene("culling");
        OrvCamera* camera = nodes->create<OrvCamera>("eye");
        camera->setViewport(0, 0, 100, 100);
        camera->setPerspective(90.0f, 1.0f, 1.0f, 100.0f);
        const OrvVector4 eye{0.0f, 0.0f, 0.0f, 1.0f};
        const OrvVector4 ahead{0.0f, 0.0f, -1.0f, 1.0f};
        const OrvVector4 up{0.0f, 1.0f, 0.0f, 1.0f};
        camera->setLookAt(&eye, &ahead, &up);
        scene->addObject(camera);
        scene->setCulling(true);
    }

    // A box 2 wide with its own material, so that it draws one range.
    OrvMesh* addBox(float x, float y, float z) {
        OrvMesh* box = nodes->create<OrvMesh>(nullptr);
        box->createBox(2.0f, 2.0f, 2.0f, 2, 2, 2);
        box->getRenderState()->clearMaterials();
        box->setMaterial("box", 0, -1);
        const OrvVector4 at{x, y, z, 1.0f};
        box->setPosition(&at);
        scene->addObject(box);
        return box;
    }
    int frameDraws() {
        scene->update(kFrameSeconds);
        recorder.clear();
        scene->render(kFrameSeconds);
        return recorder.count("drawElements") + recorder.count("drawElementsVBO");
    }

    OrvSceneNodeMgr* nodes = OrvSceneNodeMgr::getInstance();
    OrvScene* scene = nullptr;
};

// Box centres 10 deep (near and far: on the axis). A side plane through
// x = -d leaves a box wholly outside once its nearest corner, 1 in x and 1
// deeper, is past it: centre x below -12.
TEST_F(CullingTest, BoxesInsideOutsideAndStraddlingEachPlane) {
    struct Case {
        const char* plane;
        float x, y, z;
        bool culled;
    };
    const Case cases[] = {
        {"left, just outside", -12.1f, 0.0f, -10.0f, true},
        {"left, just inside", -11.9f, 0.0f, -10.0f, false},
        {"left, straddling", -10.0f, 0.0f, -10.0f, false},
        {"right, just outside", 12.1f, 0.0f, -10.0f, true},
        {"right, just inside", 11.9f, 0.0f, -10.0f, false},
        {"right, straddling", 10.0f, 0.0f, -10.0f, false},
        {"bottom, just outside", 0.0f, -12.1f, -10.0f, true},
        {"bottom, just inside", 0.0f, -11.9f, -10.0f, false},
        {"bottom, straddling", 0.0f, -10.0f, -10.0f, false},
        {"top, just outside", 0.0f, 12.1f, -10.0f, true},
        {"top, just inside", 0.0f, 11.9f, -10.0f, false},
        {"top, straddling", 0.0f, 10.0f, -10.0f, false},
        {"near, just outside (behind the near plane)", 0.0f, 0.0f, 0.1f, true},
        {"near, just inside", 0.0f, 0.0f, -0.1f, false},
        {"near, straddling", 0.0f, 0.0f, -1.0f, false},
        {"far, just outside", 0.0f, 0.0f, -101.1f, true},
        {"far, just inside", 0.0f, 0.0f, -100.9f, false},
        {"far, straddling", 0.0f, 0.0f, -100.0f, false},
        {"behind the eye", 0.0f, 0.0f, 20.0f, true},
        {"in the middle", 0.0f, 0.0f, -50.0f, false},
    };
    for (const Case& c : cases) {
        OrvMesh* box = addBox(c.x, c.y, c.z);
        EXPECT_EQ(frameDraws(), c.culled ? 0 : 1) << c.plane;
        EXPECT_EQ(scene->getCulledCount(), c.culled ? 1 : 0) << c.plane;
        EXPECT_EQ(scene->getDrawnCount(), c.culled ? 0 : 1) << c.plane;
        nodes->destroyNode(box);
    }
}

// A culled object is neither set up nor drawn: the frame makes no call for
// it, where culling off draws it as before.
TEST_F(CullingTest, ACulledMeshMakesNoCallAndCullingOffDrawsIt) {
    addBox(0.0f, 0.0f, 50.0f);
    frameDraws();
    const size_t cameraAndNothing = recorder.calls.size();
    EXPECT_EQ(recorder.count("loadViewMatrix"), 0);
    EXPECT_EQ(recorder.count("applyRenderStates"), 0);
    EXPECT_EQ(recorder.count("setVertexArrays"), 0);
    scene->setCulling(false);
    EXPECT_EQ(frameDraws(), 1);
    EXPECT_GT(recorder.calls.size(), cameraAndNothing);
    EXPECT_EQ(scene->getCulledCount(), 0);
    EXPECT_EQ(scene->getDrawnCount(), 1);
}

// The program may move the vertices anywhere: without a box of its own the
// mesh is drawn wherever it stands; with one, that box decides.
TEST_F(CullingTest, AMeshUnderAGpuProgramIsDrawnUnlessItsOwnBoxIsOutside) {
    OrvMesh* box = addBox(0.0f, 0.0f, 50.0f);
    OrvMaterialMgr::getInstance()->getMaterial("box")->setGpuShader(
        nodes->create<OrvGpuShader>(nullptr));
    EXPECT_EQ(frameDraws(), 1);
    OrvBounds reach;
    reach.addPoint(-1.0f, -1.0f, -1.0f);
    reach.addPoint(1.0f, 1.0f, 1.0f);
    box->setLocalBounds(&reach);
    EXPECT_EQ(frameDraws(), 0);
    // A reach down the view axis into the view.
    reach.addPoint(0.0f, 0.0f, -60.0f);
    box->setLocalBounds(&reach);
    EXPECT_EQ(frameDraws(), 1);
}

TEST_F(CullingTest, WithoutACameraNothingIsCulled) {
    OrvScene* bare = OrvSceneMgr::getInstance()->createScene("bare");
    bare->setCulling(true);
    OrvMesh* box = addBox(0.0f, 0.0f, 50.0f);
    bare->addObject(box);
    bare->update(kFrameSeconds);
    recorder.clear();
    bare->render(kFrameSeconds);
    EXPECT_EQ(recorder.count("drawElements"), 1);
    EXPECT_EQ(bare->getCulledCount(), 0);
}

class RegionBatchTest : public OrvEngineTest {
  protected:
    RegionBatchTest() : OrvEngineTest(OrvLog::NORMAL) {}
    void TearDown() override {
        bench.reset();
        OrvEngineTest::TearDown();
    }
    const OrvStaticBatches* batches() const { return bench->scene()->getStaticBatches(); }

    std::unique_ptr<OrvBenchScene> bench;
};

// The 1,000 boxes (36,000 vertices) make one batch while the scene does not
// cull; culling splits them into regions of at most kRegionVertices, each
// with its box, and switching back joins them again, each change taking
// effect before the next frame draws.
TEST_F(RegionBatchTest, RegionsOnlyWhileTheSceneCulls) {
    bench = std::make_unique<OrvBenchScene>(1000, 1);
    OrvScene* scene = bench->scene();
    for (OrvMesh* box : bench->field().boxes()) {
        box->setStatic(1);
    }
    EXPECT_EQ(scene->buildStaticBatches(), 1000);
    EXPECT_EQ(batches()->getBatchCount(), 1);
    scene->setCulling(true);
    bench->frame(kFrameSeconds);
    const int32_t regions = batches()->getBatchCount();
    EXPECT_GE(regions, 36000 / static_cast<int32_t>(OrvStaticBatches::kRegionVertices));
    EXPECT_EQ(batches()->getBatchedMeshCount(), 1000);
    OrvBounds all;
    for (int32_t b = 0; b < regions; ++b) {
        const OrvStaticBatch* batch = batches()->getBatch(b);
        EXPECT_LE(batch->getPackedMesh()->vertexCount, OrvStaticBatches::kRegionVertices);
        EXPECT_FALSE(batch->getBounds()->isEmpty());
        all.addBounds(*batch->getBounds());
    }
    // The regions together cover the field and no more.
    EXPECT_NEAR(all.max.x - all.min.x, OrvBoxField::kExtent, 8.0f);
    scene->setCulling(false);
    bench->frame(kFrameSeconds);
    EXPECT_EQ(batches()->getBatchCount(), 1);
}

// Looking at one corner of the field: the regions out of view are skipped
// with all their boxes, which the counts show.
TEST_F(RegionBatchTest, BatchesOutOfViewAreSkipped) {
    bench = std::make_unique<OrvBenchScene>(1000, 1);
    OrvScene* scene = bench->scene();
    OrvCamera* camera = static_cast<OrvCamera*>(scene->getCameras()->first(0)->data);
    const OrvVector4 eye{-90.0f, 30.0f, -90.0f, 1.0f};
    const OrvVector4 corner{-100.0f, 0.0f, -100.0f, 1.0f};
    camera->setLookAt(&eye, &corner, nullptr);
    for (OrvMesh* box : bench->field().boxes()) {
        box->setStatic(1);
    }
    scene->setCulling(true);
    scene->buildStaticBatches();
    recorder.clear();
    bench->frame(kFrameSeconds);
    const int draws = recorder.count("drawPackedElements");
    EXPECT_GE(draws, 1);
    EXPECT_LT(draws, batches()->getBatchCount());
    EXPECT_GT(scene->getCulledCount(), 0);
    EXPECT_EQ(scene->getCulledCount() + scene->getDrawnCount(), 1000);
}

}  // namespace

namespace {

// A group out of view takes its whole subtree, a child without an extent
// of its own included; back in view, each member is judged alone again.
TEST_F(CullingTest, AGroupOutsideCullsItsSubtree) {
    OrvGizmo* group = nodes->create<OrvGizmo>("group");
    OrvMesh* first = addBox(0.0f, 0.0f, 0.0f);
    OrvMesh* second = addBox(3.0f, 0.0f, 0.0f);
    OrvGizmo* marker = nodes->create<OrvGizmo>("marker");
    ASSERT_EQ(group->attach(first), 0);
    ASSERT_EQ(group->attach(second), 0);
    ASSERT_EQ(second->attach(marker), 0);
    scene->addObject(group);
    const OrvVector4 behind{0.0f, 0.0f, 30.0f, 1.0f};
    group->setPosition(&behind);
    EXPECT_EQ(frameDraws(), 0);
    // The two boxes and the marker; the group, without an extent of its own,
    // is culled as well.
    EXPECT_EQ(scene->getCulledCount(), scene->getDrawnCount() + scene->getCulledCount());
    EXPECT_GE(scene->getCulledCount(), 3);
    const OrvVector4 ahead{0.0f, 0.0f, -20.0f, 1.0f};
    group->setPosition(&ahead);
    EXPECT_EQ(frameDraws(), 2);
    EXPECT_EQ(scene->getCulledCount(), 0);
}

// A camera on a moving parent sees from where the parent took it.
TEST_F(CullingTest, ACameraOnAParentCullsFromItsWorldPlace) {
    OrvCamera* camera = static_cast<OrvCamera*>(scene->getCameras()->first(0)->data);
    OrvGizmo* rig = nodes->create<OrvGizmo>("rig");
    ASSERT_EQ(rig->attach(camera), 0);
    addBox(100.0f, 0.0f, -10.0f);
    EXPECT_EQ(frameDraws(), 0);
    const OrvVector4 over{100.0f, 0.0f, 0.0f, 1.0f};
    rig->setPosition(&over);
    EXPECT_EQ(frameDraws(), 1);
}

}  // namespace
