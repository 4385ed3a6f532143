/*
 * Builds the engine nodes of one model load and keeps that load accountable. Each create call goes
 * through the node manager and, when it succeeds, records the node in made; discard then destroys
 * them all from the newest back, and destroy drops a single one. A mesh follows a fixed order:
 * beginMesh reserves vertex bytes and allocates the arrays, the reader fills them, then endMesh
 * keeps or filters the corners, reserves face bytes and copies the indices, or abandon destroys
 * the mesh. Every log line passes through write, which adds the loader and file name, and
 * memoryUsed grows only through reserve.
 */
#include "models/orv_model_builder.h"

#include <algorithm>
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "core/orv_log.h"
#include "render/orv_mesh_data.h"
#include "render/orv_mesh_geometry.h"
#include "scene/orv_camera.h"
#include "scene/orv_gizmo.h"
#include "scene/orv_light.h"
#include "scene/orv_material.h"
#include "scene/orv_material_mgr.h"
#include "scene/orv_mesh.h"
#include "scene/orv_render_state.h"
#include "scene/orv_scene_node_mgr.h"
#include "scene/orv_texture.h"

namespace {

// The arrays every loaded mesh has: the renderer's vertex-array paths send
// colours and normals, and a static batch copies them.
constexpr uint32_t kDrawnArrays =
    (1u << OrvMeshData::POSITIONS) | (1u << OrvMeshData::COLORS) | (1u << OrvMeshData::NORMALS);

// What one triangle costs in a mesh record: three 32-bit indices, a material
// id and a face normal.
constexpr uint64_t kTriangleBytes = 3 * sizeof(uint32_t) + sizeof(int32_t) + sizeof(OrvFloat4);

// What one vertex costs in a mesh record: four floats per array.
uint64_t vertexBytes(uint32_t arrays) {
    // Counts the set bits, one per allocated array; positions, colours, normals and one texture
    // coordinate set make four times sizeof(OrvFloat4) bytes per vertex.
    return static_cast<uint64_t>(__builtin_popcount(arrays)) * sizeof(OrvFloat4);
}

// The longest message a log line of the loader carries.
constexpr int kMessageSize = 512;

// Only x, y and z are tested; the fourth component plays no part in whether a triangle is drawn.
bool finitePosition(const OrvFloat4& p) {
    return std::isfinite(p[0]) && std::isfinite(p[1]) && std::isfinite(p[2]);
}

// Blocks of a fixed width, which the compiler turns into vector
// instructions where a loop of unknown length would stay one value at a time.
constexpr size_t kCornerBlock = 16;

bool cornersBelow(const std::vector<uint32_t>& corners, uint32_t limit) {
    // Lane k gathers whether any corner at offset k of a block reached limit, so the inner loop
    // has no early exit and no lane depends on another.
    uint32_t past[kCornerBlock] = {};
    size_t i = 0;
    for (; i + kCornerBlock <= corners.size(); i += kCornerBlock) {
        for (size_t k = 0; k < kCornerBlock; ++k) {
            past[k] |= corners[i + k] >= limit;
        }
    }
    // Fewer than 16 corners are left here, and they fold into lane 0: for 35 corners, 0 to 31 run
    // as two blocks and 32, 33 and 34 run one at a time.
    for (; i < corners.size(); ++i) {
        past[0] |= corners[i] >= limit;
    }
    // True only when no lane saw an index at or past limit; an empty list gives true.
    return std::none_of(past, past + kCornerBlock, [](uint32_t p) { return p != 0; });
}

// True when every corner names a vertex and every vertex has a finite
// position, as in nearly every file: then each triangle is drawn as it is,
// and two passes in memory order check them all.
bool allCornersSound(const OrvMeshData* data, const std::vector<uint32_t>& corners) {
    // A single corner out of range sends the whole list to the slower filter, one triangle at a
    // time.
    if (!cornersBelow(corners, data->vertexCount)) {
        return false;
    }
    const OrvFloat4* positions = data->attributes[OrvMeshData::POSITIONS];
    bool finite = true;
    // Checks every vertex, used or not, so one unused vertex that is not finite also sends the
    // list to the filter, which then keeps every triangle that avoids it.
    for (uint32_t v = 0; v < data->vertexCount; ++v) {
        finite &= finitePosition(positions[v]);
    }
    return finite;
}

// The file's name without its folders, for material names.
const char* baseName(const char* path) {
    // Only '/' separates folders: "models/tree.gltf" gives "tree.gltf".
    const char* slash = std::strrchr(path, '/');
    return slash == nullptr ? path : slash + 1;
}

}  // namespace

