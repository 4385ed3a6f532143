// Building, checking and drawing one static batch. Counts are summed in 64
// bits and checked against what one mesh record can hold before anything is
// allocated. Each member's vertices are packed with what the batch sends,
// welded and its triangles ordered for the vertex cache by meshoptimizer;
// 16-bit indices serve every part of at most 65,535 vertices.
#include "scene/orv_static_batch.h"

#include <meshoptimizer.h>

#include <cmath>
#include <cstdio>
#include <cstring>

#include "core/orv_log.h"
#include "core/orv_memory_allocator.h"
#include "core/orv_prefetch.h"
#include "render/orv_mesh_data.h"
#include "render/orv_mesh_geometry.h"
#include "render/orv_renderer.h"
#include "scene/orv_material.h"
#include "scene/orv_material_mgr.h"
#include "scene/orv_mesh.h"
#include "scene/orv_static_batches.h"

namespace {

const float kIdentity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
// 16-bit indices reach this many vertices from a draw's first one.
constexpr uint32_t kMax16BitVertices = 65535;
constexpr int kPositionFloats = 3;
constexpr int kNormalFloats = 3;
constexpr int kColorFloats = 4;
constexpr int kTexCoordFloats = 2;

bool isIdentity(const float* m) {
    return std::memcmp(m, kIdentity, sizeof(kIdentity)) == 0;
}

// Bit n set for each unit the material has a texture on.
uint32_t texturedUnits(const OrvMaterial* material) {
    uint32_t units = 0;
    for (int unit = 0; unit < OrvMaterial::kTextureSlots; ++unit) {
        units |= material->getTexture(unit) != nullptr ? 1u << unit : 0u;
    }
    return units;
}

// The matrix only moves: normals pass unchanged, without a rounding step,
// and a position only gains the translation, as the full product would give.
bool isTranslation(const float* m) {
    for (int at = 0; at < 12; ++at) {
        if (m[at] != kIdentity[at]) {
            return false;
        }
    }
    return m[15] == 1.0f;
}

void transformPoint(const float* m, const float* p, float* out) {
    for (int row = 0; row < 4; ++row) {
        out[row] = m[row] * p[0] + m[4 + row] * p[1] + m[8 + row] * p[2] + m[12 + row] * p[3];
    }
}

// The inverse transpose of the upper 3 x 3, as cofactors: scaling by the
// determinant does not matter, since the normal is normalised afterwards,
// but its sign does. A mirroring matrix has a negative determinant, and its
// cofactors alone would turn every normal inwards, where GL, transforming the
// normals of the mesh drawn on its own, keeps them facing out.
void normalMatrix(const float* m, float* n) {
    auto at = [m](int row, int column) { return m[4 * column + row]; };
    for (int row = 0; row < 3; ++row) {
        for (int column = 0; column < 3; ++column) {
            const int r1 = (row + 1) % 3, r2 = (row + 2) % 3;
            const int c1 = (column + 1) % 3, c2 = (column + 2) % 3;
            n[3 * row + column] = at(r1, c1) * at(r2, c2) - at(r1, c2) * at(r2, c1);
        }
    }
    const float determinant = at(0, 0) * n[0] + at(0, 1) * n[1] + at(0, 2) * n[2];
    if (determinant < 0.0f) {
        for (int k = 0; k < 9; ++k) {
            n[k] = -n[k];
        }
    }
}

// A zero normal stays zero: normalising it would invent a direction.
void transformNormal(const float* n, const float* in, float* out) {
    float length = 0.0f;
    for (int row = 0; row < 3; ++row) {
        out[row] = n[3 * row] * in[0] + n[3 * row + 1] * in[1] + n[3 * row + 2] * in[2];
        length += out[row] * out[row];
    }
    if (length > 0.0f) {
        const float scale = 1.0f / std::sqrt(length);
        for (int row = 0; row < 3; ++row) {
            out[row] *= scale;
        }
    }
    out[3] = in[3];
}

// Fixed-function lighting reads the normals and not the colours (the
// renderer keeps GL_COLOR_MATERIAL off); unlit drawing reads the colours and
// not the normals. A GPU program may read either.
bool sendsNormals(const OrvStaticBatchKey& key) {
    const bool lit = key.states[OrvRenderer::STATE_LIGHTING] == 1;
    return key.normalArray == 1 && (lit || key.programMaterialId != 0);
}

bool sendsColors(const OrvStaticBatchKey& key) {
    const bool lit = key.states[OrvRenderer::STATE_LIGHTING] == 1;
    return key.colorArray == 1 && (!lit || key.programMaterialId != 0);
}

// A mesh without an array the batch would send draws on its own, as its
// record allows.
bool hasSentArrays(const OrvMeshData* data, const OrvStaticBatchKey& key) {
    if (!data->hasAttribute(OrvMeshData::POSITIONS) ||
        (sendsNormals(key) && !data->hasAttribute(OrvMeshData::NORMALS)) ||
        (sendsColors(key) && !data->hasAttribute(OrvMeshData::COLORS))) {
        return false;
    }
    for (int unit = 0; unit < OrvPackedMesh::kTexCoordSets; ++unit) {
        if ((key.textureUnits & (1u << unit)) != 0 &&
            !data->hasAttribute(OrvMeshData::TEXCOORDS0 + unit)) {
            return false;
        }
    }
    return true;
}

// Three floats of a position: w divides out, as GL's own projection would.
void storePosition(const float* p, float* out) {
    const float scale = p[3] != 0.0f && p[3] != 1.0f ? 1.0f / p[3] : 1.0f;
    out[0] = p[0] * scale;
    out[1] = p[1] * scale;
    out[2] = p[2] * scale;
}

}  // namespace

