/*
 * Carries out the scene object's parenting, transform setters, cached world box, cull test and
 * axis drawing. Every rotation setter checks its input, reduces it to a unit quaternion and hands
 * it to rotationChanged, which stores it, calls the transform's localChanged and then
 * turnedOrScaled for derived classes. attach records a hold with the node manager, so a child
 * destroyed anywhere reaches its parent's forgetNode; takeOffParent then removes it from the
 * parent's list and leaveParent drops the hold and the transform's parent. getWorldMatrix,
 * getWorldBounds and loadObjectMatrix each call transform.update first, so they never read a stale
 * matrix.
 */
#include "scene/orv_scene_object.h"

#include <cmath>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "core/orv_log.h"
#include "core/orv_memory_allocator.h"
#include "scene/orv_render_state.h"
#include "scene/orv_scene_node_mgr.h"
#include "render/orv_renderer.h"

namespace {

// The renderer capabilities the axes switch off, so that the lines show in
// their own colours over everything; the OpenGL renderer ignores the two
// reserved ones. They stay off, because the next object's render state
// switches them again.
constexpr int kAxesDisabledCapabilities[] = {OrvRenderer::RESERVED_CAPABILITY,
                                             OrvRenderer::RESERVED_CAPABILITY_5,
                                             OrvRenderer::LIGHTING, OrvRenderer::DEPTH_TEST};

// Below this a length counts as none: a direction, axis or quaternion that
// short has no direction to normalise to.
constexpr float kShortest = 1e-6f;

// True only when none of the three is NaN or infinite.
bool finite(float x, float y, float z) {
    return std::isfinite(x) && std::isfinite(y) && std::isfinite(z);
}

glm::vec3 xyzOf(const OrvVector4* v) {
    return glm::vec3(v->x, v->y, v->z);
}

// The formats take two %s; with no other node the second reads "null", which makes attach's
// null-child line read "null child refused".
void warn(const char* format, const OrvSceneNode* node, const OrvSceneNode* other = nullptr) {
    OrvLog::getInstance()->write(OrvLog::WARNING, format, node->getName(),
                                 other != nullptr ? other->getName() : "null");
}

// The renderer capability that keeps normals unit length under a scale.
int normalCapabilityOf(OrvSceneObjectTransform::NormalScaling scaling) {
    // Callers never pass NORMALS_KEPT, so every other mode, the non-uniform one included, gets
    // full normalisation.
    return scaling == OrvSceneObjectTransform::NORMALS_UNIFORM_SCALE ? OrvRenderer::RESCALE_NORMAL
                                                                     : OrvRenderer::NORMALIZE;
}

}  // namespace

OrvSceneObject::OrvSceneObject() : renderState(nullptr) {
    addKind(ORV_KIND_SCENE_OBJECT);
    // A null result leaves renderState null, which the destructor checks and getRenderState hands
    // out as is.
    renderState = ORV_NEW OrvRenderState(this);
    if (renderState == nullptr) {
        OrvLog::getInstance()->write(
            OrvLog::WARNING, "OrvSceneObject::OrvSceneObject(): node [%d] has no render state.",
            getId());
        return;
    }
    // Listed here, so the default material comes first in every new object's list.
    renderState->addMaterial(ORV_DEFAULT_MATERIAL_NAME);
}

OrvSceneObject::~OrvSceneObject() {
    // The children unlink from this transform, which must still be whole.
    takeOffParent();
    releaseChildren();
    if (renderState != nullptr) {
        ORV_DELETE(renderState);
        renderState = nullptr;
    }
}

void OrvSceneObject::update(float) {
    transform.update();
}

void OrvSceneObject::render(float) {
    // getFlag gives 1 while the flag is set.
    if (getFlag(ORV_FLAG_DRAW_AXES) == 1) {
        drawAxes();
    }
}

void OrvSceneObject::setPosition(const OrvVector4* v) {
    if (v == nullptr) {
        return;
    }
    transform.localPosition = *v;
    // Only marks the transform; the matrix is rebuilt at the next update, not here.
    transform.markDirty();
    setFlag(ORV_FLAG_POSITION_CHANGED, 1);
}

// The box is kept from one call to the next until the transform's mark says
// that the matrix, the object's own box or a child's box changed.
const OrvBounds* OrvSceneObject::getWorldBounds() {
    transform.update();
    // A fresh box is returned without visiting the children.
    if (!transform.isBoundsStale()) {
        return &worldBounds;
    }
    const OrvBounds* local = localBounds();
    if (local == nullptr) {
        worldBounds.setEmpty();
    } else {
        // Carries the local box by the full world matrix, so rotation and scale grow it too.
        worldBounds.setTransformed(*local, *getWorldMatrix());
    }
    for (const OrvLinkedListNode* n = children.getHead(); n != nullptr; n = n->next) {
        // Each child's call brings its own cached box up to date first, so the walk recurses
        // through the whole subtree.
        worldBounds.addBounds(*static_cast<OrvSceneObject*>(n->data)->getWorldBounds());
    }
    // Cleared only after the children are folded in, so a stale child forces a fresh box next
    // time.
    transform.boundsComputed();
    return &worldBounds;
}

