// input: keyboard and mouse moving the camera. The camera stands among four
// pillars (red to the north, green east, blue south, yellow west) and looks
// north. What happens once comes as events, what lasts is read as state:
//
//   drag with the left button   turn, half a degree per pixel (events)
//   Q, E                        turn a quarter of a right angle per press (events)
//   arrow keys held             turn and walk at a steady speed (state, by dt)
//   wheel                       zoom: narrow or widen the field of view
//
//   input [--frames N] [--screenshot out.png]
#include <cmath>

#include "orv_example.h"
#include "orvane.h"
#include "orvane_app.h"

namespace {

constexpr float kDegreesPerPixel = 0.5f;
constexpr float kDegreesPerPress = 45.0f;
constexpr float kTurnSpeed = 90.0f;   // degrees a second
constexpr float kWalkSpeed = 100.0f;  // units a second
constexpr float kZoomStep = 5.0f;     // degrees of field of view per wheel step
constexpr float kRadiansPerDegree = 3.14159265f / 180.0f;

struct Viewer {
    float x = 0.0f;
    float z = 0.0f;
    float yaw = 0.0f;  // degrees clockwise from north (-z) seen from above
    float fovY = 60.0f;
    bool dragging = false;
    int lastX = 0;
};

void addPillar(OrvScene* scene, const char* name, float x, float z, OrvMaterial* material) {
    OrvMesh* pillar = OrvExample::addLitBox(scene, name, 60.0f, 120.0f, 60.0f, material);
    const OrvVector4 position{x, 0.0f, z, 1.0f};
    pillar->setPosition(&position);
}

// The events of this frame: a drag and Q or E turn by fixed steps, so the
// same input always gives the same view.
void takeEvents(OrvApp* app, Viewer* viewer) {
    OrvAppEvent event;
    while (app->pollEvent(&event)) {
        if (event.type == OrvAppEvent::MOUSE_DOWN && event.button == OrvApp::BUTTON_LEFT) {
            viewer->dragging = true;
            viewer->lastX = event.x;
        } else if (event.type == OrvAppEvent::MOUSE_UP && event.button == OrvApp::BUTTON_LEFT) {
            viewer->dragging = false;
        } else if (event.type == OrvAppEvent::MOUSE_MOVE && viewer->dragging) {
            viewer->yaw += kDegreesPerPixel * static_cast<float>(event.x - viewer->lastX);
            viewer->lastX = event.x;
        } else if (event.type == OrvAppEvent::KEY_DOWN && (event.key == 'q' || event.key == 'e')) {
            viewer->yaw += event.key == 'e' ? kDegreesPerPress : -kDegreesPerPress;
        }
    }
}

// What is held down now moves the viewer smoothly, scaled by the frame's time.
void takeState(const OrvApp& app, Viewer* viewer) {
    const float dt = app.getDt();
    viewer->yaw += kTurnSpeed * dt *
                   ((app.isKeyDown(OrvApp::KEY_RIGHT) ? 1.0f : 0.0f) -
                    (app.isKeyDown(OrvApp::KEY_LEFT) ? 1.0f : 0.0f));
    const float walk = kWalkSpeed * dt *
                       ((app.isKeyDown(OrvApp::KEY_UP) ? 1.0f : 0.0f) -
                        (app.isKeyDown(OrvApp::KEY_DOWN) ? 1.0f : 0.0f));
    viewer->x += walk * std::sin(viewer->yaw * kRadiansPerDegree);
    viewer->z -= walk * std::cos(viewer->yaw * kRadiansPerDegree);
    viewer->fovY = std::fmax(20.0f, std::fmin(100.0f, viewer->fovY - kZoomStep * app.getWheel()));
}

void place(const OrvApp& app, const Viewer& viewer, OrvCamera* camera) {
    const float yaw = viewer.yaw * kRadiansPerDegree;
    const OrvVector4 eye{viewer.x, 0.0f, viewer.z, 1.0f};
    const OrvVector4 ahead{viewer.x + std::sin(yaw), 0.0f, viewer.z - std::cos(yaw), 1.0f};
    const OrvVector4 up{0.0f, 1.0f, 0.0f, 0.0f};
    camera->setLookAt(&eye, &ahead, &up);
    app.fitCamera(camera, viewer.fovY);
}

int run(const OrvExample& example) {
    OrvApp app;
    if (app.open("Orvane: input", 800, 600) != 0) {
        return example.fail("no window");
    }
    OrvScene* scene = OrvSceneMgr::getInstance()->createScene("input");
    auto* camera = OrvSceneNodeMgr::getInstance()->create<OrvCamera>("camera");
    auto* light = OrvSceneNodeMgr::getInstance()->create<OrvLight>("lamp");
    const OrvVector4 lamp{0.0f, 60.0f, 0.0f, 1.0f};
    light->setPosition(&lamp);
    scene->addObject(camera);
    scene->addObject(light);
    addPillar(scene, "north", 0.0f, -200.0f,
              OrvExample::colouredMaterial("red", 1.0f, 0.15f, 0.1f));
    addPillar(scene, "east", 200.0f, 0.0f, OrvExample::colouredMaterial("green", 0.1f, 0.9f, 0.2f));
    addPillar(scene, "south", 0.0f, 200.0f,
              OrvExample::colouredMaterial("blue", 0.15f, 0.3f, 1.0f));
    addPillar(scene, "west", -200.0f, 0.0f,
              OrvExample::colouredMaterial("yellow", 1.0f, 0.9f, 0.1f));

    Viewer viewer;
    for (int frame = 1; app.frame(); ++frame) {
        takeEvents(&app, &viewer);
        takeState(app, &viewer);
        place(app, viewer, camera);
        app.draw(scene);
        // Escape is state too: held, or pressed in this frame.
        if (example.isLastFrame(frame) || app.isKeyDown(OrvApp::KEY_ESCAPE)) {
            return example.finish();
        }
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    OrvExample example("input", "Keyboard and mouse move the camera among four pillars.");
    const int parsed = example.parse(argc, argv);
    return parsed == OrvExample::kRun ? run(example) : parsed;
}
