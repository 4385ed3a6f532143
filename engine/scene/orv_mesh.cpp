// The mesh node: geometry through OrvMeshGeometry, materials by node id, and
// drawing range by range through the renderer. The renderer may be absent
// (a mesh built before the renderer exists); then nothing is drawn and there
// are no GPU objects to free.
#include "scene/orv_mesh.h"

#define GLM_ENABLE_EXPERIMENTAL
#include <glm/glm.hpp>
#include <glm/gtc/type_ptr.hpp>
#include <glm/gtx/intersect.hpp>

#include "core/orv_ray.h"
#include "scene/orv_pick_hit.h"

#include "core/orv_log.h"
#include "scene/orv_material.h"
#include "scene/orv_material_mgr.h"
#include "core/orv_memory_allocator.h"
#include "render/orv_mesh_data.h"
#include "render/orv_mesh_geometry.h"
#include "core/orv_prefetch.h"
#include "scene/orv_render_state.h"
#include "scene/orv_static_batch.h"
#include "render/orv_renderer.h"
#include "core/orv_string.h"

namespace {

// The nearest of the triangles firstFace to lastFace that the ray (in the
// mesh's space) meets nearer than nearest->distance, written into nearest.
bool intersectFaces(const OrvMeshData* meshData, const glm::vec3& origin,
                    const glm::vec3& direction, int32_t firstFace, int32_t lastFace,
                    OrvPickHit* nearest) {
    // Face f's corners sit at indices 3f, 3f+1 and 3f+2 of the index list, read through indexAt;
    // for face 10 those are indices 30, 31 and 32.
    const OrvFloat4* positions = meshData->attributes[OrvMeshData::POSITIONS];
    bool hit = false;
    for (int32_t face = firstFace; face <= lastFace; ++face) {
        glm::vec3 corners[3];
        for (size_t k = 0; k < 3; ++k) {
            corners[k] =
                glm::make_vec3(positions[meshData->indexAt(3 * static_cast<size_t>(face) + k)]);
        }
        // The barycentric coordinates are not used. Only a distance of 0 or more that is strictly
        // below the current nearest counts, so a tie keeps the face found first.
        glm::vec2 barycentric;
        float distance = 0.0f;
        if (glm::intersectRayTriangle(origin, direction, corners[0], corners[1], corners[2],
                                      barycentric, distance) &&
            distance >= 0.0f && distance < nearest->distance) {
            // nearest carries the best hit across calls, so a face wins only when it is nearer
            // than everything earlier ranges and earlier meshes left there.
            nearest->distance = distance;
            nearest->face = face;
            hit = true;
        }
    }
    // True only when this call improved nearest, not when nearest already held a hit.
    return hit;
}

}  // namespace

// Raised only by joinStaticBatch and leaveStaticBatch; as an unsigned count it wraps to 0 after
// its maximum.
uint32_t OrvMesh::staticBatchChanges = 0;

OrvMesh::OrvMesh()
    : meshData(nullptr),
      rangeCount(0),
      staticOption(0),
      staticBatch(nullptr),
      staticSlot(0),
      boundsStale(true),
      hasOwnBounds(false),
      programCheck(0),
      programKnown(false),
      programmed(false) {
    addKind(ORV_KIND_MESH);
    // A failed allocation leaves meshData null; the methods below check it, so such a mesh draws
    // and picks nothing.
    meshData = ORV_NEW OrvMeshData();
    if (meshData != nullptr) {
        meshData->reset();
    }
    // Both dirty flags start set, so the first update groups the triangles and computes normals.
    setFlag(ORV_FLAG_INITIALISED, 1);
    setFlag(ORV_FLAG_MOVED, 1);
    setFlag(ORV_FLAG_PARAMS_CHANGED, 0);
    setFlag(ORV_FLAG_DRAW, 1);
    setFlag(ORV_FLAG_MATERIALS_DIRTY, 1);
    setFlag(ORV_FLAG_NORMALS_DIRTY, 1);
    setDefaultName("mesh");
}