OrvModelBuilder::OrvModelBuilder(const char* fileName, size_t memoryLimit)
    : fileName(fileName), memoryLimit(memoryLimit), memoryUsed(0), whiteMaterial(nullptr) {}

void OrvModelBuilder::warn(const char* format, ...) {
    va_list args;
    va_start(args, format);
    write(OrvLog::WARNING, format, args);
    va_end(args);
}

void OrvModelBuilder::debug(const char* format, ...) {
    va_list args;
    va_start(args, format);
    write(OrvLog::DEBUG, format, args);
    va_end(args);
}

void OrvModelBuilder::write(int level, const char* format, va_list args) {
    char message[kMessageSize];
    // vsnprintf cuts the text at kMessageSize - 1 characters and ends it with a terminator, so a
    // long message is shortened rather than overrunning the buffer.
    std::vsnprintf(message, sizeof(message), format, args);
    // The format supplies the closing full stop, which is why warnParser strips the parsers' own.
    OrvLog::getInstance()->write(level, "OrvModelLoader::load(): %s: %s.", fileName, message);
}

void OrvModelBuilder::warnParser(const char* parser, const std::string& text) {
    // When text has no newline, end is npos and substr takes the whole text.
    size_t end = text.find('\n');
    std::string first = text.substr(0, end);
    // The parsers quote the file's own bytes, which need not be text.
    for (char& c : first) {
        // Control characters and every byte from 0x7f up, UTF-8 included, become '?', so the line
        // holds only printable ASCII.
        if (static_cast<unsigned char>(c) < 0x20 || static_cast<unsigned char>(c) >= 0x7f) {
            c = '?';
        }
    }
    // The parsers end some of their sentences with a full stop of their own.
    while (!first.empty() && (first.back() == '.' || first.back() == ' ')) {
        first.pop_back();
    }
    // A first line made only of dots and spaces gives no log line at all, even when later lines
    // hold text.
    if (first.empty()) {
        return;
    }
    size_t more = 0;
    // Counts each newline that has text after it, so a trailing newline does not count:
    // "a\nb\nc\n" gives "a" and 2 more.
    for (; end != std::string::npos && end + 1 < text.size(); end = text.find('\n', end + 1)) {
        ++more;
    }
    if (more == 0) {
        warn("%s: %s", parser, first.c_str());
    } else {
        warn("%s: %s (and %zu more)", parser, first.c_str(), more);
    }
}

bool OrvModelBuilder::reserve(uint64_t bytes, const char* what) {
    // Compares with what is left instead of adding first, so memoryUsed + bytes cannot wrap on a
    // huge request.
    if (bytes > memoryLeft()) {
        warn("%s needs %llu bytes, more than the %llu left of the memory limit", what,
             static_cast<unsigned long long>(bytes), static_cast<unsigned long long>(memoryLeft()));
        return false;
    }
    memoryUsed += bytes;
    return true;
}

OrvSceneNode* OrvModelBuilder::keep(OrvSceneNode* node, const char* name) {
    if (node == nullptr) {
        warn("no node for %s", name);
        return nullptr;
    }
    // Only a node that was made enters made, so discard never meets null.
    made.push_back(node);
    return node;
}

OrvGizmo* OrvModelBuilder::createGizmo(const char* name) {
    return static_cast<OrvGizmo*>(
        keep(OrvSceneNodeMgr::getInstance()->create<OrvGizmo>(name), name));
}

OrvCamera* OrvModelBuilder::createCamera(const char* name) {
    return static_cast<OrvCamera*>(
        keep(OrvSceneNodeMgr::getInstance()->create<OrvCamera>(name), name));
}

OrvLight* OrvModelBuilder::createLight(const char* name) {
    return static_cast<OrvLight*>(
        keep(OrvSceneNodeMgr::getInstance()->create<OrvLight>(name), name));
}

