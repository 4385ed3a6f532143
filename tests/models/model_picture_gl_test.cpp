// Loaded models drawn by the real renderer: a picture the right way up from
// glTF and from OBJ, the textured sample box the same in all three of its
// forms with its picture on it, and every triangle-mode model of the glTF
// asset generator covering the square it should.
#include <gtest/gtest.h>

#include "models_test_support.h"
#include "orv_engine_gl_test.h"
#include "orvane.h"
#include "orvane_models.h"

namespace {

constexpr int kClear = 0;

class ModelPictureGlTest : public OrvEngineGlTest {
  protected:
    void SetUp() override {
        OrvEngineGlTest::SetUp();
        scene = OrvSceneMgr::getInstance()->createScene("models");
        scene->setClearColor(0, 0, 0, 1);
    }

    // The model at path in the scene, unlit so that colours come out exact.
    OrvGizmo* show(const std::string& path, bool lit = false) {
        OrvGizmo* root = OrvModelLoader::load(path.c_str());
        EXPECT_NE(root, nullptr) << path;
        if (root == nullptr) {
            return nullptr;
        }
        for (OrvMesh* mesh : orvMeshesSince(root->getId())) {
            mesh->getRenderState()->setState(OrvRenderer::STATE_LIGHTING, lit ? 1 : 0);
        }
        scene->addObject(root);
        return root;
    }

    void removeModel(OrvGizmo* root) {
        root->destroyAllChildren(nullptr);
        OrvSceneNodeMgr::getInstance()->destroyNode(root);
    }

    OrvScene* scene = nullptr;
};

// The quad spans -1 to 1 in x and y; its picture is red over blue.
TEST_F(ModelPictureGlTest, PictureStandsTheRightWayUpFromGltfAndObj) {
    addCamera(scene, OrvVector4{0, 0, 3, 1});
    for (const char* file : {"textured_quad.gltf", "textured_quad.obj"}) {
        OrvGizmo* root = show(orvTestModel(file));
        ASSERT_NE(root, nullptr);
        const OrvPicture picture = drawFrame(scene);
        picture.keep(std::string("model_") + file);
        expectColour(picture, windowPixel(0, 0.5, 0), {255, 0, 0}, 2, file);
        expectColour(picture, windowPixel(0, -0.5, 0), {0, 0, 255}, 2, file);
        expectColour(picture, windowPixel(0, 1.5, 0), {kClear, kClear, kClear}, 0, file);
        removeModel(root);
    }
}

// The box from the glTF samples, 1 unit a side, with a picture of blue sky
// and a green hill on a white ground on each face, as a .gltf with its .bin
// and picture files, as a .glb and with everything in data URIs.
TEST_F(ModelPictureGlTest, TexturedBoxIsTheSameInEveryFormAndShowsItsPicture) {
    addCamera(scene, OrvVector4{1.2f, 1.0f, 1.6f, 1});
    OrvPicture first;
    for (const char* file : {"glTF2/BoxTextured-glTF/BoxTextured.gltf",
                             "glTF2/BoxTextured-glTF-Binary/BoxTextured.glb",
                             "glTF2/BoxTextured-glTF-Embedded/BoxTextured.gltf"}) {
        OrvGizmo* root = show(orvAssimpModel(file));
        ASSERT_NE(root, nullptr);
        const OrvPicture picture = drawFrame(scene);
        if (first.rgba.empty()) {
            first = picture;
            picture.keep("model_box_textured");
        }
        EXPECT_EQ(picture.rgba, first.rgba) << file;
        removeModel(root);
    }
    const int pixels = first.width * first.height;
    // The picture's sky, hill and ground, not the plain white of an untextured box.
    EXPECT_GT(pixels - first.countNot(115, 172, 221, 24), 2000) << "sky";
    EXPECT_GT(pixels - first.countNot(89, 139, 40, 24), 2000) << "hill";
    EXPECT_GT(pixels - first.countNot(230, 230, 230, 16), 2000) << "ground";
}

// Triangles, a strip and a fan, each with and without indices of every
// width: a square from -0.5 to 0.5 in x and y, drawn white.
TEST_F(ModelPictureGlTest, TriangleModesDrawTheirSquare) {
    addCamera(scene, OrvVector4{0, 0, 2, 1});
    OrvPicture first;
    for (const char* mode : {"04", "05", "06", "11", "12", "13", "14", "15"}) {
        const std::string file =
            "glTF2/glTF-Asset-Generator/Mesh_PrimitiveMode/"
            "Mesh_PrimitiveMode_" +
            std::string(mode) + ".gltf";
        OrvGizmo* root = show(orvAssimpModel(file));
        ASSERT_NE(root, nullptr);
        const OrvPicture picture = drawFrame(scene);
        expectColour(picture, windowPixel(0.45, 0.45, 0), {255, 255, 255}, 0, mode);
        expectColour(picture, windowPixel(-0.45, -0.45, 0), {255, 255, 255}, 0, mode);
        expectColour(picture, windowPixel(0.55, 0.0, 0), {kClear, kClear, kClear}, 0, mode);
        if (first.rgba.empty()) {
            first = picture;
            picture.keep("model_primitive_mode");
        }
        EXPECT_EQ(picture.rgba, first.rgba) << mode;
        removeModel(root);
    }
}

}  // namespace
