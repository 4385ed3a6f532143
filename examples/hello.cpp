// hello: the first of the tutorial examples, a camera circling a lit box in
// a window of the application layer. It runs until Escape or the close
// button, or for the frames asked for, and can save its last frame:
//
//   hello [--frames N] [--screenshot out.png]
//
// Arguments it does not understand end it with the usage and exit code 2.
#include <CLI/CLI.hpp>

#include <cmath>
#include <cstdio>
#include <string>

#include "orvane.h"
#include "orvane_app.h"

namespace {

constexpr int kExitUsage = 2;

struct Options {
    int frames = 0;
    std::string screenshot;
};

// The box with an orange material, lit.
OrvMesh* createBox(OrvSceneNodeMgr* nodes) {
    auto* box = static_cast<OrvMesh*>(nodes->createNode(ORV_NODE_MESH, "box"));
    OrvMaterial* orange = OrvMaterialMgr::getInstance()->getMaterial("orange");
    const float diffuse[4] = {1.0f, 0.55f, 0.1f, 1.0f};
    orange->setDiffuse(diffuse);
    box->createBox(40.0f, 40.0f, 40.0f, 2, 2, 2);
    box->getRenderState()->setState(OrvRenderer::STATE_LIGHTING, 1);
    box->getRenderState()->clearMaterials();
    box->setMaterial(orange, 0, -1);
    return box;
}

// The frame just drawn, before it is presented, as a PNG.
int saveFrame(const std::string& path) {
    OrvImage image = {};
    int result = OrvRenderer::getInstance()->readBackBuffer(&image);
    if (result == 0) {
        result = OrvPngCodec::write(path.c_str(), &image);
    }
    image.release();
    if (result != 0) {
        std::fprintf(stderr, "hello: the frame could not be written to %s\n", path.c_str());
    }
    return result;
}

int run(const Options& options) {
    OrvApp app;
    if (app.open("hello", 800, 600) != 0) {
        std::fprintf(stderr, "hello: no window (see Orvane.log)\n");
        return 1;
    }
    OrvSceneNodeMgr* nodes = OrvSceneNodeMgr::getInstance();
    OrvScene* scene = OrvSceneMgr::getInstance()->createScene("hello");
    auto* camera = static_cast<OrvCamera*>(nodes->createNode(ORV_NODE_CAMERA, "camera"));
    auto* light = static_cast<OrvLight*>(nodes->createNode(ORV_NODE_LIGHT, "sun"));
    const OrvVector4 sun{80.0f, 160.0f, 120.0f, 1.0f};
    light->setPosition(&sun);
    scene->addObject(camera);
    scene->addObject(light);
    scene->addObject(createBox(nodes));

    const OrvVector4 centre{0.0f, 0.0f, 0.0f, 1.0f};
    const OrvVector4 up{0.0f, 1.0f, 0.0f, 0.0f};
    float angle = 0.0f;
    for (int frame = 1; app.frame() && !app.isKeyDown(OrvApp::KEY_ESCAPE); ++frame) {
        angle += 0.8f * app.getDt();
        const OrvVector4 eye{120.0f * std::sin(angle), 60.0f, 120.0f * std::cos(angle), 1.0f};
        camera->setLookAt(&eye, &centre, &up);
        app.fitCamera(camera);
        app.draw(scene);
        if (frame == options.frames) {
            return options.screenshot.empty() ? 0 : (saveFrame(options.screenshot) == 0 ? 0 : 1);
        }
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    Options options;
    CLI::App cli{"A camera circling a lit box; Escape or the close button ends it."};
    CLI::Option* frames =
        cli.add_option("--frames", options.frames, "Stop after N frames (0: run until closed)")
            ->check(CLI::Range(0, 1000000));
    cli.add_option("--screenshot", options.screenshot, "Write the last frame to this PNG file")
        ->needs(frames);
    try {
        cli.parse(argc, argv);
    } catch (const CLI::CallForHelp& help) {
        return cli.exit(help);
    } catch (const CLI::ParseError& error) {
        cli.exit(error);
        std::fprintf(stderr, "%s", cli.help().c_str());
        return kExitUsage;
    }
    return run(options);
}
