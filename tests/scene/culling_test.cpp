// View-frustum culling through the recording renderer: boxes just inside,
// just outside and straddling each of the six planes; what a culled object
// costs (no call at all); a mesh under a GPU program kept unless it has a
// box of its own; the counts; static batches built per region only while
// the scene culls; and the culled frame against a walk over every object.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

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

namespace {

// What a walk over every object of the scene, each tested against the view
// up its chain of parents, draws: the lights, then the meshes and the other
// objects in view, in the order listed. Its calls are recorded by calling
// each object itself.
class CulledWalkTest : public CullingTest {
  protected:
    struct Walk {
        std::vector<std::string> calls;
        int drawn = 0;
        int culled = 0;
    };

    static bool outside(OrvSceneObject* object, const OrvFrustum& frustum) {
        for (OrvSceneObject* o = object; o != nullptr; o = o->getParent()) {
            if (o->isCullable() && frustum.isOutside(*o->getWorldBounds())) {
                return true;
            }
        }
        return false;
    }
    void walkList(OrvLinkedList* list, const OrvFrustum& frustum, Walk* walk) {
        for (OrvLinkedListNode* n = list->getHead(); n != nullptr; n = n->next) {
            OrvSceneObject* object = static_cast<OrvSceneObject*>(n->data);
            if (outside(object, frustum)) {
                ++walk->culled;
                continue;
            }
            ++walk->drawn;
            object->apply();
            object->render(kFrameSeconds);
        }
    }
    Walk everyObject() {
        OrvCamera* camera = static_cast<OrvCamera*>(scene->getCameras()->getHead()->data);
        OrvFrustum frustum;
        camera->getFrustum(&frustum);
        Walk walk;
        recorder.clear();
        camera->apply();
        for (OrvLinkedListNode* n = scene->getLights()->getHead(); n != nullptr; n = n->next) {
            static_cast<OrvSceneObject*>(n->data)->apply();
            static_cast<OrvSceneObject*>(n->data)->render(kFrameSeconds);
        }
        walkList(scene->getMeshes(), frustum, &walk);
        walkList(scene->getOthers(), frustum, &walk);
        walk.calls = recorder.texts();
        return walk;
    }
    // The scene's frame, drawn once before it is recorded so that both
    // walks find the objects with nothing left to send but their frame.
    Walk sceneFrame() {
        scene->update(kFrameSeconds);
        scene->render(kFrameSeconds);
        recorder.clear();
        scene->render(kFrameSeconds);
        return Walk{recorder.texts(), scene->getDrawnCount(), scene->getCulledCount()};
    }
    OrvGizmo* addMarker(OrvSceneObject* parent) {
        OrvGizmo* marker = nodes->create<OrvGizmo>(nullptr);
        marker->setFlag(ORV_FLAG_DRAW_AXES, 1);
        EXPECT_EQ(parent->attach(marker), 0);
        return marker;
    }
};

// A world of boxes in and out of view, groups with boxes and markers below
// them, a hidden box and a mesh under a GPU program, changed step by step:
// after each change the scene's culled frame makes exactly the calls of the
// walk over every object, with the same counts.
TEST_F(CulledWalkTest, DrawsWhatTheWalkOverEveryObjectDraws) {
    OrvLight* lamp = nodes->create<OrvLight>("lamp");
    scene->addObject(lamp);
    OrvMesh* near = addBox(0.0f, 0.0f, -10.0f);
    OrvMesh* far = addBox(0.0f, 0.0f, 40.0f);
    OrvMesh* hidden = addBox(2.0f, 0.0f, -12.0f);
    hidden->setFlag(ORV_FLAG_DRAW, 0);
    OrvMesh* programmed = addBox(50.0f, 0.0f, -10.0f);
    programmed->setMaterial("programmed", 0, -1);
    OrvMaterialMgr::getInstance()
        ->getMaterial("programmed")
        ->setGpuShader(nodes->create<OrvGpuShader>(nullptr));
    OrvGizmo* group = nodes->create<OrvGizmo>("group");
    OrvMesh* wheel = addBox(0.0f, 0.0f, 0.0f);
    OrvMesh* spare = addBox(4.0f, 0.0f, 0.0f);
    ASSERT_EQ(group->attach(wheel), 0);
    ASSERT_EQ(group->attach(spare), 0);
    addMarker(spare);
    OrvGizmo* lonely = nodes->create<OrvGizmo>("lonely");
    addMarker(lonely);
    scene->addObject(group);
    scene->addObject(lonely);
    const OrvVector4 ahead{0.0f, 0.0f, -20.0f, 1.0f};
    group->setPosition(&ahead);

    auto move = [](OrvSceneObject* object, float x, float y, float z) {
        const OrvVector4 at{x, y, z, 1.0f};
        object->setPosition(&at);
    };
    struct Step {
        const char* what;
        std::function<void()> change;
    };
    const Step steps[] = {
        {"as built", [] {}},
        {"a box moves out of view", [&] { move(near, 0.0f, 0.0f, 30.0f); }},
        {"a box moves into view", [&] { move(far, 0.0f, 0.0f, -30.0f); }},
        {"the hidden box shows", [&] { hidden->setFlag(ORV_FLAG_DRAW, 1); }},
        {"a box hides", [&] { far->setFlag(ORV_FLAG_DRAW, 0); }},
        {"the group moves behind the eye", [&] { move(group, 0.0f, 0.0f, 30.0f); }},
        {"a box joins the group behind the eye", [&] { group->attach(far); }},
        {"the group turns back into view",
         [&] {
             group->setRotationEuler(0.0f, 180.0f, 0.0f);
             move(group, 0.0f, 0.0f, -30.0f);
         }},
        {"a child leaves the group", [&] { group->detach(wheel); }},
        {"the lonely marker goes under the far box", [&] { far->attach(lonely); }},
        {"the programmed mesh gets a box of its own",
         [&] { programmed->setLocalBounds(near->getLocalBounds()); }},
        {"a box in the group is destroyed", [&] { nodes->destroyNode(spare); }},
        {"the group is destroyed", [&] { nodes->destroyNode(group); }},
        {"a box is added in view", [&] { addBox(-3.0f, 1.0f, -8.0f); }},
        {"the camera turns round",
         [&] {
             OrvCamera* camera = static_cast<OrvCamera*>(scene->getCameras()->getHead()->data);
             const OrvVector4 eye{0.0f, 0.0f, 0.0f, 1.0f};
             const OrvVector4 behind{0.0f, 0.0f, 1.0f, 1.0f};
             camera->setLookAt(&eye, &behind, nullptr);
         }},
    };
    int culledSteps = 0;
    for (const Step& step : steps) {
        step.change();
        const Walk culled = sceneFrame();
        const Walk expected = everyObject();
        EXPECT_EQ(culled.calls, expected.calls) << step.what;
        EXPECT_EQ(culled.drawn, expected.drawn) << step.what;
        EXPECT_EQ(culled.culled, expected.culled) << step.what;
        culledSteps += expected.culled > 0 ? 1 : 0;
    }
    // The table means something only if the view left some objects out.
    EXPECT_GE(culledSteps, 10);
}

}  // namespace
