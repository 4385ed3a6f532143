/*
 * Keeps a camera's viewport, projection and look-at parameters and sends to the renderer only the
 * groups whose change flag is set. Each setter stores its values and raises one flag; apply, run
 * by the scene, sends each flagged group and clears its flag, while update raises the view flag
 * when a parent's world matrix differs from the one the last view went through. worldView is
 * shared by sendView and getViewMatrix, and getProjectionMatrix makes the same orthographic or
 * perspective choice as apply, so getFrustum and getPickRay work from the same values apply sends.
 * glm does the matrix arithmetic, and store moves a result into an OrvMatrix4.
 */
#include "scene/orv_camera.h"

#include <cmath>
#include <cstring>

#include <glm/glm.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>
#include <glm/gtc/type_ptr.hpp>

#include "core/orv_frustum.h"
#include "core/orv_ray.h"
#include "render/orv_renderer.h"

namespace {

// Drops w, so a point (w 1) and a direction (w 0) give the same three values.
glm::vec3 point(const OrvVector4& v) {
    return glm::vec3(v.x, v.y, v.z);
}

// glm keeps its matrices column-major, so the 16 floats behind value_ptr are copied as they lie.
void store(const glm::mat4& m, OrvMatrix4* out) {
    std::memcpy(out->m, glm::value_ptr(m), sizeof(out->m));
}

// The transform's own rotation and scale, about the point at.
glm::mat4 turnAbout(const glm::vec3& at, const OrvSceneObjectTransform& transform) {
    // The rightmost factor applies first: move at to the origin, scale, rotate, move back, so at
    // itself maps to itself; with the default eye (0, 10, 20) as at, the eye stays at (0, 10, 20).
    // glm::quat takes w first, hence q.w leads.
    const OrvVector4& q = transform.rotation;
    const OrvVector4& s = transform.scale;
    return glm::translate(glm::mat4(1.0f), at) * glm::mat4_cast(glm::quat(q.w, q.x, q.y, q.z)) *
           glm::scale(glm::mat4(1.0f), glm::vec3(s.x, s.y, s.z)) *
           glm::translate(glm::mat4(1.0f), -at);
}

}  // namespace

OrvCamera::OrvCamera() {
    addKind(ORV_KIND_CAMERA);
    // A new camera has every group marked changed, so its first apply sends
    // all three.
    setFlag(ORV_FLAG_INITIALISED, 1);
    setFlag(ORV_FLAG_MOVED, 1);
    // With ORV_FLAG_DRAW at 0 the camera starts out as an object that is not drawn.
    setFlag(ORV_FLAG_DRAW, 0);
    setFlag(ORV_FLAG_VIEWPORT_CHANGED, 1);
    setFlag(ORV_FLAG_PROJECTION_CHANGED, 1);
    setFlag(ORV_FLAG_VIEW_CHANGED, 1);
    setDefaultName("camera");
}

