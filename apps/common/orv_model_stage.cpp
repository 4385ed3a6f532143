/*
 * Builds a scene around one loaded model and points a camera at it. load fixes the viewport size,
 * creates the scene, camera and light, and adds the model. frameModel then derives the camera's
 * place and clip planes from the model's world bounds, and counts its triangles. replaceModel
 * loads the new file before discarding the old model, so a failed load changes nothing.
 * discardModel uses collect to list the subtree and its materials, then destroys them through the
 * scene node manager. drawFrame is the per-frame call and needs a load that succeeded.
 */
#include "orv_model_stage.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "orvane.h"
#include "orvane_models.h"

namespace {

// Vertical field of view in degrees, used both for the perspective and for the framing distance,
// so the two agree.
constexpr float kFovY = 45.0f;
// The share of the view's height the model's bounding sphere takes.
constexpr float kFill = 0.9f;
// Where the camera looks from, relative to the model's centre.
const float kViewDirection[3] = {0.45f, 0.35f, 1.0f};
const float kClearColor[4] = {0.18f, 0.2f, 0.24f, 1.0f};
const float kLightAmbient[4] = {0.35f, 0.35f, 0.35f, 1.0f};
const float kLightDiffuse[4] = {0.9f, 0.9f, 0.9f, 1.0f};
const float kLightSpecular[4] = {0.5f, 0.5f, 0.5f, 1.0f};
constexpr float kPi = 3.14159265f;

}  // namespace

// scene, camera and light exist only after a load that returned 0; every other method relies on
// them.
int OrvModelStage::load(const char* path, int width, int height) {
    viewWidth = width;
    viewHeight = height;
    model = loadModel(path);
    if (model == nullptr) {
        return -1;
    }
    OrvSceneNodeMgr* nodes = OrvSceneNodeMgr::getInstance();
    scene = OrvSceneMgr::getInstance()->createScene("Model");
    scene->setClearColor(kClearColor[0], kClearColor[1], kClearColor[2], kClearColor[3]);
    camera = nodes->create<OrvCamera>("Model_Camera");
    light = nodes->create<OrvLight>("Model_Light");
    light->setLightType(OrvLightData::DIRECTIONAL);
    light->setAmbient(kLightAmbient);
    light->setDiffuse(kLightDiffuse);
    light->setSpecular(kLightSpecular);
    scene->addObject(camera);
    scene->addObject(light);
    scene->addObject(model);
    frameModel();
    return 0;
}

void OrvModelStage::frameModel() {
    // The world matrices the bounds are read from come with an update.
    scene->update(0.0f);
    // measure only adds to the count, so it is reset before each walk.
    triangles = 0;
    measure(model);
    const OrvBounds* bounds = model->getWorldBounds();
    float centre[3] = {0.0f, 0.0f, 0.0f};
    // With empty bounds the model is framed as a unit sphere at the origin.
    float radius = 1.0f;
    if (!bounds->isEmpty()) {
        const float size[3] = {bounds->max.x - bounds->min.x, bounds->max.y - bounds->min.y,
                               bounds->max.z - bounds->min.z};
        centre[0] = bounds->min.x + size[0] / 2;
        centre[1] = bounds->min.y + size[1] / 2;
        centre[2] = bounds->min.z + size[2] / 2;
        // Half the box's diagonal gives the sphere around the box, so a 2 x 2 x 1 box has radius
        // 1.5. The floor keeps a point-sized model from giving a zero distance.
        radius = std::max(
            0.5f * std::sqrt(size[0] * size[0] + size[1] * size[1] + size[2] * size[2]), 1e-3f);
    }
    // Half of kFovY is 22.5 degrees, whose sine is about 0.383, so a radius of 1.5 gives 1.5 /
    // (0.9 * 0.383), about 4.35.
    const float distance = radius / (kFill * std::sin(kFovY * kPi / 360.0f));
    // The direction is normalised (its length is about 1.151), so the distance is measured along a
    // unit vector.
    const float length =
        std::sqrt(kViewDirection[0] * kViewDirection[0] + kViewDirection[1] * kViewDirection[1] +
                  kViewDirection[2] * kViewDirection[2]);
    const OrvVector4 eye{centre[0] + distance * kViewDirection[0] / length,
                         centre[1] + distance * kViewDirection[1] / length,
                         centre[2] + distance * kViewDirection[2] / length, 1.0f};
    const OrvVector4 target{centre[0], centre[1], centre[2], 1.0f};
    const OrvVector4 up{0.0f, 1.0f, 0.0f, 0.0f};
    camera->setViewport(0, 0, viewWidth, viewHeight);
    // max guards against a zero height. Near is a hundredth of the distance and far lies one
    // radius past the sphere: about 0.0435 and 7.35 for the example above.
    camera->setPerspective(kFovY, static_cast<float>(viewWidth) / std::max(viewHeight, 1),
                           distance / 100.0f, distance + 2.0f * radius);
    camera->setLookAt(&eye, &target, &up);
    focus = target;
    focusRadius = radius;
    // The light shines from behind the camera's right shoulder.
    light->setDirection(kViewDirection[0] + 0.5f, kViewDirection[1] + 0.5f, kViewDirection[2]);
}

