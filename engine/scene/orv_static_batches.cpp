#include "scene/orv_static_batches.h"

#include <algorithm>

#include "core/orv_bounds.h"
#include "core/orv_frustum.h"
#include "core/orv_linked_list.h"
#include "core/orv_log.h"
#include "core/orv_memory_allocator.h"
#include "render/orv_mesh_data.h"
#include "scene/orv_mesh.h"
#include "scene/orv_static_batch.h"

// Scratch arrays of one grouping, released together.
struct OrvStaticBatches::Grouping {
    explicit Grouping(int32_t count)
        : keys(ORV_NEW OrvStaticBatchKey[count]),
          groupOf(ORV_NEW int32_t[count]),
          leader(ORV_NEW int32_t[count]),
          sizes(ORV_NEW int32_t[count]),
          cursor(ORV_NEW int32_t[count]),
          order(ORV_NEW int32_t[count]),
          batchSizes(ORV_NEW int32_t[count]),
          centres(ORV_NEW float[3 * static_cast<size_t>(count)]) {}
    ~Grouping() {
        ORV_DELETE_ARRAY(keys);
        ORV_DELETE_ARRAY(groupOf);
        ORV_DELETE_ARRAY(leader);
        ORV_DELETE_ARRAY(sizes);
        ORV_DELETE_ARRAY(cursor);
        ORV_DELETE_ARRAY(order);
        ORV_DELETE_ARRAY(batchSizes);
        ORV_DELETE_ARRAY(centres);
    }
    Grouping(const Grouping&) = delete;
    Grouping& operator=(const Grouping&) = delete;

    bool allocated() const {
        return keys != nullptr && groupOf != nullptr && leader != nullptr && sizes != nullptr &&
               cursor != nullptr && order != nullptr && batchSizes != nullptr && centres != nullptr;
    }
    // The group of mesh i's key, made when no earlier mesh had that key.
    void place(int32_t i) {
        for (int32_t g = 0; g < groups; ++g) {
            if (keys[leader[g]] == keys[i]) {
                groupOf[i] = g;
                ++sizes[g];
                return;
            }
        }
        leader[groups] = i;
        sizes[groups] = 1;
        groupOf[i] = groups++;
    }
    // Lists the grouped meshes' indices group by group in order, each group
    // in ascending order.
    void sortByGroup(int32_t count) {
        int32_t start = 0;
        for (int32_t g = 0; g < groups; ++g) {
            cursor[g] = start;
            start += sizes[g];
        }
        for (int32_t i = 0; i < count; ++i) {
            if (groupOf[i] >= 0) {
                order[cursor[groupOf[i]]++] = i;
            }
        }
    }

    OrvStaticBatchKey* keys;
    int32_t* groupOf;
    int32_t* leader;
    int32_t* sizes;
    int32_t* cursor;
    // The grouped meshes' indices, group after group.
    int32_t* order;
    // The meshes of each batch made, in the order made.
    int32_t* batchSizes;
    // x, y and z of each mesh's box's centre in the world, for regions.
    float* centres;
    int32_t groups = 0;
    int32_t batchesMade = 0;
};

namespace {

// Where a mesh stands for the split into regions: the middle of its box,
// or its place when it has no vertices.
void centreOf(OrvMesh* mesh, float* centre) {
    const OrvBounds* bounds = mesh->getWorldBounds();
    if (bounds->isEmpty()) {
        const float* m = mesh->getTransform()->matrix.m;
        centre[0] = m[12];
        centre[1] = m[13];
        centre[2] = m[14];
        return;
    }
    centre[0] = 0.5f * (bounds->min.x + bounds->max.x);
    centre[1] = 0.5f * (bounds->min.y + bounds->max.y);
    centre[2] = 0.5f * (bounds->min.z + bounds->max.z);
}

// The axis along which the centres spread furthest.
int longestAxis(const float* centres, const int32_t* order, int32_t count) {
    OrvBounds spread;
    for (int32_t k = 0; k < count; ++k) {
        const float* c = centres + 3 * static_cast<size_t>(order[k]);
        spread.addPoint(c[0], c[1], c[2]);
    }
    const float sides[3] = {spread.max.x - spread.min.x, spread.max.y - spread.min.y,
                            spread.max.z - spread.min.z};
    int axis = 0;
    for (int a = 1; a < 3; ++a) {
        axis = sides[a] > sides[axis] ? a : axis;
    }
    return axis;
}

void warnOutOfMemory(int32_t meshes) {
    OrvLog::getInstance()->write(
        OrvLog::WARNING,
        "OrvStaticBatches::group(): out of memory for %d meshes; they draw one by one.", meshes);
}

}  // namespace

