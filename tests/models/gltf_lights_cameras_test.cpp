// glTF cameras and KHR_lights_punctual lights become camera and light nodes
// placed by their file nodes, emissive factors become the material's
// emission, and values no fixed-function camera or light can take get their
// WARNING line and a sound value instead.
#include <cmath>
#include <functional>
#include <string>

#include <gtest/gtest.h>

#include "models_test_support.h"
#include "orv_engine_test.h"
#include "orv_test_models.h"
#include "orvane.h"
#include "orvane_models.h"

namespace {

// Degrees per radian; 0.5 radians becomes about 28.648 degrees, the torch's cutoff and the lens's
// field of view.
constexpr double kRadian = 180.0 / M_PI;

// A glTF file of lights and cameras only: "sun" (directional, turned -90
// degrees about x so that it shines down), "bulb" (point, at (1, 2, 3)),
// "torch" (spot, under a parent turned 90 degrees about y), the perspective
// camera "lens" at (0, 0, 5) and the orthographic camera "plan".
struct PartsGltf {
    // Colour (1, 0.5, 0.25) times intensity 0.5 gives the diffuse (0.5, 0.25, 0.125) checked
    // below.
    std::string sun =
        "{\"name\":\"sun\",\"type\":\"directional\",\"color\":[1,0.5,0.25],"
        "\"intensity\":0.5}";
    // Range 10 comes out as a quadratic attenuation of 0.01, which equals 1 / 10².
    std::string bulb = "{\"name\":\"bulb\",\"type\":\"point\",\"range\":10}";
    // The outer cone of 0.5 radians is sent as a spot cutoff in degrees, about 28.648.
    std::string torch = "{\"name\":\"torch\",\"type\":\"spot\",\"spot\":{\"outerConeAngle\":0.5}}";
    // yfov 0.5 radians and aspect 2 reach setPerspective as about 28.648 degrees and 2, with near
    // 0.1 and far 50.
    std::string lens = "{\"yfov\":0.5,\"aspectRatio\":2,\"znear\":0.1,\"zfar\":50}";
    // xmag and ymag are half-extents, so setOrtho gets -3, 3, -2, 2, then near 1 and far 20.
    std::string plan = "{\"xmag\":3,\"ymag\":2,\"znear\":1,\"zfar\":20}";

