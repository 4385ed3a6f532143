/*
 * Keeps one list's objects and their world boxes in two parallel arrays, in list order, and copies
 * them again only when the copy was marked stale or the engine's bounds-change counter moved since
 * the last copy. refresh brings the transforms up to date, compares the counter, grows the arrays
 * through reserve, then rewrites every entry. release frees both arrays and marks the copy stale,
 * so the next refresh starts over.
 */
#include "scene/orv_scene_boxes.h"

#include "core/orv_linked_list.h"
#include "core/orv_memory_allocator.h"
#include "scene/orv_scene_object.h"

OrvSceneBoxes::~OrvSceneBoxes() {
    release();
}

void OrvSceneBoxes::release() {
    if (objects != nullptr) {
        ORV_DELETE_ARRAY(objects);
        objects = nullptr;
    }
    if (boxes != nullptr) {
        ORV_DELETE_ARRAY(boxes);
        boxes = nullptr;
    }
    count = 0;
    capacity = 0;
    // Stale after release, so a refresh that follows a freed or failed copy always copies again
    // instead of trusting an equal counter.
    stale = true;
}

// Moves still waiting for their rebuild count as changes only once rebuilt,
// so they are rebuilt before the changes are compared.
bool OrvSceneBoxes::refresh(const OrvLinkedList& list) {
    OrvSceneObjectTransform::updateAll();
    const uint32_t changes = OrvSceneObjectTransform::getBoundsChanges();
    if (!stale && changes == boxChanges) {
        return true;
    }
    if (!reserve(list.getCount())) {
        return false;
    }
    count = 0;
    for (const OrvLinkedListNode* n = list.getHead(); n != nullptr; n = n->next) {
        OrvSceneObject* object = static_cast<OrvSceneObject*>(n->data);
        objects[count] = object;
        boxes[count] = *object->getWorldBounds();
        ++count;
    }
    stale = false;
    boxChanges = changes;
    return true;
}

bool OrvSceneBoxes::reserve(int32_t needed) {
    if (needed <= capacity) {
        return true;
    }
    // Growing drops the old arrays rather than copying them over: refresh rewrites every entry
    // right after reserve succeeds.
    release();
    objects = ORV_NEW OrvSceneObject* [needed];
    boxes = ORV_NEW OrvBounds[needed];
    if (objects == nullptr || boxes == nullptr) {
        release();
        return false;
    }
    capacity = needed;
    return true;
}
