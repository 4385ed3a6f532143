// solar_system: parents and children at work. A sun with its light, planets
// that turn about themselves and orbit the sun, moons that orbit their planet,
// and a camera riding on one planet, looking back at the sun. Each orbit is a
// gizmo turning about y with its planet attached at the orbit's radius, so
// the planet goes round without the program placing it. Clicking a body
// prints its name: the camera's ray through the pointer, picked by the scene.
//
//   solar_system [--frames N] [--screenshot out.png]
//
// Arguments it does not understand end it with the usage and exit code 2.
#include <cstdio>
#include <iterator>
#include <string>
#include <vector>

#include "orv_example.h"
#include "orvane.h"
#include "orvane_app.h"

namespace {

struct Body {
    const char* name;
    float size;
    float orbitRadius;
    float orbitDegreesPerSecond;
    float spinDegreesPerSecond;
    float colour[4];
};

// A moon's orbit and spin are about its planet.
const Body kPlanets[] = {
    {"mercury", 6.0f, 60.0f, 48.0f, 30.0f, {0.7f, 0.7f, 0.7f, 1.0f}},
    {"earth", 12.0f, 110.0f, 30.0f, 90.0f, {0.2f, 0.45f, 1.0f, 1.0f}},
    {"mars", 9.0f, 170.0f, 20.0f, 80.0f, {0.9f, 0.35f, 0.15f, 1.0f}},
};
const Body kMoons[] = {
    {"moon", 4.0f, 22.0f, 120.0f, 0.0f, {0.85f, 0.85f, 0.8f, 1.0f}},
    {"phobos", 3.0f, 16.0f, 150.0f, 60.0f, {0.6f, 0.5f, 0.45f, 1.0f}},
};
// The moons' planets, by index into kPlanets.
const int kMoonPlanets[] = {1, 2};
// The planet the camera rides on.
constexpr int kCameraPlanet = 1;

// What turns each frame, and how fast.
struct Turning {
    OrvSceneObject* object;
    float degreesPerSecond;
    float angle = 0.0f;
};

OrvMesh* createBodyMesh(const Body& body) {
    OrvMesh* mesh = OrvSceneNodeMgr::getInstance()->create<OrvMesh>(body.name);
    OrvMaterial* material = OrvMaterialMgr::getInstance()->getMaterial(body.name);
    // The night side keeps a little of the body's own colour.
    const float night[4] = {body.colour[0] * 0.5f, body.colour[1] * 0.5f, body.colour[2] * 0.5f,
                            1.0f};
    material->setDiffuse(body.colour);
    material->setAmbient(night);
    mesh->createBox(body.size, body.size, body.size, 2, 2, 2);
    mesh->getRenderState()->setState(OrvRenderer::STATE_LIGHTING, 1);
    mesh->getRenderState()->clearMaterials();
    mesh->setMaterial(material, 0, -1);
    return mesh;
}

// An orbit about parent: a turning gizmo with a carrier at the radius, which
// holds the body (spinning about itself) and whatever rides along with it.
OrvGizmo* createOrbit(OrvSceneObject* parent, const Body& body, std::vector<Turning>* turning) {
    OrvSceneNodeMgr* nodes = OrvSceneNodeMgr::getInstance();
    OrvGizmo* orbit = nodes->create<OrvGizmo>((std::string(body.name) + " orbit").c_str());
    OrvGizmo* carrier = nodes->create<OrvGizmo>(body.name);
    const OrvVector4 radius{body.orbitRadius, 0.0f, 0.0f, 1.0f};
    carrier->setPosition(&radius);
    OrvMesh* mesh = createBodyMesh(body);
    parent->attach(orbit);
    orbit->attach(carrier);
    carrier->attach(mesh);
    turning->push_back({orbit, body.orbitDegreesPerSecond});
    turning->push_back({mesh, body.spinDegreesPerSecond});
    return carrier;
}

// The sun draws unlit in its own colour: its light sits inside it.
OrvMesh* createSun(OrvScene* scene) {
    OrvSceneNodeMgr* nodes = OrvSceneNodeMgr::getInstance();
    OrvMesh* sun = nodes->create<OrvMesh>("sun");
    sun->createBox(30.0f, 30.0f, 30.0f, 2, 2, 2);
    sun->setMaterial(OrvMaterialMgr::getInstance()->getMaterial("sun"), 0, -1);
    OrvMeshData* data = sun->getMeshData();
    for (uint32_t v = 0; v < data->vertexCount; ++v) {
        float* colour = data->attributes[OrvMeshData::COLORS][v];
        colour[0] = 1.0f, colour[1] = 0.8f, colour[2] = 0.2f, colour[3] = 1.0f;
    }
    OrvLight* light = nodes->create<OrvLight>("sunlight");
    const OrvVector4 centre{0.0f, 0.0f, 0.0f, 1.0f};
    light->setPosition(&centre);
    sun->attach(light);
    scene->addObject(sun);
    return sun;
}

// The camera behind and above its planet, looking back at the sun, all in the
// space of the planet's carrier, which turns with the orbit.
OrvCamera* createCamera(OrvSceneObject* carrier, float orbitRadius) {
    OrvCamera* camera = OrvSceneNodeMgr::getInstance()->create<OrvCamera>("camera");
    const OrvVector4 eye{60.0f, 45.0f, 75.0f, 1.0f};
    const OrvVector4 sun{-orbitRadius, 0.0f, 0.0f, 1.0f};
    const OrvVector4 up{0.0f, 1.0f, 0.0f, 0.0f};
    camera->setLookAt(&eye, &sun, &up);
    carrier->attach(camera);
    return camera;
}

// Each left click of the frame names the body under the pointer, if any. The
// ray goes through the pixel's centre.
void printClickedBodies(OrvApp* app, OrvCamera* camera, OrvScene* scene) {
    OrvAppEvent event;
    while (app->pollEvent(&event)) {
        if (event.type != OrvAppEvent::MOUSE_DOWN || event.button != OrvApp::BUTTON_LEFT) {
            continue;
        }
        OrvRay ray;
        if (camera->getPickRay(event.x + 0.5f, event.y + 0.5f, &ray) != 0) {
            continue;
        }
        const OrvMesh* body = scene->pick(&ray, nullptr);
        if (body != nullptr) {
            std::printf("%s\n", body->getName());
            std::fflush(stdout);
        }
    }
}

int run(const OrvExample& example) {
    OrvApp app;
    if (app.open("solar_system", 960, 600) != 0) {
        return example.fail("no window");
    }
    OrvScene* scene = OrvSceneMgr::getInstance()->createScene("solar_system");
    scene->setClearColor(0.02f, 0.02f, 0.06f, 1.0f);
    std::vector<Turning> turning;
    OrvMesh* sun = createSun(scene);
    turning.push_back({sun, 10.0f});
    std::vector<OrvGizmo*> carriers;
    for (const Body& planet : kPlanets) {
        carriers.push_back(createOrbit(sun, planet, &turning));
    }
    for (size_t m = 0; m < std::size(kMoons); ++m) {
        createOrbit(carriers[kMoonPlanets[m]], kMoons[m], &turning);
    }
    OrvCamera* camera = createCamera(carriers[kCameraPlanet], kPlanets[kCameraPlanet].orbitRadius);

    // The loop ends at the close button (frame is false), at Escape, or after
    // the frames asked for.
    for (int frame = 1; app.frame(); ++frame) {
        for (Turning& t : turning) {
            t.angle += t.degreesPerSecond * app.getDt();
            t.object->setRotationEuler(0.0f, t.angle, 0.0f);
        }
        app.fitCamera(camera);
        printClickedBodies(&app, camera, scene);
        app.draw(scene);
        if (example.isLastFrame(frame) || app.isKeyDown(OrvApp::KEY_ESCAPE)) {
            return example.finish();
        }
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    OrvExample example("solar_system",
                       "A sun, planets and moons, seen from a camera riding on a planet; "
                       "clicking a body prints its name; Escape or the close button ends "
                       "it.");
    const int parsed = example.parse(argc, argv);
    return parsed == OrvExample::kRun ? run(example) : parsed;
}
