// OrvApp on the test's X display: the window with its GL context and the
// renderer, the frame loop's pace, input as events and as state, resize and
// the close button, and a start without a display. Input is sent as a user
// would through xdotool; there is no window manager, so the window is given
// the focus explicitly.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "orv_demo_process.h"
#include "orv_logged_test.h"
#include "orvane.h"
#include "orvane_app.h"

namespace {

const char kTitle[] = "OrvApp test";
constexpr int kWidth = 320;
constexpr int kHeight = 240;
// Frames to wait for input sent by another process to arrive.
constexpr int kInputFrames = 120;

bool xdotool(const std::string& arguments) {
    return std::system(("xdotool " + arguments + " > /dev/null 2>&1").c_str()) == 0;
}

// Draws frames of a scene holding only a fitted camera, cleared to the
// colour, and reads the last back. Returns the back buffer's picture; an
// empty one (width 0) when the loop ended or the read failed.
OrvImage clearedFrame(OrvApp* app, float red, float green, float blue, int frames = 1) {
    OrvScene* scene = OrvSceneMgr::getInstance()->createScene("cleared");
    scene->setClearColor(red, green, blue, 1.0f);
    auto* camera = static_cast<OrvCamera*>(
        OrvSceneNodeMgr::getInstance()->createNode(ORV_NODE_CAMERA, "camera"));
    scene->addObject(camera);
    OrvImage image = {};
    for (int frame = 0; frame < frames; ++frame) {
        if (!app->frame()) {
            return image;
        }
        app->fitCamera(camera);
        app->draw(scene);
    }
    OrvRenderer::getInstance()->readBackBuffer(&image);
    return image;
}

// The colour at the picture's centre as r, g, b.
void expectCentre(const OrvImage& image, int red, int green, int blue) {
    ASSERT_GT(image.width, 0);
    const uint8_t* pixel = image.at(image.width / 2, image.height / 2);
    EXPECT_EQ(red, pixel[0]);
    EXPECT_EQ(green, pixel[1]);
    EXPECT_EQ(blue, pixel[2]);
}

class OrvAppTest : public OrvLoggedTest {
  protected:
    void SetUp() override { ASSERT_EQ(0, app.open(kTitle, kWidth, kHeight)) << log.text(); }

    // The app's X window, found by its title.
    std::string windowId() {
        std::string id;
        FILE* out = popen((std::string("xdotool search --name '^") + kTitle + "$'").c_str(), "r");
        char line[64] = {};
        if (out != nullptr && fgets(line, sizeof(line), out) != nullptr) {
            id = std::to_string(std::strtoul(line, nullptr, 10));
        }
        if (out != nullptr) {
            pclose(out);
        }
        return id;
    }

    // Runs frames until an event passes the test; the events seen.
    std::vector<OrvAppEvent> framesUntil(const std::function<bool(const OrvAppEvent&)>& wanted) {
        std::vector<OrvAppEvent> seen;
        for (int frame = 0; frame < kInputFrames && app.frame(); ++frame) {
            OrvAppEvent event;
            bool found = false;
            while (app.pollEvent(&event)) {
                seen.push_back(event);
                found = found || wanted(event);
            }
            if (found) {
                break;
            }
        }
        return seen;
    }

    static bool has(const std::vector<OrvAppEvent>& events,
                    const std::function<bool(const OrvAppEvent&)>& test) {
        for (const OrvAppEvent& event : events) {
            if (test(event)) {
                return true;
            }
        }
        return false;
    }