    std::string text() const {
        // Node 3, torchNode, is not a scene root: it is reached only as the child of parent, whose
        // quarter turn about y sets the torch's direction.
        return "{\"asset\":{\"version\":\"2.0\"},\"scenes\":[{\"nodes\":[0,1,2,4,5]}],"
               "\"extensionsUsed\":[\"KHR_lights_punctual\"],"
               "\"extensions\":{\"KHR_lights_punctual\":{\"lights\":[" +
               sun + "," + bulb + "," + torch +
               "]}},"
               "\"cameras\":[{\"name\":\"lens\",\"type\":\"perspective\",\"perspective\":" +
               lens + "},{\"name\":\"plan\",\"type\":\"orthographic\",\"orthographic\":" + plan +
               "}],"
               "\"nodes\":["
               "{\"name\":\"sunNode\",\"rotation\":[-0.70710678,0,0,0.70710678],"
               "\"extensions\":{\"KHR_lights_punctual\":{\"light\":0}}},"
               "{\"name\":\"bulbNode\",\"translation\":[1,2,3],"
               "\"extensions\":{\"KHR_lights_punctual\":{\"light\":1}}},"
               "{\"name\":\"parent\",\"rotation\":[0,0.70710678,0,0.70710678],\"children\":[3]},"
               "{\"name\":\"torchNode\",\"extensions\":{\"KHR_lights_punctual\":{\"light\":2}}},"
               "{\"name\":\"lensNode\",\"translation\":[0,0,5],\"camera\":0},"
               "{\"name\":\"planNode\",\"camera\":1}]}";
    }
};

// Public, so that the table's checks reach the helpers.
class GltfLightsCamerasTest : public OrvEngineTest {
  public:
    // Each load is named parts.gltf, the name its warning lines carry.
    OrvGizmo* load(const PartsGltf& gltf) {
        const std::string text = gltf.text();
        return OrvModelLoader::loadMemory(text.data(), text.size(), "parts.gltf");
    }
    OrvLight* light(const char* name) {
        OrvSceneNode* node = orvFindNode(name);
        // The node's type id is checked before the cast; any other node of that name gives null.
        return node != nullptr && node->getTypeId() == ORV_KIND_LIGHT ? static_cast<OrvLight*>(node)
                                                                      : nullptr;
    }
    OrvCamera* camera(const char* name) {
        OrvSceneNode* node = orvFindNode(name);
        return node != nullptr && node->getTypeId() == ORV_KIND_CAMERA
                   ? static_cast<OrvCamera*>(node)
                   : nullptr;
    }
    // The projection call the camera's first apply sends.
    std::vector<float> projection(const char* name) {
        // Cleared so that the last projection call comes from this apply; an empty vector means
        // none was sent.
        recorder.clear();
        camera(name)->apply();
        const auto* call =
            recorder.last(camera(name)->isOrthographic() ? "setOrtho" : "setPerspective");
        return call != nullptr ? call->values : std::vector<float>();
    }
};

// Compares all four components, w included, each within 1e-5.
void expectVector(const float* actual, std::array<float, 4> expected, const char* what) {
    for (int c = 0; c < 4; ++c) {
        EXPECT_NEAR(actual[c], expected[c], 1e-5) << what << " " << c;
    }
}

TEST_F(GltfLightsCamerasTest, LightsAndCamerasStandWhereTheirNodesPutThem) {
    OrvGizmo* root = load(PartsGltf());
    ASSERT_NE(root, nullptr);
    OrvLight* sun = light("sun");
    OrvLight* bulb = light("bulb");
    OrvLight* torch = light("torch");
    ASSERT_TRUE(sun != nullptr && bulb != nullptr && torch != nullptr);
    const OrvLightData* s = sun->getLightData();
    EXPECT_EQ(s->type, OrvLightData::DIRECTIONAL);
    // Colour times intensity; no ambient, which glTF lights do not have.
    expectVector(s->diffuse, {0.5f, 0.25f, 0.125f, 1}, "sun diffuse");
    expectVector(s->ambient, {0, 0, 0, 1}, "sun ambient");
    // Turned to shine down, it is sent as coming from above.
    expectVector(s->direction, {0, 1, 0, 0}, "sun direction");
    const OrvLightData* b = bulb->getLightData();
    EXPECT_EQ(b->type, OrvLightData::POINT);
    EXPECT_FLOAT_EQ(b->quadraticAttenuation, 0.01f);
    // The light node hangs under its file node, so it moves with it.
    EXPECT_EQ(bulb->getParent(), orvFindNode("bulbNode"));
    // Updated from the root down, so that the bulb's position comes from its node's translation
    // (1, 2, 3).
    root->update(0.0f);
    static_cast<OrvSceneObject*>(orvFindNode("bulbNode"))->update(0.0f);
    bulb->update(0.0f);
    expectVector(b->position, {1, 2, 3, 1}, "bulb position");
    const OrvLightData* t = torch->getLightData();
    EXPECT_EQ(t->type, OrvLightData::SPOT);
    // 0.5 radians times kRadian, about 28.648 degrees.
    EXPECT_NEAR(t->spotCutoff, 0.5 * kRadian, 1e-4);
    // The node's -z, turned by its parent a quarter about y.
    expectVector(t->direction, {-1, 0, 0, 0}, "torch direction");

    ASSERT_NE(camera("lens"), nullptr);
    ASSERT_NE(camera("plan"), nullptr);
    // The camera node too is a child of its file node.
    EXPECT_EQ(camera("lens")->getParent(), orvFindNode("lensNode"));
    const std::vector<float> lens = projection("lens");
    ASSERT_EQ(lens.size(), 4u);
    // The values are field of view in degrees, aspect, near and far, in that order.
    EXPECT_NEAR(lens[0], 0.5 * kRadian, 1e-4);
    EXPECT_FLOAT_EQ(lens[1], 2.0f);
    EXPECT_FLOAT_EQ(lens[2], 0.1f);
    EXPECT_FLOAT_EQ(lens[3], 50.0f);
    // Left, right, bottom, top, near, far.
    EXPECT_EQ(projection("plan"), (std::vector<float>{-3, 3, -2, 2, 1, 20}));
    // The camera looks down its node's -z from the node's place.
    static_cast<OrvSceneObject*>(orvFindNode("lensNode"))->update(0.0f);
    OrvMatrix4 view;
    camera("lens")->getViewMatrix(&view);
    // Entry 14 holds -5, the negation of the node's z of 5, as the view moves the scene opposite
    // to the camera.
    EXPECT_NEAR(view.m[14], -5.0f, 1e-5);
}

TEST_F(GltfLightsCamerasTest, BadValuesGetTheirWarningAndASoundValue) {
    struct Case {
        const char* label;
        // Replaces one field of the default parts before they are loaded.
        std::function<void(PartsGltf*)> spoil;
        const char* cause;
        // Checks the sound value that took the bad one's place.
        std::function<void(GltfLightsCamerasTest*)> check;
    };
    const Case cases[] = {
        {"zero fov", [](PartsGltf* g) { g->lens = "{\"yfov\":0,\"znear\":0.1}"; },
         "camera lens: field of view 0 is not between 0 and 180 degrees; 60 is used",
         [](GltfLightsCamerasTest* t) { EXPECT_FLOAT_EQ(t->projection("lens")[0], 60.0f); }},
        {"negative near", [](PartsGltf* g) { g->lens = "{\"yfov\":0.5,\"znear\":-1}"; },
         "camera lens: near plane -1 is not a positive number; 0.01 is used",
         [](GltfLightsCamerasTest* t) { EXPECT_FLOAT_EQ(t->projection("lens")[2], 0.01f); }},
        {"far before near",
         [](PartsGltf* g) { g->lens = "{\"yfov\":0.5,\"znear\":0.1,\"zfar\":0.05}"; },
         "camera lens: far plane 0.05 is not beyond the near plane; 10000 is used",
         [](GltfLightsCamerasTest* t) { EXPECT_NEAR(t->projection("lens")[3], 10000.0f, 0.01); }},
        {"zero width",
         [](PartsGltf* g) { g->plan = "{\"xmag\":0,\"ymag\":2,\"znear\":1,\"zfar\":20}"; },
         "camera plan: width 0 is not a positive number; 1 is used",
         [](GltfLightsCamerasTest* t) { EXPECT_FLOAT_EQ(t->projection("plan")[1], 1.0f); }},
        {"negative range",
         [](PartsGltf* g) { g->bulb = "{\"name\":\"bulb\",\"type\":\"point\",\"range\":-1}"; },
         "light bulb: range -1 is not a positive number; the light reaches everywhere",
         [](GltfLightsCamerasTest* t) {
             // Zero quadratic attenuation makes the light not fall off with distance.
             EXPECT_FLOAT_EQ(t->light("bulb")->getLightData()->quadraticAttenuation, 0.0f);
         }},
        {"negative intensity",
         [](PartsGltf* g) {
             g->sun = "{\"name\":\"sun\",\"type\":\"directional\",\"intensity\":-2}";
         },
         "light sun: intensity -2 is not a number of 0 or more; 1 is used",
         [](GltfLightsCamerasTest* t) {
             // With no colour given, diffuse red is the intensity itself, the 1 used in place of
             // -2.
             EXPECT_FLOAT_EQ(t->light("sun")->getLightData()->diffuse[0], 1.0f);
         }},
        {"wide cone",
         [](PartsGltf* g) {
             // 2 radians is about 114.592 degrees, past 90, so the cutoff falls back to 45.
             g->torch = "{\"name\":\"torch\",\"type\":\"spot\",\"spot\":{\"outerConeAngle\":2}}";
         },
         "light torch: cone angle 114.592 is not above 0 and up to 90 degrees; 45 is used",
         [](GltfLightsCamerasTest* t) {
             EXPECT_FLOAT_EQ(t->light("torch")->getLightData()->spotCutoff, 45.0f);
         }},
        {"unknown type", [](PartsGltf* g) { g->bulb = "{\"name\":\"bulb\",\"type\":\"area\"}"; },
         "light bulb is of type \"area\", which is not known; it is left out",
         [](GltfLightsCamerasTest* t) { EXPECT_EQ(t->light("bulb"), nullptr); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        PartsGltf gltf;
        // Each case loads a fresh copy of the parts with one field spoiled.
        c.spoil(&gltf);
        OrvGizmo* root = load(gltf);
        ASSERT_NE(root, nullptr);
        EXPECT_TRUE(
            log.contains(std::string("OrvModelLoader::load(): parts.gltf: ") + c.cause + "."));
        c.check(this);
        // Its children and then the root are destroyed, so the next case's search by name meets
        // only the nodes it loaded.
        root->destroyAllChildren(nullptr);
        OrvSceneNodeMgr::getInstance()->destroyNode(root);
    }
}

// The glTF samples' two cameras: a perspective one of 0.7 radians, square,
// and an orthographic one a unit each way, both at (0.5, 0.5, 3).
TEST_F(GltfLightsCamerasTest, AssimpCamerasLoadAsCameraNodes) {
    ASSERT_NE(OrvModelLoader::load(orvAssimpModel("glTF2/cameras/Cameras.gltf").c_str()), nullptr);
    // The file's camera nodes are named after their file nodes with /camera added.
    const std::vector<float> perspective = projection("node_1/camera");
    ASSERT_EQ(perspective.size(), 4u);
    // 0.7 radians is about 40.107 degrees; the aspect of 1 makes it square.
    EXPECT_NEAR(perspective[0], 0.7 * kRadian, 1e-4);
    EXPECT_FLOAT_EQ(perspective[1], 1.0f);
    // One unit each way; near 0.01 and far 100.
    EXPECT_EQ(projection("node_2/camera"), (std::vector<float>{-1, 1, -1, 1, 0.01f, 100}));
    auto* place = static_cast<OrvSceneObject*>(orvFindNode("node_1"));
    ASSERT_NE(place, nullptr);
    // The file node, not the camera, holds the place, here checked by its z of 3.
    EXPECT_FLOAT_EQ(place->getPosition()->z, 3.0f);
}

TEST_F(GltfLightsCamerasTest, EmissiveFactorIsTheMaterialsEmission) {
    // The buffer is embedded as a base64 data URI, so the model needs no file beside it.
    const std::string text =
        "{\"asset\":{\"version\":\"2.0\"},\"scenes\":[{\"nodes\":[0]}],\"nodes\":[{\"mesh\":0}],"
        "\"meshes\":[{\"primitives\":[{\"attributes\":{\"POSITION\":0},\"material\":0}]}],"
        "\"materials\":[{\"name\":\"glow\",\"emissiveFactor\":[0.25,0.5,1]}],"
        "\"buffers\":[{\"byteLength\":36,\"uri\":\"data:application/octet-stream;base64,"
        "AAAAAAAAAAAAAAAAAACAPwAAAAAAAAAAAAAAAAAAgD8AAAAA\"}],"
        "\"bufferViews\":[{\"buffer\":0,\"byteLength\":36}],"
        "\"accessors\":[{\"bufferView\":0,\"componentType\":5126,\"count\":3,\"type\":\"VEC3\"}]}";
    ASSERT_NE(OrvModelLoader::loadMemory(text.data(), text.size(), "glow.gltf"), nullptr);
    // Materials loaded from a file are named by the file's name, a colon and the material's own
    // name.
    OrvMaterial* glow = OrvMaterialMgr::getInstance()->findByName("glow.gltf:glow");
    ASSERT_NE(glow, nullptr);
    // The three emissive factors become the emission's colour, with 1 added as alpha.
    expectVector(glow->getMaterialData()->emission, {0.25f, 0.5f, 1, 1}, "emission");
}

}  // namespace
