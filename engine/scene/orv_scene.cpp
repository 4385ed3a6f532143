#include "scene/orv_scene.h"

#include <cmath>
#include <cstdio>
#include <cstring>

#include "core/orv_frustum.h"
#include "core/orv_log.h"
#include "core/orv_memory_allocator.h"
#include "core/orv_prefetch.h"
#include "render/orv_renderer.h"
#include "scene/orv_scene_node_mgr.h"
#include "core/orv_ray.h"
#include "scene/orv_camera.h"
#include "scene/orv_pick_hit.h"
#include "scene/orv_scene_object.h"
#include "scene/orv_mesh.h"
#include "scene/orv_node_types.h"
#include "scene/orv_static_batch.h"
#include "scene/orv_static_batches.h"
#include "core/orv_string.h"

namespace {

// The bytes of an object fetched ahead: the scene object's own fields and
// those of the node classes on top of it, a mesh's box included.
constexpr size_t kObjectBytes = 640;
// How many objects ahead a quiet update loads: each passed over costs a
// load and little else, so the loads must start further ahead than a walk's.
constexpr int32_t kQuietDistance = 32;
// Only the mesh creator's nodes are OrvMesh; other nodes may share the
// mesh's kind without its batching or picking.
bool isEngineMesh(const OrvSceneNode* node) {
    return node->getTypeId() == ORV_KIND_MESH && strcmp(node->getTypeName(), ORV_NODE_MESH) == 0;
}

OrvSceneObject* objectOf(OrvLinkedListNode* entry) {
    return static_cast<OrvSceneObject*>(entry->data);
}

// Unlinks the first entry holding data: a node listed once is found without
// walking past it, and a scene torn down front to back finds each at the head.
void removeFirst(OrvLinkedList* list, const void* data) {
    OrvLinkedListNode* previous = nullptr;
    for (OrvLinkedListNode* n = list->getHead(); n != nullptr; previous = n, n = n->next) {
        if (n->data == data) {
            list->removeAfter(previous);
            return;
        }
    }
}

}  // namespace

OrvScene::OrvScene()
    : id(0),
      name{},
      root(nullptr),
      clearColor{0.0f, 0.0f, 0.0f, 1.0f},
      staticBatches(nullptr),
      culling(false),
      drawnCount(0),
      culledCount(0) {
    id = static_cast<int32_t>(OrvMemoryAllocator::nextUniqueId());
    char defaultName[kNameSize] = {};
    snprintf(defaultName, sizeof(defaultName), "scene_%d", id);
    setName(defaultName);
    setClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    OrvSceneNodeMgr* manager = OrvSceneNodeMgr::getInstance();
    if (manager->registerScene(this) == 0) {
        OrvLog::getInstance()->write(OrvLog::WARNING,
                                     "OrvScene::OrvScene(): scene [%d] could not be registered, "
                                     "killAllNodes leaves it listing freed nodes.",
                                     id);
    }
    // The root stands only in objects: it is updated every frame but, being
    // in none of the drawn lists, never drawn.
    root = manager->createNode(ORV_NODE_GIZMO, ORV_SCENE_ROOT_NAME);
    if (root != nullptr && recordEntry(root) == 1) {
        objects.add(root);
    }
}

OrvScene::~OrvScene() {
    destroyAllObjects();
    OrvSceneNodeMgr::getInstance()->unregisterScene(this);
}

void OrvScene::setName(const char* newName) {
    if (newName == nullptr) {
        return;
    }
    orvCopyBounded(name, sizeof(name), newName);
}

void OrvScene::setClearColor(float r, float g, float b, float a) {
    clearColor[0] = r;
    clearColor[1] = g;
    clearColor[2] = b;
    clearColor[3] = a;
}

void OrvScene::addObject(OrvSceneNode* node) {
    if (node == nullptr || node->isKindOf(ORV_KIND_SCENE_OBJECT) == 0) {
        return;
    }
    addEntry(node);
    addChildren(node);
}

