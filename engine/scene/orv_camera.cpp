#include "scene/orv_camera.h"

#include <cstring>

#include <glm/glm.hpp>
#include <glm/gtc/type_ptr.hpp>

#include "render/orv_renderer.h"

OrvCamera::OrvCamera() {
    addKind(ORV_KIND_CAMERA);
    // A new camera has every group marked changed, so its first apply sends
    // all three.
    setFlag(ORV_FLAG_INITIALISED, 1);
    setFlag(ORV_FLAG_MOVED, 1);
    setFlag(ORV_FLAG_DRAW, 0);
    setFlag(ORV_FLAG_VIEWPORT_CHANGED, 1);
    setFlag(ORV_FLAG_PROJECTION_CHANGED, 1);
    setFlag(ORV_FLAG_VIEW_CHANGED, 1);
    setDefaultName("camera");
}

void OrvCamera::apply() {
    OrvRenderer* renderer = OrvRenderer::getInstance();
    if (renderer == nullptr) {
        return;
    }
    if (getFlag(ORV_FLAG_VIEWPORT_CHANGED) == 1) {
        renderer->setViewport(viewportX, viewportY, viewportWidth, viewportHeight);
        setFlag(ORV_FLAG_VIEWPORT_CHANGED, 0);
    }
    if (getFlag(ORV_FLAG_PROJECTION_CHANGED) == 1) {
        renderer->setPerspective(fovY, aspect, zNear, zFar);
        setFlag(ORV_FLAG_PROJECTION_CHANGED, 0);
    }
    if (getFlag(ORV_FLAG_VIEW_CHANGED) == 1) {
        sendView(renderer);
        setFlag(ORV_FLAG_VIEW_CHANGED, 0);
    }
}

// A camera on a parent has its eye, centre and up in the parent's space: the
// view is taken through the parent's world matrix.
void OrvCamera::sendView(OrvRenderer* renderer) {
    OrvSceneObject* parent = getParent();
    viewThroughParent = parent != nullptr;
    if (parent == nullptr) {
        renderer->lookAt(eye.data(), center.data(), up.data());
        return;
    }
    parentWorld = *parent->getWorldMatrix();
    const glm::mat4 world = glm::make_mat4(parentWorld.m);
    const glm::vec4 worldEye = world * glm::vec4(eye.x, eye.y, eye.z, 1.0f);
    const glm::vec4 worldCenter = world * glm::vec4(center.x, center.y, center.z, 1.0f);
    const glm::vec4 worldUp = world * glm::vec4(up.x, up.y, up.z, 0.0f);
    renderer->lookAt(glm::value_ptr(worldEye), glm::value_ptr(worldCenter),
                     glm::value_ptr(worldUp));
}

// A camera standing alone keeps its transform as it is: nothing draws it but
// its axes, which rebuild it themselves. One on a parent sends its view again
// whenever the parent's world matrix is not the one its view went through,
// and once more when it leaves the parent.
void OrvCamera::update(float) {
    setFlag(ORV_FLAG_MOVED, 0);
    OrvSceneObject* parent = getParent();
    if (parent == nullptr) {
        if (viewThroughParent) {
            setFlag(ORV_FLAG_VIEW_CHANGED, 1);
        }
        return;
    }
    const float* world = parent->getWorldMatrix()->m;
    if (!viewThroughParent || std::memcmp(world, parentWorld.m, sizeof(parentWorld.m)) != 0) {
        setFlag(ORV_FLAG_VIEW_CHANGED, 1);
    }
}

void OrvCamera::setViewport(int x, int y, int width, int height) {
    viewportX = x;
    viewportY = y;
    viewportWidth = width;
    viewportHeight = height;
    setFlag(ORV_FLAG_VIEWPORT_CHANGED, 1);
}

void OrvCamera::setPerspective(float newFovY, float newAspect, float newZNear, float newZFar) {
    fovY = newFovY;
    aspect = newAspect;
    zNear = newZNear;
    zFar = newZFar;
    setFlag(ORV_FLAG_PROJECTION_CHANGED, 1);
}

void OrvCamera::setLookAt(const OrvVector4* newEye, const OrvVector4* newCenter,
                          const OrvVector4* newUp) {
    if (newEye != nullptr) {
        eye = *newEye;
        transform.localPosition = *newEye;
        transform.markDirty();
    }
    if (newCenter != nullptr) {
        center = *newCenter;
    }
    if (newUp != nullptr) {
        up = *newUp;
    }
    setFlag(ORV_FLAG_VIEW_CHANGED, 1);
}
