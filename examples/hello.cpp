// hello: the first of the tutorial examples, a camera circling a lit box in
// a window of the application layer. It runs until Escape or the close
// button, or for the frames asked for, and can save its last frame:
//
//   hello [--frames N] [--screenshot out.png]
//
// Arguments it does not understand end it with the usage and exit code 2.
#include <cmath>
#include <cstdio>

#include "orv_tutorial_run.h"
#include "orvane.h"
#include "orvane_app.h"

namespace {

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

int run(const OrvTutorialRun& tutorial) {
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
    return tutorial.loop(&app, scene, camera, [&](float dt) {
        angle += 0.8f * dt;
        const OrvVector4 eye{120.0f * std::sin(angle), 60.0f, 120.0f * std::cos(angle), 1.0f};
        camera->setLookAt(&eye, &centre, &up);
    });
}

}  // namespace

int main(int argc, char** argv) {
    OrvTutorialRun tutorial("hello",
                            "A camera circling a lit box; Escape or the close button ends it.");
    const int parsed = tutorial.parse(argc, argv);
    return parsed >= 0 ? parsed : run(tutorial);
}
