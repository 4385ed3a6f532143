#include "scene/orv_scene_cull_boxes.h"

#include <cstring>

#include "core/orv_frustum.h"
#include "core/orv_linked_list.h"
#include "core/orv_memory_allocator.h"
#include "scene/orv_material.h"
#include "scene/orv_mesh.h"
#include "scene/orv_node_types.h"
#include "scene/orv_scene_object.h"
#include "scene/orv_static_batch.h"

namespace {

// Only the mesh creator's nodes are OrvMesh; other nodes may share the
// mesh's kind without its batching.
const OrvStaticBatch* batchDrawing(OrvSceneObject* object, const OrvStaticBatches* batches) {
    if (batches == nullptr || object->getTypeId() != ORV_KIND_MESH ||
        strcmp(object->getTypeName(), ORV_NODE_MESH) != 0) {
        return nullptr;
    }
    const OrvStaticBatch* batch = static_cast<OrvMesh*>(object)->getStaticBatch();
    return batch != nullptr && batch->getOwner() == batches ? batch : nullptr;
}

// An empty box is never outside, so it cannot stand for a group above it
// that may be.
OrvBounds decidingBox(OrvSceneObject* object) {
    for (OrvSceneObject* o = object; o != nullptr; o = o->getParent()) {
        if (o->isCullable() && !o->getWorldBounds()->isEmpty()) {
            return *o->getWorldBounds();
        }
    }
    return OrvBounds();
}

}  // namespace

OrvSceneCullBoxes::~OrvSceneCullBoxes() {
    release();
}

void OrvSceneCullBoxes::release() {
    if (entries != nullptr) {
        ORV_DELETE_ARRAY(entries);
        entries = nullptr;
    }
    count = 0;
    capacity = 0;
    stale = true;
}

bool OrvSceneCullBoxes::isCurrent(const OrvStaticBatches* batches) const {
    return !stale && batches == owner &&
           boxChanges == OrvSceneObjectTransform::getBoundsChanges() &&
           programChanges == OrvMaterial::getProgramChanges() &&
           batchChanges == OrvMesh::getStaticBatchChanges();
}

// The counts are read before the walk: whatever the walk itself rebuilds
// then counts as a change, and the next refresh takes the copy again.
bool OrvSceneCullBoxes::refresh(const OrvLinkedList& list, const OrvStaticBatches* batches) {
    OrvSceneObjectTransform::updateAll();
    if (isCurrent(batches)) {
        return true;
    }
    if (!reserve(list.getCount())) {
        return false;
    }
    owner = batches;
    boxChanges = OrvSceneObjectTransform::getBoundsChanges();
    programChanges = OrvMaterial::getProgramChanges();
    batchChanges = OrvMesh::getStaticBatchChanges();
    count = 0;
    for (const OrvLinkedListNode* n = list.getHead(); n != nullptr; n = n->next) {
        Entry& entry = entries[count++];
        entry.object = static_cast<OrvSceneObject*>(n->data);
        entry.batch = batchDrawing(entry.object, batches);
        entry.box = entry.batch != nullptr ? OrvBounds() : decidingBox(entry.object);
    }
    stale = false;
    return true;
}

bool OrvSceneCullBoxes::isOutside(int32_t index, const OrvFrustum& frustum) const {
    const Entry& entry = entries[index];
    if (entry.batch != nullptr) {
        return entry.batch->isCulled();
    }
    return frustum.isOutside(entry.box);
}

bool OrvSceneCullBoxes::reserve(int32_t needed) {
    if (needed <= capacity) {
        return true;
    }
    release();
    entries = ORV_NEW Entry[needed];
    if (entries == nullptr) {
        return false;
    }
    capacity = needed;
    return true;
}
