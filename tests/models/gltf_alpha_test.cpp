// glTF alpha modes: BLEND and MASK become the material's alpha mode with its
// cutoff, a cutoff no alpha test can take gets its WARNING line and 0.5, and
// only materials that blend or mask send the renderer an alpha mode, so an
// opaque frame makes the calls it made before alpha modes existed.
#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "models_test_support.h"
#include "orv_engine_test.h"
#include "orvane.h"
#include "orvane_models.h"

namespace {

class GltfAlphaTest : public OrvEngineTest {
  protected:
    // The root of the quad loaded with that material JSON.
    OrvGizmo* loadQuad(const std::string& material) {
        const std::string text = orvQuadGltf(material);
        // The name alpha.gltf is the one each warning of these loads names, which the tests count
        // by.
        OrvGizmo* root = OrvModelLoader::loadMemory(text.data(), text.size(), "alpha.gltf");
        EXPECT_NE(root, nullptr);
        return root;
    }

    OrvMaterial* loadMaterial(const std::string& material) {
        OrvGizmo* root = loadQuad(material);
        // Material 0 of the first mesh made since the root's id, or null when the quad did not
        // load.
        return root != nullptr
                   ? orvMeshesSince(root->getId()).at(0)->getRenderState()->getMaterial(0)
                   : nullptr;
    }

    void addQuad(OrvScene* scene, const std::string& material) {
        scene->addObject(loadQuad(material));
    }