void OrvScene::childAttached(OrvSceneNode*, OrvSceneNode* child) {
    if (entries.find(child, nullptr) == 0) {
        addEntry(child);
    }
    addChildren(child);
}

// Children already listed were added on their own and keep their entries;
// drawing them twice would show nothing more.
void OrvScene::addChildren(const OrvSceneNode* node) {
    for (OrvLinkedListNode* n = node->getChildren()->getHead(); n != nullptr; n = n->next) {
        OrvSceneNode* child = static_cast<OrvSceneNode*>(n->data);
        if (child == nullptr || child->isKindOf(ORV_KIND_SCENE_OBJECT) == 0) {
            continue;
        }
        if (entries.find(child, nullptr) == 0) {
            addEntry(child);
        }
        addChildren(child);
    }
}

void OrvScene::addEntry(OrvSceneNode* node) {
    if (recordEntry(node) == 0) {
        OrvLog::getInstance()->write(
            OrvLog::WARNING,
            "OrvScene::addObject(): scene %s: out of memory, node [%d][%s] not added.", name,
            node->getId(), node->getName());
        return;
    }
    objects.add(node);
    kindList(node)->add(node);
    markListsChanged();
}

void OrvScene::markListsChanged() {
    objectsAhead.markStale();
    lightsAhead.markStale();
    meshesAhead.markStale();
    othersAhead.markStale();
    meshBoxes.markStale();
    meshCull.markStale();
    otherCull.markStale();
    plainUpdates.markStale();
}

// Counts one more entry of the node, holding it at its first; 0 when that
// cannot be recorded.
int OrvScene::recordEntry(OrvSceneNode* node) {
    void* count = nullptr;
    const bool listed = entries.find(node, &count) == 1;
    OrvSceneNodeMgr* manager = OrvSceneNodeMgr::getInstance();
    if (!listed && manager->addHold(this, node) == 0) {
        return 0;
    }
    void* more = reinterpret_cast<void*>(reinterpret_cast<intptr_t>(count) + 1);
    if (entries.set(node, more) == 0) {
        if (!listed) {
            manager->removeHold(this, node);
        }
        return 0;
    }
    return 1;
}

OrvLinkedList* OrvScene::kindList(const OrvSceneNode* node) {
    switch (node->getTypeId()) {
        case ORV_KIND_CAMERA:
            return &cameras;
        case ORV_KIND_MESH:
            return &meshes;
        case ORV_KIND_LIGHT:
            return &lights;
        default:
            return &others;
    }
}

void OrvScene::removeObject(OrvSceneNode* node) {
    if (node == nullptr) {
        return;
    }
    removeEntries(node);
    for (OrvLinkedListNode* n = node->getChildren()->getHead(); n != nullptr; n = n->next) {
        removeObject(static_cast<OrvSceneNode*>(n->data));
    }
}

void OrvScene::removeEntries(OrvSceneNode* node) {
    void* count = nullptr;
    if (entries.find(node, &count) == 0) {
        return;
    }
    markListsChanged();
    entries.remove(node);
    if (entries.getCount() == 0) {
        entries.clear();
    }
    OrvSceneNodeMgr::getInstance()->removeHold(this, node);
    // The root stands in objects alone.
    OrvLinkedList* kind = node == root ? nullptr : kindList(node);
    if (count == reinterpret_cast<void*>(1)) {
        removeFirst(&objects, node);
        if (kind != nullptr) {
            removeFirst(kind, node);
        }
    } else {
        objects.remove(node);
        kindList(node)->remove(node);
    }
    if (node == root) {
        root = nullptr;
    }
    if (isEngineMesh(node)) {
        leaveStaticBatch(static_cast<OrvMesh*>(node));
    }
}

void OrvScene::forgetNode(OrvSceneNode* node) {
    removeEntries(node);
}