bool OrvStaticBatchKey::operator==(const OrvStaticBatchKey& other) const {
    return std::memcmp(states, other.states, sizeof(states)) == 0 &&
           colorArray == other.colorArray && normalArray == other.normalArray &&
           programMaterialId == other.programMaterialId && textureUnits == other.textureUnits;
}

bool OrvStaticBatch::keyOf(OrvMesh* mesh, OrvStaticBatchKey* key) {
    const OrvMeshData* data = mesh->getMeshData();
    if (mesh->isStatic() != 1 || mesh->getStaticBatch() != nullptr || data == nullptr ||
        mesh->getRenderState() == nullptr || data->options[OrvMeshData::vertexArrays] != 1) {
        return false;
    }
    std::memcpy(key->states, mesh->getRenderState()->getStates(), sizeof(key->states));
    key->colorArray = data->options[OrvMeshData::colorArray];
    key->normalArray = data->options[OrvMeshData::normalArray];
    key->programMaterialId = 0;
    key->textureUnits = 0;
    OrvMaterialMgr* materials = OrvMaterialMgr::getInstance();
    // Every range is looked at, past the first one with a program too: a
    // blended or masked range keeps the mesh out, since its faces must not be
    // merged into opaque ones.
    for (int32_t range = 0; range < mesh->getRangeCount(); ++range) {
        const OrvMaterial* material = materials->findById(data->materialRanges[range].materialId);
        if (material == nullptr) {
            continue;
        }
        if (material->getAlphaMode() != OrvRenderer::ALPHA_OPAQUE) {
            return false;
        }
        key->textureUnits |= texturedUnits(material);
        if (key->programMaterialId == 0 && material->getGpuShader() != nullptr) {
            key->programMaterialId = material->getId();
        }
    }
    return hasSentArrays(data, *key) &&
           (key->programMaterialId == 0 || isIdentity(mesh->getTransform()->matrix.m));
}

