// Allocation and release of the mesh record's arrays. Counts are checked in 64
// bits before anything is allocated, so geometry too large to draw leaves the
// record empty instead of wrapping a size.
#include "render/orv_mesh_data.h"

#include <cstdint>
#include <cstring>

#include "core/orv_log.h"
#include "core/orv_memory_allocator.h"
#include "render/orv_mesh_geometry.h"

namespace {
// 16-bit indices address at most this many vertices, and hold at most this
// many triangles.
constexpr int64_t kMax16BitVertices = 65535;
constexpr int64_t kMax16BitFaces = 65535;

// Takes the pointer by reference so the caller's field is nulled too; calling it again on a
// released field does nothing.
template <typename T>
void releaseArray(T*& array) {
    if (array != nullptr) {
        ORV_DELETE_ARRAY(array);
        array = nullptr;
    }
}

// Sets only the fourth float of each element; the first three keep whatever the allocation gave
// them.
void fillUnitW(OrvFloat4* elements, int64_t count) {
    for (int64_t i = 0; i < count; ++i) {
        elements[i][3] = 1.0f;
    }
}
}  // namespace

// The index is returned whether or not it was in range and stored.
int OrvMeshData::setOption(int index, int value) {
    if (index >= 0 && index < kOptionCount) {
        options[index] = value;
    }
    return index;
}

void OrvMeshData::reset() {
    vertexCount = 0;
    std::memset(attributes, 0, sizeof(attributes));
    faceCount = 0;
    indexFormat = INDICES_32;
    indices16 = nullptr;
    indices32 = nullptr;
    faceMaterialIds = nullptr;
    faceNormals = nullptr;
    drawIndices32 = nullptr;
    drawIndices16 = nullptr;
    firstFace = 0;
    lastFace = 0;
    materialRanges = nullptr;
    currentRange = 0;

    // Option 6 (displayListBuilt) is deliberately not written, so a record keeps it across
    // reset().
    options[shortIndices] = 1;
    options[colorArray] = 1;
    options[normalArray] = 1;
    options[reservedOption] = 1;
    options[immediateMode] = 0;
    options[displayList] = 0;
    options[vertexArrays] = 1;
    options[plainDrawElements] = 1;
    options[bufferObjects] = 0;

    std::memset(vertexBufferIds, 0, sizeof(vertexBufferIds));
    std::memset(attributeDirty, 0, sizeof(attributeDirty));
    std::memset(vertexBufferUsage, 0, sizeof(vertexBufferUsage));
    indexBufferId = 0;
    indicesDirty = 0;
    indexBufferUsage = 0;
    std::memset(name, 0, sizeof(name));
}

void OrvMeshData::allocVertices(int32_t count, uint32_t arrays) {
    // The old vertex arrays are freed first, so even a refused count leaves none behind.
    releaseVertexArrays();
    if (count < 0) {
        OrvLog::getInstance()->write(OrvLog::WARNING,
                                     "OrvMeshData::allocVertices(): mesh [%s] refused %d vertices.",
                                     name, count);
        releaseArrays();
        return;
    }
    // A record without positions draws nothing, so they are always there.
    arrays |= 1u << POSITIONS;
    for (int i = 0; i < kAttributeCount; ++i) {
        if ((arrays & (1u << i)) == 0) {
            continue;
        }
        attributes[i] = ORV_NEW OrvFloat4[count];
        attributeDirty[i] = 1;
        // All or nothing: a record missing an array it asked for would be
        // read through it by whoever fills or draws it.
        if (attributes[i] == nullptr) {
            // outOfMemory frees every array, including the attributes allocated earlier in this
            // loop and the triangles, so no partial record survives.
            outOfMemory("allocVertices", "vertices", count);
            return;
        }
        fillUnitW(attributes[i], count);
    }
    // Set only after every array succeeded; on any failure it stays 0 from releaseVertexArrays().
    vertexCount = static_cast<uint32_t>(count);
}

void OrvMeshData::allocFaces(int32_t count) {
    releaseFaceArrays();
    // The cast is safe because a negative count has already failed the first test.
    if (count < 0 || static_cast<uint64_t>(count) > OrvMeshGeometry::kMaxFaces) {
        OrvLog::getInstance()->write(OrvLog::WARNING,
                                     "OrvMeshData::allocFaces(): mesh [%s] refused %d triangles.",
                                     name, count);
        releaseArrays();
        return;
    }
    faceCount = static_cast<uint32_t>(count);
    // Three indices per triangle, e.g. 1000 triangles give 3000 indices.
    const int64_t indexCount = 3 * static_cast<int64_t>(count);
    // vertexCount comes from allocVertices(), which is why the vertices must be allocated first:
    // 65535 triangles over 70000 vertices take 32-bit indices.
    if (options[shortIndices] == 1 && count <= kMax16BitFaces && vertexCount <= kMax16BitVertices) {
        indices16 = ORV_NEW uint16_t[indexCount];
        drawIndices16 = indices16;
        indexFormat = INDICES_16;
    } else {
        indices32 = ORV_NEW uint32_t[indexCount];
        drawIndices32 = indices32;
        indexFormat = INDICES_32;
    }
    faceMaterialIds = ORV_NEW int32_t[count];
    faceNormals = ORV_NEW OrvFloat4[count];
    // indexArray() looks at the array indexFormat names, which the branch above has just set.
    if (indexArray() == nullptr || faceMaterialIds == nullptr || faceNormals == nullptr) {
        outOfMemory("allocFaces", "triangles", count);
        return;
    }
    fillUnitW(faceNormals, count);
    firstFace = 0;
    // With count 0, lastFace is -1, below firstFace, so the single range draws nothing.
    lastFace = count - 1;
}

void OrvMeshData::outOfMemory(const char* operation, const char* what, int32_t count) {
    OrvLog::getInstance()->write(
        OrvLog::WARNING, "OrvMeshData::%s(): mesh [%s] out of memory for %d %s, mesh left empty.",
        operation, name, count, what);
    releaseArrays();
}

void OrvMeshData::releaseArrays() {
    releaseVertexArrays();
    releaseFaceArrays();
    // currentRange is not reset here, so it may name a range that no longer exists.
    releaseArray(materialRanges);
}

void OrvMeshData::releaseVertexArrays() {
    vertexCount = 0;
    for (int i = 0; i < kAttributeCount; ++i) {
        releaseArray(attributes[i]);
    }
}

void OrvMeshData::releaseFaceArrays() {
    faceCount = 0;
    releaseArray(indices16);
    releaseArray(indices32);
    releaseArray(faceMaterialIds);
    releaseArray(faceNormals);
    // These pointed into the index arrays just freed, so they are cleared rather than left
    // dangling.
    drawIndices32 = nullptr;
    drawIndices16 = nullptr;
    firstFace = 0;
    lastFace = 0;
}
