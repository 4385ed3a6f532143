/*
 * Finds nodes by walking every node the node manager holds and keeping those that match, so
 * results reflect whatever nodes are alive at the call. The mesh helpers turn a record's index
 * array and positions into plain arrays that tests compare with ==, and orvQuadGltf builds a
 * complete glTF document as text, its buffer inline as a data URI, so a test only writes the
 * string to a file before loading it.
 */
#include "models_test_support.h"

#include "orvane.h"

// The name may hold subfolders; it is joined with one "/" onto the directory the build defines.
std::string orvTestModel(const std::string& name) {
    return std::string(ORVANE_TEST_MODELS) + "/" + name;
}

std::string orvAssimpModel(const std::string& name) {
    return std::string(ORVANE_ASSIMP_MODELS) + "/" + name;
}

OrvSceneNode* orvFindNode(const std::string& name) {
    // Every node is visited; the found == nullptr check keeps the first match in forEachNode's
    // order, so a later node of the same name never replaces it.
    OrvSceneNode* found = nullptr;
    OrvSceneNodeMgr::getInstance()->forEachNode([&](OrvSceneNode* node) {
        if (found == nullptr && name == node->getName()) {
            found = node;
        }
    });
    return found;
}

OrvMesh* orvFindMesh(const std::string& name) {
    OrvSceneNode* node = orvFindNode(name);
    // Only that first match is tested, so when it is not a mesh the result is null even if a later
    // node of the name is one.
    return node != nullptr && node->getTypeId() == ORV_KIND_MESH ? static_cast<OrvMesh*>(node)
                                                                 : nullptr;
}

std::vector<OrvMesh*> orvMeshesSince(uint32_t sinceId) {
    std::vector<OrvMesh*> meshes;
    OrvSceneNodeMgr::getInstance()->forEachNode([&](OrvSceneNode* node) {
        // Strictly greater, so the node with id sinceId itself, such as a loaded model's root
        // gizmo, is left out.
        if (static_cast<uint32_t>(node->getId()) > sinceId && node->getTypeId() == ORV_KIND_MESH) {
            meshes.push_back(static_cast<OrvMesh*>(node));
        }
    });
    return meshes;
}

uint64_t orvTriangleCount(const std::vector<OrvMesh*>& meshes) {
    uint64_t count = 0;
    for (OrvMesh* mesh : meshes) {
        count += mesh->getMeshData()->faceCount;
    }
    return count;
}

int orvNodeCount() {
    return OrvSceneNodeMgr::getInstance()->getNodeCount();
}

// No faces give an empty vector; face t reads indices 3t to 3t + 2, e.g. face 2 takes 6, 7 and 8,
// through indexAt whatever the index width.
std::vector<std::array<uint32_t, 3>> orvTriangles(OrvMesh* mesh) {
    const OrvMeshData* data = mesh->getMeshData();
    std::vector<std::array<uint32_t, 3>> triangles(data->faceCount);
    for (uint32_t t = 0; t < data->faceCount; ++t) {
        for (uint32_t k = 0; k < 3; ++k) {
            triangles[t][k] = data->indexAt(3 * t + k);
        }
    }
    return triangles;
}

std::array<float, 3> orvPosition(OrvMesh* mesh, uint32_t vertex) {
    // The vertex must be below the mesh's vertex count; the fourth component is dropped.
    const OrvFloat4& p = mesh->getMeshData()->attributes[OrvMeshData::POSITIONS][vertex];
    return {p[0], p[1], p[2]};
}

std::string orvQuadGltf(const std::string& material, const std::string& imageUri) {
    // Starts with a comma so that it follows the materials array directly; with no image the
    // document has no sampler, texture or image at all.
    const std::string picture = imageUri.empty()
                                    ? ""
                                    : ",\"samplers\":[{\"magFilter\":9728,\"minFilter\":9728}],"
                                      "\"textures\":[{\"source\":0,\"sampler\":0}],"
                                      "\"images\":[{\"uri\":\"" +
                                          imageUri + "\"}]";
    // The material text must be one JSON object. The view lengths match the accessors: 4 positions
    // of three 4-byte floats are 48 bytes, 4 coordinate pairs 32, 6 two-byte indices 12, summing
    // to the buffer's 92.
    return "{\"asset\":{\"version\":\"2.0\"},\"scenes\":[{\"nodes\":[0]}],"
           "\"nodes\":[{\"name\":\"quad\",\"mesh\":0}],"
           "\"meshes\":[{\"primitives\":[{\"attributes\":{\"POSITION\":0,\"TEXCOORD_0\":1},"
           "\"indices\":2,\"material\":0}]}],"
           "\"materials\":[" +
           material + "]" + picture +
           ",\"buffers\":[{\"byteLength\":92,\"uri\":\"data:application/octet-stream;base64,"
           "AACAvwAAgL8AAAAAAACAPwAAgL8AAAAAAACAPwAAgD8AAAAAAACAvwAAgD8AAAAAAAAAAAAAgD8AAIA/"
           "AACAPwAAgD8AAAAAAAAAAAAAAAAAAAEAAgAAAAIAAwA=\"}],"
           "\"bufferViews\":[{\"buffer\":0,\"byteOffset\":0,\"byteLength\":48},"
           "{\"buffer\":0,\"byteOffset\":48,\"byteLength\":32},"
           "{\"buffer\":0,\"byteOffset\":80,\"byteLength\":12}],"
           "\"accessors\":[{\"bufferView\":0,\"componentType\":5126,\"count\":4,\"type\":\"VEC3\","
           "\"min\":[-1,-1,0],\"max\":[1,1,0]},"
           "{\"bufferView\":1,\"componentType\":5126,\"count\":4,\"type\":\"VEC2\"},"
           "{\"bufferView\":2,\"componentType\":5123,\"count\":6,\"type\":\"SCALAR\"}]}";
}