OrvStaticBatch::OrvStaticBatch(const OrvStaticBatches* owner, const OrvStaticBatchKey& key,
                               int32_t capacity)
    : owner(owner),
      key(key),
      members(nullptr),
      memberCount(0),
      memberCapacity(0),
      ranges(nullptr),
      rangeCount(0),
      parts(nullptr),
      partCount(0),
      draws(nullptr),
      drawCount(0),
      faceCount(0),
      stale(false),
      drawPending(false),
      culled(false) {
    members = capacity > 0 ? ORV_NEW Member[capacity] : nullptr;
    memberCapacity = members != nullptr ? capacity : 0;
    packed.reset();
}

OrvStaticBatch::~OrvStaticBatch() {
    releaseMembers(nullptr);
    releaseRecord();
    if (members != nullptr) {
        ORV_DELETE_ARRAY(members);
    }
}

void OrvStaticBatch::add(OrvMesh* mesh) {
    // A mesh listed twice in the scene is taken once.
    if (memberCount >= memberCapacity || mesh->getStaticBatch() != nullptr) {
        return;
    }
    Member& member = members[memberCount];
    member.mesh = mesh;
    member.renderState = mesh->getRenderState();
    mesh->joinStaticBatch(this, memberCount);
    ++memberCount;
}

void OrvStaticBatch::snapshot(Member& member) {
    OrvMesh* mesh = member.mesh;
    std::memcpy(member.matrix, mesh->getTransform()->matrix.m, sizeof(member.matrix));
    std::memcpy(member.states, member.renderState->getStates(), sizeof(member.states));
    member.draw = mesh->getFlag(ORV_FLAG_DRAW);
    member.materialCount = member.renderState->getMaterialCount();
    member.firstVertex = -1;
}

int32_t OrvStaticBatch::drawnRanges(const Member& member) {
    if (member.mesh == nullptr || member.draw != 1) {
        return 0;
    }
    const int32_t built = member.mesh->getRangeCount();
    return member.materialCount < built ? member.materialCount : built;
}

// What one build needs only while it runs: one member's packed vertices and
// remap table, and every member's triangles as welded indices of its own.
struct OrvStaticBatch::Scratch {
    Scratch(uint32_t largest, int32_t stride, uint64_t faces)
        : vertices(largest > 0 ? ORV_NEW float[static_cast<size_t>(largest) * stride] : nullptr),
          remap(largest > 0 ? ORV_NEW uint32_t[largest] : nullptr),
          indices(faces > 0 ? ORV_NEW uint32_t[3 * faces] : nullptr),
          allocated((largest == 0 || (vertices != nullptr && remap != nullptr)) &&
                    (faces == 0 || indices != nullptr)) {}
    ~Scratch() {
        if (vertices != nullptr) {
            ORV_DELETE_ARRAY(vertices);
        }
        if (remap != nullptr) {
            ORV_DELETE_ARRAY(remap);
        }
        if (indices != nullptr) {
            ORV_DELETE_ARRAY(indices);
        }
    }
    Scratch(const Scratch&) = delete;
    Scratch& operator=(const Scratch&) = delete;

    float* vertices;
    uint32_t* remap;
    uint32_t* indices;
    bool allocated;
};

