// The orvview program end to end, on the test's X display: the picture it
// writes, the mouse turning, zooming and panning its view, and how it fails
// to start.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <string>
#include <vector>

#include "models_test_support.h"
#include "orv_demo_process.h"
#include "orv_test_log.h"
#include "orv_view_coverage.h"
#include "orvane.h"

namespace {

const int kWindowTimeout = 15000;
const int kExitTimeout = 15000;
const int kChooserTimeout = 4000;
const std::vector<std::string> kPinnedThreads = {"LP_NUM_THREADS=1"};
// The sky and the land of the box's picture.
bool isSkyBlue(const uint8_t* p) {
    return p[2] > 180 && p[2] > p[0] + 60 && p[1] > p[0] + 30;
}

bool isGrassGreen(const uint8_t* p) {
    return p[1] > 100 && p[1] > p[0] + 30 && p[1] > p[2] + 60;
}

bool isWhite(const uint8_t* p) {
    return p[0] > 200 && p[1] > 200 && p[2] > 200;
}

OrvViewCoverage coverageOf(const OrvScreenPicture& picture) {
    return OrvViewCoverage::of(picture, false);
}

int differing(const OrvScreenPicture& a, const OrvScreenPicture& b) {
    int n = 0;
    for (int y = kOverlayHeight; y < a.height; ++y) {
        for (int x = 0; x < a.width; ++x) {
            n += std::equal(a.at(x, y), a.at(x, y) + 3, b.at(x, y)) ? 0 : 1;
        }
    }
    return n;
}

const std::string kBox = orvAssimpModel("glTF2/BoxTextured-glTF/BoxTextured.gltf");

TEST(OrvViewEndToEnd, WritesTheTexturedBoxFramedWithItsOverlayAfterTheFramesAsked) {
    OrvDemoProcess viewer;
    const std::string glb = orvAssimpModel("glTF2/BoxTextured-glTF-Binary/BoxTextured.glb");
    ASSERT_EQ("", viewer.start(ORVVIEW_PATH, kPinnedThreads,
                               {"--frames", "20", "--screenshot", "shot.png", glb}));
    ASSERT_EQ(0, viewer.waitForExit(kExitTimeout)) << viewer.standardError();

    OrvImage shot = {};
    ASSERT_EQ(0, OrvImageLoader::loadFile((viewer.directory() + "/shot.png").c_str(), &shot));
    OrvScreenPicture picture;
    picture.width = shot.width;
    picture.height = shot.height;
    for (int y = 0; y < shot.height; ++y) {
        for (int x = 0; x < shot.width; ++x) {
            picture.rgb.insert(picture.rgb.end(), shot.at(x, y), shot.at(x, y) + 3);
        }
    }
    shot.release();
    ASSERT_EQ(1024, picture.width);
    ASSERT_EQ(768, picture.height);
    EXPECT_TRUE(isStageBackground(picture.at(1015, 760)));
    // The box's picture, sky and grass, in the middle of the view.
    EXPECT_GT(picture.count(262, 134, 762, 634, isSkyBlue), 20000);
    EXPECT_GT(picture.count(262, 134, 762, 634, isGrassGreen), 20000);
    // Name, triangles and rate in white at the top left, nothing white
    // beside them.
    EXPECT_GT(picture.count(0, 0, 220, kOverlayHeight, isWhite), 150);
    EXPECT_EQ(0, picture.count(400, 0, 1024, kOverlayHeight, isWhite));
    const std::string log = viewer.readFile("Orvane.log");
    EXPECT_EQ(std::string::npos, log.find("[WARNING]")) << log;
    EXPECT_EQ("Orvane - terminate ok.", OrvTestLog::lastMessageIn(log));
}

// Each gesture from the view as it stands: an orbit turns the box in place,
// a pan moves it with the pointer (give or take the perspective), the wheel
// brings it nearer.
struct Gesture {
    const char* name;
    const char* actions;
    bool pans;
    float movedX;
    float movedY;
    int growth;  // +1 larger, 0 about the same
};

const Gesture kGestures[] = {
    {"left drag orbits", "mousedown 1 mousemove_relative 40 0 mousemove_relative 40 20 mouseup 1",
     false, 0.0f, 0.0f, 0},
    {"middle drag pans", "mousedown 2 mousemove_relative 40 0 mousemove_relative 40 20 mouseup 2",
     true, 80.0f, 20.0f, 0},
    {"Shift and left drag pans",
     "keydown shift mousedown 1 mousemove_relative 0 30 mousemove_relative 0 30 mouseup 1 "
     "keyup shift",
     true, 0.0f, 60.0f, 0},
    {"wheel up zooms in", "click 4 click 4", false, 0.0f, 0.0f, 1},
};

TEST(OrvViewEndToEnd, TheMouseTurnsPansAndZoomsTheViewAndTheWindowCloses) {
    OrvDemoProcess viewer;
    ASSERT_EQ("", viewer.start(ORVVIEW_PATH, kPinnedThreads, {kBox}));
    const unsigned long window = viewer.waitForWindow("BoxTextured.gltf - orvview", kWindowTimeout);
    ASSERT_NE(0u, window) << viewer.standardError();
    const OrvScreenRect area = viewer.drawingAreaOf(window);
    ASSERT_EQ(1024, area.width);
    for (int waited = 0; !isStageBackground(viewer.capture(area).at(1015, 760)); waited += 100) {
        ASSERT_LT(waited, kWindowTimeout) << "no frame was drawn; " << viewer.standardError();
        OrvDemoProcess::pause(100);
    }
    ASSERT_TRUE(OrvDemoProcess::xdotool("mousemove " + std::to_string(area.x + 300) + " " +
                                        std::to_string(area.y + 400)));
    for (const Gesture& gesture : kGestures) {
        const OrvScreenPicture before = viewer.capture(area);
        ASSERT_TRUE(OrvDemoProcess::xdotool(gesture.actions)) << gesture.name;
        OrvDemoProcess::pause(400);
        const OrvScreenPicture after = viewer.capture(area);
        EXPECT_GT(differing(before, after), 2000) << gesture.name;
        const OrvViewCoverage from = coverageOf(before);
        const OrvViewCoverage to = coverageOf(after);
        if (gesture.pans) {
            EXPECT_NEAR(gesture.movedX, to.x - from.x, 0.3f * std::abs(gesture.movedX) + 10.0f)
                << gesture.name;
            EXPECT_NEAR(gesture.movedY, to.y - from.y, 0.3f * std::abs(gesture.movedY) + 10.0f)
                << gesture.name;
        }
        const float growth = static_cast<float>(to.pixels) / from.pixels;
        if (gesture.growth > 0) {
            EXPECT_GT(growth, 1.2f) << gesture.name;
        } else {
            EXPECT_NEAR(1.0f, growth, 0.35f) << gesture.name;
        }
    }

    OrvDemoProcess::closeWindow(window);
    EXPECT_EQ(0, viewer.waitForExit(kExitTimeout)) << viewer.standardError();
    EXPECT_EQ("Orvane - terminate ok.", OrvTestLog::lastMessageIn(viewer.readFile("Orvane.log")));
}

// File, Open as a user goes through it: the menu, the GTK chooser, a path
// typed into it. A chooser cancelled changes nothing; a model chosen
// replaces the one shown, as the window's title says.
class OrvViewFileOpen : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_EQ("", viewer.start(ORVVIEW_PATH, kPinnedThreads, {kBox}));
        window = viewer.waitForWindow("BoxTextured.gltf - orvview", kWindowTimeout);
        ASSERT_NE(0u, window) << viewer.standardError();
    }

    // The chooser's window, opened from the first entry of the File menu
    // (no window manager gives it the keyboard, so the test does). On a
    // busy machine a click may come before the menu is up: Escape closes
    // what a missed click left open, and the menu is tried again.
    unsigned long openChooser() {
        const OrvScreenRect frame = viewer.rectOf(window);
        const OrvScreenRect area = viewer.drawingAreaOf(window);
        unsigned long chooser = 0;
        for (int attempt = 0; attempt < 4 && chooser == 0; ++attempt) {
            if (attempt > 0) {
                OrvDemoProcess::xdotool("key Escape");
            }
            OrvDemoProcess::click(frame.x + 20, frame.y + (area.y - frame.y) / 2);
            OrvDemoProcess::pause(500);
            OrvDemoProcess::click(frame.x + 40, area.y + 12);
            chooser = viewer.waitForWindow("Open a model", kChooserTimeout);
        }
        if (chooser != 0) {
            OrvDemoProcess::xdotool("windowfocus --sync " + std::to_string(chooser));
        }
        return chooser;
    }

    void waitForTheChooserToClose(unsigned long chooser) {
        for (int waited = 0; waited < kWindowTimeout && viewer.windowExists(chooser);
             waited += 100) {
            OrvDemoProcess::pause(100);
        }
        EXPECT_FALSE(viewer.windowExists(chooser));
    }

    void expectCleanEnd() {
        OrvDemoProcess::closeWindow(window);
        EXPECT_EQ(0, viewer.waitForExit(kExitTimeout)) << viewer.standardError();
        const std::string log = viewer.readFile("Orvane.log");
        EXPECT_EQ(std::string::npos, log.find("[WARNING]")) << log;
        EXPECT_EQ("Orvane - terminate ok.", OrvTestLog::lastMessageIn(log));
    }

    OrvDemoProcess viewer;
    unsigned long window = 0;
};

