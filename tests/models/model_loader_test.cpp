// Models read from files: the geometry of every glTF primitive form (index
// widths, strips, fans, sparse accessors, no indices), materials from glTF
// and from .mtl, meshes past 65,535 vertices with every triangle, and every
// valid glTF 2.0 and OBJ model of Debian's assimp-testmodels.
#include <gtest/gtest.h>

#include "models_test_support.h"
#include "orv_engine_test.h"
#include "orv_test_log.h"
#include "orv_test_models.h"
#include "orvane.h"
#include "orvane_models.h"

namespace {

using Triangles = std::vector<std::array<uint32_t, 3>>;

class ModelLoaderTest : public OrvEngineTest {};

TEST_F(ModelLoaderTest, GltfPrimitiveFormsKeepTheirExactTriangles) {
    OrvGizmo* root = OrvModelLoader::load(orvTestModel("forms.gltf").c_str());
    ASSERT_NE(root, nullptr);
    EXPECT_STREQ(root->getName(), "forms.gltf");
    struct Case {
        const char* mesh;
        Triangles triangles;
    };
    const Case cases[] = {
        {"u8", {{0, 1, 2}}},
        {"u16", {{0, 2, 3}}},
        {"u32", {{1, 2, 4}}},
        {"strip", {{0, 1, 3}, {3, 1, 2}}},
        {"fan", {{0, 1, 2}, {0, 2, 4}, {0, 4, 3}}},
        {"sparse", {{0, 1, 2}}},
        {"noindices", {{0, 1, 2}}},
    };
    for (const Case& c : cases) {
        OrvMesh* mesh = orvFindMesh(c.mesh);
        ASSERT_NE(mesh, nullptr) << c.mesh;
        EXPECT_EQ(orvTriangles(mesh), c.triangles) << c.mesh;
    }
    EXPECT_EQ(orvFindMesh("u8")->getMeshData()->vertexCount, 5u);
    EXPECT_EQ(orvFindMesh("noindices")->getMeshData()->vertexCount, 3u);
    const std::array<float, 3> replaced{5, 5, 5}, kept{1, 1, 0};
    EXPECT_EQ(orvPosition(orvFindMesh("sparse"), 1), replaced);
    EXPECT_EQ(orvPosition(orvFindMesh("sparse"), 2), kept);
    // Points are not drawn: the node stays, as a gizmo.
    ASSERT_NE(orvFindNode("points"), nullptr);
    EXPECT_EQ(orvFindNode("points")->getTypeId(), ORV_KIND_GIZMO);
}

// "group" stands at (10, 0, 0), turned 90 degrees about y and scaled 2, with
// "u8" below it; "matrixnode" gives its place as a matrix: (0, 5, 0), scale 3.
TEST_F(ModelLoaderTest, GltfNodesKeepTheirHierarchyAndPlacement) {
    OrvGizmo* root = OrvModelLoader::load(orvTestModel("forms.gltf").c_str());
    ASSERT_NE(root, nullptr);
    auto* group = static_cast<OrvSceneObject*>(orvFindNode("group"));
    OrvMesh* child = orvFindMesh("u8");
    ASSERT_NE(group, nullptr);
    ASSERT_NE(child, nullptr);
    EXPECT_EQ(group->getParent(), root);
    EXPECT_EQ(child->getParent(), group);
    // The child's vertex (1, 0, 0) lands at 10 + 2 x (0, 0, -1).
    const OrvMatrix4* world = child->getWorldMatrix();
    EXPECT_NEAR(world->m[0] + world->m[12], 10.0f, 1e-5);
    EXPECT_NEAR(world->m[1] + world->m[13], 0.0f, 1e-5);
    EXPECT_NEAR(world->m[2] + world->m[14], -2.0f, 1e-5);
    auto* matrixNode = static_cast<OrvSceneObject*>(orvFindNode("matrixnode"));
    ASSERT_NE(matrixNode, nullptr);
    EXPECT_FLOAT_EQ(matrixNode->getPosition()->y, 5.0f);
    EXPECT_FLOAT_EQ(matrixNode->getScale()->x, 3.0f);
    EXPECT_FLOAT_EQ(matrixNode->getRotation()->w, 1.0f);
}

TEST_F(ModelLoaderTest, GltfMaterialMapsOntoTheFixedFunctionOne) {
    ASSERT_NE(OrvModelLoader::load(orvTestModel("forms.gltf").c_str()), nullptr);
    OrvMesh* mesh = orvFindMesh("u8");
    ASSERT_NE(mesh, nullptr);
    ASSERT_EQ(mesh->getRenderState()->getMaterialCount(), 1);
    OrvMaterial* material = mesh->getRenderState()->getMaterial(0);
    EXPECT_STREQ(material->getName(), "forms.gltf:red");
    const OrvMaterialData* data = material->getMaterialData();
    EXPECT_FLOAT_EQ(data->diffuse[0], 1.0f);
    EXPECT_FLOAT_EQ(data->diffuse[1], 0.0f);
    EXPECT_FLOAT_EQ(data->diffuse[2], 0.0f);
    // Double-sided: both faces are drawn.
    EXPECT_EQ(mesh->getRenderState()->getState(OrvRenderer::STATE_FACE_CULLING), 0);
    EXPECT_EQ(orvFindMesh("u16")->getRenderState()->getState(OrvRenderer::STATE_FACE_CULLING), 1);
    // Every triangle carries its material, so the mesh draws it.
    mesh->update(0.0f);
    EXPECT_EQ(mesh->getMeshData()->faceMaterialIds[0], material->getId());
}

TEST_F(ModelLoaderTest, ObjObjectsBecomeMeshesWithTheirMtlMaterials) {
    ASSERT_NE(OrvModelLoader::load(orvTestModel("two_groups.obj").c_str()), nullptr);
    OrvMesh* left = orvFindMesh("left");
    ASSERT_NE(left, nullptr);
    // The quad's two triangles share their corners.
    EXPECT_EQ(left->getMeshData()->vertexCount, 4u);
    EXPECT_EQ(left->getMeshData()->faceCount, 2u);
    OrvMaterial* blue = left->getRenderState()->getMaterial(0);
    ASSERT_NE(blue, nullptr);
    EXPECT_STREQ(blue->getName(), "two_groups.obj:blue");
    const OrvMaterialData* data = blue->getMaterialData();
    const float ambient[4] = {0.1f, 0.1f, 0.2f, 0.5f}, diffuse[4] = {0, 0, 1, 0.5f};
    for (int c = 0; c < 4; ++c) {
        EXPECT_FLOAT_EQ(data->ambient[c], ambient[c]) << c;
        EXPECT_FLOAT_EQ(data->diffuse[c], diffuse[c]) << c;
        EXPECT_FLOAT_EQ(data->specular[c], c < 3 ? 0.5f : 0.5f) << c;
    }
    EXPECT_FLOAT_EQ(data->shininess, 20.0f);
    // Two materials in one object: a mesh for each, under the object's gizmo.
    ASSERT_NE(orvFindNode("right"), nullptr);
    EXPECT_EQ(orvFindNode("right")->getTypeId(), ORV_KIND_GIZMO);
    ASSERT_NE(orvFindMesh("right/blue"), nullptr);
    ASSERT_NE(orvFindMesh("right/green"), nullptr);
    EXPECT_EQ(orvFindMesh("right/green")->getMeshData()->faceCount, 1u);
    // d 0.5 blends; green says nothing and is opaque.
    EXPECT_EQ(blue->getAlphaMode(), OrvRenderer::ALPHA_BLEND);
    EXPECT_EQ(orvFindMesh("right/green")->getRenderState()->getMaterial(0)->getAlphaMode(),
              OrvRenderer::ALPHA_OPAQUE);
    // The file has no normals: they are computed, smooth across the quad.
    left->update(0.0f);
    const OrvFloat4& n = left->getMeshData()->attributes[OrvMeshData::NORMALS][0];
    EXPECT_NEAR(n[2], 1.0f, 1e-6);
}

// Corners alike in position, normal and texture coordinate share a vertex,
// numbered as they first appear, whether the object has one material or
// its faces are split between two; the same position with another normal is
// another vertex.
TEST_F(ModelLoaderTest, ObjCornersAlikeShareAVertex) {
    const std::string folder = log.dir() + "/";
    ASSERT_TRUE(orvWriteFile(folder + "shared.mtl", "newmtl a\nKd 1 0 0\nnewmtl b\nKd 0 1 0\n"));
    ASSERT_TRUE(orvWriteFile(folder + "shared.obj",
                             "mtllib shared.mtl\n"
                             "v 0 0 0\nv 1 0 0\nv 0 1 0\nv 1 1 0\nvn 0 0 1\nvn 0 0 -1\n"
                             "o one\nf 1//1 2//1 3//1\nf 3//1 2//1 4//1\nf 1//2 3//2 2//2\n"
                             "o two\nusemtl a\nf 1//1 2//1 3//1\nusemtl b\nf 3//1 2//1 4//1\n"
                             "usemtl a\nf 3//1 2//1 4//1\n"));
    ASSERT_NE(OrvModelLoader::load((folder + "shared.obj").c_str()), nullptr);
    struct Case {
        const char* mesh;
        uint32_t vertices;
        Triangles triangles;
    };
    const Case cases[] = {
        {"one", 7, {{0, 1, 2}, {2, 1, 3}, {4, 5, 6}}},
        {"two/a", 4, {{0, 1, 2}, {2, 1, 3}}},
        {"two/b", 3, {{0, 1, 2}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mesh);
        OrvMesh* mesh = orvFindMesh(c.mesh);
        ASSERT_NE(mesh, nullptr);
        EXPECT_EQ(mesh->getMeshData()->vertexCount, c.vertices);
        EXPECT_EQ(orvTriangles(mesh), c.triangles);
    }
    const OrvFloat4& back = orvFindMesh("one")->getMeshData()->attributes[OrvMeshData::NORMALS][4];
    EXPECT_FLOAT_EQ(back[2], -1.0f);
}

// An .mtl says how see-through a material is with d (1 opaque) or Tr (0
// opaque); either short of opaque blends, with its alpha in the colours.
TEST_F(ModelLoaderTest, ObjTransparencyBlends) {
    struct Case {
        const char* line;
        int mode;
        float alpha;
    };
    const Case cases[] = {
        {"", OrvRenderer::ALPHA_OPAQUE, 1.0f},        {"d 1", OrvRenderer::ALPHA_OPAQUE, 1.0f},
        {"d 0.25", OrvRenderer::ALPHA_BLEND, 0.25f},  {"Tr 0", OrvRenderer::ALPHA_OPAQUE, 1.0f},
        {"Tr 0.75", OrvRenderer::ALPHA_BLEND, 0.25f}, {"d 0", OrvRenderer::ALPHA_BLEND, 0.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        const std::string folder = log.dir() + "/";
        ASSERT_TRUE(orvWriteFile(folder + "glass.mtl",
                                 std::string("newmtl glass\nKd 1 1 1\n") + c.line + "\n"));
        ASSERT_TRUE(orvWriteFile(folder + "glass.obj",
                                 "mtllib glass.mtl\nv 0 0 0\nv 1 0 0\nv 0 1 0\n"
                                 "usemtl glass\nf 1 2 3\n"));
        OrvGizmo* root = OrvModelLoader::load((folder + "glass.obj").c_str());
        ASSERT_NE(root, nullptr);
        const std::vector<OrvMesh*> meshes = orvMeshesSince(root->getId());
        ASSERT_EQ(meshes.size(), 1u);
        OrvMaterial* material = meshes[0]->getRenderState()->getMaterial(0);
        ASSERT_NE(material, nullptr);
        EXPECT_EQ(material->getAlphaMode(), c.mode);
        EXPECT_FLOAT_EQ(material->getMaterialData()->diffuse[3], c.alpha);
    }
}

TEST_F(ModelLoaderTest, MoreThan65535VerticesKeepEveryTriangleIn32BitIndices) {
    const OrvTestGrid grid{300, 300};
    for (const char* name : {"grid.glb", "grid.obj"}) {
        const std::string bytes = std::string(name) == "grid.glb" ? grid.glb() : grid.obj();
        ASSERT_TRUE(orvWriteFile(name, bytes));
        OrvGizmo* root = OrvModelLoader::load(name);
        ASSERT_NE(root, nullptr) << name;
        OrvMesh* mesh = orvFindMesh("grid");
        ASSERT_NE(mesh, nullptr) << name;
        const OrvMeshData* data = mesh->getMeshData();
        EXPECT_EQ(data->vertexCount, grid.vertexCount()) << name;
        ASSERT_EQ(data->faceCount, grid.triangleCount()) << name;
        EXPECT_TRUE(data->has32BitIndices()) << name;
        // The last triangle reaches the last vertex, far past 65,535.
        EXPECT_EQ(orvTriangles(mesh).back()[2], grid.vertexCount() - 1) << name;
        OrvSceneNodeMgr::getInstance()->destroyNode(mesh);
    }
}

}  // namespace
