// textures: a box wearing a picture, seen by a circling camera. The picture is a checker made
// in memory, or a PNG or JPEG file given on the command line; the material's
// lit colour is multiplied by it.
//
//   textures [--picture FILE] [--frames N] [--screenshot out.png]
#include <cmath>
#include <string>

#include "orv_example.h"
#include "orvane.h"
#include "orvane_app.h"

namespace {

constexpr int kCheckerSize = 128;
constexpr int kCheckerCell = 16;

// A red and cream checker as a texture of its own, made in memory.
OrvTexture* makeChecker() {
    OrvImage image = {};
    if (!image.allocate(kCheckerSize, kCheckerSize)) {
        return nullptr;
    }
    for (int y = 0; y < kCheckerSize; ++y) {
        for (int x = 0; x < kCheckerSize; ++x) {
            const bool red = (x / kCheckerCell + y / kCheckerCell) % 2 == 0;
            uint8_t* pixel = image.at(x, y);
            pixel[0] = red ? 205 : 245;
            pixel[1] = red ? 25 : 235;
            pixel[2] = red ? 25 : 205;
            pixel[3] = 255;
        }
    }
    OrvTexture* texture = OrvTextureMgr::getInstance()->createTexture("checker");
    if (texture != nullptr) {
        texture->takeImage(&image);
    }
    image.release();
    return texture;
}

// The material with the picture on texture unit 0; false when the file
// cannot be read (the log says why).
bool dress(OrvMaterial* material, const std::string& picture) {
    if (!picture.empty()) {
        return material->setTexture(0, picture.c_str()) == 0;
    }
    OrvTexture* checker = makeChecker();
    return checker != nullptr && material->setTexture(0, checker) == 0;
}

int run(const OrvExample& example, const std::string& picture) {
    OrvApp app;
    if (app.open("Orvane: textures", 800, 600) != 0) {
        return example.fail("no window");
    }
    OrvMaterial* material = OrvExample::colouredMaterial("pictured", 1.0f, 1.0f, 1.0f);
    if (!dress(material, picture)) {
        return example.fail("the picture could not be read");
    }
    OrvSceneNodeMgr* nodes = OrvSceneNodeMgr::getInstance();
    OrvScene* scene = OrvSceneMgr::getInstance()->createScene("textures");
    scene->setClearColor(0.12f, 0.12f, 0.16f, 1.0f);
    auto* camera = nodes->create<OrvCamera>("camera");
    auto* light = nodes->create<OrvLight>("light");
    const OrvVector4 lamp{100.0f, 150.0f, 200.0f, 1.0f};
    light->setPosition(&lamp);
    scene->addObject(camera);
    scene->addObject(light);
    // The box generator gives every face texture coordinates from 0 to 1.
    OrvExample::addLitBox(scene, "box", 80.0f, 80.0f, 80.0f, material);

    float angle = 0.5f;
    for (int frame = 1; app.frame(); ++frame) {
        angle += 0.5f * app.getDt();
        OrvExample::lookAtOrigin(camera, 180.0f * std::sin(angle), 90.0f, 180.0f * std::cos(angle));
        app.fitCamera(camera);
        app.draw(scene);
        if (example.isLastFrame(frame) || app.isKeyDown(OrvApp::KEY_ESCAPE)) {
            return example.finish();
        }
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    OrvExample example("textures", "A box wearing a picture, seen by a circling camera.");
    std::string picture;
    example.getCli()
        .add_option("--picture", picture, "A PNG or JPEG file to wear instead of the checker")
        ->check(CLI::ExistingFile);
    const int parsed = example.parse(argc, argv);
    return parsed == OrvExample::kRun ? run(example, picture) : parsed;
}