TEST_F(OrvViewFileOpen, AModelChosenInTheChooserReplacesTheOneShown) {
    const unsigned long chooser = openChooser();
    ASSERT_NE(0u, chooser) << viewer.standardError();
    const std::string glb = orvAssimpModel("glTF2/BoxTextured-glTF-Binary/BoxTextured.glb");
    // The chooser reads its folder after it shows, and keys sent before it
    // is ready are lost: the path goes into its location entry (Ctrl+L,
    // all of it replaced) until the chooser takes it.
    for (int attempt = 0; attempt < 5 && viewer.windowExists(chooser); ++attempt) {
        OrvDemoProcess::pause(500);
        ASSERT_TRUE(OrvDemoProcess::xdotool("key ctrl+l key ctrl+a"));
        ASSERT_TRUE(OrvDemoProcess::xdotool("type --delay 20 '" + glb + "'"));
        OrvDemoProcess::pause(300);
        ASSERT_TRUE(OrvDemoProcess::xdotool("key Return"));
        OrvDemoProcess::pause(1000);
    }
    waitForTheChooserToClose(chooser);
    const unsigned long replaced =
        viewer.waitForWindow("BoxTextured.glb - orvview", kWindowTimeout);
    EXPECT_EQ(window, replaced) << viewer.standardError();
    expectCleanEnd();
}

