// offscreen: a lit box rendered with no display at all, on the engine's EGL
// render context (an offscreen frame of Mesa's surfaceless platform, or of a
// GBM device), and written as a PNG. It runs on a server with no X or
// Wayland session, and links no window system but EGL.
//
//   offscreen [--frames N] [--width W] [--height H] --screenshot out.png
#include "orv_example.h"
#include "orvane.h"

namespace {

struct Size {
    int width = 640;
    int height = 480;
};

// The engine on an offscreen frame of the size asked for.
int start(const Size& size) {
    OrvMain* engine = OrvMain::getInstance();
    if (engine->init() != 0) {
        return -1;
    }
    OrvRenderContext* context = engine->createRenderContext(OrvMain::KIND_EGL);
    OrvWindowInfo frame = {};
    frame.width = size.width;
    frame.height = size.height;
    frame.colorBits = 32;
    frame.depthBits = 24;
    if (context == nullptr || context->create(&frame) != 0) {
        return -1;
    }
    engine->setCurrentRenderContext(context);
    return engine->createRenderer(OrvMain::KIND_OPENGL);
}

int run(const OrvExample& example, const Size& size) {
    int result = start(size);
    if (result != 0) {
        result = example.fail("no offscreen OpenGL frame");
    } else {
        OrvMaterial* violet = OrvExample::colouredMaterial("violet", 0.6f, 0.3f, 1.0f);
        OrvScene* scene = OrvExample::buildStillScene("offscreen", size.width, size.height, violet);
        // Frames are drawn as fast as the driver can: nobody is watching.
        for (int frame = 1;; ++frame) {
            scene->update(1.0f / 60.0f);
            scene->beginFrame();
            scene->render(1.0f / 60.0f);
            scene->endFrame();
            if (example.isLastFrame(frame)) {
                result = example.finish();
                break;
            }
            OrvMain::getInstance()->swapBuffers();
        }
    }
    OrvMain::getInstance()->terminate();
    return result;
}

}  // namespace

int main(int argc, char** argv) {
    OrvExample example("offscreen", "A lit box rendered with no display, written as a PNG.");
    Size size;
    CLI::App& cli = example.getCli();
    cli.get_option("--frames")->default_val(1)->check(CLI::PositiveNumber);
    cli.get_option("--screenshot")->required();
    cli.add_option("--width", size.width, "The picture's width in pixels")
        ->check(CLI::Range(1, 4096))
        ->capture_default_str();
    cli.add_option("--height", size.height, "The picture's height in pixels")
        ->check(CLI::Range(1, 4096))
        ->capture_default_str();
    const int parsed = example.parse(argc, argv);
    return parsed == OrvExample::kRun ? run(example, size) : parsed;
}
