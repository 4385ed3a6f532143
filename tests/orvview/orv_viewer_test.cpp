// OrvViewer driven directly in an X window of the test's own: the model
// framed with its overlay, the mouse's orbit, zoom and pan as the picture
// shows them, and a second file put in place of the first.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>

#include "models_test_support.h"
#include "orv_picture.h"
#include "orv_test_display.h"
#include "orv_test_log.h"
#include "orv_view_coverage.h"
#include "orv_viewer.h"
#include "orvane.h"

// Last: Xlib defines macros such as None and Bool.
#include <X11/Xlib.h>

namespace {

constexpr int kWidth = 1024;
constexpr int kHeight = 768;

OrvViewCoverage coverageOf(const OrvPicture& picture) {
    return OrvViewCoverage::of(picture, true);
}

float distance(const OrvVector4* a, const OrvVector4& b) {
    return std::sqrt((a->x - b.x) * (a->x - b.x) + (a->y - b.y) * (a->y - b.y) +
                     (a->z - b.z) * (a->z - b.z));
}

class OrvViewerTest : public ::testing::Test {
  protected:
    void SetUp() override {
        setenv("LP_NUM_THREADS", "1", 1);
        display = OrvTestDisplay::get();
        ASSERT_NE(nullptr, display) << "the viewer tests need an X display";
        window = XCreateSimpleWindow(display, DefaultRootWindow(display), 0, 0, kWidth, kHeight, 0,
                                     0, 0);
        XMapWindow(display, window);
        XSync(display, False);
        started = true;
        ASSERT_EQ(0, viewer.init(display, window, kWidth, kHeight)) << viewer.getError();
    }

    void TearDown() override {
        if (started) {
            viewer.shutdown();
        }
        if (display != nullptr) {
            XDestroyWindow(display, window);
            XSync(display, False);
        }
    }

    OrvPicture draw() {
        viewer.renderFrame(0.0f);
        return OrvPicture::readBackBuffer(kWidth, kHeight);
    }

