// The camera: its defaults as the renderer receives them, and apply sending
// only the groups a setter changed since the last apply.
#include "scene_graph_test_support.h"

namespace {

using CameraTest = SceneGraphTest;

// Exact call texts recorded by the test renderer for a new camera's defaults, compared as strings.
constexpr char kDefaultViewport[] = "setViewport(0, 0, 0, 1)";
constexpr char kDefaultPerspective[] = "setPerspective(60, 1.333, 1, 1000)";
constexpr char kDefaultLookAt[] = "lookAt(0, 10, 20, 0, 0, 0, 0, 1, 0)";

}  // namespace

TEST_F(CameraTest, FirstApplySendsEverythingOnceThenNothing) {
    OrvCamera* camera = createNode<OrvCamera>(ORV_NODE_CAMERA);
    ASSERT_NE(camera, nullptr);
    // The default name is "camera_" followed by the node id.
    EXPECT_EQ(std::string(camera->getName()), "camera_" + std::to_string(camera->getId()));
    EXPECT_EQ(camera->isKindOf(ORV_KIND_CAMERA), 1);
    EXPECT_EQ(camera->isKindOf(ORV_KIND_SCENE_OBJECT), 1);
    // Pairs of {flag index, expected value} on a fresh camera; flags 4 and 12 start cleared.
    const int expectedFlags[][2] = {{0, 1}, {1, 1}, {4, 0}, {9, 1}, {10, 1}, {11, 1}, {12, 0}};
    for (const auto& flag : expectedFlags) {
        EXPECT_EQ(camera->getFlag(flag[0]), flag[1]) << flag[0];
    }

    // The first apply sends all three groups in this order: viewport, projection, view.
    camera->apply();
    EXPECT_EQ(calls(),
              (std::vector<std::string>{kDefaultViewport, kDefaultPerspective, kDefaultLookAt}));
    // The aspect is the literal 1.333, not four thirds.
    EXPECT_EQ(renderer.last("setPerspective")->values[1], 1.333f);

    // The recorded calls are cleared so only the second apply is judged; with no setter in
    // between, it sends nothing.
    renderer.clear();
    camera->apply();
    EXPECT_TRUE(calls().empty());
}

TEST_F(CameraTest, ApplySendsOnlyWhatChanged) {
    const OrvVector4 centre{1, 2, 3, 1};
    struct Case {
        const char* what;
        void (*change)(OrvCamera*, const OrvVector4*);
        std::vector<std::string> sent;
    };
    const Case cases[] = {
        {"viewport",
         [](OrvCamera* c, const OrvVector4*) { c->setViewport(0, 0, 1024, 768); },
         {"setViewport(0, 0, 1024, 768)"}},
        {"perspective",
         [](OrvCamera* c, const OrvVector4*) { c->setPerspective(45, 1.5f, 2, 500); },
         {"setPerspective(45, 1.5, 2, 500)"}},
        {"orthographic",
         [](OrvCamera* c, const OrvVector4*) { c->setOrthographic(4, 3, 0.5f, 50); },
         {"setOrtho(-4, 4, -3, 3, 0.5, 50)"}},
        {"perspective again",
         [](OrvCamera* c, const OrvVector4*) {
             // The last projection setter before an apply wins, and only that one projection call
             // is sent.
             c->setOrthographic(4, 3, 0.5f, 50);
             c->setPerspective(45, 1.5f, 2, 500);
         },
         {"setPerspective(45, 1.5, 2, 500)"}},
        {"centre only",
         [](OrvCamera* c, const OrvVector4* v) { c->setLookAt(nullptr, v, nullptr); },
         {"lookAt(0, 10, 20, 1, 2, 3, 0, 1, 0)"}},
        {"nothing given",
         [](OrvCamera* c, const OrvVector4*) { c->setLookAt(nullptr, nullptr, nullptr); },
         {kDefaultLookAt}},
    };
    for (const Case& c : cases) {
        OrvCamera* camera = createNode<OrvCamera>(ORV_NODE_CAMERA);
        camera->apply();
        // The transform is updated before the change so that isDirty starts false for the check
        // below.
        camera->getTransform()->update();
        renderer.clear();
        // setOrthographic(4, 3, ...) gives half-extents: the call is sent as -4..4 and -3..3.
        c.change(camera, &centre);
        camera->apply();
        EXPECT_EQ(calls(), c.sent) << c.what;
        // Without an eye the camera's position and transform stay as they were.
        EXPECT_FALSE(camera->getTransform()->isDirty()) << c.what;
    }
}

TEST_F(CameraTest, GivenEyeMovesTheCamera) {
    OrvCamera* camera = createNode<OrvCamera>(ORV_NODE_CAMERA);
    camera->apply();
    camera->getTransform()->update();
    renderer.clear();

    const OrvVector4 eye{0, 30, 50, 1};
    const OrvVector4 up{0, 0, 1, 1};
    // The up vector given replaces (0, 1, 0), and the centre, not given, stays at the origin.
    camera->setLookAt(&eye, nullptr, &up);
    const OrvVector4* position = camera->getPosition();
    EXPECT_EQ(position->y, 30.0f);
    EXPECT_EQ(position->z, 50.0f);
    EXPECT_EQ(position->w, 1.0f);
    EXPECT_TRUE(camera->getTransform()->isDirty());

    camera->apply();
    EXPECT_EQ(calls(), std::vector<std::string>{"lookAt(0, 30, 50, 0, 0, 0, 0, 0, 1)"});
}