// A group's box stands for its subtree only when each member's box holds
// what it draws; a member without an extent or children of its own (a
// gizmo, a light's place, a camera) draws no geometry to hold.
bool OrvSceneObject::isCullable() {
    // A leaf in the base class has no box of its own, so it is never cullable; classes with an
    // extent override this.
    if (children.getCount() == 0) {
        return false;
    }
    return childrenCullable();
}

bool OrvSceneObject::childrenCullable() {
    for (const OrvLinkedListNode* n = children.getHead(); n != nullptr; n = n->next) {
        OrvSceneObject* child = static_cast<OrvSceneObject*>(n->data);
        // A child with neither a box nor children draws nothing and cannot make the group
        // uncullable.
        const bool drawsGeometry =
            child->localBounds() != nullptr || child->children.getCount() > 0;
        if (drawsGeometry && !child->isCullable()) {
            return false;
        }
    }
    return true;
}

int32_t OrvSceneObject::attach(OrvSceneObject* child) {
    if (child == nullptr) {
        warn("OrvSceneObject::attach(): node [%s]: %s child refused.", this);
        return -1;
    }
    // Walks up from this object; with A above B above C, C->attach(A) meets A on the way and is
    // refused, as a cycle.
    if (isAncestorOrSelf(child)) {
        warn(
            "OrvSceneObject::attach(): node [%s]: [%s] is the node or one of its ancestors; "
            "refused.",
            this, child);
        return -1;
    }
    // Attaching a child twice changes nothing and still succeeds.
    if (child->parentObject == this) {
        return 0;
    }
    OrvSceneNodeMgr* manager = OrvSceneNodeMgr::getInstance();
    // The hold comes before the list entry; if either fails, removeHold undoes the hold so the
    // manager does not tell a parent that never got the child.
    if (manager->addHold(this, child) == 0 || children.add(child) == 0) {
        manager->removeHold(this, child);
        warn("OrvSceneObject::attach(): node [%s]: out of memory, [%s] not attached.", this, child);
        return -1;
    }
    // Done only after both records succeeded, so a failed attach leaves the child with its old
    // parent.
    child->takeOffParent();
    child->parentObject = this;
    child->transform.setParent(&transform);
    tellHoldersOfChild(child);
    return 0;
}

int32_t OrvSceneObject::detach(OrvSceneObject* child) {
    // A null child passes null to warn, which prints "null" for it.
    if (child == nullptr || child->parentObject != this) {
        warn("OrvSceneObject::detach(): node [%s]: [%s] is not its child.", this, child);
        return -1;
    }
    child->takeOffParent();
    return 0;
}

bool OrvSceneObject::isAncestorOrSelf(const OrvSceneObject* object) const {
    // Costs one step per level of the parent chain.
    for (const OrvSceneObject* o = this; o != nullptr; o = o->parentObject) {
        if (o == object) {
            return true;
        }
    }
    return false;
}

void OrvSceneObject::takeOffParent() {
    if (parentObject != nullptr) {
        // The list entry goes first; leaveParent then drops the hold and the transform's parent.
        parentObject->children.remove(this);
        leaveParent();
    }
}

void OrvSceneObject::leaveParent() {
    if (parentObject == nullptr) {
        return;
    }
    // Needs parentObject, so it runs before the pointer is cleared.
    OrvSceneNodeMgr::getInstance()->removeHold(parentObject, this);
    parentObject = nullptr;
    transform.setParent(nullptr);
}

void OrvSceneObject::forgetNode(OrvSceneNode* node) {
    // The shown code records holds with this object as holder only for its children; the parent
    // check still ignores a node that has already moved on.
    OrvSceneObject* child = static_cast<OrvSceneObject*>(node);
    if (child->parentObject == this) {
        child->takeOffParent();
    }
}

void OrvSceneObject::setRotation(const OrvVector4* q) {
    if (q == nullptr) {
        return;
    }
    const glm::vec4 value(q->x, q->y, q->z, q->w);
    // Length of all four parts: (0, 0, 0, 2) has length 2 and becomes (0, 0, 0, 1).
    const float length = glm::length(value);
    if (!std::isfinite(length) || length < kShortest) {
        warn("OrvSceneObject::setRotation(): node [%s]: zero or not finite quaternion refused.",
             this);
        return;
    }
    rotationChanged(value.x / length, value.y / length, value.z / length, value.w / length);
}

void OrvSceneObject::setRotationEuler(float xDegrees, float yDegrees, float zDegrees) {
    if (!finite(xDegrees, yDegrees, zDegrees)) {
        warn("OrvSceneObject::setRotationEuler(): node [%s]: angle not finite refused.", this);
        return;
    }
    // glm builds the quaternion from the three angles in radians.
    const glm::quat q(glm::radians(glm::vec3(xDegrees, yDegrees, zDegrees)));
    rotationChanged(q.x, q.y, q.z, q.w);
}