// A mesh taken off the scene must no longer be drawn by the scene's batches.
void OrvScene::leaveStaticBatch(OrvMesh* mesh) {
    OrvStaticBatch* batch = mesh->getStaticBatch();
    if (batch != nullptr && staticBatches != nullptr && batch->getOwner() == staticBatches) {
        batch->forget(mesh);
    }
}

// The copy is read in a row while the list stands as it was copied; without
// memory for it, the walk follows the list.
template <typename Visit>
int32_t OrvScene::walk(OrvLinkedList* list, OrvListLookahead* ahead, Visit visit) {
    if (!ahead->refresh(*list)) {
        return walkList(list, list->first(0), visit);
    }
    return walkFrom(list, ahead, 0, visit);
}

// The list's cursor is kept where first and next would have put it; once a
// call changed the lists, the walk goes on with next from there, as a walk
// along the list would (it ends when the object under the cursor was taken
// off).
template <typename Visit>
int32_t OrvScene::walkFrom(OrvLinkedList* list, OrvListLookahead* ahead, int32_t index,
                           Visit visit) {
    int32_t visited = 0;
    for (; index < ahead->getCount() && !ahead->isStale(); ++index) {
        ahead->fetch(index, kObjectBytes);
        list->setCurrent(ahead->getEntry(index));
        visit(static_cast<OrvSceneObject*>(ahead->getObject(index)));
        ++visited;
    }
    if (!ahead->isStale()) {
        list->setCurrent(nullptr);
        return visited;
    }
    return visited + walkList(list, list->next(), visit);
}

template <typename Visit>
int32_t OrvScene::walkList(OrvLinkedList* list, OrvLinkedListNode* n, Visit visit) {
    int32_t visited = 0;
    for (; n != nullptr; n = list->next()) {
        visit(objectOf(n));
        ++visited;
    }
    return visited;
}

void OrvScene::update(float dt) {
    // The transforms that moved are rebuilt first, parents before children,
    // so that the objects below find theirs up to date.
    OrvSceneObjectTransform::updateAll();
    const uint32_t marks = OrvSceneNode::getUpdateMarks();
    // An object added since the last update may carry a flag raised before
    // that update began, so the first update after the lists changed calls
    // every object.
    const bool quiet =
        marks == updateMarks && !objectsAhead.isStale() && plainUpdates.refresh(objectsAhead);
    updateMarks = marks;
    auto updateObject = [dt](OrvSceneObject* object) { object->update(dt); };
    if (!quiet) {
        walk(&objects, &objectsAhead, updateObject);
        // Taken while the walk's copy is current, so that the frames after
        // allocate nothing.
        if (!objectsAhead.isStale()) {
            plainUpdates.refresh(objectsAhead);
        }
        return;
    }
    walkFrom(&objects, &objectsAhead, updateQuietly(dt, marks), updateObject);
}

// The objects whose update would find nothing to do are passed over, each
// read for its transform's own mark alone, while no update called raised a
// mark or changed the lists. Returns where a walk calling every object takes
// over: the end, or the object after the one whose update raised a mark.
int32_t OrvScene::updateQuietly(float dt, uint32_t marks) {
    int32_t index = 0;
    while (index < objectsAhead.getCount() && !objectsAhead.isStale() &&
           marks == OrvSceneNode::getUpdateMarks() && !OrvSceneObjectTransform::anyQueued()) {
        fetchForUpdate(index + kQuietDistance);
        OrvSceneObject* object = static_cast<OrvSceneObject*>(objectsAhead.getObject(index));
        if (!plainUpdates.isPlain(index) || object->getTransform()->isMarked()) {
            objects.setCurrent(objectsAhead.getEntry(index));
            object->update(dt);
        }
        ++index;
    }
    return index;
}

