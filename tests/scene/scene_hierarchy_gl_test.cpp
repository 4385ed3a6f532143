// Parents, children and scale against the real driver: a lit box keeps the
// colour its material and light give it however it or its parent is scaled
// and turned, and the normal scaling it needs is off again after its draw.
#include <GL/gl.h>

#include <array>
#include <functional>

#include "orv_create_node.h"
#include "orv_gl_test.h"
#include "orvane.h"

namespace {

using SceneHierarchyGlTest = OrvEngineGlTest;

// Material diffuse under a white light falling straight onto the face, with
// no ambient or specular part: the colour the face must show.
const float kDiffuse[4] = {0.8f, 0.4f, 0.2f, 1};
const std::array<int, 3> kLitColour = {204, 102, 51};

// A box of side 20 at the origin, its front face towards the camera on +z,
// lit by a directional light from +z, below a parent gizmo.
struct LitBox {
    explicit LitBox(OrvScene* scene) {
        OrvMaterial* material = OrvMaterialMgr::getInstance()->getMaterial("lit");
        const float none[4] = {0, 0, 0, 1};
        material->setDiffuse(kDiffuse);
        material->setAmbient(none);
        material->setSpecular(none);
        OrvLight* light = createNode<OrvLight>(ORV_NODE_LIGHT, "sun");
        light->setLightType(OrvLightData::DIRECTIONAL);
        light->setDirection(0, 0, 1);
        light->setAmbient(none);
        parent = createNode<OrvGizmo>(ORV_NODE_GIZMO, "parent");
        box = createNode<OrvMesh>(ORV_NODE_MESH, "box");
        box->createBox(20, 20, 20, 2, 2, 2);
        box->getRenderState()->setState(OrvRenderer::STATE_LIGHTING, 1);
        box->getRenderState()->clearMaterials();
        box->setMaterial(material, 0, -1);
        parent->attach(box);
        scene->addObject(light);
        scene->addObject(parent);
    }

    OrvGizmo* parent;
    OrvMesh* box;
};

}  // namespace

TEST_F(SceneHierarchyGlTest, ScaledBoxesKeepTheirLitColour) {
    struct Case {
        const char* what;
        std::function<void(LitBox&)> change;
    };
    const OrvVector4 even{3, 3, 3, 1};
    const OrvVector4 uneven{1.5f, 1, 3, 1};
    const OrvVector4 thin{1, 1, 0.5f, 1};
    const Case cases[] = {
        {"unscaled", [](LitBox&) {}},
        {"scaled evenly", [&](LitBox& b) { b.box->setScale(&even); }},
        {"scaled unevenly", [&](LitBox& b) { b.box->setScale(&uneven); }},
        {"thinned", [&](LitBox& b) { b.box->setScale(&thin); }},
        {"below an evenly scaled parent", [&](LitBox& b) { b.parent->setScale(&even); }},
        {"turned about z below an unevenly scaled parent",
         [&](LitBox& b) {
             b.parent->setScale(&uneven);
             b.box->setRotationEuler(0, 0, 30);
         }},
    };
    // One scene for all: a light destroyed would keep its GL unit lit.
    OrvScene* scene = OrvSceneMgr::getInstance()->createScene("lit");
    addCamera(scene, OrvVector4{0, 0, 120, 1});
    LitBox lit(scene);
    const OrvVector4 none{1, 1, 1, 1};
    const OrvVector4 unturned{0, 0, 0, 1};
    for (const Case& c : cases) {
        lit.parent->setScale(&none);
        lit.box->setScale(&none);
        lit.box->setRotation(&unturned);
        c.change(lit);
        const OrvPicture picture = drawFrame(scene);
        expectColour(picture, windowPixel(0, 0, 5), kLitColour, 2, c.what);
        EXPECT_FALSE(glIsEnabled(GL_RESCALE_NORMAL)) << c.what;
        EXPECT_FALSE(glIsEnabled(GL_NORMALIZE)) << c.what;
        EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR)) << c.what;
    }
}