bool OrvStaticBatch::build() {
    releaseRecord();
    stale = false;
    uint64_t vertices = 0;
    uint64_t faces = 0;
    uint32_t largest = 0;
    if (!countGeometry(&vertices, &faces, &largest)) {
        return false;
    }
    if (vertices > OrvMeshGeometry::kMaxVertices || faces > OrvMeshGeometry::kMaxFaces) {
        OrvLog::getInstance()->write(OrvLog::WARNING,
                                     "OrvStaticBatch::build(): %llu vertices and %llu triangles "
                                     "are too many for one batch; its meshes draw one by one.",
                                     static_cast<unsigned long long>(vertices),
                                     static_cast<unsigned long long>(faces));
        return false;
    }
    chooseLayout();
    bool built = allocate(vertices, faces);
    if (built) {
        Scratch scratch(largest, packed.stride, faces);
        built = scratch.allocated && weldMembers(scratch) && allocateIndices();
        if (built) {
            fillIndices(scratch);
        }
    }
    if (!built) {
        OrvLog::getInstance()->write(OrvLog::WARNING,
                                     "OrvStaticBatch::build(): out of memory for %llu vertices "
                                     "and %llu triangles; its meshes draw one by one.",
                                     static_cast<unsigned long long>(vertices),
                                     static_cast<unsigned long long>(faces));
        releaseRecord();
        return false;
    }
    faceCount = static_cast<uint32_t>(faces);
    for (uint32_t v = 0; v < packed.vertexCount; ++v) {
        const float* p = packed.vertices + static_cast<size_t>(v) * packed.stride;
        bounds.addPoint(p[0], p[1], p[2]);
    }
    return true;
}

bool OrvStaticBatch::drawsRange(const OrvMeshData* source, const OrvMaterialRange& own) {
    return own.firstFace >= 0 && own.lastFace >= own.firstFace &&
           static_cast<uint32_t>(own.lastFace) < source->faceCount &&
           OrvMaterialMgr::getInstance()->findById(own.materialId) != nullptr;
}

// Takes each member's snapshot, sums what the members draw one by one and
// lists the materials in the order they are first drawn.
bool OrvStaticBatch::countGeometry(uint64_t* vertices, uint64_t* faces, uint32_t* largest) {
    uint64_t rangeTotal = 0;
    for (int32_t m = 0; m < memberCount; ++m) {
        if (members[m].mesh != nullptr) {
            snapshot(members[m]);
            rangeTotal += static_cast<uint64_t>(drawnRanges(members[m]));
        }
    }
    ranges = rangeTotal > 0 ? ORV_NEW Range[rangeTotal] : nullptr;
    if (rangeTotal > 0 && ranges == nullptr) {
        OrvLog::getInstance()->write(OrvLog::WARNING,
                                     "OrvStaticBatch::build(): out of memory for %llu ranges; its "
                                     "meshes draw one by one.",
                                     static_cast<unsigned long long>(rangeTotal));
        return false;
    }
    for (int32_t m = 0; m < memberCount; ++m) {
        Member& member = members[m];
        const OrvMeshData* source = member.mesh != nullptr ? member.mesh->getMeshData() : nullptr;
        uint64_t memberFaces = 0;
        for (int32_t r = 0; r < drawnRanges(member); ++r) {
            // Ranges whose material the manager no longer knows are skipped,
            // as the mesh's own render skips them.
            const OrvMaterialRange& own = source->materialRanges[r];
            if (!drawsRange(source, own)) {
                continue;
            }
            memberFaces += static_cast<uint64_t>(own.lastFace - own.firstFace + 1);
            if (rangeSlot(own.materialId) < 0) {
                OrvMaterial* material = OrvMaterialMgr::getInstance()->findById(own.materialId);
                ranges[rangeCount++] = {own.materialId, material->getGpuShader(), material, 0, 0};
            }
        }
        if (memberFaces > 0 && source->vertexCount > 0) {
            member.firstVertex = static_cast<int64_t>(*vertices);
            *vertices += source->vertexCount;
            *faces += memberFaces;
            *largest = source->vertexCount > *largest ? source->vertexCount : *largest;
        }
    }
    return true;
}

int32_t OrvStaticBatch::rangeSlot(int32_t materialId) const {
    for (int32_t r = 0; r < rangeCount; ++r) {
        if (ranges[r].materialId == materialId) {
            return r;
        }
    }
    return -1;
}