    OrvTestLog log;
    Display* display = nullptr;
    Window window = 0;
    OrvViewer viewer;
    bool started = false;
};

TEST_F(OrvViewerTest, ShowsTheModelFramedInTheMiddleWithItsNameAndTriangles) {
    const std::string path = orvAssimpModel("glTF2/BoxTextured-glTF/BoxTextured.gltf");
    ASSERT_EQ(0, viewer.open(path.c_str())) << viewer.getError();
    EXPECT_STREQ("BoxTextured.gltf", viewer.getModelName());
    EXPECT_EQ(12u, viewer.getTriangleCount());

    const OrvPicture picture = draw();
    const OrvViewCoverage box = coverageOf(picture);
    // Framed: the box takes a good part of the view, around its middle,
    // with the background all round it.
    EXPECT_GT(box.pixels, kWidth * kHeight / 6);
    EXPECT_LT(box.pixels, kWidth * kHeight / 2);
    EXPECT_NEAR(kWidth / 2, box.x, kWidth / 10);
    EXPECT_NEAR(kHeight / 2, box.y, kHeight / 10);
    for (const auto& corner : {std::make_pair(5, 5), std::make_pair(kWidth - 5, kHeight - 5)}) {
        EXPECT_TRUE(isStageBackground(picture.at(corner.first, corner.second)));
    }
    // The overlay's white text over the background.
    int white = 0;
    for (int y = kHeight - kOverlayHeight; y < kHeight; ++y) {
        for (int x = 0; x < kOverlayWidth; ++x) {
            const uint8_t* p = picture.at(x, y);
            white += p[0] > 200 && p[1] > 200 && p[2] > 200 ? 1 : 0;
        }
    }
    EXPECT_GT(white, 150);
    EXPECT_EQ(std::string::npos, log.text().find("[WARNING]")) << log.text();
}

// Each gesture from the framed view: what it does to the camera and to the
// picture. A pan moves the model with the pointer; an orbit turns it in
// place at the same distance; the wheel brings it nearer or takes it away.
// The centre of what shows follows a turn or a zoom only roughly (another
// side of the box comes into view, perspective grows), so it is checked
// for pans alone.
struct Gesture {
    const char* name;
    std::function<void(OrvViewer*)> act;
    bool pans;
    float movedX;
    float movedY;
    bool keepsDistance;
    int growth;  // +1 larger, -1 smaller, 0 about the same
};

const Gesture kGestures[] = {
    {"orbit right",
     [](OrvViewer* v) {
         v->beginDrag(OrvViewer::DRAG_ORBIT, 500, 400);
         v->dragTo(560, 400);
         v->dragTo(620, 420);
         v->endDrag();
     },
     false, 0.0f, 0.0f, true, 0},
    {"pan right and down",
     [](OrvViewer* v) {
         v->beginDrag(OrvViewer::DRAG_PAN, 500, 400);
         v->dragTo(600, 400);
         v->dragTo(620, 460);
         v->endDrag();
     },
     true, 120.0f, 60.0f, true, 0},
    {"zoom in", [](OrvViewer* v) { v->zoom(2.0f); }, false, 0.0f, 0.0f, false, 1},
    {"zoom out", [](OrvViewer* v) { v->zoom(-2.0f); }, false, 0.0f, 0.0f, false, -1},
};

TEST_F(OrvViewerTest, GesturesMoveTheViewAsThePointerAsks) {
    const std::string path = orvAssimpModel("glTF2/BoxTextured-glTF/BoxTextured.gltf");
    for (const Gesture& gesture : kGestures) {
        ASSERT_EQ(0, viewer.open(path.c_str())) << viewer.getError();
        const OrvViewCoverage before = coverageOf(draw());
        const OrvVector4 eye = *viewer.getCamera()->getPosition();
        const float framed = distance(&eye, OrvVector4{0.0f, 0.0f, 0.0f, 1.0f});

        gesture.act(&viewer);
        const OrvViewCoverage after = coverageOf(draw());
        const OrvVector4* moved = viewer.getCamera()->getPosition();
        EXPECT_GT(distance(moved, eye), 0.01f * framed) << gesture.name;
        if (gesture.pans) {
            EXPECT_NEAR(gesture.movedX, after.x - before.x, 12.0f) << gesture.name;
            EXPECT_NEAR(gesture.movedY, after.y - before.y, 12.0f) << gesture.name;
        }
        if (gesture.growth == 0) {
            EXPECT_NEAR(1.0f, static_cast<float>(after.pixels) / before.pixels, 0.35f)
                << gesture.name;
        } else {
            EXPECT_EQ(gesture.growth > 0, after.pixels > before.pixels * 1.2f) << gesture.name;
            EXPECT_EQ(gesture.growth < 0, after.pixels < before.pixels / 1.2f) << gesture.name;
        }
        if (gesture.keepsDistance) {
            // The box is centred on the origin, where the framed camera
            // looked; an orbit keeps its distance, a pan its distance to
            // the moved target, which the zoom alone changes.
            EXPECT_NEAR(framed, distance(moved, OrvVector4{0.0f, 0.0f, 0.0f, 1.0f}),
                        gesture.pans ? 0.2f * framed : 0.01f * framed)
                << gesture.name;
        }
    }
}

TEST_F(OrvViewerTest, ASecondFileTakesThePlaceOfTheFirstAndLeavesNothingBehind) {
    const std::string box = orvAssimpModel("glTF2/BoxTextured-glTF/BoxTextured.gltf");
    const std::string groups = orvTestModel("two_groups.obj");
    ASSERT_EQ(0, viewer.open(box.c_str())) << viewer.getError();
    const int nodesWithTheBox = orvNodeCount();

    ASSERT_EQ(0, viewer.open(groups.c_str())) << viewer.getError();
    EXPECT_STREQ("two_groups.obj", viewer.getModelName());
    EXPECT_NE(12u, viewer.getTriangleCount());
    EXPECT_EQ(nullptr, orvFindNode("BoxTextured.gltf"));
    EXPECT_GT(coverageOf(draw()).pixels, 1000);

    // The box again: its nodes, materials and texture as many as the first
    // time, none of the OBJ's left.
    ASSERT_EQ(0, viewer.open(box.c_str())) << viewer.getError();
    EXPECT_EQ(nodesWithTheBox, orvNodeCount());
    EXPECT_EQ(nullptr, orvFindNode("two_groups.obj"));
    EXPECT_EQ(std::string::npos, log.text().find("[WARNING]")) << log.text();
}

// A file that gives no model leaves the one shown as it was, and the error
// says which file and, in the loader's words, why.
TEST_F(OrvViewerTest, AFileThatDoesNotLoadLeavesTheModelShown) {
    const std::string box = orvAssimpModel("glTF2/BoxTextured-glTF/BoxTextured.gltf");
    ASSERT_EQ(0, viewer.open(box.c_str())) << viewer.getError();
    const OrvViewCoverage shown = coverageOf(draw());
    const int nodes = orvNodeCount();

    const std::string notAModel = log.dir() + "/notes.gltf";
    std::FILE* file = std::fopen(notAModel.c_str(), "w");
    ASSERT_NE(nullptr, file);
    std::fputs("these are notes, not a model\n", file);
    std::fclose(file);
    for (const std::string& path : {log.dir() + "/missing.glb", notAModel}) {
        EXPECT_EQ(-1, viewer.open(path.c_str())) << path;
        EXPECT_NE(std::string::npos, viewer.getError().find("cannot load the model " + path))
            << viewer.getError();
        EXPECT_NE(std::string::npos,
                  viewer.getError().find("OrvModelLoader::load(): " + path + ": "))
            << viewer.getError();
        EXPECT_STREQ("BoxTextured.gltf", viewer.getModelName());
        EXPECT_EQ(12u, viewer.getTriangleCount());
        EXPECT_EQ(nodes, orvNodeCount());
        EXPECT_EQ(shown.pixels, coverageOf(draw()).pixels) << path;
    }
}

}  // namespace
