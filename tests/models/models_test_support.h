// What the model tests share: where the model files are, the nodes a load
// made, found by name, and a mesh's triangles and positions as plain values.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

class OrvMesh;
class OrvSceneNode;

// A file of our own in tests/models/data, and one of Debian's
// assimp-testmodels under /usr/share/assimp/models.
std::string orvTestModel(const std::string& name);
std::string orvAssimpModel(const std::string& name);

// A glTF file of one quad named "quad", from -1 to 1 in x and y at z = 0,
// facing +z, with texture coordinates that put a picture's first row at the
// top; @p material is the JSON of its one material. A non-empty @p imageUri
// adds texture 0 of that picture, sampled nearest.
std::string orvQuadGltf(const std::string& material, const std::string& imageUri = "");

// The live node of that name (the first made), or null.
OrvSceneNode* orvFindNode(const std::string& name);
OrvMesh* orvFindMesh(const std::string& name);
// The meshes made after the node id @p sinceId, and their triangles in all.
std::vector<OrvMesh*> orvMeshesSince(uint32_t sinceId);
uint64_t orvTriangleCount(const std::vector<OrvMesh*>& meshes);
// How many nodes the node manager holds now.
int orvNodeCount();

// The mesh's triangles, three indices each, and one position.
std::vector<std::array<uint32_t, 3>> orvTriangles(OrvMesh* mesh);
std::array<float, 3> orvPosition(OrvMesh* mesh, uint32_t vertex);