void OrvCamera::apply() {
    // Without a renderer no flag is cleared, so every pending group goes out at the first apply
    // that finds one.
    OrvRenderer* renderer = OrvRenderer::getInstance();
    if (renderer == nullptr) {
        return;
    }
    if (getFlag(ORV_FLAG_VIEWPORT_CHANGED) == 1) {
        renderer->setViewport(viewportX, viewportY, viewportWidth, viewportHeight);
        setFlag(ORV_FLAG_VIEWPORT_CHANGED, 0);
    }
    if (getFlag(ORV_FLAG_PROJECTION_CHANGED) == 1) {
        // The orthographic box is symmetric about the line of sight: halfWidth 2 gives left -2 and
        // right 2.
        if (orthographic) {
            renderer->setOrtho(-orthoHalfWidth, orthoHalfWidth, -orthoHalfHeight, orthoHalfHeight,
                               zNear, zFar);
        } else {
            renderer->setPerspective(fovY, aspect, zNear, zFar);
        }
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
    // These two record what this view went through; update compares against them. parentWorld
    // keeps its old value after detaching, but viewThroughParent then reads false and update
    // ignores it.
    viewThroughParent = parent != nullptr;
    if (parent != nullptr) {
        parentWorld = *parent->getWorldMatrix();
    }
    OrvVector4 worldEye;
    OrvVector4 worldCenter;
    OrvVector4 worldUp;
    worldView(&worldEye, &worldCenter, &worldUp);
    renderer->lookAt(worldEye.data(), worldCenter.data(), worldUp.data());
}

void OrvCamera::worldView(OrvVector4* worldEye, OrvVector4* worldCenter, OrvVector4* worldUp) {
    OrvSceneObject* parent = getParent();
    const bool turned = transform.isRotatedOrScaled();
    // Neither a parent nor an own rotation or scale: the stored values already are world values.
    if (parent == nullptr && !turned) {
        *worldEye = eye;
        *worldCenter = center;
        *worldUp = up;
        return;
    }
    glm::mat4 world(1.0f);
    if (parent != nullptr) {
        world = glm::make_mat4(parent->getWorldMatrix()->m);
    }
    if (turned) {
        // Multiplying on the right makes the turn apply first, in the parent's space, before the
        // parent's world matrix.
        world *= turnAbout(point(eye), transform);
    }
    const glm::vec4 e = world * glm::vec4(eye.x, eye.y, eye.z, 1.0f);
    const glm::vec4 c = world * glm::vec4(center.x, center.y, center.z, 1.0f);
    // w 0 lets up take rotation and scale but no translation, while eye and centre, as points,
    // take all of it.
    const glm::vec4 u = world * glm::vec4(up.x, up.y, up.z, 0.0f);
    worldEye->set(e.x, e.y, e.z, 1.0f);
    worldCenter->set(c.x, c.y, c.z, 1.0f);
    worldUp->set(u.x, u.y, u.z, 0.0f);
}

void OrvCamera::turnedOrScaled() {
    // A rotation or scale set through the base class changes only the view, so only that group is
    // marked.
    setFlag(ORV_FLAG_VIEW_CHANGED, 1);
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
    // memcmp compares the bytes exactly, so any change in the parent's matrix, however small,
    // resends the view; the first update after attaching always does, since viewThroughParent is
    // still false.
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
    orthographic = false;
    setFlag(ORV_FLAG_PROJECTION_CHANGED, 1);
}

void OrvCamera::setOrthographic(float halfWidth, float halfHeight, float newZNear, float newZFar) {
    orthoHalfWidth = halfWidth;
    orthoHalfHeight = halfHeight;
    zNear = newZNear;
    zFar = newZFar;
    orthographic = true;
    setFlag(ORV_FLAG_PROJECTION_CHANGED, 1);
}

void OrvCamera::setLookAt(const OrvVector4* newEye, const OrvVector4* newCenter,
                          const OrvVector4* newUp) {
    if (newEye != nullptr) {
        eye = *newEye;
        // The transform's position follows the eye, so the object sits where the camera looks
        // from.
        transform.localPosition = *newEye;
        transform.markDirty();
    }
    if (newCenter != nullptr) {
        center = *newCenter;
    }
    if (newUp != nullptr) {
        up = *newUp;
    }
    // Marked even when all three arguments are null, so such a call still resends the view.
    setFlag(ORV_FLAG_VIEW_CHANGED, 1);
}

// The same transforms the renderer's lookAt and setPerspective apply through
// GLU, so that culling and picking see what is drawn.
void OrvCamera::getViewMatrix(OrvMatrix4* out) {
    OrvVector4 worldEye;
    OrvVector4 worldCenter;
    OrvVector4 worldUp;
    worldView(&worldEye, &worldCenter, &worldUp);
    store(glm::lookAt(point(worldEye), point(worldCenter), point(worldUp)), out);
}

void OrvCamera::getProjectionMatrix(OrvMatrix4* out) const {
    if (orthographic) {
        store(glm::ortho(-orthoHalfWidth, orthoHalfWidth, -orthoHalfHeight, orthoHalfHeight, zNear,
                         zFar),
              out);
        return;
    }
    // glm::perspective takes radians while fovY is kept in degrees: 60 becomes about 1.047.
    store(glm::perspective(glm::radians(fovY), aspect, zNear, zFar), out);
}

void OrvCamera::getFrustum(OrvFrustum* out) {
    OrvMatrix4 view;
    OrvMatrix4 projection;
    getViewMatrix(&view);
    getProjectionMatrix(&projection);
    OrvMatrix4 clip;
    // Projection times view: a point goes through the view first.
    store(glm::make_mat4(projection.m) * glm::make_mat4(view.m), &clip);
    out->setFromMatrix(clip);
}

int OrvCamera::getPickRay(float x, float y, OrvRay* ray) {
    // A new camera's viewport is 0 wide, so picking returns -1 until setViewport gives it a size.
    if (ray == nullptr || viewportWidth <= 0 || viewportHeight <= 0) {
        return -1;
    }
    OrvMatrix4 view;
    OrvMatrix4 projection;
    getViewMatrix(&view);
    getProjectionMatrix(&projection);
    const glm::mat4 clip = glm::make_mat4(projection.m) * glm::make_mat4(view.m);
    // unProject inverts this product; a zero determinant means there is no inverse to take.
    if (glm::determinant(clip) == 0.0f) {
        return -1;
    }
    // Window coordinates count y from the bottom of the viewport.
    const glm::vec4 window(0.0f, 0.0f, static_cast<float>(viewportWidth),
                           static_cast<float>(viewportHeight));
    // Example: with a viewport 480 high, a mouse y of 0.5 gives 479.5, the centre of the top pixel
    // row.
    const float fromBottom = static_cast<float>(viewportHeight) - y;
    // Window depths 0 and 1 map back to points on the near and the far plane along the same pixel.
    const glm::vec3 nearPoint =
        glm::unProject(glm::vec3(x, fromBottom, 0.0f), glm::make_mat4(view.m),
                       glm::make_mat4(projection.m), window);
    const glm::vec3 farPoint =
        glm::unProject(glm::vec3(x, fromBottom, 1.0f), glm::make_mat4(view.m),
                       glm::make_mat4(projection.m), window);
    const glm::vec3 direction = farPoint - nearPoint;
    const float length = glm::length(direction);
    // Written as !(length > 0) so that NaN fails too; on every -1 path ray is left untouched.
    if (!(length > 0.0f) || !std::isfinite(length)) {
        return -1;
    }
    const glm::vec3 unit = direction / length;
    // The origin is a point (w 1) and the direction a unit vector (w 0).
    ray->origin.set(nearPoint.x, nearPoint.y, nearPoint.z, 1.0f);
    ray->direction.set(unit.x, unit.y, unit.z, 0.0f);
    return 0;
}