OrvMesh* OrvModelBuilder::beginMesh(const char* name, uint64_t vertexCount, uint32_t texCoordSets) {
    // Bits past the record's arrays name nothing.
    const uint32_t arrays = (kDrawnArrays | texCoordSets) & OrvMeshData::kAllAttributes;
    if (vertexCount == 0) {
        warn("mesh %s has no vertices", name);
        return nullptr;
    }
    if (vertexCount > OrvMeshGeometry::kMaxVertices) {
        warn("mesh %s has %llu vertices, more than a mesh holds", name,
             static_cast<unsigned long long>(vertexCount));
        return nullptr;
    }
    // The reservation comes before any node exists: 1000 vertices with the three drawn arrays
    // reserve 1000 × 3 × sizeof(OrvFloat4) bytes.
    if (!reserve(vertexCount * vertexBytes(arrays), name)) {
        return nullptr;
    }
    OrvMesh* mesh = OrvSceneNodeMgr::getInstance()->create<OrvMesh>(name);
    // A node without a mesh record cannot take vertices; it is destroyed at once and never enters
    // made.
    if (mesh == nullptr || mesh->getMeshData() == nullptr) {
        warn("no node for mesh %s", name);
        OrvSceneNodeMgr::getInstance()->destroyNode(mesh);
        return nullptr;
    }
    // Recorded before the vertices are allocated, so that destroy below also removes it from made.
    made.push_back(mesh);
    OrvMeshData* data = mesh->getMeshData();
    data->allocVertices(static_cast<int32_t>(vertexCount), arrays);
    // The count is read back: a mismatch means the allocation did not take.
    if (data->vertexCount != vertexCount) {
        warn("mesh %s: out of memory for %llu vertices", name,
             static_cast<unsigned long long>(vertexCount));
        destroy(mesh);
        return nullptr;
    }
    return mesh;
}

bool OrvModelBuilder::trianglesFit(OrvMesh* mesh, uint64_t corners) {
    // One or two corners past a multiple of three are ignored: 10 corners give 3 triangles.
    const uint64_t triangles = corners / 3;
    if (triangles > OrvMeshGeometry::kMaxFaces) {
        warn("mesh %s has %llu triangles, more than a mesh holds", mesh->getName(),
             static_cast<unsigned long long>(triangles));
        return false;
    }
    return reserve(triangles * kTriangleBytes, mesh->getName());
}

std::vector<uint32_t> OrvModelBuilder::soundCorners(OrvMesh* mesh,
                                                    const std::vector<uint32_t>& corners) {
    const OrvMeshData* data = mesh->getMeshData();
    const OrvFloat4* positions = data->attributes[OrvMeshData::POSITIONS];
    std::vector<uint32_t> kept;
    size_t outOfRange = 0;
    size_t notFinite = 0;
    // t + 2 < size stops before a trailing partial triangle.
    for (size_t t = 0; t + 2 < corners.size(); t += 3) {
        const uint32_t* v = &corners[t];
        // The range is checked before any position is read, so the finite test never indexes past
        // the array.
        if (v[0] >= data->vertexCount || v[1] >= data->vertexCount || v[2] >= data->vertexCount) {
            ++outOfRange;
        } else if (!finitePosition(positions[v[0]]) || !finitePosition(positions[v[1]]) ||
                   !finitePosition(positions[v[2]])) {
            ++notFinite;
        } else {
            kept.insert(kept.end(), v, v + 3);
        }
    }
    if (outOfRange != 0) {
        warn("mesh %s: %zu triangles with an index past its %u vertices left out", mesh->getName(),
             outOfRange, data->vertexCount);
    }
    if (notFinite != 0) {
        warn("mesh %s: %zu triangles on positions that are not finite left out", mesh->getName(),
             notFinite);
    }
    return kept;
}

bool OrvModelBuilder::endMesh(OrvMesh* mesh, const std::vector<uint32_t>& corners,
                              OrvMaterial* material, VertexContent content) {
    std::vector<uint32_t> sound;
    // Only when the fast check fails is a filtered copy built; in the common case drawn refers to
    // corners and nothing is copied.
    const bool allSound = allCornersSound(mesh->getMeshData(), corners);
    if (!allSound) {
        sound = soundCorners(mesh, corners);
    }
    const std::vector<uint32_t>& drawn = allSound ? corners : sound;
    const size_t triangles = drawn.size() / 3;
    // trianglesFit reserves budget, so it runs last, once there are triangles and a material; it
    // writes its own line when it refuses.
    if (triangles == 0 || material == nullptr || !trianglesFit(mesh, triangles * 3)) {
        if (triangles == 0) {
            warn("mesh %s has no triangles to draw", mesh->getName());
        }
        destroy(mesh);
        return false;
    }
    OrvMeshData* data = mesh->getMeshData();
    data->allocFaces(static_cast<int32_t>(triangles));
    // faceCount is read back, as the vertex count was in beginMesh.
    if (data->faceCount != triangles) {
        warn("mesh %s: out of memory for %zu triangles", mesh->getName(), triangles);
        destroy(mesh);
        return false;
    }
    // The record decides the index width; in the 16-bit branch std::copy narrows each index as it
    // copies.
    if (data->has32BitIndices()) {
        std::memcpy(data->indices32, drawn.data(), triangles * 3 * sizeof(uint32_t));
    } else {
        std::copy(drawn.begin(), drawn.begin() + static_cast<std::ptrdiff_t>(triangles * 3),
                  data->indices16);
    }
    // One material id fills every face of the mesh.
    std::fill(data->faceMaterialIds, data->faceMaterialIds + triangles, material->getId());
    data->indicesDirty = 1;
    if (!content.colors) {
        // Opaque white in all four channels, for every vertex.
        for (uint32_t i = 0; i < data->vertexCount; ++i) {
            OrvFloat4& color = data->attributes[OrvMeshData::COLORS][i];
            color[0] = color[1] = color[2] = color[3] = 1.0f;
        }
    }
    // A new mesh computes its normals at its first update; normals from the
    // file are kept instead.
    mesh->setFlag(ORV_FLAG_NORMALS_DIRTY, content.normals ? 0 : 1);
    // Models are made to be lit.
    OrvRenderState* state = mesh->getRenderState();
    if (state != nullptr) {
        state->setState(OrvRenderer::STATE_LIGHTING, 1);
        // Cleared first, so the mesh carries exactly the one material.
        state->clearMaterials();
        state->addMaterial(material);
    }
    mesh->setFlag(ORV_FLAG_MATERIALS_DIRTY, 1);
    return true;
}

