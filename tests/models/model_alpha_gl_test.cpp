// Blended and masked glTF materials drawn by the real renderer: a
// half-transparent quad mixes with the blue behind it, a masked picture shows
// only its texels at or above the cutoff, and after the frame GL's blending,
// alpha test and depth writes are as a program drawing on expects them.
#include <GL/gl.h>

#include <gtest/gtest.h>

#include "models_test_support.h"
#include "orv_engine_gl_test.h"
#include "orv_test_models.h"
#include "orvane.h"
#include "orvane_models.h"
#include "render/orv_image.h"
#include "render/orv_png_codec.h"

namespace {

constexpr int kBlue = 255;

class ModelAlphaGlTest : public OrvEngineGlTest {
  protected:
    void SetUp() override {
        OrvEngineGlTest::SetUp();
        scene = OrvSceneMgr::getInstance()->createScene("alpha");
        scene->setClearColor(0, 0, 1, 1);
        addCamera(scene, OrvVector4{0, 0, 3, 1});
    }

    // The quad lit by no light: its colour is the emission, its alpha the
    // base colour's (times the picture's).
    void showQuad(const std::string& material, const std::string& imageUri = "") {
        const std::string path = log.dir() + "/alpha.gltf";
        ASSERT_TRUE(orvWriteFile(path, orvQuadGltf(material, imageUri)));
        OrvGizmo* root = OrvModelLoader::load(path.c_str());
        ASSERT_NE(root, nullptr);
        scene->addObject(root);
    }

    void expectOpaqueStateAfterFrame() {
        EXPECT_EQ(glIsEnabled(GL_BLEND), GL_FALSE);
        EXPECT_EQ(glIsEnabled(GL_ALPHA_TEST), GL_FALSE);
        GLboolean depthWrites = GL_FALSE;
        glGetBooleanv(GL_DEPTH_WRITEMASK, &depthWrites);
        EXPECT_EQ(depthWrites, GL_TRUE);
    }

    OrvScene* scene = nullptr;
};

TEST_F(ModelAlphaGlTest, BlendedQuadMixesWithTheBackground) {
    showQuad(
        "{\"alphaMode\":\"BLEND\",\"emissiveFactor\":[1,0,0],"
        "\"pbrMetallicRoughness\":{\"baseColorFactor\":[0,0,0,0.5]}}");
    const OrvPicture picture = drawFrame(scene);
    picture.keep("model_alpha_blend");
    // Half red over blue.
    expectColour(picture, windowPixel(0, 0, 0), {128, 0, 128}, 2, "quad");
    expectColour(picture, windowPixel(0, 1.5, 0), {0, 0, kBlue}, 0, "background");
    expectOpaqueStateAfterFrame();
}

// A 2 x 2 red picture whose top row is opaque and bottom row a quarter opaque:
// at the cutoff of one half only the top shows.
TEST_F(ModelAlphaGlTest, MaskedPictureShowsOnlyTexelsAtTheCutoff) {
    OrvImage image = {};
    ASSERT_TRUE(image.allocate(2, 2));
    for (int y = 0; y < 2; ++y) {
        for (int x = 0; x < 2; ++x) {
            uint8_t* texel = image.at(x, y);
            texel[0] = 255;
            texel[1] = 0;
            texel[2] = 0;
            texel[3] = y == 0 ? 255 : 64;
        }
    }
    ASSERT_EQ(OrvPngCodec::write((log.dir() + "/mask.png").c_str(), &image), 0);
    image.release();
    showQuad(
        "{\"alphaMode\":\"MASK\",\"emissiveFactor\":[1,1,1],"
        "\"pbrMetallicRoughness\":{\"baseColorFactor\":[0,0,0,1],"
        "\"baseColorTexture\":{\"index\":0}}}",
        "mask.png");
    const OrvPicture picture = drawFrame(scene);
    picture.keep("model_alpha_mask");
    expectColour(picture, windowPixel(0, 0.5, 0), {255, 0, 0}, 2, "opaque texels");
    expectColour(picture, windowPixel(0, -0.5, 0), {0, 0, kBlue}, 0, "texels below the cutoff");
    expectOpaqueStateAfterFrame();
}

}  // namespace
