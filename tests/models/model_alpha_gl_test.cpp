// Blended and masked glTF materials drawn by the real renderer: a
// half-transparent quad mixes with the blue behind it, a masked picture shows
// only its texels at or above the cutoff, and after the frame GL's blending,
// alpha test and depth writes are as a program drawing on expects them.
// Whatever is drawn without a material after a blended or masked one (a
// triangle, a light's marker, a line, text, a record drawn whole) is opaque.
#include <GL/gl.h>

#include <cstdio>
#include <functional>

#include <gtest/gtest.h>

#include "models_test_support.h"
#include "orv_engine_gl_test.h"
#include "orv_mesh_record.h"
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

    void expectOpaqueState() {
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
    expectOpaqueState();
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
    expectOpaqueState();
}

// A triangle of no alpha after the quad: drawn opaque it is plain green;
// blended it would vanish, and the alpha test would leave it out.
TEST_F(ModelAlphaGlTest, TriangleAfterABlendedOrMaskedQuadIsOpaque) {
    const char* materials[][2] = {{"blend",
                                   "{\"alphaMode\":\"BLEND\",\"emissiveFactor\":[1,0,0],"
                                   "\"pbrMetallicRoughness\":{\"baseColorFactor\":[0,0,0,0.5]}}"},
                                  {"mask", "{\"alphaMode\":\"MASK\",\"emissiveFactor\":[1,0,0]}"}};
    auto* triangle = OrvSceneNodeMgr::getInstance()->create<OrvTriangle>("clear_triangle");
    ASSERT_NE(triangle, nullptr);
    const float corners[3][4] = {{-0.5f, 1.1f, 0, 1}, {0.5f, 1.1f, 0, 1}, {0, 1.6f, 0, 1}};
    OrvMeshData* record = triangle->getMeshData();
    for (int v = 0; v < 3; ++v) {
        for (int i = 0; i < 4; ++i) {
            record->attributes[OrvMeshData::POSITIONS][v][i] = corners[v][i];
        }
        const float green[4] = {0, 1, 0, 0};
        std::copy(green, green + 4, record->attributes[OrvMeshData::COLORS][v]);
    }
    for (const auto& [label, material] : materials) {
        SCOPED_TRACE(label);
        scene = OrvSceneMgr::getInstance()->createScene(label);
        scene->setClearColor(0, 0, 1, 1);
        addCamera(scene, OrvVector4{0, 0, 3, 1});
        showQuad(material);
        scene->addObject(triangle);
        const OrvPicture picture = drawFrame(scene);
        expectColour(picture, windowPixel(0, 1.25, 0), {0, 255, 0}, 0, "triangle");
        expectColour(picture, windowPixel(1.2, 1.5, 0), {0, 0, kBlue}, 0, "background");
    }
}

// Each draw that takes no material, straight after the renderer was set to
// blend or to mask, leaves GL drawing opaque.
TEST_F(ModelAlphaGlTest, DrawsWithoutAMaterialTurnTheAlphaModeOff) {
    OrvTextInfo text = {};
    std::snprintf(text.faceName, sizeof(text.faceName), "%s", "Verdana");
    std::snprintf(text.text, sizeof(text.text), "%s", "A");
    text.textLength = 1;
    text.fontHeight = 12;
    text.color[3] = 1.0f;
    ASSERT_EQ(renderer->createFont(&text, &window.info), 0);
    OrvMeshRecord record;
    record->allocVertices(3);
    record->allocFaces(1);
    const float point[4] = {0, 0, 0, 1};
    const float colour[4] = {1, 1, 1, 1};
    const float line[16] = {0, 0, 0, 1, 1, 1, 0, 1, 1, 1, 1, 1, 1, 1, 1, 1};
    struct Draw {
        const char* name;
        std::function<void()> draw;
    };
    const Draw draws[] = {
        {"drawTriangle", [&] { renderer->drawTriangle(record.get()); }},
        {"drawPoint", [&] { renderer->drawPoint(point, colour, 4.0f); }},
        {"drawLine", [&] { renderer->drawLine(line); }},
        {"drawText", [&] { renderer->drawText(&text, &window.info); }},
        {"drawMesh", [&] { renderer->drawMesh(record.get()); }},
        {"drawMeshVBO", [&] { renderer->drawMeshVBO(record.get()); }},
    };
    for (const Draw& d : draws) {
        for (int mode : {OrvRenderer::ALPHA_BLEND, OrvRenderer::ALPHA_MASK}) {
            SCOPED_TRACE(std::string(d.name) +
                         (mode == OrvRenderer::ALPHA_BLEND ? " blend" : " mask"));
            renderer->setAlphaMode(mode, 0.5f);
            d.draw();
            expectOpaqueState();
        }
    }
    for (int array = 0; array < OrvMeshData::kAttributeCount; ++array) {
        renderer->destroyVBO(record.get(), array);
    }
    renderer->destroyIBO(record.get());
    renderer->destroyFont(&text, &window.info);
}

}  // namespace
