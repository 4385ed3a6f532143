// hello: the first of the tutorial examples, a camera circling a lit box in
// a window of the application layer. It runs until Escape or the close
// button, or for the frames asked for, and can save its last frame:
//
//   hello [--frames N] [--screenshot out.png]
#include <cmath>

#include "orv_example.h"
#include "orvane.h"
#include "orvane_app.h"

namespace {

int run(const OrvExample& example) {
    OrvApp app;
    if (app.open("Orvane: hello", 800, 600) != 0) {
        return example.fail("no window");
    }
    OrvSceneNodeMgr* nodes = OrvSceneNodeMgr::getInstance();
    OrvScene* scene = OrvSceneMgr::getInstance()->createScene("hello");
    auto* camera = nodes->create<OrvCamera>("camera");
    auto* light = nodes->create<OrvLight>("sun");
    const OrvVector4 sun{80.0f, 160.0f, 120.0f, 1.0f};
    light->setPosition(&sun);
    scene->addObject(camera);
    scene->addObject(light);
    OrvMaterial* orange = OrvExample::colouredMaterial("orange", 1.0f, 0.55f, 0.1f);
    OrvExample::addLitBox(scene, "box", 40.0f, 40.0f, 40.0f, orange);

    // The loop ends at the close button (frame is false), at Escape, or after
    // the frames asked for.
    float angle = 0.0f;
    for (int frame = 1; app.frame(); ++frame) {
        angle += 0.8f * app.getDt();
        OrvExample::lookAtOrigin(camera, 120.0f * std::sin(angle), 60.0f, 120.0f * std::cos(angle));
        app.fitCamera(camera);
        app.draw(scene);
        if (example.isLastFrame(frame) || app.isKeyDown(OrvApp::KEY_ESCAPE)) {
            return example.finish();
        }
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    OrvExample example("hello", "A camera circling a lit box; Escape or the close button ends it.");
    const int parsed = example.parse(argc, argv);
    return parsed == OrvExample::kRun ? run(example) : parsed;
}