OrvStaticBatches::~OrvStaticBatches() {
    releaseAll();
    if (batches != nullptr) {
        ORV_DELETE_ARRAY(batches);
    }
}

int OrvStaticBatches::build(OrvLinkedList* meshes) {
    releaseAll();
    const int32_t count = meshes->getCount();
    OrvMesh** candidates = count > 0 ? ORV_NEW OrvMesh* [count] : nullptr;
    if (candidates == nullptr) {
        if (count > 0) {
            warnOutOfMemory(count);
        }
        return 0;
    }
    int32_t listed = 0;
    for (OrvLinkedListNode* n = meshes->first(0); n != nullptr; n = meshes->next()) {
        OrvMesh* mesh = static_cast<OrvMesh*>(n->data);
        // Meshes are built before their first update too: the batch takes
        // the matrix the next update would give them.
        mesh->getTransform()->update();
        candidates[listed++] = mesh;
    }
    const int batched = group(candidates, listed);
    ORV_DELETE_ARRAY(candidates);
    OrvLog::getInstance()->write(
        OrvLog::DEBUG, "OrvStaticBatches::build(): %d meshes in %d batches.", batched, batchCount);
    return batched;
}

void OrvStaticBatches::releaseAll() {
    while (batchCount > 0) {
        removeBatch(batchCount - 1);
    }
}

int OrvStaticBatches::group(OrvMesh** meshes, int32_t count) {
    Grouping grouping(count);
    if (!grouping.allocated() || !reserve(batchCount + count)) {
        warnOutOfMemory(count);
        return 0;
    }
    for (int32_t i = 0; i < count; ++i) {
        grouping.groupOf[i] = -1;
        if (OrvStaticBatch::keyOf(meshes[i], &grouping.keys[i])) {
            grouping.place(i);
        }
        if (regions && grouping.groupOf[i] >= 0) {
            centreOf(meshes[i], grouping.centres + 3 * static_cast<size_t>(i));
        }
    }
    grouping.sortByGroup(count);
    const int32_t first = batchCount;
    int32_t* members = grouping.order;
    for (int32_t g = 0; g < grouping.groups; ++g) {
        if (regions) {
            addRegions(meshes, members, grouping.sizes[g], grouping);
        } else {
            addBatch(meshes, members, grouping.sizes[g], grouping);
        }
        members += grouping.sizes[g];
    }
    int batched = 0;
    for (int32_t b = batchCount - 1; b >= first; --b) {
        if (batches[b] == nullptr || batches[b]->getMemberCount() == 0) {
            warnOutOfMemory(grouping.batchSizes[b - first]);
            removeBatch(b);
        } else if (!batches[b]->build()) {
            removeBatch(b);
        } else {
            batched += batches[b]->getMemberCount();
        }
    }
    return batched;
}

// The members join in the scene's order, so that the batch draws their
// triangles in the order the meshes would draw them one by one.
void OrvStaticBatches::addBatch(OrvMesh** meshes, int32_t* order, int32_t count,
                                Grouping& grouping) {
    std::sort(order, order + count);
    OrvStaticBatch* batch = ORV_NEW OrvStaticBatch(this, grouping.keys[order[0]], count);
    batches[batchCount++] = batch;
    grouping.batchSizes[grouping.batchesMade++] = count;
    if (batch == nullptr) {
        return;
    }
    for (int32_t k = 0; k < count; ++k) {
        batch->add(meshes[order[k]]);
    }
}

