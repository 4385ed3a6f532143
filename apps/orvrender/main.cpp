// orvrender: the demo's scene, or a model from a file, without a display. It
// starts the engine on the EGL render context (an offscreen frame, no X
// server), renders the frames asked for as the demo's loop does, and writes
// the last one as a PNG:
//
//   orvrender [--frames N] [--size WxH] [--model FILE] out.png
//   orvrender --help
//
// With --model the picture shows the model (glTF 2.0 or OBJ) framed from its
// bounds instead of the demo's scene, so a server can make thumbnails.
//
// A run that cannot render or write says why on standard error, in the words
// of the engine's first WARNING line, and exits with a non-zero code.
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "orv_demo.h"
#include "orv_frame_rate_counter.h"
#include "orv_model_stage.h"
#include "orvane.h"

namespace {

constexpr int kExitUsage = 2;
// The demo's frame length: 60 frames a second.
constexpr float kFrameSeconds = 1.0f / 60.0f;
const char kUsage[] = "usage: orvrender [--frames N] [--size WxH] [--model FILE] out.png\n";
const char kHelp[] =
    "Renders the demo's scene, or a model, offscreen, with no display, and writes the last\n"
    "frame as a PNG.\n"
    "  --frames N     frames to render, from 1 (60 by default)\n"
    "  --size WxH     the picture's size in pixels (1024x768 by default)\n"
    "  --model FILE   a glTF 2.0 (.gltf, .glb) or OBJ model instead of the demo's scene,\n"
    "                 framed from its bounds\n"
    "  --help         this text\n";

struct Options {
    bool help = false;
    int frames = 60;
    int width = 1024;
    int height = 768;
    std::string model;
    std::string output;
};

// A whole decimal number from least to INT_MAX between first and last, and
// nothing else: no sign, no blank, no trailing junk. Out of range fails rather
// than wrapping, so a huge size or frame count is not taken for a small one.
bool parseNumber(const char* first, const char* last, int least, int* value) {
    int parsed = 0;
    const std::from_chars_result read = std::from_chars(first, last, parsed);
    if (first == last || *first < '0' || *first > '9' || read.ec != std::errc() ||
        read.ptr != last || parsed < least) {
        return false;
    }
    *value = parsed;
    return true;
}

// "WxH"; the sizes the EGL context refuses (0, or over the driver's limit)
// pass here so that it can say why.
bool parseSize(const char* text, Options* options) {
    const char* end = text + std::strlen(text);
    const char* x = std::strchr(text, 'x');
    return x != nullptr && parseNumber(text, x, 0, &options->width) &&
           parseNumber(x + 1, end, 0, &options->height);
}

// Every argument understood, or false; --help ends the reading.
bool parseOptions(int argc, char** argv, Options* options) {
    for (int i = 1; i < argc; ++i) {
        const bool hasValue = i + 1 < argc;
        if (std::strcmp(argv[i], "--help") == 0) {
            options->help = true;
            return true;
        }
        if (std::strcmp(argv[i], "--frames") == 0 && hasValue) {
            const char* count = argv[++i];
            if (!parseNumber(count, count + std::strlen(count), 1, &options->frames)) {
                return false;
            }
        } else if (std::strcmp(argv[i], "--size") == 0 && hasValue) {
            if (!parseSize(argv[++i], options)) {
                return false;
            }
        } else if (std::strcmp(argv[i], "--model") == 0 && hasValue && options->model.empty()) {
            options->model = argv[++i];
        } else if (argv[i][0] != '-' && options->output.empty()) {
            options->output = argv[i];
        } else {
            return false;
        }
    }
    return !options->output.empty();
}

// The first WARNING line the engine writes while orvrender runs: the words
// it tells the user when it cannot go on.
void keepFirstWarning(int level, const char* text, void* user) {
    auto* warning = static_cast<std::string*>(user);
    if (level == OrvLog::WARNING && warning->empty()) {
        *warning = text;
    }
}

// The finished frame into the PNG, while the engine still runs: the picture
// is a tracked block.
int writeFrame(const std::string& path) {
    OrvImage image = {};
    int result = OrvRenderer::getInstance()->readBackBuffer(&image);
    if (result == 0) {
        result = OrvPngCodec::write(path.c_str(), &image);
    }
    image.release();
    return result;
}

int render(const Options& options, const std::string& warning) {
    OrvDemo demo;
    demo.setRenderContextKind(OrvMain::KIND_EGL);
    if (demo.init(nullptr, 0, options.width, options.height) != 0) {
        demo.shutdown();
        std::fprintf(stderr, "orvrender: %s\n",
                     warning.empty() ? demo.getError().c_str() : warning.c_str());
        return EXIT_FAILURE;
    }
    OrvFrameRateCounter counter;
    counter.start(demo.elapsedMilliseconds(0));
    for (int frame = 0; frame < options.frames; ++frame) {
        counter.idleFrame(demo.elapsedMilliseconds(0), &demo);
    }
    const int written = writeFrame(options.output);
    demo.shutdown();
    if (written != 0) {
        std::fprintf(stderr, "orvrender: %s\n", warning.c_str());
        return EXIT_FAILURE;
    }
    return EXIT_SUCCESS;
}

// The engine on an offscreen EGL frame of the picture's size; false when it
// cannot draw.
bool startOffscreen(const Options& options, OrvWindowInfo* frame) {
    OrvMain* engine = OrvMain::getInstance();
    engine->init();
    OrvRenderContext* context = engine->createRenderContext(OrvMain::KIND_EGL);
    frame->width = options.width;
    frame->height = options.height;
    frame->colorBits = 32;
    frame->depthBits = 24;
    if (context == nullptr || context->create(frame) != 0) {
        return false;
    }
    engine->setCurrentRenderContext(context);
    return engine->createRenderer(OrvMain::KIND_OPENGL) == OrvRenderer::RESULT_OK;
}

int renderModel(const Options& options, const std::string& warning) {
    OrvWindowInfo frame = {};
    OrvModelStage stage;
    int result = startOffscreen(options, &frame) ? 0 : -1;
    if (result == 0 && stage.load(options.model.c_str(), options.width, options.height) != 0) {
        result = -1;
    }
    for (int i = 0; result == 0 && i < options.frames; ++i) {
        stage.drawFrame(kFrameSeconds);
    }
    if (result == 0) {
        result = writeFrame(options.output);
    }
    OrvMain::getInstance()->terminate();
    if (result != 0) {
        std::fprintf(stderr, "orvrender: %s\n",
                     warning.empty() ? stage.getError().c_str() : warning.c_str());
        return EXIT_FAILURE;
    }
    return EXIT_SUCCESS;
}

}  // namespace

int main(int argc, char** argv) {
    Options options;
    if (!parseOptions(argc, argv, &options)) {
        std::fputs(kUsage, stderr);
        return kExitUsage;
    }
    if (options.help) {
        std::fputs(kUsage, stdout);
        std::fputs(kHelp, stdout);
        return EXIT_SUCCESS;
    }
    std::string warning;
    OrvLog* log = OrvLog::getInstance();
    log->setListener(keepFirstWarning, &warning);
    log->setOutputs(OrvLog::OUTPUT_FILE | OrvLog::OUTPUT_LISTENER | OrvLog::OUTPUT_FORMATTED);
    const int result =
        options.model.empty() ? render(options, warning) : renderModel(options, warning);
    log->setListener(nullptr, nullptr);
    return result;
}