// A plain object is read for one word; any other is fetched as a walk would.
void OrvScene::fetchForUpdate(int32_t index) const {
    if (index >= objectsAhead.getCount()) {
        return;
    }
    OrvSceneObject* object = static_cast<OrvSceneObject*>(objectsAhead.getObject(index));
    if (plainUpdates.isPlain(index)) {
        orvPrefetch(&object->getTransform()->flags, sizeof(int32_t));
    } else {
        orvPrefetch(object, kObjectBytes);
    }
}

void OrvScene::beginFrame() {
    OrvRenderer* renderer = OrvRenderer::getInstance();
    if (renderer == nullptr) {
        return;
    }
    renderer->beginScene();
    // The stored alpha is not used: the frame always starts opaque.
    renderer->clearColorBuffer(clearColor[0], clearColor[1], clearColor[2], 1.0f);
    renderer->clearDepthBuffer(1.0f);
}

void OrvScene::render(float dt) {
    OrvFrustum view;
    const OrvFrustum* frustum = culling && cameraFrustum(&view) ? &view : nullptr;
    // Stale batches are built again before anything of the frame is drawn.
    if (staticBatches != nullptr) {
        staticBatches->beginRender(&meshes);
        staticBatches->cull(frustum);
    }
    // Only the first camera sets the view; a camera itself is never drawn.
    OrvLinkedListNode* camera = cameras.first(0);
    if (camera != nullptr) {
        objectOf(camera)->apply();
    }
    // Lights go first so that every mesh drawn after them is lit by all.
    applyAndRender(&lights, &lightsAhead, dt);
    drawnCount = 0;
    culledCount = 0;
    if (frustum == nullptr) {
        drawnCount += applyAndRender(&meshes, &meshesAhead, dt);
        drawnCount += applyAndRender(&others, &othersAhead, dt);
    } else {
        renderInView(&meshes, &meshesAhead, &meshCull, dt, *frustum);
        renderInView(&others, &othersAhead, &otherCull, dt, *frustum);
    }
    if (staticBatches != nullptr) {
        staticBatches->endRender();
    }
}

OrvMesh* OrvScene::pick(const OrvRay* ray, OrvPickHit* hit) {
    OrvPickHit nearest;
    if (ray != nullptr) {
        nearest.distance = INFINITY;
        pickNearest(*ray, &nearest);
    }
    if (nearest.mesh == nullptr) {
        nearest = OrvPickHit();
    }
    if (hit != nullptr) {
        *hit = nearest;
    }
    return nearest.mesh;
}

// The boxes are read from the scene's copy, in a row; only the meshes whose
// box the ray enters nearer than the best hit are visited.
void OrvScene::pickNearest(const OrvRay& ray, OrvPickHit* nearest) {
    if (!meshBoxes.refresh(meshes)) {
        OrvLog::getInstance()->write(
            OrvLog::WARNING, "OrvScene::pick(): scene %s: out of memory, nothing picked.", name);
        return;
    }
    for (int32_t i = 0; i < meshBoxes.getCount(); ++i) {
        float entry = 0.0f;
        if (!meshBoxes.getBox(i).intersectRay(ray, &entry) || entry >= nearest->distance) {
            continue;
        }
        OrvSceneObject* object = meshBoxes.getObject(i);
        if (object->getFlag(ORV_FLAG_DRAW) == 1 && isEngineMesh(object)) {
            static_cast<OrvMesh*>(object)->intersectRay(ray, nearest);
        }
    }
}

void OrvScene::setCulling(bool on) {
    culling = on;
    if (staticBatches != nullptr) {
        staticBatches->setRegions(on);
    }
}

// Only a camera of the engine's own class can say what it sees; the first
// camera listed is the one render applies.
bool OrvScene::cameraFrustum(OrvFrustum* frustum) {
    OrvLinkedListNode* first = cameras.getHead();
    if (first == nullptr) {
        return false;
    }
    OrvSceneNode* node = static_cast<OrvSceneNode*>(first->data);
    if (strcmp(node->getTypeName(), ORV_NODE_CAMERA) != 0) {
        return false;
    }
    static_cast<OrvCamera*>(node)->getFrustum(frustum);
    return true;
}

