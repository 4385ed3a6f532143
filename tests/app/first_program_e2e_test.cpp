// The README's first program, built from the README's own text, run as a
// user runs it: a camera circling an orange lit box in a window titled
// "First", ended by Escape or by the window's close button.
#include <gtest/gtest.h>

#include <string>

#include "orv_demo_process.h"

namespace {

const int kWindowTimeout = 15000;
const int kExitTimeout = 10000;

bool isOrange(const uint8_t* p) {
    return p[0] > 100 && p[0] > p[1] && p[1] > p[2] + 20;
}

bool isBlack(const uint8_t* p) {
    return p[0] < 10 && p[1] < 10 && p[2] < 10;
}

class FirstProgram : public ::testing::Test {
  protected:
    // Starts the program and waits until the box shows at the window's
    // centre.
    void start() {
        ASSERT_EQ("", program.start(FIRST_PROGRAM_PATH, {"LP_NUM_THREADS=1"}));
        window = program.waitForWindow("First", kWindowTimeout);
        ASSERT_NE(0u, window) << program.standardError();
        OrvScreenRect rect = program.rectOf(window);
        ASSERT_EQ(800, rect.width);
        ASSERT_EQ(600, rect.height);
        for (int waited = 0; waited < kWindowTimeout; waited += 100) {
            picture = program.capture(rect);
            if (isOrange(picture.at(400, 300))) {
                return;
            }
            OrvDemoProcess::pause(100);
        }
        FAIL() << "no box was drawn; " << program.standardError();
    }

    void expectCleanEnd() {
        EXPECT_EQ(0, program.waitForExit(kExitTimeout)) << program.standardError();
        const std::string log = program.readFile("Orvane.log");
        EXPECT_EQ(std::string::npos, log.find("[WARNING]")) << log;
        EXPECT_NE(std::string::npos, log.find("Orvane - terminate ok.")) << log;
    }

    OrvDemoProcess program;
    unsigned long window = 0;
    OrvScreenPicture picture;
};

TEST_F(FirstProgram, ShowsTheLitBoxAndEndsOnEscape) {
    ASSERT_NO_FATAL_FAILURE(start());
    EXPECT_TRUE(isBlack(picture.at(20, 20)));
    EXPECT_TRUE(isBlack(picture.at(780, 580)));
    EXPECT_GT(picture.count(300, 200, 500, 400, isOrange), 5000);

    ASSERT_TRUE(
        OrvDemoProcess::xdotool("windowfocus --sync " + std::to_string(window) + " key Escape"));
    expectCleanEnd();
}

TEST_F(FirstProgram, EndsOnTheCloseButton) {
    ASSERT_NO_FATAL_FAILURE(start());
    OrvDemoProcess::closeWindow(window);
    expectCleanEnd();
}

}  // namespace