    // The alpha modes one frame of the scene sent, in order.
    std::vector<float> frameAlphaModes(OrvScene* scene) {
        // Cleared first so that only this frame's calls are counted.
        recorder.clear();
        // A whole frame, update through endFrame, so an alpha mode sent at any stage is seen.
        scene->update(0.0f);
        scene->beginFrame();
        scene->render(0.0f);
        scene->endFrame();
        std::vector<float> modes;
        for (const OrvRecordedCall& call : recorder.calls) {
            if (call.name == "setAlphaMode") {
                modes.push_back(call.values[0]);
            }
        }
        return modes;
    }
};

TEST_F(GltfAlphaTest, AlphaFieldsBecomeTheMaterialsMode) {
    struct Case {
        const char* label;
        const char* fields;
        int mode;
        float cutoff;
        const char* warning;
    };
    // OPAQUE keeps 0.5 even with alphaCutoff 0.2, the cutoff being taken only for MASK; 0 and 1
    // are the ends of the range and are kept as given.
    const Case cases[] = {
        {"none", "", OrvRenderer::ALPHA_OPAQUE, 0.5f, nullptr},
        {"opaque", ",\"alphaMode\":\"OPAQUE\",\"alphaCutoff\":0.2", OrvRenderer::ALPHA_OPAQUE, 0.5f,
         nullptr},
        {"blend", ",\"alphaMode\":\"BLEND\"", OrvRenderer::ALPHA_BLEND, 0.5f, nullptr},
        {"mask default", ",\"alphaMode\":\"MASK\"", OrvRenderer::ALPHA_MASK, 0.5f, nullptr},
        {"mask cutoff", ",\"alphaMode\":\"MASK\",\"alphaCutoff\":0.25", OrvRenderer::ALPHA_MASK,
         0.25f, nullptr},
        {"mask zero", ",\"alphaMode\":\"MASK\",\"alphaCutoff\":0", OrvRenderer::ALPHA_MASK, 0.0f,
         nullptr},
        {"mask one", ",\"alphaMode\":\"MASK\",\"alphaCutoff\":1", OrvRenderer::ALPHA_MASK, 1.0f,
         nullptr},
        {"negative cutoff", ",\"alphaMode\":\"MASK\",\"alphaCutoff\":-0.5", OrvRenderer::ALPHA_MASK,
         0.5f, "material glass: alpha cutoff -0.5 is not a number from 0 to 1; 0.5 is used"},
        {"cutoff above one", ",\"alphaMode\":\"MASK\",\"alphaCutoff\":2", OrvRenderer::ALPHA_MASK,
         0.5f, "material glass: alpha cutoff 2 is not a number from 0 to 1; 0.5 is used"},
        {"unknown mode", ",\"alphaMode\":\"CLEAR\"", OrvRenderer::ALPHA_OPAQUE, 0.5f,
         "material glass: alpha mode CLEAR is not known; it is drawn opaque"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // Counted before the load so that each case sees only the lines it added.
        const size_t linesBefore = log.messagesWith("alpha.gltf: ").size();
        OrvMaterial* material = loadMaterial(
            std::string("{\"name\":\"glass\",\"pbrMetallicRoughness\":{\"baseColorFactor\":"
                        "[1,0.5,0.25,0.4]}") +
            c.fields + "}");
        ASSERT_NE(material, nullptr);
        EXPECT_EQ(material->getAlphaMode(), c.mode);
        EXPECT_FLOAT_EQ(material->getAlphaCutoff(), c.cutoff);
        // The factor's alpha is the lit colour's alpha.
        EXPECT_FLOAT_EQ(material->getMaterialData()->diffuse[3], 0.4f);
        const size_t lines = log.messagesWith("alpha.gltf: ").size() - linesBefore;
        // Exactly one line for a bad value and none otherwise, so a sound material logs nothing.
        EXPECT_EQ(lines, c.warning != nullptr ? 1u : 0u) << log.text();
        if (c.warning != nullptr) {
            EXPECT_TRUE(
                log.contains(std::string("OrvModelLoader::load(): alpha.gltf: ") + c.warning + "."))
                << log.text();
        }
    }
}

// A cutoff set in code is checked as one read from a file.
TEST_F(GltfAlphaTest, MaterialRefusesCutoffsOutsideZeroToOne) {
    // The glass material is fetched from the manager, not loaded from a file.
    OrvMaterial* material = OrvMaterialMgr::getInstance()->getMaterial("glass");
    ASSERT_NE(material, nullptr);
    // The values as the warning prints them: NaN as nan, -0.1f as -0.1.
    const char* lines[] = {"nan", "-0.1", "1.5"};
    const float bad[] = {NAN, -0.1f, 1.5f};
    for (int i = 0; i < 3; ++i) {
        // Each bad cutoff falls back to 0.5 with its line, as one read from a file would.
        material->setAlphaMode(OrvRenderer::ALPHA_MASK, bad[i]);
        EXPECT_FLOAT_EQ(material->getAlphaCutoff(), 0.5f) << lines[i];
        EXPECT_TRUE(
            log.contains(std::string("OrvMaterial::setAlphaMode(): material glass: cutoff ") +
                         lines[i] + " is not a number from 0 to 1; 0.5 is used."))
            << log.text();
    }
    // A mode number that is none of the renderer's falls back to opaque.
    material->setAlphaMode(42, 0.75f);
    EXPECT_EQ(material->getAlphaMode(), OrvRenderer::ALPHA_OPAQUE);
    material->setAlphaMode(OrvRenderer::ALPHA_BLEND, 0.75f);
    // reset brings a blended material back to opaque.
    material->reset();
    EXPECT_EQ(material->getAlphaMode(), OrvRenderer::ALPHA_OPAQUE);
}

TEST_F(GltfAlphaTest, OnlyBlendedAndMaskedMaterialsSendAnAlphaMode) {
    OrvScene* scene = OrvSceneMgr::getInstance()->createScene("alpha");
    addQuad(scene, "{\"name\":\"stone\"}");
    // Checked on two frames: an opaque-only scene sends no alpha mode on either.
    EXPECT_TRUE(frameAlphaModes(scene).empty());
    EXPECT_TRUE(frameAlphaModes(scene).empty());

    // The opaque material after the blended and the masked one switches the
    // renderer back, once.
    addQuad(scene, "{\"name\":\"glass\",\"alphaMode\":\"BLEND\"}");
    addQuad(scene, "{\"name\":\"leaf\",\"alphaMode\":\"MASK\",\"alphaCutoff\":0.3}");
    addQuad(scene, "{\"name\":\"wall\"}");
    // stone, first and opaque, sends nothing; glass sends BLEND, leaf MASK, and wall OPAQUE to
    // undo the mask.
    const std::vector<float> modes = frameAlphaModes(scene);
    EXPECT_EQ(modes, (std::vector<float>{OrvRenderer::ALPHA_BLEND, OrvRenderer::ALPHA_MASK,
                                         OrvRenderer::ALPHA_OPAQUE}));
    // The mask call is found among the calls of the frame just drawn; the pointer stays valid
    // until the recorder is cleared.
    const OrvRecordedCall* mask = nullptr;
    for (const OrvRecordedCall& call : recorder.calls) {
        if (call.name == "setAlphaMode" && call.values[0] == OrvRenderer::ALPHA_MASK) {
            mask = &call;
        }
    }
    ASSERT_NE(mask, nullptr);
    // The call carries leaf's cutoff of 0.3 as its second value.
    EXPECT_FLOAT_EQ(mask->values[1], 0.3f);
}

}  // namespace
