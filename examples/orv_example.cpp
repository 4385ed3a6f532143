/*
 * Implements the shared command line and scene helpers of the tutorial examples. The constructor
 * registers --frames and --screenshot on the CLI11 app, so an example adds its own options through
 * getCli after construction and before parse, which then fills frames, screenshot and the
 * example's own variables. finish must run after a frame is drawn and before it is presented,
 * since it reads the back buffer. The static helpers build materials, lit boxes and a still scene
 * through the engine's singleton managers.
 */
#include "orv_example.h"

#include <cstdio>

#include "orvane.h"

OrvExample::OrvExample(const char* exampleName, const char* description)
    : name(exampleName), cli(description, exampleName), frames(0) {
    // frames keeps 0 when the option is absent; isLastFrame compares frame == frames with frames
    // counted from 1, so 0 never matches and the run lasts until closed.
    cli.add_option("--frames", frames, "Stop after N frames (0: run until closed)")
        ->check(CLI::Range(0, 1000000));
    cli.add_option("--screenshot", screenshot, "Write the last frame to this PNG file");
}

int OrvExample::parse(int argc, char** argv) {
    try {
        cli.parse(argc, argv);
    } catch (const CLI::CallForHelp& help) {
        return cli.exit(help);
    } catch (const CLI::ParseError& error) {
        // cli.exit prints the error message and its code is dropped; the full usage follows, and
        // kExitUsage is returned in place of CLI11's own code.
        cli.exit(error);
        std::fprintf(stderr, "%s", cli.help().c_str());
        return kExitUsage;
    }
    return kRun;
}

int OrvExample::finish() const {
    if (screenshot.empty()) {
        return 0;
    }
    // The picture is a tracked block, so it is read and freed while the
    // engine still runs.
    OrvImage image = {};
    // The back buffer still holds the frame just drawn because finish runs before the swap.
    int result = OrvRenderer::getInstance()->readBackBuffer(&image);
    if (result == 0) {
        result = OrvPngCodec::write(screenshot.c_str(), &image);
    }
    // Released on every path, including when readBackBuffer failed and image is still
    // zero-initialised.
    image.release();
    if (result != 0) {
        std::fprintf(stderr, "%s: the frame could not be written to %s (see Orvane.log)\n",
                     name.c_str(), screenshot.c_str());
        return 1;
    }
    return 0;
}

int OrvExample::fail(const char* why) const {
    std::fprintf(stderr, "%s: %s (see Orvane.log)\n", name.c_str(), why);
    return 1;
}

OrvMaterial* OrvExample::colouredMaterial(const char* materialName, float red, float green,
                                          float blue) {
    OrvMaterial* material = OrvMaterialMgr::getInstance()->getMaterial(materialName);
    const float diffuse[4] = {red, green, blue, 1.0f};
    material->setDiffuse(diffuse);
    return material;
}

OrvMesh* OrvExample::addLitBox(OrvScene* scene, const char* boxName, float width, float height,
                               float depth, OrvMaterial* material) {
    auto* box = OrvSceneNodeMgr::getInstance()->create<OrvMesh>(boxName);
    box->createBox(width, height, depth, 2, 2, 2);
    box->getRenderState()->setState(OrvRenderer::STATE_LIGHTING, 1);
    // The default material every mesh starts with gives way to this one.
    box->getRenderState()->clearMaterials();
    // The material goes in after clearMaterials, so it becomes the box's only material.
    box->setMaterial(material, 0, -1);
    scene->addObject(box);
    return box;
}

void OrvExample::lookAtOrigin(OrvCamera* camera, float eyeX, float eyeY, float eyeZ) {
    const OrvVector4 eye{eyeX, eyeY, eyeZ, 1.0f};
    const OrvVector4 centre{0.0f, 0.0f, 0.0f, 1.0f};
    const OrvVector4 up{0.0f, 1.0f, 0.0f, 0.0f};
    camera->setLookAt(&eye, &centre, &up);
}

OrvScene* OrvExample::buildStillScene(const char* sceneName, int width, int height,
                                      OrvMaterial* material) {
    OrvSceneNodeMgr* nodes = OrvSceneNodeMgr::getInstance();
    OrvScene* scene = OrvSceneMgr::getInstance()->createScene(sceneName);
    auto* camera = nodes->create<OrvCamera>("camera");
    camera->setViewport(0, 0, width, height);
    // The aspect comes from the frame size, e.g. 640 by 480 gives 1.333, so the box is not
    // stretched; the float cast avoids integer division.
    camera->setPerspective(60.0f, static_cast<float>(width) / height, 1.0f, 1000.0f);
    lookAtOrigin(camera, 90.0f, 70.0f, 110.0f);
    auto* light = nodes->create<OrvLight>("sun");
    const OrvVector4 sun{80.0f, 160.0f, 120.0f, 1.0f};
    light->setPosition(&sun);
    scene->addObject(camera);
    scene->addObject(light);
    addLitBox(scene, "box", 40.0f, 40.0f, 40.0f, material);
    return scene;
}