OrvMesh::~OrvMesh() {
    // The batch is told while this mesh is still whole, so it no longer refers to a member about
    // to be freed.
    if (staticBatch != nullptr) {
        staticBatch->forget(this);
    }
    // release reads meshData, so it must run before the record is deleted below.
    OrvMesh::release();
    if (meshData != nullptr) {
        ORV_DELETE(meshData);
        meshData = nullptr;
    }
}

void OrvMesh::setName(const char* newName) {
    OrvSceneNode::setName(newName);
    if (newName != nullptr && meshData != nullptr) {
        orvCopyBounded(meshData->name, sizeof(meshData->name), newName);
    }
}

void OrvMesh::release() {
    if (meshData == nullptr) {
        return;
    }
    // Without a renderer there are no buffer objects to destroy, but the lists, arrays and ranges
    // are still cleared below.
    OrvRenderer* renderer = OrvRenderer::getInstance();
    if (renderer != nullptr) {
        for (int array = 0; array < OrvMeshData::kAttributeCount; ++array) {
            renderer->destroyVBO(meshData, array);
        }
        renderer->destroyIBO(meshData);
    }
    // The lists go before rangeCount is zeroed, because releaseDisplayLists walks rangeCount
    // entries of materialRanges.
    releaseDisplayLists();
    meshData->releaseArrays();
    rangeCount = 0;
    localBoundsChanged();
    staticChanged();
}

void OrvMesh::setStatic(int value) {
    // Any value other than 1, such as 2 or -1, stores 0. Only turning it off marks the batch
    // stale, so the batch is rebuilt without the mesh.
    staticOption = value == 1 ? 1 : 0;
    if (staticOption == 0) {
        staticChanged();
    }
}

void OrvMesh::joinStaticBatch(OrvStaticBatch* batch, int32_t slot) {
    // Joining and leaving both raise the count, so a cached membership check sees any change.
    ++staticBatchChanges;
    staticBatch = batch;
    staticSlot = slot;
}

void OrvMesh::leaveStaticBatch() {
    ++staticBatchChanges;
    staticBatch = nullptr;
    staticSlot = 0;
}

void OrvMesh::staticChanged() {
    if (staticBatch != nullptr) {
        staticBatch->markStale();
    }
}

void OrvMesh::releaseDisplayLists() {
    OrvRenderer* renderer = OrvRenderer::getInstance();
    if (meshData == nullptr || renderer == nullptr) {
        return;
    }
    // deleteDisplayList takes only the record and acts on its currentRange, so each range with a
    // list is made current in turn. With lists in ranges 0 and 2 of 3, two lists are deleted, and
    // currentRange then gets its old value back.
    const int32_t current = meshData->currentRange;
    for (int32_t range = 0; range < rangeCount; ++range) {
        if (meshData->materialRanges[range].displayList != 0) {
            meshData->currentRange = range;
            renderer->deleteDisplayList(meshData);
        }
    }
    meshData->currentRange = current;
    meshData->setOption(OrvMeshData::displayListBuilt, 0);
}

void OrvMesh::update(float dt) {
    OrvSceneObject::update(dt);
    // Grouping runs before the normals, and each flag is cleared only after its work has run.
    if (getFlag(ORV_FLAG_MATERIALS_DIRTY) == 1) {
        sortFacesByMaterial();
        setFlag(ORV_FLAG_MATERIALS_DIRTY, 0);
    }
    if (getFlag(ORV_FLAG_NORMALS_DIRTY) == 1) {
        recomputeNormals();
        setFlag(ORV_FLAG_NORMALS_DIRTY, 0);
    }
}