// Positions first, then whatever else the draws read.
void OrvStaticBatch::chooseLayout() {
    int32_t floats = kPositionFloats;
    auto place = [&floats](bool carried, int32_t size) {
        if (!carried) {
            return OrvPackedMesh::kAbsent;
        }
        floats += size;
        return floats - size;
    };
    packed.normalOffset = place(sendsNormals(key), kNormalFloats);
    packed.colorOffset = place(sendsColors(key), kColorFloats);
    for (int unit = 0; unit < OrvPackedMesh::kTexCoordSets; ++unit) {
        packed.texCoordOffsets[unit] =
            place((key.textureUnits & (1u << unit)) != 0, kTexCoordFloats);
    }
    packed.stride = floats;
}

// Room for every vertex before welding; the welded ones fill its start.
bool OrvStaticBatch::allocate(uint64_t vertices, uint64_t faces) {
    std::snprintf(packed.name, sizeof(packed.name), "static_batch_%d",
                  memberCount > 0 && members[0].mesh != nullptr ? members[0].mesh->getId() : 0);
    const uint64_t floats = vertices * static_cast<uint64_t>(packed.stride);
    packed.vertices = floats > 0 ? ORV_NEW float[floats] : nullptr;
    parts = memberCount > 0 ? ORV_NEW Part[memberCount] : nullptr;
    return (floats == 0 || packed.vertices != nullptr) && (memberCount == 0 || parts != nullptr) &&
           (faces == 0 || rangeCount > 0);
}

// Member by member: its vertices packed as the batch sends them, the equal
// ones welded, the rest copied behind the members before it.
bool OrvStaticBatch::weldMembers(Scratch& scratch) {
    const size_t vertexSize = static_cast<size_t>(packed.stride) * sizeof(float);
    uint64_t indexCursor = 0;
    for (int32_t m = 0; m < memberCount; ++m) {
        Member& member = members[m];
        if (member.firstVertex < 0) {
            continue;
        }
        const uint32_t sourceVertices = member.mesh->getMeshData()->vertexCount;
        packMember(member, scratch.vertices);
        uint32_t* own = scratch.indices + indexCursor;
        const uint32_t indexCount = gatherIndices(member, own);
        const size_t unique = meshopt_generateVertexRemap(
            scratch.remap, own, indexCount, scratch.vertices, sourceVertices, vertexSize);
        member.firstVertex = packed.vertexCount;
        member.vertexCount = static_cast<uint32_t>(unique);
        member.firstIndex = indexCursor;
        meshopt_remapVertexBuffer(packed.vertices + packed.vertexCount * packed.stride,
                                  scratch.vertices, sourceVertices, vertexSize, scratch.remap);
        meshopt_remapIndexBuffer(own, own, indexCount, scratch.remap);
        addToPart(m, member.vertexCount);
        packed.vertexCount += member.vertexCount;
        indexCursor += indexCount;
    }
    packed.verticesDirty = 1;
    return true;
}

void OrvStaticBatch::packMember(const Member& member, float* out) const {
    const OrvMeshData* source = member.mesh->getMeshData();
    OrvFloat4* const* from = source->attributes;
    const bool moves = isTranslation(member.matrix);
    float normalRows[9];
    normalMatrix(member.matrix, normalRows);
    for (uint32_t v = 0; v < source->vertexCount; ++v) {
        float* to = out + static_cast<size_t>(v) * packed.stride;
        float point[4];
        transformPoint(member.matrix, from[OrvMeshData::POSITIONS][v], point);
        storePosition(point, to);
        if (packed.normalOffset != OrvPackedMesh::kAbsent) {
            float normal[4];
            if (moves) {
                std::memcpy(normal, from[OrvMeshData::NORMALS][v], sizeof(normal));
            } else {
                transformNormal(normalRows, from[OrvMeshData::NORMALS][v], normal);
            }
            std::memcpy(to + packed.normalOffset, normal, kNormalFloats * sizeof(float));
        }
        if (packed.colorOffset != OrvPackedMesh::kAbsent) {
            std::memcpy(to + packed.colorOffset, from[OrvMeshData::COLORS][v],
                        kColorFloats * sizeof(float));
        }
        for (int unit = 0; unit < OrvPackedMesh::kTexCoordSets; ++unit) {
            if (packed.texCoordOffsets[unit] != OrvPackedMesh::kAbsent) {
                std::memcpy(to + packed.texCoordOffsets[unit],
                            from[OrvMeshData::TEXCOORDS0 + unit][v],
                            kTexCoordFloats * sizeof(float));
            }
        }
    }
}