// The objects out of view are decided from the copy alone and never
// visited; without memory for the copy nothing is culled.
void OrvScene::renderInView(OrvLinkedList* list, OrvListLookahead* ahead, OrvSceneCullBoxes* boxes,
                            float dt, const OrvFrustum& frustum) {
    if (!boxes->refresh(*list, staticBatches)) {
        OrvLog::getInstance()->write(
            OrvLog::WARNING, "OrvScene::render(): scene %s: out of memory, nothing culled.", name);
        drawnCount += applyAndRender(list, ahead, dt);
        return;
    }
    for (int32_t i = 0; i < boxes->getCount(); ++i) {
        if (boxes->isOutside(i, frustum)) {
            ++culledCount;
            continue;
        }
        OrvSceneObject* object = boxes->getObject(i);
        // An object whose render took others off the lists may have
        // destroyed them: only those still listed are drawn.
        if (boxes->isStale() && entries.find(object, nullptr) == 0) {
            continue;
        }
        ++drawnCount;
        object->apply();
        object->render(dt);
    }
}

void OrvScene::endFrame() {
    OrvRenderer* renderer = OrvRenderer::getInstance();
    if (renderer != nullptr) {
        renderer->endScene();
    }
}

void OrvScene::clear() {
    releaseStaticBatches();
    for (OrvLinkedListNode* n = objects.first(0); n != nullptr; n = objects.next()) {
        static_cast<OrvSceneNode*>(n->data)->detachAllChildren(nullptr);
    }
    clearLists();
}

void OrvScene::destroyAllObjects() {
    releaseStaticBatches();
    OrvSceneNodeMgr* manager = OrvSceneNodeMgr::getInstance();
    // Each node leaves the lists before it is destroyed, front to back: its
    // destruction, and that of its children, edits the lists of every scene.
    for (OrvLinkedListNode* n = objects.getHead(); n != nullptr; n = objects.getHead()) {
        OrvSceneNode* node = static_cast<OrvSceneNode*>(n->data);
        removeObject(node);
        // Only a scene that could not register can list a node killAllNodes
        // deleted.
        if (manager->isNode(node) == 1) {
            node->destroyAllChildren(nullptr);
            manager->destroyNode(node);
        }
    }
    forgetAllObjects();
}

void OrvScene::forgetAllObjects() {
    releaseStaticBatches();
    clearLists();
    root = nullptr;
}

int OrvScene::buildStaticBatches() {
    if (staticBatches == nullptr) {
        staticBatches = ORV_NEW OrvStaticBatches();
        if (staticBatches != nullptr) {
            staticBatches->setRegions(culling);
        }
    }
    if (staticBatches == nullptr) {
        OrvLog::getInstance()->write(
            OrvLog::WARNING,
            "OrvScene::buildStaticBatches(): scene %s: out of memory; its meshes draw one by one.",
            name);
        return 0;
    }
    return staticBatches->build(&meshes);
}

void OrvScene::releaseStaticBatches() {
    if (staticBatches != nullptr) {
        ORV_DELETE(staticBatches);
        staticBatches = nullptr;
    }
}

void OrvScene::clearLists() {
    markListsChanged();
    entries.forEach([this](const void* node, void*) {
        OrvSceneNodeMgr::getInstance()->removeHold(
            this, static_cast<OrvSceneNode*>(const_cast<void*>(node)));
    });
    entries.clear();
    objects.clear();
    cameras.clear();
    lights.clear();
    meshes.clear();
    others.clear();
}

int32_t OrvScene::applyAndRender(OrvLinkedList* list, OrvListLookahead* ahead, float dt) {
    return walk(list, ahead, [dt](OrvSceneObject* object) {
        object->apply();
        object->render(dt);
    });
}