void OrvMesh::render(float dt) {
    OrvSceneObject::render(dt);
    // When drawFrom returns true, the batch has drawn this mesh and nothing below runs.
    if (staticBatch != nullptr && staticBatch->drawFrom(this)) {
        return;
    }
    // The records are read after the matrix calls below; loading them meanwhile
    // keeps large scenes from waiting on memory (see orv_prefetch.h). A
    // batched mesh reads neither.
    orvPrefetch(meshData, sizeof(OrvMeshData));
    orvPrefetch(renderState, sizeof(OrvRenderState));
    OrvRenderer* renderer = OrvRenderer::getInstance();
    if (getFlag(ORV_FLAG_DRAW) != 1 || renderer == nullptr || meshData == nullptr) {
        return;
    }
    loadObjectMatrix(renderer);
    beginNormalScaling(renderer);
    orvPrefetch(meshData->materialRanges, rangeCount * sizeof(OrvMaterialRange));
    const bool buffers = meshData->options[OrvMeshData::bufferObjects] == 1;
    int materialCount = 0;
    if (renderState != nullptr) {
        renderState->apply();
        materialCount = renderState->getMaterialCount();
    }
    if (buffers) {
        renderer->setVertexBuffers(meshData);
    } else {
        renderer->setVertexArrays(meshData);
    }
    // With 5 ranges from the last grouping and 3 materials now listed, only ranges 0, 1 and 2 are
    // drawn.
    const int ranges = materialCount < rangeCount ? materialCount : rangeCount;
    OrvMaterialMgr* materials = OrvMaterialMgr::getInstance();
    for (int range = 0; range < ranges; ++range) {
        // A material the manager no longer knows is skipped.
        OrvMaterial* material = materials->findById(meshData->materialRanges[range].materialId);
        if (material != nullptr) {
            // Colours, shader and textures are set in that order and undone in reverse around each
            // range, so no range keeps another's shader or texture bindings.
            material->apply();
            material->bindShader();
            material->bindTextures();
            drawRange(range);
            material->unbindTextures();
            material->unbindShader();
        }
    }
    if (buffers) {
        renderer->unsetVertexBuffers(meshData);
    } else {
        renderer->unsetVertexArrays(meshData);
    }
    endNormalScaling(renderer);
}

void OrvMesh::drawRange(int range) {
    if (meshData == nullptr || range < 0 || range >= rangeCount) {
        OrvLog::getInstance()->write(
            OrvLog::WARNING, "OrvMesh::drawRange(): mesh %s has no range %d.", getName(), range);
        return;
    }
    OrvMaterialRange& current = meshData->materialRanges[range];
    // The renderer calls below take only meshData, so the range reaches them through firstFace,
    // lastFace and currentRange.
    meshData->firstFace = current.firstFace;
    meshData->lastFace = current.lastFace;
    meshData->currentRange = range;
    OrvRenderer* renderer = OrvRenderer::getInstance();
    const int32_t* options = meshData->options;
    if (renderer == nullptr) {
        return;
    }
    // The paths are tried in order: vertex arrays (buffer objects or client arrays), then display
    // lists, then immediate mode. A record with none of these options set draws nothing.
    if (options[OrvMeshData::vertexArrays] == 1) {
        if (options[OrvMeshData::bufferObjects] == 1) {
            renderer->drawElementsVBO(meshData);
        } else {
            renderer->drawElements(meshData);
        }
    } else if (options[OrvMeshData::displayList] == 1) {
        // Each range keeps its own list, compiled the first time it is drawn.
        if (current.displayList == 0) {
            renderer->compileDisplayList(meshData);
            meshData->setOption(OrvMeshData::displayListBuilt, 1);
        }
        renderer->callDisplayList(meshData);
    } else if (options[OrvMeshData::immediateMode] == 1) {
        renderer->drawImmediate(meshData);
    }
}

void OrvMesh::geometryReplaced() {
    // The bounds are marked stale at once; regrouping and normals wait for the next update.
    localBoundsChanged();
    setFlag(ORV_FLAG_MATERIALS_DIRTY, 1);
    setFlag(ORV_FLAG_NORMALS_DIRTY, 1);
}

void OrvMesh::createTorus(float majorRadius, float minorRadius, int segments) {
    if (meshData != nullptr) {
        // The old record is emptied first, because its GPU objects, lists and ranges belong to the
        // geometry being replaced.
        release();
        OrvMeshGeometry::createTorus(meshData, majorRadius, minorRadius, segments);
        geometryReplaced();
    }
}

void OrvMesh::createPlane(float width, float depth, int segmentsX, int segmentsZ) {
    if (meshData != nullptr) {
        release();
        OrvMeshGeometry::createPlane(meshData, width, depth, segmentsX, segmentsZ);
        geometryReplaced();
    }
}