// The member's drawn triangles, range by range. A triangle with an index
// past the member's vertices becomes a point at its first vertex, which
// draws nothing, as a triangle with such an index draws nothing on its own.
uint32_t OrvStaticBatch::gatherIndices(const Member& member, uint32_t* out) const {
    const OrvMeshData* source = member.mesh->getMeshData();
    uint32_t count = 0;
    for (int32_t r = 0; r < drawnRanges(member); ++r) {
        const OrvMaterialRange& own = source->materialRanges[r];
        if (!drawsRange(source, own)) {
            continue;
        }
        for (int32_t f = own.firstFace; f <= own.lastFace; ++f) {
            uint32_t corner[3];
            bool inside = true;
            for (size_t k = 0; k < 3; ++k) {
                corner[k] = source->indexAt(3 * static_cast<size_t>(f) + k);
                inside = inside && corner[k] < source->vertexCount;
            }
            for (size_t k = 0; k < 3; ++k) {
                out[count++] = inside ? corner[k] : 0;
            }
        }
    }
    return count;
}

// A member starts a new part when its vertices would take the part past
// what 16-bit indices reach; a member larger than that is a part alone,
// with 32-bit indices.
void OrvStaticBatch::addToPart(int32_t member, uint32_t vertices) {
    Part* part = partCount > 0 ? &parts[partCount - 1] : nullptr;
    if (part == nullptr ||
        (part->vertexCount > 0 &&
         static_cast<uint64_t>(part->vertexCount) + vertices > kMax16BitVertices)) {
        part = &parts[partCount++];
        *part = {member, member, packed.vertexCount, 0, 0};
    }
    part->endMember = member + 1;
    part->vertexCount += vertices;
    part->faces += static_cast<uint64_t>(members[member].mesh->getMeshData()->faceCount);
}

// One draw per range and part at most; each part's indices as wide as it
// needs, every draw starting at a multiple of its index size.
bool OrvStaticBatch::allocateIndices() {
    const uint64_t drawsAtMost = static_cast<uint64_t>(rangeCount) * partCount;
    uint64_t bytes = 0;
    for (int32_t p = 0; p < partCount; ++p) {
        const uint64_t size = parts[p].vertexCount <= kMax16BitVertices ? 2 : 4;
        bytes += 3 * parts[p].faces * size;
    }
    bytes += 2 * drawsAtMost;
    draws = drawsAtMost > 0 ? ORV_NEW OrvPackedDraw[drawsAtMost] : nullptr;
    packed.indices = bytes > 0 ? ORV_NEW uint8_t[bytes] : nullptr;
    packed.indexBytes = packed.indices != nullptr ? bytes : 0;
    return (drawsAtMost == 0 || draws != nullptr) && (bytes == 0 || packed.indices != nullptr);
}