TEST_F(OrvViewFileOpen, ACancelledChooserLeavesTheModelShown) {
    const unsigned long chooser = openChooser();
    ASSERT_NE(0u, chooser) << viewer.standardError();
    ASSERT_TRUE(OrvDemoProcess::xdotool("key Escape"));
    waitForTheChooserToClose(chooser);
    OrvDemoProcess::pause(300);
    EXPECT_EQ(window, viewer.waitForWindow("BoxTextured.gltf - orvview", kWindowTimeout));
    expectCleanEnd();
}

// A file dragged from another program's window and dropped onto the
// viewer's opens, over the display's own drag and drop protocol.
TEST_F(OrvViewFileOpen, AFileDroppedOntoTheWindowOpens) {
    OrvDemoProcess source;
    const std::string glb = orvAssimpModel("glTF2/BoxTextured-glTF-Binary/BoxTextured.glb");
    ASSERT_EQ("", source.start(ORV_DRAG_SOURCE_PATH, {}, {glb}));
    const unsigned long from = source.waitForWindow("drag source", kWindowTimeout);
    ASSERT_NE(0u, from) << source.standardError();
    const OrvScreenRect start = source.rectOf(from);
    const OrvScreenRect area = viewer.drawingAreaOf(window);
    const std::string to =
        std::to_string(area.x + area.width / 2) + " " + std::to_string(area.y + area.height / 2);
    // The press and a first step start the drag; the steps over the viewer
    // let it see the drag come and accept it before the release.
    ASSERT_TRUE(OrvDemoProcess::xdotool("mousemove " + std::to_string(start.x + 100) + " " +
                                        std::to_string(start.y + 100) + " mousedown 1"));
    for (const char* step : {"mousemove_relative -- -20 0", "mousemove_relative -- -20 0"}) {
        OrvDemoProcess::pause(200);
        ASSERT_TRUE(OrvDemoProcess::xdotool(step));
    }
    for (int step = 0; step < 3; ++step) {
        OrvDemoProcess::pause(200);
        ASSERT_TRUE(OrvDemoProcess::xdotool("mousemove " + to));
    }
    OrvDemoProcess::pause(200);
    ASSERT_TRUE(OrvDemoProcess::xdotool("mouseup 1"));
    EXPECT_EQ(window, viewer.waitForWindow("BoxTextured.glb - orvview", kWindowTimeout))
        << viewer.standardError() << source.standardError();
    EXPECT_EQ(0, source.waitForExit(kExitTimeout)) << source.standardError();
    expectCleanEnd();
}