TEST_F(CameraTest, UpdateClearsTheMovedFlagOnly) {
    OrvCamera* camera = createNode<OrvCamera>(ORV_NODE_CAMERA);
    // No apply follows, so the renderer records nothing; the view-changed flag and the dirty
    // transform wait for it.
    camera->update(0.016f);
    EXPECT_EQ(camera->getFlag(ORV_FLAG_MOVED), 0);
    EXPECT_EQ(camera->getFlag(ORV_FLAG_VIEW_CHANGED), 1);
    EXPECT_TRUE(camera->getTransform()->isDirty());
    EXPECT_TRUE(calls().empty());
}

// A camera's own rotation turns its view about the eye, alone or on a parent
// (moved 100 along x): looking from (0, 0, 10) at the origin, a quarter turn
// about y looks along -x instead, and the view is sent again.
TEST_F(CameraTest, ItsOwnRotationTurnsTheViewAboutTheEye) {
    struct Case {
        const char* where;
        float parentX;
    };
    for (const Case& c : {Case{"alone", 0.0f}, Case{"on a parent", 100.0f}}) {
        SCOPED_TRACE(c.where);
        OrvCamera* camera = createNode<OrvCamera>(ORV_NODE_CAMERA);
        if (c.parentX != 0.0f) {
            OrvGizmo* parent = createNode<OrvGizmo>(ORV_NODE_GIZMO);
            const OrvVector4 at{c.parentX, 0, 0, 1};
            parent->setPosition(&at);
            // attach returns 0 when the camera is taken as a child.
            ASSERT_EQ(parent->attach(camera), 0);
        }
        const OrvVector4 eye{0, 0, 10, 1};
        const OrvVector4 centre{0, 0, 0, 1};
        camera->setLookAt(&eye, &centre, nullptr);
        // This first update and apply settle the starting view, so after the clear only the
        // rotated view is counted.
        camera->update(0.016f);
        camera->apply();
        renderer.clear();

        // Turning 90 about y swings the forward direction from -z to -x. The eye stays at
        // (parentX, 0, 10), and the centre moves 10 along -x to (parentX - 10, 0, 10).
        camera->setRotationEuler(0.0f, 90.0f, 0.0f);
        camera->update(0.016f);
        camera->apply();
        ASSERT_EQ(calls().size(), 1u);
        const std::vector<float> sent = renderer.last("lookAt")->values;
        // In the order eye, centre, up, as lookAt is sent.
        const float expected[9] = {c.parentX, 0, 10, c.parentX - 10, 0, 10, 0, 1, 0};
        for (int i = 0; i < 9; ++i) {
            EXPECT_NEAR(sent[i], expected[i], 1e-4f) << i;
        }
        // Culling and picking see the same view: the new centre lies straight
        // ahead.
        OrvMatrix4 view;
        camera->getViewMatrix(&view);
        const float* m = view.m;
        const float x = c.parentX - 10.0f;
        const float z = 10.0f;
        // The matrix is column-major, with translation in m[12..14]; y is 0, so its column is left
        // out. The centre must map to view x 0 and z -10, i.e. 10 straight ahead.
        EXPECT_NEAR(m[0] * x + m[8] * z + m[12], 0.0f, 1e-4f);
        EXPECT_NEAR(m[2] * x + m[10] * z + m[14], -10.0f, 1e-4f);
    }
}

// Culling and picking see the parallel box the renderer draws: its corner at
// the far plane lands on the corner of clip space.
TEST_F(CameraTest, OrthographicProjectionMatrixIsTheBoxSent) {
    OrvCamera* camera = createNode<OrvCamera>(ORV_NODE_CAMERA);
    camera->setOrthographic(4, 3, 0.5f, 50);
    EXPECT_TRUE(camera->isOrthographic());
    OrvMatrix4 projection;
    camera->getProjectionMatrix(&projection);
    const float* m = projection.m;
    // The top-right corner of the box at the far plane: half-extents 4 and 3, far 50 along -z.
    const float corner[4] = {4, 3, -50, 1};
    float clip[4];
    for (int row = 0; row < 4; ++row) {
        // Column-major: element (row, col) is m[col * 4 + row].
        clip[row] = m[row] * corner[0] + m[4 + row] * corner[1] + m[8 + row] * corner[2] +
                    m[12 + row] * corner[3];
    }
    EXPECT_FLOAT_EQ(clip[0] / clip[3], 1.0f);
    EXPECT_FLOAT_EQ(clip[1] / clip[3], 1.0f);
    EXPECT_FLOAT_EQ(clip[2] / clip[3], 1.0f);
    // Switching back to perspective clears the orthographic state.
    camera->setPerspective(45, 1.5f, 2, 500);
    EXPECT_FALSE(camera->isOrthographic());
}
