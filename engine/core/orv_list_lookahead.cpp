/*
 * Keeps copies of a list's entry pointers and their data in two arrays; refresh rebuilds them only
 * while marked stale, and a walk indexes them and fetches objects ahead of itself. release frees
 * both arrays and zeroes count and capacity.
 */
#include "core/orv_list_lookahead.h"

#include "core/orv_linked_list.h"
#include "core/orv_memory_allocator.h"
#include "core/orv_prefetch.h"

OrvListLookahead::~OrvListLookahead() {
    release();
}

void OrvListLookahead::release() {
    if (entries != nullptr) {
        ORV_DELETE_ARRAY(entries);
        entries = nullptr;
    }
    if (objects != nullptr) {
        ORV_DELETE_ARRAY(objects);
        objects = nullptr;
    }
    count = 0;
    capacity = 0;
}

// A copy that could not be taken stays stale, so the next walk tries again.
bool OrvListLookahead::refresh(const OrvLinkedList& list) {
    if (!stale) {
        return true;
    }
    const int32_t needed = list.getCount();
    // The arrays only grow, so a shorter list reuses them and capacity can exceed count.
    if (needed > capacity) {
        release();
        entries = ORV_NEW OrvLinkedListNode* [needed];
        objects = ORV_NEW void* [needed];
        if (entries == nullptr || objects == nullptr) {
            release();
            return false;
        }
        capacity = needed;
    }
    count = 0;
    for (OrvLinkedListNode* n = list.getHead(); n != nullptr; n = n->next) {
        entries[count] = n;
        objects[count] = n->data;
        ++count;
    }
    stale = false;
    return true;
}

void OrvListLookahead::fetch(int32_t index, size_t objectBytes) const {
    const int32_t ahead = index + kDistance;
    // Near the end nothing is fetched: index 5 of 10 gives ahead 13, which is past count.
    if (ahead >= 0 && ahead < count) {
        orvPrefetch(objects[ahead], objectBytes);
    }
}