// The error box names the file and the loader's cause, as standard error
// does; once it is closed the program ends with code 1 and a closed log.
TEST(OrvViewStart, AFileThatDoesNotLoadIsShownInTheErrorBoxAndFails) {
    struct Case {
        const char* file;
        const char* content;
    };
    for (const Case& c : {Case{"missing.glb", nullptr}, Case{"notes.obj", "\x01\x02 no model"}}) {
        OrvDemoProcess viewer;
        if (c.content != nullptr) {
            std::ofstream(viewer.directory() + "/" + c.file) << c.content;
        }
        ASSERT_EQ("", viewer.start(ORVVIEW_PATH, kPinnedThreads, {c.file}));
        const unsigned long box = viewer.waitForWindow("Orvane Viewer Error", kWindowTimeout);
        ASSERT_NE(0u, box) << viewer.standardError();
        const std::string said = viewer.standardError();
        EXPECT_NE(std::string::npos,
                  said.find(std::string("Orvane Viewer Error: cannot load the model ") + c.file))
            << said;
        EXPECT_NE(std::string::npos, said.find(std::string("OrvModelLoader::load(): ") + c.file))
            << said;

        OrvDemoProcess::closeWindow(box);
        EXPECT_EQ(1, viewer.waitForExit(kExitTimeout)) << c.file;
        EXPECT_EQ("Orvane - terminate ok.",
                  OrvTestLog::lastMessageIn(viewer.readFile("Orvane.log")));
    }
}

// With --frames the run is a script's: the same words on standard error,
// and no box waits for a click.
TEST(OrvViewStart, AScriptedRunThatCannotLoadEndsByItself) {
    OrvDemoProcess viewer;
    ASSERT_EQ("", viewer.start(ORVVIEW_PATH, kPinnedThreads, {"--frames", "5", "missing.glb"}));
    EXPECT_EQ(1, viewer.waitForExit(kExitTimeout));
    EXPECT_NE(std::string::npos,
              viewer.standardError().find(
                  "Orvane Viewer Error: cannot load the model missing.glb (see Orvane.log)\n"
                  "OrvModelLoader::load(): missing.glb: "))
        << viewer.standardError();
    EXPECT_EQ("Orvane - terminate ok.", OrvTestLog::lastMessageIn(viewer.readFile("Orvane.log")));
}

TEST(OrvViewStart, WithoutADisplaySaysSoAndFails) {
    OrvDemoProcess viewer;
    ASSERT_EQ("", viewer.start(ORVVIEW_PATH, {"DISPLAY"}, {kBox}));
    EXPECT_EQ(1, viewer.waitForExit(kExitTimeout));
    EXPECT_NE(std::string::npos, viewer.standardError().find("orvview needs a display"));
    EXPECT_NE(std::string::npos, viewer.standardError().find("orvrender --model"));
}

}  // namespace
