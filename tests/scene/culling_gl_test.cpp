// Culling under the real driver: a wide field of lit boxes seen at a slant
// from above, a small share of them in view, looks the same with culling on
// and off, one mesh at a time and through static batches (one batch without
// culling, one per region with it). The scene GL tests run on the engine's
// window, on the offscreen EGL context and on a GLX context of the test's
// own, so this holds beside GL state the engine did not make too.
#include <memory>
#include <string>

#include "orv_box_field.h"
#include "orv_gl_test.h"
#include "orvane.h"

namespace {

constexpr int kBoxes = 4000;
constexpr float kExtent = 1000.0f;

class CullingGlTest : public OrvEngineGlTest {
  protected:
    CullingGlTest() : OrvEngineGlTest(OrvLog::NORMAL) {}

    void SetUp() override {
        OrvEngineGlTest::SetUp();
        scene = OrvSceneMgr::getInstance()->createScene("field");
        scene->setClearColor(0.1f, 0.1f, 0.1f, 1.0f);
        addCamera(scene, OrvVector4{0.0f, 160.0f, 80.0f, 1.0f});
        OrvLight* light = OrvSceneNodeMgr::getInstance()->create<OrvLight>(nullptr);
        const OrvVector4 above{0.0f, 150.0f, 50.0f, 1.0f};
        light->setPosition(&above);
        scene->addObject(light);
        field = std::make_unique<OrvBoxField>(scene, kBoxes, 3, kExtent);
    }
    // The picture with culling on after the one with culling off.
    void expectSamePicture(const std::string& label) {
        scene->setCulling(false);
        drawFrame(scene);
        const OrvPicture plain = drawFrame(scene);
        scene->setCulling(true);
        drawFrame(scene);
        const OrvPicture culled = drawFrame(scene);
        EXPECT_GT(scene->getCulledCount(), kBoxes / 2) << label << ": most boxes are out of view";
        EXPECT_GT(scene->getDrawnCount(), 50) << label;
        EXPECT_GT(plain.countNot(26, 26, 26, 2), 10000) << "a picture of nothing proves nothing";
        int differing = 0;
        for (size_t at = 0; at < plain.rgba.size(); at += 4) {
            differing += plain.rgba[at] != culled.rgba[at] ||
                                 plain.rgba[at + 1] != culled.rgba[at + 1] ||
                                 plain.rgba[at + 2] != culled.rgba[at + 2]
                             ? 1
                             : 0;
        }
        EXPECT_EQ(differing, 0) << label;
        plain.keep("culling_off_" + label);
        culled.keep("culling_on_" + label);
    }

    OrvScene* scene = nullptr;
    std::unique_ptr<OrvBoxField> field;
};

TEST_F(CullingGlTest, ThePictureIsTheSameWithCullingOnAndOff) {
    expectSamePicture("one_by_one");
}

// Without culling the boxes are one batch per material; with it, regions.
TEST_F(CullingGlTest, BatchesPerRegionDrawTheSamePicture) {
    for (OrvMesh* box : field->boxes()) {
        box->setStatic(1);
    }
    drawFrame(scene);
    ASSERT_EQ(scene->buildStaticBatches(), kBoxes);
    expectSamePicture("batched");
    EXPECT_GT(scene->getStaticBatches()->getBatchCount(), 3);
}

}  // namespace
