// Loaded meshes hold only the vertex arrays their file fills: they must still
// draw the same on every drawing path (client arrays, buffer objects, display
// lists, immediate mode), textured or not, and the same batched as one by one.
#include <string>

#include <gtest/gtest.h>

#include "models_test_support.h"
#include "orv_mesh_picture_gl_test.h"
#include "orv_test_models.h"
#include "orvane.h"
#include "orvane_models.h"

namespace {

// 8 x 8 squares facing up, from the origin along +x and +z.
const OrvTestGrid kGrid{8, 8};

OrvMesh* loadGrid() {
    const std::string glb = kGrid.glb();
    OrvGizmo* root = OrvModelLoader::loadMemory(glb.data(), glb.size(), "grid.glb");
    return root != nullptr ? orvFindMesh("grid") : nullptr;
}

class ModelPathsGlTest : public OrvMeshPictureGlTest {
  protected:
    ModelPathsGlTest() : OrvMeshPictureGlTest(1000.0f) {}
};

TEST_F(ModelPathsGlTest, LoadedMeshesDrawTheSameOnEveryPath) {
    OrvGizmo* quad = OrvModelLoader::load(orvTestModel("textured_quad.gltf").c_str());
    ASSERT_NE(quad, nullptr);
    OrvMesh* textured = orvFindMesh("quad");
    OrvMesh* grid = loadGrid();
    ASSERT_NE(textured, nullptr);
    ASSERT_NE(grid, nullptr);
    // The quad has one set of texture coordinates, the grid none.
    EXPECT_TRUE(textured->getMeshData()->hasAttribute(OrvMeshData::TEXCOORDS0));
    EXPECT_FALSE(textured->getMeshData()->hasAttribute(OrvMeshData::TEXCOORDS0 + 1));
    EXPECT_FALSE(grid->getMeshData()->hasAttribute(OrvMeshData::TEXCOORDS0));
    struct Case {
        OrvMesh* mesh;
        const char* name;
        float eye[3];
    };
    const Case cases[] = {{textured, "loaded_quad", {0, 0, 4}}, {grid, "loaded_grid", {4, 10, 14}}};
    for (const Case& c : cases) {
        lookFrom(c.eye[0], c.eye[1], c.eye[2]);
        renderer->loadViewMatrix();
        renderer->setLightPosition(&light);
        const OrvPicture picture = expectSamePictureOnEveryPath({c.mesh}, c.name);
        // The mesh covers a good part of the window, not the clear colour.
        EXPECT_GT(picture.countNot(25, 25, 51), 20000) << c.name;
    }
}

class ModelBatchGlTest : public OrvEngineGlTest {};

// A loaded mesh marked static joins a batch and draws the picture it drew on
// its own, bar edge pixels a rounding step apart.
TEST_F(ModelBatchGlTest, ALoadedMeshBatchesToTheSamePicture) {
    OrvScene* scene = OrvSceneMgr::getInstance()->createScene("batched");
    scene->setClearColor(0, 0, 0, 1);
    addCamera(scene, OrvVector4{4, 10, 14, 1});
    auto* light =
        static_cast<OrvLight*>(OrvSceneNodeMgr::getInstance()->createNode(ORV_NODE_LIGHT, "sun"));
    const OrvVector4 sun{0, 50, 50, 1};
    light->setPosition(&sun);
    scene->addObject(light);
    OrvMesh* grid = loadGrid();
    ASSERT_NE(grid, nullptr);
    scene->addObject(grid);
    const OrvPicture alone = drawFrame(scene);
    grid->setStatic(1);
    EXPECT_EQ(scene->buildStaticBatches(), 1);
    const OrvPicture batched = drawFrame(scene);
    EXPECT_NE(grid->getStaticBatch(), nullptr);
    batched.keep("loaded_grid_batched");
    EXPECT_GT(alone.countNot(0, 0, 0), 20000);
    EXPECT_LT(differingPixels(batched, alone), 200);
}

}  // namespace