// Halves at the median centre across the longest side, so that the regions
// keep about the same number of meshes however they are spread.
void OrvStaticBatches::addRegions(OrvMesh** meshes, int32_t* order, int32_t count,
                                  Grouping& grouping) {
    uint64_t vertices = 0;
    for (int32_t k = 0; k < count; ++k) {
        vertices += meshes[order[k]]->getMeshData()->vertexCount;
    }
    if (count < 2 || vertices <= kRegionVertices) {
        addBatch(meshes, order, count, grouping);
        return;
    }
    const float* centres = grouping.centres;
    const int axis = longestAxis(centres, order, count);
    const int32_t half = count / 2;
    std::nth_element(order, order + half, order + count, [centres, axis](int32_t a, int32_t b) {
        return centres[3 * static_cast<size_t>(a) + axis] <
               centres[3 * static_cast<size_t>(b) + axis];
    });
    addRegions(meshes, order, half, grouping);
    addRegions(meshes, order + half, count - half, grouping);
}

bool OrvStaticBatches::reserve(int32_t count) {
    if (count <= batchCapacity) {
        return true;
    }
    OrvStaticBatch** grown = ORV_NEW OrvStaticBatch* [count];
    if (grown == nullptr) {
        return false;
    }
    for (int32_t b = 0; b < batchCount; ++b) {
        grown[b] = batches[b];
    }
    if (batches != nullptr) {
        ORV_DELETE_ARRAY(batches);
    }
    batches = grown;
    batchCapacity = count;
    return true;
}

void OrvStaticBatches::removeBatch(int32_t index) {
    if (batches[index] != nullptr) {
        ORV_DELETE(batches[index]);
    }
    for (int32_t b = index; b + 1 < batchCount; ++b) {
        batches[b] = batches[b + 1];
    }
    --batchCount;
}

void OrvStaticBatches::beginRender(OrvLinkedList* meshes) {
    rendering = true;
    bool stale = false;
    for (int32_t b = 0; b < batchCount; ++b) {
        batches[b]->beginFrame();
        stale = stale || batches[b]->isStale();
    }
    if (stale) {
        rebuildStale(meshes);
    }
}

// The meshes of the stale batches are taken in the scene's order, so the new
// batches keep the order the meshes would draw in one by one.
void OrvStaticBatches::rebuildStale(OrvLinkedList* meshes) {
    const int32_t count = meshes->getCount();
    OrvMesh** gathered = count > 0 ? ORV_NEW OrvMesh* [count] : nullptr;
    int32_t taken = 0;
    for (OrvLinkedListNode* n = meshes->first(0); n != nullptr && gathered != nullptr;
         n = meshes->next()) {
        OrvMesh* mesh = static_cast<OrvMesh*>(n->data);
        const OrvStaticBatch* batch = mesh->getStaticBatch();
        if (batch != nullptr && batch->isStale()) {
            gathered[taken++] = mesh;
        }
    }
    for (int32_t b = batchCount - 1; b >= 0; --b) {
        if (batches[b]->isStale()) {
            removeBatch(b);
        }
    }
    if (gathered == nullptr) {
        if (count > 0) {
            warnOutOfMemory(count);
        }
        return;
    }
    group(gathered, taken);
    ORV_DELETE_ARRAY(gathered);
    // The new batches draw in this frame as well.
    for (int32_t b = 0; b < batchCount; ++b) {
        batches[b]->beginFrame();
    }
}

void OrvStaticBatches::setRegions(bool on) {
    if (on == regions) {
        return;
    }
    regions = on;
    for (int32_t b = 0; b < batchCount; ++b) {
        batches[b]->markStale();
    }
}

void OrvStaticBatches::cull(const OrvFrustum* frustum) {
    for (int32_t b = 0; b < batchCount; ++b) {
        OrvStaticBatch* batch = batches[b];
        batch->setCulled(frustum != nullptr && batch->isCullable() &&
                         frustum->isOutside(*batch->getBounds()));
    }
}

OrvStaticBatch* OrvStaticBatches::getBatch(int32_t index) const {
    return index >= 0 && index < batchCount ? batches[index] : nullptr;
}

int OrvStaticBatches::getBatchedMeshCount() const {
    int count = 0;
    for (int32_t b = 0; b < batchCount; ++b) {
        count += batches[b]->getMeshCount();
    }
    return count;
}