// Material by material, each member's triangles of that material in member
// order: within one draw the triangles meet the depth test in the order the
// meshes would draw them one by one.
void OrvStaticBatch::fillIndices(Scratch& scratch) {
    size_t byte = 0;
    for (int32_t r = 0; r < rangeCount; ++r) {
        ranges[r].firstDraw = drawCount;
        for (int32_t p = 0; p < partCount; ++p) {
            const Part& part = parts[p];
            const int32_t size = part.vertexCount <= kMax16BitVertices ? 2 : 4;
            byte = (byte + size - 1) / size * size;
            OrvPackedDraw draw = {part.firstVertex, part.vertexCount, byte, 0, size};
            for (int32_t m = part.firstMember; m < part.endMember; ++m) {
                if (members[m].firstVertex >= 0) {
                    const uint32_t base =
                        static_cast<uint32_t>(members[m].firstVertex) - part.firstVertex;
                    appendTriangles(members[m], ranges[r].materialId, scratch, base, &draw);
                }
            }
            if (draw.indexCount > 0) {
                draws[drawCount++] = draw;
                byte += static_cast<size_t>(draw.indexCount) * size;
            }
        }
        ranges[r].drawCount = drawCount - ranges[r].firstDraw;
    }
    packed.indicesDirty = 1;
}

// Each run of the member's triangles of that material is ordered for the
// vertex cache on its own, so that no triangle moves past another member's.
void OrvStaticBatch::appendTriangles(const Member& member, int32_t materialId, Scratch& scratch,
                                     uint32_t base, OrvPackedDraw* draw) {
    const OrvMeshData* source = member.mesh->getMeshData();
    uint32_t* run = scratch.indices + member.firstIndex;
    for (int32_t r = 0; r < drawnRanges(member); ++r) {
        const OrvMaterialRange& own = source->materialRanges[r];
        if (!drawsRange(source, own)) {
            continue;
        }
        const size_t count = 3 * static_cast<size_t>(own.lastFace - own.firstFace + 1);
        if (own.materialId == materialId) {
            meshopt_optimizeVertexCache(run, run, count, member.vertexCount);
            uint8_t* to = packed.indices + draw->indexOffset +
                          static_cast<size_t>(draw->indexCount) * draw->indexSize;
            for (size_t k = 0; k < count; ++k) {
                const uint32_t index = base + run[k];
                if (draw->indexSize == 2) {
                    const uint16_t narrow = static_cast<uint16_t>(index);
                    std::memcpy(to + 2 * k, &narrow, sizeof(narrow));
                } else {
                    std::memcpy(to + 4 * k, &index, sizeof(index));
                }
            }
            draw->indexCount += static_cast<uint32_t>(count);
        }
        run += count;
    }
}

void OrvStaticBatch::releaseRecord() {
    OrvRenderer* renderer = OrvRenderer::getInstance();
    if (renderer != nullptr) {
        renderer->destroyPackedBuffers(&packed);
    }
    if (packed.vertices != nullptr) {
        ORV_DELETE_ARRAY(packed.vertices);
    }
    if (packed.indices != nullptr) {
        ORV_DELETE_ARRAY(packed.indices);
    }
    packed.reset();
    if (ranges != nullptr) {
        ORV_DELETE_ARRAY(ranges);
        ranges = nullptr;
    }
    rangeCount = 0;
    if (parts != nullptr) {
        ORV_DELETE_ARRAY(parts);
        parts = nullptr;
    }
    partCount = 0;
    if (draws != nullptr) {
        ORV_DELETE_ARRAY(draws);
        draws = nullptr;
    }
    drawCount = 0;
    faceCount = 0;
    bounds.setEmpty();
}

void OrvStaticBatch::check(Member& member) {
    OrvMesh* mesh = member.mesh;
    if (std::memcmp(member.matrix, mesh->getTransform()->matrix.m, sizeof(member.matrix)) != 0) {
        // A mesh that moves would rebuild its batch every frame: it draws on
        // its own from now on, until the program marks it static again.
        leave(member);
        mesh->setStatic(0);
        stale = true;
        return;
    }
    if (std::memcmp(member.states, member.renderState->getStates(), sizeof(member.states)) != 0 ||
        member.draw != mesh->getFlag(ORV_FLAG_DRAW) ||
        member.materialCount != member.renderState->getMaterialCount()) {
        stale = true;
    }
}

void OrvStaticBatch::forget(OrvMesh* mesh) {
    Member& member = members[mesh->getStaticSlot()];
    if (member.mesh == mesh) {
        leave(member);
        stale = true;
    }
}