void OrvMesh::createBox(float width, float height, float depth, int pointsX, int pointsY,
                        int pointsZ) {
    if (meshData != nullptr) {
        release();
        OrvMeshGeometry::createBox(meshData, width, height, depth, pointsX, pointsY, pointsZ);
        geometryReplaced();
    }
}

void OrvMesh::computeNormals() {
    // Unlike update, this leaves ORV_FLAG_NORMALS_DIRTY as it stands, so a pending update computes
    // the normals again.
    recomputeNormals();
}

void OrvMesh::recomputeNormals() {
    if (meshData != nullptr) {
        // New normals count as a geometry change: the box is recomputed, the lists are deleted and
        // the batch is marked stale.
        localBoundsChanged();
        OrvMeshGeometry::computeNormals(meshData);
        releaseDisplayLists();
        staticChanged();
    }
}

void OrvMesh::sortFacesByMaterial() {
    if (meshData == nullptr) {
        return;
    }
    // The lists were compiled for the ranges about to be replaced.
    releaseDisplayLists();
    // The listed materials become their node ids, in list order. groupByMaterial builds the ranges
    // from these ids and returns how many it made.
    const int count = renderState != nullptr ? renderState->getMaterialCount() : 0;
    int32_t* ids = count > 0 ? ORV_NEW int32_t[count] : nullptr;
    // On this early return, rangeCount keeps the previous grouping.
    if (count > 0 && ids == nullptr) {
        OrvLog::getInstance()->write(
            OrvLog::WARNING, "OrvMesh::sortFacesByMaterial(): mesh %s: out of memory.", getName());
        return;
    }
    for (int i = 0; i < count; ++i) {
        ids[i] = renderState->getMaterial(i)->getId();
    }
    rangeCount = OrvMeshGeometry::groupByMaterial(meshData, ids, count);
    staticChanged();
    if (ids != nullptr) {
        ORV_DELETE_ARRAY(ids);
    }
}

// Kept from one change of the geometry to the next, so that a culled mesh
// reads its own fields and not its vertices.
const OrvBounds* OrvMesh::getLocalBounds() {
    // A box from setLocalBounds takes precedence and is never recomputed.
    if (hasOwnBounds) {
        return &ownBounds;
    }
    if (!boundsStale) {
        return &computedBounds;
    }
    // The box is rebuilt from every vertex position. With no positions array or no vertices it
    // stays empty, and the pointer is still valid.
    boundsStale = false;
    computedBounds.setEmpty();
    const OrvFloat4* positions =
        meshData != nullptr ? meshData->attributes[OrvMeshData::POSITIONS] : nullptr;
    const uint32_t count = positions != nullptr ? meshData->vertexCount : 0;
    for (uint32_t v = 0; v < count; ++v) {
        computedBounds.addPoint(positions[v][0], positions[v][1], positions[v][2]);
    }
    return &computedBounds;
}

void OrvMesh::setLocalBounds(const OrvBounds* bounds) {
    // In both cases the transform's world box is marked stale, because the local box it was built
    // from may have changed.
    hasOwnBounds = bounds != nullptr;
    if (bounds != nullptr) {
        ownBounds = *bounds;
    }
    transform.markBoundsStale();
}

// The world box kept beside the matrix, and those of the groups above,
// were taken from the old box.
void OrvMesh::localBoundsChanged() {
    boundsStale = true;
    transform.markBoundsStale();
}

// The materials are looked at again only after some material's program or
// some material list changed: a culled mesh then costs no look at memory
// beyond its own.
bool OrvMesh::isCullable() {
    // A mesh with an uncullable child is never culled, whatever its own box.
    if (!childrenCullable()) {
        return false;
    }
    if (hasOwnBounds) {
        return true;
    }
    // Example: with programCheck at 7 and the count still 7, the cached answer stands. Once a
    // material's shader changes, the count reads 8 and the list is walked again.
    const uint32_t changes = OrvMaterial::getProgramChanges();
    if (!programKnown || programCheck != changes) {
        programmed = drawsWithProgram();
        programCheck = changes;
        programKnown = true;
    }
    return !programmed;
}

bool OrvMesh::drawsWithProgram() {
    const int count = renderState != nullptr ? renderState->getMaterialCount() : 0;
    for (int i = 0; i < count; ++i) {
        // One listed material with a shader is enough, whether or not its range has any faces.
        if (renderState->getMaterial(i)->getGpuShader() != nullptr) {
            return true;
        }
    }
    return false;
}

