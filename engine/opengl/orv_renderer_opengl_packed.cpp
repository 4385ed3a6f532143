// Packed meshes of the OpenGL renderer: interleaved vertices with only the
// attributes their draws read, drawn from one vertex buffer and one index
// buffer, or from client memory where the driver has no buffer objects. Each
// draw points the arrays at its own first vertex, so that 16-bit indices reach
// every part of a large mesh.
#include <cstdint>

#include "opengl/orv_renderer_opengl.h"

#include "core/orv_log.h"
#include "render/orv_mesh_data.h"
#include "render/orv_packed_mesh.h"

namespace {

constexpr GLint kPositionFloats = 3;
constexpr GLint kNormalFloats = 3;
constexpr GLint kColorFloats = 4;
constexpr GLint kTexCoordFloats = 2;

// Whether the draw stays inside the mesh's vertices and indices, with an
// index size GL can read at an offset it can read it from.
bool drawFits(const OrvPackedMesh* mesh, const OrvPackedDraw* draw) {
    if (mesh->vertices == nullptr || mesh->indices == nullptr ||
        (draw->indexSize != 2 && draw->indexSize != 4) ||
        draw->indexOffset % static_cast<size_t>(draw->indexSize) != 0) {
        return false;
    }
    const uint64_t lastVertex = static_cast<uint64_t>(draw->firstVertex) + draw->vertexCount;
    const uint64_t lastByte =
        draw->indexOffset + static_cast<uint64_t>(draw->indexCount) * draw->indexSize;
    return lastVertex <= mesh->vertexCount && lastByte <= mesh->indexBytes;
}

}  // namespace

void OrvRendererOpenGL::drawPackedElements(OrvPackedMesh* mesh, const OrvPackedDraw* draw) {
    if (mesh == nullptr || draw == nullptr || draw->indexCount == 0) {
        return;
    }
    if (!drawFits(mesh, draw)) {
        OrvLog::getInstance()->write(OrvLog::WARNING,
                                     "OrvRendererOpenGL::drawPackedElements(): a draw of %u "
                                     "indices reaches outside packed mesh %s.",
                                     draw->indexCount, mesh->name);
        return;
    }
    const uintptr_t vertices =
        packedSource(mesh, GL_ARRAY_BUFFER_ARB, mesh->vertexBufferId, mesh->verticesDirty,
                     mesh->vertices, mesh->vertexBytes(), "VBO");
    const GLuint vertexBuffer = vertices == 0 ? mesh->vertexBufferId : 0;
    const uintptr_t vertexStart = static_cast<uintptr_t>(draw->firstVertex) * mesh->stride;
    pointPackedArrays(mesh, vertices + vertexStart * sizeof(float), vertexBuffer);
    const uintptr_t indices =
        packedSource(mesh, GL_ELEMENT_ARRAY_BUFFER_ARB, mesh->indexBufferId, mesh->indicesDirty,
                     mesh->indices, mesh->indexBytes, "IBO");
    flushDisables();
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(draw->indexCount),
                   draw->indexSize == 2 ? GL_UNSIGNED_SHORT : GL_UNSIGNED_INT,
                   reinterpret_cast<const void*>(indices + draw->indexOffset));
}

// The address GL reads from: 0, the start of the buffer, or the data's own
// address in client memory. A buffer that cannot be made leaves the data in
// client memory, bound to nothing, since an offset into no buffer reads
// address 0. Addresses are added to as integers, because GL takes buffer
// offsets as pointers and a null pointer must not be stepped from.
uintptr_t OrvRendererOpenGL::packedSource(OrvPackedMesh* mesh, GLenum target, uint32_t& name,
                                          int32_t& dirty, const void* data, size_t bytes,
                                          const char* kind) {
    const uintptr_t client = reinterpret_cast<uintptr_t>(data);
    if (!m_capabilities.hasBufferObjects()) {
        return client;
    }
    if (name == 0) {
        const int failure =
            target == GL_ARRAY_BUFFER_ARB ? RESULT_NO_VERTEX_BUFFER : RESULT_NO_INDEX_BUFFER;
        if (createBuffer(mesh->name, target, name, static_cast<GLsizeiptr>(bytes),
                         OrvMeshData::USAGE_STATIC, kind, failure) != 0) {
            bindBuffer(target, 0);
            return client;
        }
        dirty = 1;
    }
    bindBuffer(target, name);
    if (dirty == 1) {
        gl().glBufferSubDataARB(target, 0, static_cast<GLsizeiptr>(bytes), data);
        dirty = 0;
    }
    return 0;
}

// Positions always; normals and colours when the vertices carry them; the
// coordinates of each textured unit, or none for a unit whose set the
// vertices lack, since its array may still point into the mesh before.
void OrvRendererOpenGL::pointPackedArrays(const OrvPackedMesh* mesh, uintptr_t vertex,
                                          GLuint buffer) {
    const GLsizei stride = static_cast<GLsizei>(mesh->stride * sizeof(float));
    auto at = [vertex](int32_t floats) {
        return reinterpret_cast<const void*>(vertex + floats * sizeof(float));
    };
    setArrayPointer(OrvMeshData::POSITIONS, kPositionFloats, stride, at(0));
    setClientArray(OrvMeshData::POSITIONS, true);
    if (mesh->normalOffset != OrvPackedMesh::kAbsent) {
        setArrayPointer(OrvMeshData::NORMALS, kNormalFloats, stride, at(mesh->normalOffset));
        setClientArray(OrvMeshData::NORMALS, true);
    }
    if (mesh->colorOffset != OrvPackedMesh::kAbsent) {
        setArrayPointer(OrvMeshData::COLORS, kColorFloats, stride, at(mesh->colorOffset));
        setClientArray(OrvMeshData::COLORS, true);
    }
    for (int unit = 0; m_texturedUnits >> unit != 0 && unit < OrvPackedMesh::kTexCoordSets;
         ++unit) {
        if ((m_texturedUnits & (1u << unit)) == 0) {
            continue;
        }
        const int32_t offset = mesh->texCoordOffsets[unit];
        if (offset == OrvPackedMesh::kAbsent) {
            setCoordArray(unit, false);
            continue;
        }
        setCoordPointer(unit, kTexCoordFloats, stride, at(offset), buffer);
        setCoordArray(unit, true);
    }
}

void OrvRendererOpenGL::unsetPackedArrays(OrvPackedMesh* mesh) {
    if (mesh == nullptr) {
        return;
    }
    if (mesh->normalOffset != OrvPackedMesh::kAbsent) {
        setClientArray(OrvMeshData::NORMALS, false);
    }
    if (mesh->colorOffset != OrvPackedMesh::kAbsent) {
        setClientArray(OrvMeshData::COLORS, false);
    }
    setClientArray(OrvMeshData::POSITIONS, false);
    if (m_capabilities.hasBufferObjects()) {
        bindBuffer(GL_ARRAY_BUFFER_ARB, 0);
        bindBuffer(GL_ELEMENT_ARRAY_BUFFER_ARB, 0);
    }
}

void OrvRendererOpenGL::destroyPackedBuffers(OrvPackedMesh* mesh) {
    if (mesh == nullptr || !m_capabilities.hasBufferObjects()) {
        return;
    }
    if (mesh->vertexBufferId != 0) {
        deleteBuffer(mesh->vertexBufferId);
    }
    if (mesh->indexBufferId != 0) {
        deleteBuffer(mesh->indexBufferId);
    }
}
