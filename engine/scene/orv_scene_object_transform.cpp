#include "scene/orv_scene_object_transform.h"

#include <cmath>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <glm/gtc/type_ptr.hpp>

namespace {

// How far a column's length or a dot product may stray from the exact value
// and still count as unscaled or square, relative to the lengths involved.
constexpr float kScaleTolerance = 1e-4f;

bool within(float a, float b, float scale) {
    return std::fabs(a - b) <= kScaleTolerance * scale;
}

OrvSceneObjectTransform::NormalScaling normalScalingOf(const glm::mat3& m) {
    const float lengths[3] = {glm::length(m[0]), glm::length(m[1]), glm::length(m[2])};
    const float largest = std::fmax(lengths[0], std::fmax(lengths[1], lengths[2]));
    const bool square = within(glm::dot(m[0], m[1]), 0.0f, largest * largest) &&
                        within(glm::dot(m[0], m[2]), 0.0f, largest * largest) &&
                        within(glm::dot(m[1], m[2]), 0.0f, largest * largest);
    const bool uniform =
        within(lengths[0], lengths[1], largest) && within(lengths[0], lengths[2], largest);
    if (!square || !uniform) {
        return OrvSceneObjectTransform::NORMALS_DISTORTED;
    }
    return within(lengths[0], 1.0f, 1.0f) ? OrvSceneObjectTransform::NORMALS_KEPT
                                          : OrvSceneObjectTransform::NORMALS_UNIFORM_SCALE;
}

}  // namespace

OrvSceneObjectTransform::~OrvSceneObjectTransform() {
    unlink();
    while (firstChild != nullptr) {
        firstChild->setParent(nullptr);
    }
}

// Dirty transforms only ever have dirty transforms below them (a transform is
// cleaned only after the ones above it), so the walk need not enter a subtree
// that is marked already.
void OrvSceneObjectTransform::markDirty() {
    if (isDirty()) {
        return;
    }
    flags |= kDirty;
    OrvSceneObjectTransform* t = nextInSubtree(this, true);
    while (t != nullptr) {
        const bool wasClean = !t->isDirty();
        t->flags |= kDirty;
        t = t->nextInSubtree(this, wasClean);
    }
}

OrvSceneObjectTransform* OrvSceneObjectTransform::nextInSubtree(const OrvSceneObjectTransform* root,
                                                                bool descend) const {
    if (descend && firstChild != nullptr) {
        return firstChild;
    }
    for (const OrvSceneObjectTransform* t = this; t != root; t = t->parent) {
        if (t->nextSibling != nullptr) {
            return t->nextSibling;
        }
    }
    return nullptr;
}

void OrvSceneObjectTransform::setParent(OrvSceneObjectTransform* newParent) {
    unlink();
    parent = newParent;
    if (newParent != nullptr) {
        nextSibling = newParent->firstChild;
        if (nextSibling != nullptr) {
            nextSibling->previousSibling = this;
        }
        newParent->firstChild = this;
    }
    markDirty();
}

void OrvSceneObjectTransform::unlink() {
    if (previousSibling != nullptr) {
        previousSibling->nextSibling = nextSibling;
    } else if (parent != nullptr && parent->firstChild == this) {
        parent->firstChild = nextSibling;
    }
    if (nextSibling != nullptr) {
        nextSibling->previousSibling = previousSibling;
    }
    nextSibling = nullptr;
    previousSibling = nullptr;
    parent = nullptr;
}

const OrvVector4& OrvSceneObjectTransform::computeWorldPosition() {
    worldPosition = localPosition;
    if (parent == nullptr) {
        return worldPosition;
    }
    parent->update();
    const float* p = parent->matrix.m;
    if (parent->isTranslationOnly()) {
        worldPosition.x += p[12];
        worldPosition.y += p[13];
        worldPosition.z += p[14];
        return worldPosition;
    }
    const glm::vec4 world =
        glm::make_mat4(p) * glm::vec4(localPosition.x, localPosition.y, localPosition.z, 1.0f);
    worldPosition.x = world.x;
    worldPosition.y = world.y;
    worldPosition.z = world.z;
    return worldPosition;
}

// Each pass rebuilds the topmost dirty transform of the chain, whose parent is
// clean; walking down in scene order, that is this one at the first pass.
void OrvSceneObjectTransform::update() {
    while (isDirty()) {
        OrvSceneObjectTransform* top = this;
        while (top->parent != nullptr && top->parent->isDirty()) {
            top = top->parent;
        }
        top->rebuild();
    }
}

void OrvSceneObjectTransform::localChanged() {
    const bool turned =
        rotation.x != 0.0f || rotation.y != 0.0f || rotation.z != 0.0f || rotation.w != 1.0f;
    const bool scaled = scale.x != 1.0f || scale.y != 1.0f || scale.z != 1.0f;
    flags = (turned || scaled) ? (flags | kRotatedOrScaled) : (flags & ~kRotatedOrScaled);
    markDirty();
}

// An object that only translates, under parents that only translate, gets the
// matrix it always got: the identity with the summed positions, computed by
// the same additions.
void OrvSceneObjectTransform::rebuild() {
    const bool parentTranslates = parent == nullptr || parent->isTranslationOnly();
    if ((flags & kRotatedOrScaled) != 0 || !parentTranslates) {
        rebuildGeneral();
        flags &= ~kDirty;
        return;
    }
    const OrvVector4& world = computeWorldPosition();
    matrix.setIdentity();
    matrix.m[12] = world.x;
    matrix.m[13] = world.y;
    matrix.m[14] = world.z;
    normalScaling = NORMALS_KEPT;
    flags = (flags | kTranslationOnly) & ~kDirty;
}

void OrvSceneObjectTransform::rebuildGeneral() {
    const glm::quat turn(rotation.w, rotation.x, rotation.y, rotation.z);
    glm::mat4 world = glm::mat4_cast(turn);
    world[0] *= scale.x;
    world[1] *= scale.y;
    world[2] *= scale.z;
    world[3] = glm::vec4(localPosition.x, localPosition.y, localPosition.z, 1.0f);
    if (parent != nullptr) {
        world = glm::make_mat4(parent->matrix.m) * world;
    }
    const float* values = glm::value_ptr(world);
    for (int i = 0; i < 16; ++i) {
        matrix.m[i] = values[i];
    }
    normalScaling = normalScalingOf(glm::mat3(world));
    flags &= ~kTranslationOnly;
    worldPosition.x = world[3].x;
    worldPosition.y = world[3].y;
    worldPosition.z = world[3].z;
    worldPosition.w = localPosition.w;
}