// The ray is carried into the mesh's own space, where the triangles are:
// along it the parameter stays the world distance, since the world ray's
// direction has length 1 and the matrix is affine.
bool OrvMesh::intersectRay(const OrvRay& ray, OrvPickHit* nearest) {
    if (getFlag(ORV_FLAG_DRAW) != 1 || meshData == nullptr ||
        meshData->attributes[OrvMeshData::POSITIONS] == nullptr) {
        return false;
    }
    transform.update();
    const glm::mat4 world = glm::make_mat4(transform.matrix.m);
    // A singular matrix, such as one with a scale of 0 on an axis, has no inverse, so the mesh
    // cannot be hit.
    if (glm::determinant(world) == 0.0f) {
        return false;
    }
    const glm::mat4 toLocal = glm::inverse(world);
    // The origin is a point (w 1) and takes the translation; the direction is a vector (w 0) and
    // does not.
    const glm::vec3 origin(toLocal * glm::vec4(ray.origin.x, ray.origin.y, ray.origin.z, 1.0f));
    const glm::vec3 direction(toLocal *
                              glm::vec4(ray.direction.x, ray.direction.y, ray.direction.z, 0.0f));
    // With a render state, the ranges are capped at its material count, as in render. Without one,
    // every range of the last grouping is tried.
    const int ranges = renderState != nullptr && renderState->getMaterialCount() < rangeCount
                           ? renderState->getMaterialCount()
                           : rangeCount;
    OrvMaterialMgr* materials = OrvMaterialMgr::getInstance();
    bool hit = false;
    for (int range = 0; range < ranges; ++range) {
        const OrvMaterialRange& drawn = meshData->materialRanges[range];
        if (materials->findById(drawn.materialId) != nullptr) {
            // The call sits first in the ||, so it runs for every range even after hit is true.
            hit = intersectFaces(meshData, origin, direction, drawn.firstFace, drawn.lastFace,
                                 nearest) ||
                  hit;
        }
    }
    if (hit) {
        nearest->mesh = this;
        // The point is rebuilt in world space from the world ray, since the local parameter equals
        // the world distance.
        nearest->point.set(ray.origin.x + nearest->distance * ray.direction.x,
                           ray.origin.y + nearest->distance * ray.direction.y,
                           ray.origin.z + nearest->distance * ray.direction.z, 1.0f);
    }
    return hit;
}

void OrvMesh::setMaterial(const char* name, int firstFace, int lastFace) {
    if (name != nullptr) {
        // getMaterial may create and list a new material; when it returns null, the overload below
        // ignores it.
        setMaterial(OrvMaterialMgr::getInstance()->getMaterial(name), firstFace, lastFace);
    }
}

void OrvMesh::setMaterial(OrvMaterial* material, int firstFace, int lastFace) {
    if (material == nullptr || meshData == nullptr) {
        return;
    }
    const int64_t faceCount = meshData->faceCount;
    // faceCount is 64-bit, so the comparisons and the face loop below run in 64 bits.
    if (firstFace < 0 || firstFace >= faceCount) {
        OrvLog::getInstance()->write(OrvLog::WARNING,
                                     "OrvMesh::setMaterial(): mesh %s has no face %d (%lld faces).",
                                     getName(), firstFace, static_cast<long long>(faceCount));
        return;
    }
    // A lastFace equal to firstFace, -1 or past the end runs to the last face.
    const bool bounded = lastFace != -1 && firstFace < lastFace && lastFace < faceCount;
    const int64_t end = bounded ? lastFace : faceCount - 1;
    // Grouping takes its ids from the render state's list, so the material is added to it, once.
    if (renderState != nullptr && renderState->hasMaterial(material) == 0) {
        renderState->addMaterial(material);
    }
    for (int64_t face = firstFace; face <= end; ++face) {
        meshData->faceMaterialIds[face] = material->getId();
    }
    // The ranges are rebuilt at the next update; until then, render draws the old grouping.
    setFlag(ORV_FLAG_MATERIALS_DIRTY, 1);
}
