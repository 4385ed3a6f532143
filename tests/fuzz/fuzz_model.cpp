// Model files of both kinds read from memory: the first byte chooses glTF
// (even) or OBJ (odd), the rest is the file. A load either gives a subtree
// whose meshes are whole (every index inside the vertices, every position
// finite) or nothing; destroying what it made gives back every tracked block.
#include <cmath>
#include <vector>

#include "core/orv_memory_allocator.h"
#include "models/orv_model_loader.h"
#include "orv_fuzz_support.h"
#include "render/orv_image_loader.h"
#include "render/orv_mesh_data.h"
#include "root/orv_main.h"
#include "scene/orv_gizmo.h"
#include "scene/orv_mesh.h"
#include "scene/orv_node_types.h"
#include "scene/orv_scene_node_mgr.h"
#include "scene/orv_texture.h"
#include "scene/orv_texture_mgr.h"

namespace {

// The nodes made after the node id lastId, newest first.
std::vector<OrvSceneNode*> nodesSince(uint32_t lastId) {
    std::vector<OrvSceneNode*> made;
    OrvSceneNodeMgr::getInstance()->forEachNode([&](OrvSceneNode* node) {
        if (static_cast<uint32_t>(node->getId()) > lastId) {
            made.insert(made.begin(), node);
        }
    });
    return made;
}

void checkMesh(OrvMesh* mesh) {
    const OrvMeshData* data = mesh->getMeshData();
    orvFuzzCheck(data->faceCount > 0 && data->vertexCount > 0, "a model mesh is empty");
    orvFuzzCheck(data->vertexCount <= 65535 || data->has32BitIndices(),
                 "16-bit indices for more than 65535 vertices");
    for (uint64_t i = 0; i < uint64_t(data->faceCount) * 3; ++i) {
        const uint32_t v = data->indexAt(i);
        orvFuzzCheck(v < data->vertexCount, "an index past the vertices");
        const OrvFloat4& p = data->attributes[OrvMeshData::POSITIONS][v];
        orvFuzzCheck(std::isfinite(p[0]) && std::isfinite(p[1]) && std::isfinite(p[2]),
                     "a drawn position that is not finite");
    }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    orvFuzzQuietLog();
    orvFuzzCheck(OrvMain::getInstance()->init() == 0, "the engine did not start");
    // Small enough that absurd sizes are refused quickly, large enough for
    // every seed.
    OrvModelLoader::setMemoryLimit(static_cast<size_t>(64) << 20);
    OrvImageLoader::setMemoryLimit(static_cast<size_t>(16) << 20);
    // What lives as long as the engine once first used (the default material,
    // the texture creator) is made before any input counts blocks.
    OrvSceneNodeMgr* nodes = OrvSceneNodeMgr::getInstance();
    nodes->destroyNode(nodes->create<OrvGizmo>("first"));
    nodes->destroyNode(OrvTextureMgr::getInstance()->createTexture("first"));
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) {
        return 0;
    }
    OrvFuzzBlockCheck blocks;
    const char* name = data[0] % 2 == 0 ? "fuzz.gltf" : "fuzz.obj";
    // The file in a buffer of exactly its size, so that a read past its end
    // is caught.
    std::vector<uint8_t> file(data + 1, data + size);
    const uint32_t lastId = OrvMemoryAllocator::nextUniqueId();
    OrvGizmo* root = OrvModelLoader::loadMemory(file.data(), file.size(), name);
    const std::vector<OrvSceneNode*> made = nodesSince(lastId);
    orvFuzzCheck(root != nullptr || made.empty(), "a failed load left nodes behind");
    for (OrvSceneNode* node : made) {
        if (node->getTypeId() == ORV_KIND_MESH) {
            checkMesh(static_cast<OrvMesh*>(node));
        }
    }
    for (OrvSceneNode* node : made) {
        OrvSceneNodeMgr::getInstance()->destroyNode(node);
    }
    return 0;
}