void OrvStaticBatch::leave(Member& member) {
    member.mesh->leaveStaticBatch();
    member.mesh = nullptr;
}

int32_t OrvStaticBatch::releaseMembers(OrvMesh** out) {
    int32_t written = 0;
    for (int32_t m = 0; m < memberCount; ++m) {
        if (members[m].mesh == nullptr) {
            continue;
        }
        if (out != nullptr) {
            out[written++] = members[m].mesh;
        }
        leave(members[m]);
    }
    memberCount = 0;
    return written;
}

int32_t OrvStaticBatch::getMeshCount() const {
    int32_t count = 0;
    for (int32_t m = 0; m < memberCount; ++m) {
        count += members[m].mesh != nullptr ? 1 : 0;
    }
    return count;
}

void OrvStaticBatch::beginFrame() {
    drawPending = true;
    // Checked here rather than in the members' update: a program may draw
    // without updating, and a member must never be drawn where, or while,
    // it would not be drawn on its own.
    for (int32_t m = 0; m < memberCount; ++m) {
        fetchAhead(m);
        OrvMesh* mesh = members[m].mesh;
        if (mesh != nullptr) {
            mesh->getTransform()->update();
            check(members[m]);
        }
    }
    OrvMaterialMgr* materials = OrvMaterialMgr::getInstance();
    for (int32_t r = 0; r < rangeCount; ++r) {
        Range& range = ranges[r];
        range.material = materials->findById(range.materialId);
        if (range.material == nullptr || range.material->getGpuShader() != range.program ||
            (texturedUnits(range.material) & ~key.textureUnits) != 0) {
            stale = true;
        }
    }
}

// The members lie scattered over the heap, each with its render state
// apart: of the mesh only what the check reads is loaded (its flags, at the
// start, and its transform's mark and matrix), and its render state from the
// pointer kept beside it, both a few members ahead.
void OrvStaticBatch::fetchAhead(int32_t member) const {
    const int32_t ahead = member + kFetchDistance;
    if (ahead >= memberCount || members[ahead].mesh == nullptr) {
        return;
    }
    OrvMesh* mesh = members[ahead].mesh;
    // Its class's table and its draw flag lie in its first 128 bytes.
    orvPrefetch(mesh, 128);
    const OrvSceneObjectTransform* transform = mesh->getTransform();
    const char* mark = reinterpret_cast<const char*>(&transform->flags);
    const char* matrixEnd = reinterpret_cast<const char*>(transform->matrix.m + 16);
    orvPrefetch(mark, static_cast<size_t>(matrixEnd - mark));
    orvPrefetch(members[ahead].renderState, sizeof(OrvRenderState));
}

bool OrvStaticBatch::drawFrom(const OrvMesh*) {
    if (!owner->isRendering()) {
        return false;
    }
    if (drawPending) {
        drawPending = false;
        draw();
    }
    return true;
}

// The vertices are in world space already, so only the camera's view is
// loaded; then the shared render states and the draws of each material.
void OrvStaticBatch::draw() {
    OrvRenderer* renderer = OrvRenderer::getInstance();
    if (renderer == nullptr || drawCount == 0) {
        return;
    }
    renderer->loadViewMatrix();
    renderer->applyRenderStates(key.states);
    for (int32_t r = 0; r < rangeCount; ++r) {
        OrvMaterial* material = ranges[r].material;
        if (material == nullptr) {
            continue;
        }
        material->apply();
        material->bindShader();
        material->bindTextures();
        for (int32_t d = ranges[r].firstDraw; d < ranges[r].firstDraw + ranges[r].drawCount; ++d) {
            renderer->drawPackedElements(&packed, &draws[d]);
        }
        material->unbindTextures();
        material->unbindShader();
    }
    renderer->unsetPackedArrays(&packed);
}