void OrvModelBuilder::abandon(OrvMesh* mesh) {
    destroy(mesh);
}

OrvSceneObject* OrvModelBuilder::group(const char* name,
                                       const std::vector<OrvSceneObject*>& parts) {
    // A lone mesh is returned as it is; a lone camera or light, or several parts, get a gizmo.
    if (parts.size() == 1 && parts[0]->getTypeId() == ORV_KIND_MESH) {
        return parts[0];
    }
    OrvGizmo* gizmo = createGizmo(name);
    for (OrvSceneObject* part : parts) {
        // When no gizmo could be made, null is returned and the parts stay unattached, still in
        // made for discard.
        if (gizmo != nullptr) {
            attach(gizmo, part);
        }
    }
    return gizmo;
}

OrvMaterial* OrvModelBuilder::createMaterial(const char* name) {
    OrvMaterialMgr* materials = OrvMaterialMgr::getInstance();
    char unique[OrvSceneNode::kNameSize];
    // For file "models/tree.gltf" and material "bark" this gives "tree.gltf:bark"; if that is
    // taken the loop tries "tree.gltf:bark#2", then "#3", until findByName finds none.
    std::snprintf(unique, sizeof(unique), "%s:%s", baseName(fileName), name);
    for (int copy = 2; materials->findByName(unique) != nullptr; ++copy) {
        std::snprintf(unique, sizeof(unique), "%s:%s#%d", baseName(fileName), name, copy);
    }
    OrvMaterial* material = materials->getMaterial(unique);
    // A null material is returned to the caller after the WARNING line and is not recorded in
    // made.
    if (material == nullptr) {
        warn("no node for material %s", name);
        return nullptr;
    }
    made.push_back(material);
    return material;
}

OrvMaterial* OrvModelBuilder::defaultMaterial() {
    // Made only on first need, so a load whose faces all have materials makes none; a null result
    // is tried again at the next call.
    if (whiteMaterial == nullptr) {
        whiteMaterial = createMaterial("default");
    }
    return whiteMaterial;
}

void OrvModelBuilder::keepTexture(OrvTexture* texture) {
    made.push_back(texture);
}

void OrvModelBuilder::attach(OrvSceneObject* parent, OrvSceneObject* child) {
    // A nonzero return means the parent refused the child; the load goes on, and the child stays
    // in made.
    if (parent->attach(child) != 0) {
        warn("%s cannot be placed under %s", child->getName(), parent->getName());
    }
}

void OrvModelBuilder::destroy(OrvSceneNode* node) {
    // Only the first match is removed; since the manager then destroys the node, discard will not
    // destroy it a second time.
    for (auto it = made.begin(); it != made.end(); ++it) {
        if (*it == node) {
            made.erase(it);
            break;
        }
    }
    OrvSceneNodeMgr::getInstance()->destroyNode(node);
}

void OrvModelBuilder::discard() {
    // Children before their parents, meshes before their materials.
    for (auto it = made.rbegin(); it != made.rend(); ++it) {
        OrvSceneNodeMgr::getInstance()->destroyNode(*it);
    }
    // Emptied, so a later discard destroys nothing twice.
    made.clear();
}
