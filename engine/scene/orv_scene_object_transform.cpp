#include "scene/orv_scene_object_transform.h"

#include <cmath>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <glm/gtc/type_ptr.hpp>

#include "core/orv_prefetch.h"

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

// The first of the dirty roots updateAll rebuilds; the engine runs on one
// thread.
OrvSceneObjectTransform* g_firstQueued = nullptr;
// Counts the marks on world boxes, for copies of boxes to tell whether they
// still hold.
uint32_t g_boundsChanges = 0;

}  // namespace

OrvSceneObjectTransform::OrvSceneObjectTransform() {
    queue();
}

OrvSceneObjectTransform::~OrvSceneObjectTransform() {
    unqueue();
    unlink();
    while (firstChild != nullptr) {
        firstChild->setParent(nullptr);
    }
}

bool OrvSceneObjectTransform::isDirty() const {
    for (const OrvSceneObjectTransform* t = this; t != nullptr; t = t->parent) {
        if (t->ownDirty()) {
            return true;
        }
    }
    return false;
}

// The mark stays on the transform that changed; updateAll carries it down by
// rebuilding everything below, so a move costs one visit per transform it
// moves, not two.
void OrvSceneObjectTransform::markDirty() {
    flags |= kDirty;
    queue();
}

void OrvSceneObjectTransform::queue() {
    if ((flags & kQueued) != 0) {
        return;
    }
    flags |= kQueued;
    previousQueued = nullptr;
    nextQueued = g_firstQueued;
    if (nextQueued != nullptr) {
        nextQueued->previousQueued = this;
    }
    g_firstQueued = this;
}

void OrvSceneObjectTransform::unqueue() {
    if ((flags & kQueued) == 0) {
        return;
    }
    if (previousQueued != nullptr) {
        previousQueued->nextQueued = nextQueued;
    } else {
        g_firstQueued = nextQueued;
    }
    if (nextQueued != nullptr) {
        nextQueued->previousQueued = previousQueued;
    }
    nextQueued = nullptr;
    previousQueued = nullptr;
    flags &= ~kQueued;
}

// A marked transform below another marked one is rebuilt with the upper one's
// subtree, so it is left for that one.
void OrvSceneObjectTransform::updateAll() {
    while (g_firstQueued != nullptr) {
        OrvSceneObjectTransform* marked = g_firstQueued;
        marked->unqueue();
        orvPrefetch(g_firstQueued, sizeof(OrvSceneObjectTransform));
        if (marked->ownDirty() && (marked->parent == nullptr || !marked->parent->isDirty())) {
            marked->rebuildSubtree();
        }
    }
}

// A walk in pre-order meets every parent before its children. Transforms lie
// scattered over the heap with their objects, so the ones visited next are
// fetched while this one is rebuilt (see orv_prefetch.h).
void OrvSceneObjectTransform::rebuildSubtree() {
    if (parent != nullptr) {
        parent->markBoundsStale();
    }
    for (OrvSceneObjectTransform* t = this; t != nullptr; t = t->nextInSubtree(this)) {
        orvPrefetch(t->firstChild, sizeof(OrvSceneObjectTransform));
        orvPrefetch(t->nextSibling, sizeof(OrvSceneObjectTransform));
        t->rebuild();
    }
}

OrvSceneObjectTransform* OrvSceneObjectTransform::nextInSubtree(
    const OrvSceneObjectTransform* root) const {
    if (firstChild != nullptr) {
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

bool OrvSceneObjectTransform::anyQueued() {
    return g_firstQueued != nullptr;
}

uint32_t OrvSceneObjectTransform::getBoundsChanges() {
    return g_boundsChanges;
}

// A transform whose mark is set has its ancestors' set too, so the walk up
// ends at the first one marked: a moved subtree marks its path to the root
// once, not once per transform in it.
void OrvSceneObjectTransform::markBoundsStale() {
    ++g_boundsChanges;
    for (OrvSceneObjectTransform* t = this; t != nullptr && !t->isBoundsStale(); t = t->parent) {
        t->flags |= kBoundsStale;
    }
}

// The parent's box held this one's, which leaves it.
void OrvSceneObjectTransform::unlink() {
    if (parent != nullptr) {
        parent->markBoundsStale();
    }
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
    if (parent != nullptr) {
        parent->update();
    }
    return placeUnderParent();
}

// The parent's matrix is up to date here.
const OrvVector4& OrvSceneObjectTransform::placeUnderParent() {
    worldPosition = localPosition;
    if (parent == nullptr) {
        return worldPosition;
    }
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

// Whatever moved among the transforms linked into trees is rebuilt by
// updateAll. A transform whose parent was written into the field directly is
// not linked below it: each pass here rebuilds the topmost marked one of its
// chain, whose parent is then up to date.
void OrvSceneObjectTransform::update() {
    if (g_firstQueued != nullptr) {
        updateAll();
    }
    while (ownDirty()) {
        OrvSceneObjectTransform* top = this;
        while (top->parent != nullptr && top->parent->ownDirty()) {
            top = top->parent;
        }
        top->rebuildSubtree();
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
    flags |= kBoundsStale;
    ++g_boundsChanges;
    const bool parentTranslates = parent == nullptr || parent->isTranslationOnly();
    if ((flags & kRotatedOrScaled) != 0 || !parentTranslates) {
        rebuildGeneral();
        flags &= ~kDirty;
        return;
    }
    const OrvVector4& world = placeUnderParent();
    matrix.setIdentity();
    matrix.m[12] = world.x;
    matrix.m[13] = world.y;
    matrix.m[14] = world.z;
    setNormalScaling(NORMALS_KEPT);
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
    setNormalScaling(normalScalingOf(glm::mat3(world)));
    flags &= ~kTranslationOnly;
    worldPosition.x = world[3].x;
    worldPosition.y = world[3].y;
    worldPosition.z = world[3].z;
    worldPosition.w = localPosition.w;
}

void OrvSceneObjectTransform::setNormalScaling(NormalScaling scaling) {
    flags = (flags & ~kNormalScalingMask) | (scaling << kNormalScalingShift);
}
