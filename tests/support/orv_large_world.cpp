/*
 * Builds a test scene of many boxes on a plane, with one camera and one light, and lists the boxes
 * that camera can see. The constructor sets up the camera and the light before the box field, then
 * draws one frame. visibleBoxes does not ask the engine what it drew. It rebuilds the camera's
 * clip matrix from the same constants the camera was given, then tests each box's bounds against
 * that matrix.
 */
#include "orv_large_world.h"

#include <glm/glm.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

#include "orvane.h"

namespace {

constexpr float kFrameSeconds = 0.016f;
// The camera's projection. visibleBoxes reuses these same values, so its frustum matches the
// camera only while both read them from here.
constexpr float kFovY = 60.0f;
constexpr float kNear = 1.0f;
constexpr float kFar = 1000.0f;
// High above the plane's centre, looking down at a slant: about 7.5 % of
// the boxes of a 20,000-box world are in view.
const OrvVector4 kEye{0.0f, 320.0f, 160.0f, 1.0f};
const OrvVector4 kCentre{0.0f, 0.0f, 0.0f, 1.0f};
const OrvVector4 kUp{0.0f, 1.0f, 0.0f, 1.0f};
const OrvVector4 kLight{0.0f, 300.0f, 100.0f, 1.0f};

// Drops w. The eye, centre and up all carry w = 1, and only their x, y and z reach glm::lookAt.
glm::vec3 point(const OrvVector4& v) {
    return glm::vec3(v.x, v.y, v.z);
}

// Outside when all eight corners lie beyond one of the six clip planes.
bool outside(const glm::mat4& clip, const glm::vec3& low, const glm::vec3& high) {
    // Corners below -w on an axis count in slot 2 * axis, and corners above +w count in slot 2 *
    // axis + 1. Bit 1 of the corner picks x, bit 2 picks y and bit 4 picks z. For example, corner
    // 5 is (high.x, low.y, high.z).
    int beyond[6] = {0, 0, 0, 0, 0, 0};
    for (int corner = 0; corner < 8; ++corner) {
        const glm::vec4 p =
            clip * glm::vec4((corner & 1) ? high.x : low.x, (corner & 2) ? high.y : low.y,
                             (corner & 4) ? high.z : low.z, 1.0f);
        for (int axis = 0; axis < 3; ++axis) {
            beyond[2 * axis] += p[axis] < -p.w ? 1 : 0;
            beyond[2 * axis + 1] += p[axis] > p.w ? 1 : 0;
        }
    }
    for (int plane = 0; plane < 6; ++plane) {
        // A box is dropped only when a single plane has all eight corners beyond it. A box that
        // straddles planes is kept, so the list can hold boxes that are out of view.
        if (beyond[plane] == 8) {
            return true;
        }
    }
    return false;
}

}  // namespace

OrvLargeWorld::OrvLargeWorld(int boxes) {
    OrvSceneNodeMgr* nodes = OrvSceneNodeMgr::getInstance();
    m_scene = OrvSceneMgr::getInstance()->createScene("large_world");
    m_scene->setClearColor(0.1f, 0.1f, 0.1f, 1.0f);
    m_camera = nodes->create<OrvCamera>(nullptr);
    m_scene->addObject(m_camera);
    m_camera->setViewport(0, 0, kWidth, kHeight);
    // 1024 / 768 gives an aspect of about 1.333.
    m_camera->setPerspective(kFovY, static_cast<float>(kWidth) / kHeight, kNear, kFar);
    m_camera->setLookAt(&kEye, &kCentre, &kUp);
    OrvLight* light = nodes->create<OrvLight>(nullptr);
    m_scene->addObject(light);
    light->setPosition(&kLight);
    m_field = std::make_unique<OrvBoxField>(m_scene, boxes, 1, kExtent);
    frame(kFrameSeconds);
}

OrvLargeWorld::~OrvLargeWorld() {
    // This removes the camera, the light and the boxes the field made, which the class holds only
    // by raw pointer. m_field is destroyed after this body has run.
    m_scene->destroyAllObjects();
}

void OrvLargeWorld::frame(float dt) {
    // The scene's order: update, then begin, render and end.
    m_scene->update(dt);
    m_scene->beginFrame();
    m_scene->render(dt);
    m_scene->endFrame();
}

std::vector<OrvMesh*> OrvLargeWorld::visibleBoxes() const {
    // Projection times view, in the same order GL applies them.
    const glm::mat4 clip =
        glm::perspective(glm::radians(kFovY), static_cast<float>(kWidth) / kHeight, kNear, kFar) *
        glm::lookAt(point(kEye), point(kCentre), point(kUp));
    std::vector<OrvMesh*> visible;
    for (OrvMesh* box : m_field->boxes()) {
        const OrvMeshData* data = box->getMeshData();
        // Vertex 0 seeds the bounds before the loop, so each box needs at least one vertex.
        glm::vec3 low = glm::make_vec3(data->attributes[OrvMeshData::POSITIONS][0]);
        glm::vec3 high = low;
        for (uint32_t v = 0; v < data->vertexCount; ++v) {
            const glm::vec3 p = glm::make_vec3(data->attributes[OrvMeshData::POSITIONS][v]);
            low = glm::min(low, p);
            high = glm::max(high, p);
        }
        // Only the node's position moves the local bounds; nothing else of the node is applied.
        const glm::vec3 at = point(*box->getPosition());
        if (!outside(clip, low + at, high + at)) {
            visible.push_back(box);
        }
    }
    return visible;
}