// The new file is loaded first, so on failure the old model and its scene stay untouched.
int OrvModelStage::replaceModel(const char* path) {
    OrvGizmo* next = loadModel(path);
    if (next == nullptr) {
        return -1;
    }
    discardModel();
    model = next;
    scene->addObject(model);
    frameModel();
    return 0;
}

OrvGizmo* OrvModelStage::loadModel(const char* path) {
    OrvGizmo* loaded = OrvModelLoader::load(path);
    if (loaded == nullptr) {
        error = std::string("cannot load the model ") + path + " (see Orvane.log)";
    }
    return loaded;
}

// Children go before their parents and meshes before their materials; the
// materials were made for this model alone, except the engine's default,
// which others share. Their textures go with the last material using them.
void OrvModelStage::discardModel() {
    std::vector<OrvSceneNode*> nodes;
    std::vector<OrvMaterial*> materials;
    collect(model, &nodes, &materials);
    OrvSceneNodeMgr* manager = OrvSceneNodeMgr::getInstance();
    // Walking the list backwards turns collect's parents-first order into children first.
    for (auto node = nodes.rbegin(); node != nodes.rend(); ++node) {
        manager->destroyNode(*node);
    }
    for (OrvMaterial* material : materials) {
        if (std::strcmp(material->getName(), ORV_DEFAULT_MATERIAL_NAME) != 0) {
            manager->destroyNode(material);
        }
    }
    model = nullptr;
}

// The subtree in depth-first order, parents first, and each material its
// meshes use once.
void OrvModelStage::collect(OrvSceneNode* node, std::vector<OrvSceneNode*>* nodes,
                            std::vector<OrvMaterial*>* materials) {
    nodes->push_back(node);
    if (node->getTypeId() == ORV_KIND_MESH) {
        OrvRenderState* state = static_cast<OrvMesh*>(node)->getRenderState();
        // The std::find keeps each material once, even when slots or meshes share it, so none is
        // destroyed twice.
        for (int i = 0; i < state->getMaterialCount(); ++i) {
            OrvMaterial* material = state->getMaterial(i);
            if (material != nullptr &&
                std::find(materials->begin(), materials->end(), material) == materials->end()) {
                materials->push_back(material);
            }
        }
    }
    for (const OrvLinkedListNode* child = node->getChildren()->getHead(); child != nullptr;
         child = child->next) {
        collect(static_cast<OrvSceneNode*>(child->data), nodes, materials);
    }
}

void OrvModelStage::drawFrame(float dt) {
    // update comes first so the world matrices are current when the frame is drawn.
    scene->update(dt);
    scene->beginFrame();
    scene->render(dt);
    scene->endFrame();
}

// Walks the model's subtree for its triangles; its box is the model's own.
void OrvModelStage::measure(OrvSceneNode* node) {
    if (node->getTypeId() == ORV_KIND_MESH) {
        triangles += static_cast<OrvMesh*>(node)->getMeshData()->faceCount;
    }
    for (const OrvLinkedListNode* child = node->getChildren()->getHead(); child != nullptr;
         child = child->next) {
        measure(static_cast<OrvSceneNode*>(child->data));
    }
}