    OrvApp app;
};

TEST_F(OrvAppTest, DrawsTheScenesClearColourThroughItsOwnContext) {
    OrvImage image = clearedFrame(&app, 0.0f, 1.0f, 0.0f);

    // The renderer looked its entry points up through SDL's context.
    EXPECT_EQ(app.getRenderContext(), OrvMain::getInstance()->getCurrentRenderContext());
    EXPECT_NE(nullptr, app.getRenderContext()->getProcAddress("glGenBuffers"));
    EXPECT_EQ(kWidth, image.width);
    expectCentre(image, 0, 255, 0);
    image.release();
}

// A frame's time is only ever a lower bound on a loaded machine, so only
// that is checked: the loop no longer runs as fast as it can.
TEST_F(OrvAppTest, FramesKeepToTheFrameRateAndMeasureTheirTime) {
    app.setFrameRate(30);
    ASSERT_TRUE(app.frame());
    EXPECT_EQ(0.0f, app.getDt());
    const auto start = std::chrono::steady_clock::now();
    float measured = 0.0f;
    for (int frame = 0; frame < 9; ++frame) {
        ASSERT_TRUE(app.frame());
        EXPECT_GT(app.getDt(), 0.0f);
        EXPECT_LE(app.getDt(), 0.25f);
        measured += app.getDt();
    }
    const float seconds =
        std::chrono::duration<float>(std::chrono::steady_clock::now() - start).count();
    EXPECT_GE(seconds, 9.0f / 30.0f - 0.01f);
    EXPECT_NEAR(seconds, measured, 0.02f);
}

TEST_F(OrvAppTest, KeysArriveAsEventsAndAsState) {
    ASSERT_TRUE(app.frame());
    const std::string window = windowId();
    ASSERT_NE("", window);
    ASSERT_TRUE(xdotool("windowfocus --sync " + window + " keydown a"));
    auto down = framesUntil([](const OrvAppEvent& e) { return e.type == OrvAppEvent::KEY_DOWN; });
    EXPECT_TRUE(has(down, [](const OrvAppEvent& e) {
        return e.type == OrvAppEvent::KEY_DOWN && e.key == 'a';
    }));
    EXPECT_TRUE(app.isKeyDown('a'));
    EXPECT_FALSE(app.isKeyDown(OrvApp::KEY_ESCAPE));

    ASSERT_TRUE(xdotool("keyup a"));
    auto up = framesUntil([](const OrvAppEvent& e) { return e.type == OrvAppEvent::KEY_UP; });
    EXPECT_TRUE(has(
        up, [](const OrvAppEvent& e) { return e.type == OrvAppEvent::KEY_UP && e.key == 'a'; }));
    EXPECT_FALSE(app.isKeyDown('a'));
}

TEST_F(OrvAppTest, MouseAndWheelArriveAsEventsAndAsState) {
    ASSERT_TRUE(app.frame());
    const std::string window = windowId();
    ASSERT_NE("", window);
    ASSERT_TRUE(xdotool("mousemove --sync --window " + window + " 30 40"));
    auto moved = framesUntil([](const OrvAppEvent& e) {
        return e.type == OrvAppEvent::MOUSE_MOVE && e.x == 30 && e.y == 40;
    });
    EXPECT_TRUE(has(moved, [](const OrvAppEvent& e) {
        return e.type == OrvAppEvent::MOUSE_MOVE && e.x == 30 && e.y == 40;
    }));
    EXPECT_EQ(30, app.getMouseX());
    EXPECT_EQ(40, app.getMouseY());

    ASSERT_TRUE(xdotool("mousedown 1"));
    auto pressed =
        framesUntil([](const OrvAppEvent& e) { return e.type == OrvAppEvent::MOUSE_DOWN; });
    EXPECT_TRUE(has(pressed, [](const OrvAppEvent& e) {
        return e.type == OrvAppEvent::MOUSE_DOWN && e.button == OrvApp::BUTTON_LEFT && e.x == 30;
    }));
    EXPECT_TRUE(app.isButtonDown(OrvApp::BUTTON_LEFT));
    ASSERT_TRUE(xdotool("mouseup 1"));
    framesUntil([](const OrvAppEvent& e) { return e.type == OrvAppEvent::MOUSE_UP; });
    EXPECT_FALSE(app.isButtonDown(OrvApp::BUTTON_LEFT));

    // Button 4 is the wheel turned away from the user.
    ASSERT_TRUE(xdotool("click 4"));
    auto wheel = framesUntil([](const OrvAppEvent& e) { return e.type == OrvAppEvent::WHEEL; });
    EXPECT_TRUE(has(
        wheel, [](const OrvAppEvent& e) { return e.type == OrvAppEvent::WHEEL && e.wheel == 1; }));
    EXPECT_EQ(1, app.getWheel());
    ASSERT_TRUE(app.frame());
    EXPECT_EQ(0, app.getWheel());
}

TEST_F(OrvAppTest, ResizeGivesTheNewSizeAndTheCameraFollows) {
    ASSERT_TRUE(app.frame());
    const std::string window = windowId();
    ASSERT_NE("", window);
    ASSERT_TRUE(xdotool("windowsize --sync " + window + " 200 150"));
    auto events = framesUntil([](const OrvAppEvent& e) { return e.type == OrvAppEvent::RESIZE; });
    EXPECT_TRUE(has(events, [](const OrvAppEvent& e) {
        return e.type == OrvAppEvent::RESIZE && e.width == 200 && e.height == 150;
    }));
    EXPECT_TRUE(app.wasResized());
    EXPECT_EQ(200, app.getWidth());
    EXPECT_EQ(150, app.getHeight());

    // The scene now fills the smaller window.
    OrvImage image = clearedFrame(&app, 1.0f, 0.0f, 0.0f);
    EXPECT_EQ(200, image.width);
    EXPECT_EQ(150, image.height);
    image.release();
}

// The close button of a window manager sends WM_DELETE_WINDOW.
TEST_F(OrvAppTest, TheCloseButtonEndsTheLoop) {
    ASSERT_TRUE(app.frame());
    const std::string id = windowId();
    ASSERT_NE("", id);
    OrvDemoProcess::closeWindow(std::strtoul(id.c_str(), nullptr, 10));

    bool closed = false;
    for (int frame = 0; frame < kInputFrames && !closed; ++frame) {
        closed = !app.frame();
    }
    EXPECT_TRUE(closed);
    OrvAppEvent event;
    bool sawClose = false;
    while (app.pollEvent(&event)) {
        sawClose = sawClose || event.type == OrvAppEvent::CLOSE;
    }
    EXPECT_TRUE(sawClose);
    app.close();
    EXPECT_FALSE(app.isOpen());
    EXPECT_FALSE(app.frame());
}

class OrvAppStartTest : public OrvLoggedTest {};

// Run by the test app_on_wayland, which starts a Wayland compositor (weston)
// of its own and sets WAYLAND_DISPLAY; DISPLAY stays set, so the window is
// Wayland's by choice, not for want of X.
TEST_F(OrvAppStartTest, InAWaylandSessionTheWindowIsANativeWaylandOne) {
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    if (wayland == nullptr || wayland[0] == '\0') {
        GTEST_SKIP() << "no Wayland session: the test app_on_wayland runs this under weston";
    }
    OrvApp app;
    ASSERT_EQ(0, app.open(kTitle, kWidth, kHeight)) << log.text();
    EXPECT_STREQ("wayland", app.getVideoDriver());
    OrvImage image = clearedFrame(&app, 0.0f, 0.0f, 1.0f, 3);
    expectCentre(image, 0, 0, 255);
    image.release();
    EXPECT_EQ(std::string::npos, log.text().find("[WARNING]")) << log.text();
}

// SDL finds no video driver when there is neither an X display nor a
// Wayland one; open says why and leaves the engine stopped.
TEST_F(OrvAppStartTest, WithoutADisplayOpenFailsAndSaysWhy) {
    const char* display = std::getenv("DISPLAY");
    const std::string saved = display != nullptr ? display : "";
    unsetenv("DISPLAY");
    unsetenv("WAYLAND_DISPLAY");
    OrvApp app;
    const int result = app.open(kTitle, kWidth, kHeight);
    setenv("DISPLAY", saved.c_str(), 1);
    EXPECT_EQ(-1, result);
    EXPECT_FALSE(app.isOpen());
    EXPECT_FALSE(app.frame());
    EXPECT_NE(std::string::npos, log.text().find("[WARNING]")) << log.text();
    EXPECT_NE(std::string::npos, log.text().find("OrvApp::open(): no video: ")) << log.text();
    EXPECT_EQ(0, OrvMain::getInstance()->init());
    OrvMain::getInstance()->terminate();
}

TEST_F(OrvAppStartTest, ASecondOpenIsRefusedAndCloseAllowsAnother) {
    OrvApp app;
    ASSERT_EQ(0, app.open(kTitle, kWidth, kHeight));
    EXPECT_EQ(-1, app.open(kTitle, kWidth, kHeight));
    app.close();
    EXPECT_EQ(0, app.open(kTitle, kWidth, kHeight));
    EXPECT_TRUE(app.frame());
}

}  // namespace
