/*
 * Returns a packed mesh to empty: no data, a positions-only layout, no GL buffers, nothing waiting
 * to upload.
 */
#include "render/orv_packed_mesh.h"

#include <cstring>

void OrvPackedMesh::reset() {
    vertices = nullptr;
    vertexCount = 0;
    // Three floats: the position alone.
    stride = 3;
    normalOffset = kAbsent;
    colorOffset = kAbsent;
    for (int32_t& offset : texCoordOffsets) {
        offset = kAbsent;
    }
    indices = nullptr;
    indexBytes = 0;
    vertexBufferId = 0;
    indexBufferId = 0;
    verticesDirty = 0;
    indicesDirty = 0;
    std::memset(name, 0, sizeof(name));
}
