// models: a model file, glTF 2.0 (.gltf, .glb) or Wavefront OBJ, loaded into a
// subtree with one call and circled by a camera that frames it from its
// bounds. The model layer is a library of its own (Orvane::models).
//
//   models FILE [--frames N] [--screenshot out.png]
#include <algorithm>
#include <cmath>
#include <string>

#include "orv_example.h"
#include "orvane.h"
#include "orvane_app.h"
#include "orvane_models.h"

namespace {

constexpr float kFovY = 45.0f;

// The camera's circle around a model: its centre and the distance that keeps
// the whole model in view.
struct Framing {
    float centre[3] = {0.0f, 0.0f, 0.0f};
    float distance = 10.0f;
    float radius = 1.0f;
};

// The model's world box is the union of its meshes' boxes, so the world
// matrices are brought up to date first.
Framing frame(OrvScene* scene, OrvGizmo* model) {
    scene->update(0.0f);
    const OrvBounds* bounds = model->getWorldBounds();
    Framing framing;
    if (bounds->isEmpty()) {
        return framing;
    }
    const float size[3] = {bounds->max.x - bounds->min.x, bounds->max.y - bounds->min.y,
                           bounds->max.z - bounds->min.z};
    framing.centre[0] = bounds->min.x + size[0] / 2;
    framing.centre[1] = bounds->min.y + size[1] / 2;
    framing.centre[2] = bounds->min.z + size[2] / 2;
    framing.radius = std::max(
        0.5f * std::sqrt(size[0] * size[0] + size[1] * size[1] + size[2] * size[2]), 1e-3f);
    framing.distance = framing.radius / std::sin(kFovY * 3.14159265f / 360.0f);
    return framing;
}

int run(const OrvExample& example, const std::string& path) {
    OrvApp app;
    if (app.open("Orvane: models", 800, 600) != 0) {
        return example.fail("no window");
    }
    OrvGizmo* model = OrvModelLoader::load(path.c_str());
    if (model == nullptr) {
        return example.fail("the model could not be loaded (Orvane.log says why)");
    }
    OrvSceneNodeMgr* nodes = OrvSceneNodeMgr::getInstance();
    OrvScene* scene = OrvSceneMgr::getInstance()->createScene("models");
    auto* camera = nodes->create<OrvCamera>("camera");
    // Loaded meshes are lit: without a light they would be black.
    auto* light = nodes->create<OrvLight>("light");
    light->setLightType(OrvLightData::DIRECTIONAL);
    light->setDirection(1.0f, 1.0f, 1.0f);
    scene->addObject(camera);
    scene->addObject(light);
    scene->addObject(model);
    const Framing framing = frame(scene, model);

    const OrvVector4 centre{framing.centre[0], framing.centre[1], framing.centre[2], 1.0f};
    const OrvVector4 up{0.0f, 1.0f, 0.0f, 0.0f};
    float angle = 0.5f;
    for (int frame = 1; app.frame(); ++frame) {
        angle += 0.4f * app.getDt();
        const OrvVector4 eye{centre.x + framing.distance * std::sin(angle),
                             centre.y + 0.4f * framing.distance,
                             centre.z + framing.distance * std::cos(angle), 1.0f};
        camera->setLookAt(&eye, &centre, &up);
        app.fitCamera(camera, kFovY, framing.distance / 100.0f,
                      2.0f * framing.distance + 2.0f * framing.radius);
        app.draw(scene);
        if (example.isLastFrame(frame) || app.isKeyDown(OrvApp::KEY_ESCAPE)) {
            return example.finish();
        }
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    OrvExample example("models",
                       "A glTF 2.0 or OBJ model circled by the camera; Escape or the "
                       "close button ends it.");
    std::string path;
    example.getCli()
        .add_option("file", path, "The model: .gltf, .glb or .obj")
        ->required()
        ->check(CLI::ExistingFile);
    const int parsed = example.parse(argc, argv);
    return parsed == OrvExample::kRun ? run(example, path) : parsed;
}