void OrvSceneObject::setRotationAxisAngle(const OrvVector4* axis, float degrees) {
    if (axis == nullptr) {
        return;
    }
    const glm::vec3 direction = xyzOf(axis);
    const float length = glm::length(direction);
    if (!std::isfinite(length) || !std::isfinite(degrees) || length < kShortest) {
        warn(
            "OrvSceneObject::setRotationAxisAngle(): node [%s]: zero or not finite axis or angle "
            "refused.",
            this);
        return;
    }
    // The axis is scaled to unit length first: (0, 0, 5) at 90 degrees turns as (0, 0, 1) does.
    const glm::quat q = glm::angleAxis(glm::radians(degrees), direction / length);
    rotationChanged(q.x, q.y, q.z, q.w);
}

void OrvSceneObject::lookAt(const OrvVector4* target, const OrvVector4* up) {
    if (target == nullptr) {
        return;
    }
    // Both points are in the parent's space, so the line of sight is too.
    const glm::vec3 sight = xyzOf(target) - xyzOf(&transform.localPosition);
    const glm::vec3 upward = up != nullptr ? xyzOf(up) : glm::vec3(0.0f, 1.0f, 0.0f);
    const float sightLength = glm::length(sight);
    // The cross product's length is |sight| times |up| times the sine of their angle, so the test
    // below refuses a nonzero up whose sine is under kShortest, that is, an up nearly along the
    // line of sight.
    const float side = glm::length(glm::cross(sight, upward));
    if (!std::isfinite(sightLength) || !std::isfinite(side) || sightLength < kShortest ||
        side < kShortest * sightLength * glm::length(upward)) {
        warn(
            "OrvSceneObject::lookAt(): node [%s]: target at the node's place, up along the line "
            "of sight, or not finite; refused.",
            this);
        return;
    }
    // The right-handed form points -z along the sight, as a camera looks.
    const glm::quat q = glm::quatLookAtRH(sight / sightLength, glm::normalize(upward));
    rotationChanged(q.x, q.y, q.z, q.w);
}

void OrvSceneObject::setScale(const OrvVector4* s) {
    if (s == nullptr) {
        return;
    }
    if (!finite(s->x, s->y, s->z)) {
        warn("OrvSceneObject::setScale(): node [%s]: scale not finite refused.", this);
        return;
    }
    // w is forced to 1 whatever the caller passed.
    transform.scale.set(s->x, s->y, s->z, 1.0f);
    transform.localChanged();
    turnedOrScaled();
}

void OrvSceneObject::rotationChanged(float x, float y, float z, float w) {
    transform.rotation.set(x, y, z, w);
    transform.localChanged();
    turnedOrScaled();
}

const OrvMatrix4* OrvSceneObject::getWorldMatrix() {
    transform.update();
    return &transform.matrix;
}

void OrvSceneObject::beginNormalScaling(OrvRenderer* renderer) {
    // endNormalScaling asks again, so it switches off what this switched on only while the
    // transform stays unchanged between the two calls.
    const OrvSceneObjectTransform::NormalScaling scaling = transform.getNormalScaling();
    if (scaling != OrvSceneObjectTransform::NORMALS_KEPT) {
        renderer->enable(normalCapabilityOf(scaling));
    }
}

void OrvSceneObject::endNormalScaling(OrvRenderer* renderer) {
    const OrvSceneObjectTransform::NormalScaling scaling = transform.getNormalScaling();
    if (scaling != OrvSceneObjectTransform::NORMALS_KEPT) {
        renderer->disable(normalCapabilityOf(scaling));
    }
}

void OrvSceneObject::loadObjectMatrix(OrvRenderer* renderer) {
    // The view goes in first and the object's matrix is multiplied on top of it, so vertices go
    // from object space to the camera's space.
    renderer->loadViewMatrix();
    transform.update();
    renderer->multMatrix(transform.matrix.m);
}

void OrvSceneObject::drawAxes() {
    OrvRenderer* renderer = OrvRenderer::getInstance();
    if (renderer == nullptr) {
        return;
    }
    loadObjectMatrix(renderer);
    // Left off on purpose; the next render state switches them again.
    for (int capability : kAxesDisabledCapabilities) {
        renderer->disable(capability);
    }
    const OrvVector4 origin;
    const OrvVector4 ends[3] = {{kAxisLength, 0.0f, 0.0f, 1.0f},
                                {0.0f, kAxisLength, 0.0f, 1.0f},
                                {0.0f, 0.0f, kAxisLength, 1.0f}};
    const OrvVector4 axisColors[3] = {
        {1.0f, 0.0f, 0.0f, 1.0f}, {0.0f, 1.0f, 0.0f, 1.0f}, {0.0f, 0.0f, 1.0f, 1.0f}};
    for (int axis = 0; axis < 3; ++axis) {
        OrvLine line;
        line.setPoint(0, &origin);
        line.setPoint(1, &ends[axis]);
        line.setColor(0, &axisColors[axis]);
        line.setColor(1, &axisColors[axis]);
        // Each axis is its own line, with both ends in the same colour.
        renderer->drawLine(line.data());
    }
}
