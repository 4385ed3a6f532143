// shaders: a box drawn by a GLSL program of its own, fed two uniforms: the
// colour "tint", set once (--tint), and "time", set every frame, which runs
// bands of light over the box.
//
//   shaders [--tint R,G,B] [--frames N] [--screenshot out.png]
#include <cmath>
#include <vector>

#include "orv_example.h"
#include "orvane.h"
#include "orvane_app.h"

namespace {

// Lit per vertex by the first light, as the fixed-function pipeline would;
// the position in the box's own space goes on for the bands.
const char kVertexShader[] = R"(
varying float lit;
varying vec3 place;

void main() {
    vec3 normal = normalize(gl_NormalMatrix * gl_Normal);
    vec3 position = vec3(gl_ModelViewMatrix * gl_Vertex);
    lit = 0.35 + 0.65 * max(dot(normal, normalize(gl_LightSource[0].position.xyz - position)), 0.0);
    place = gl_Vertex.xyz;
    gl_Position = ftransform();
}
)";

const char kPixelShader[] = R"(
uniform vec4 tint;
uniform float time;
varying float lit;
varying vec3 place;

void main() {
    float band = 0.8 + 0.2 * sin(place.y * 0.3 - time * 4.0);
    gl_FragColor = vec4(tint.rgb * lit * band, 1.0);
}
)";

OrvGpuShader* makeShader(const std::vector<float>& tint) {
    auto* shader = OrvSceneNodeMgr::getInstance()->create<OrvGpuShader>("bands");
    if (shader->loadVertexShaderFromMemory(kVertexShader, sizeof(kVertexShader) - 1) != 0 ||
        shader->loadPixelShaderFromMemory(kPixelShader, sizeof(kPixelShader) - 1) != 0) {
        return nullptr;
    }
    shader->setUniform4f("tint", tint[0], tint[1], tint[2], 1.0f);
    shader->setUniform1f("time", 0.0f);
    return shader;
}

int run(const OrvExample& example, const std::vector<float>& tint) {
    OrvApp app;
    if (app.open("Orvane: shaders", 800, 600) != 0) {
        return example.fail("no window");
    }
    OrvGpuShader* shader = makeShader(tint);
    if (shader == nullptr) {
        return example.fail("the GLSL program could not be loaded");
    }
    OrvMaterial* material = OrvMaterialMgr::getInstance()->getMaterial("banded");
    material->setGpuShader(shader);
    OrvSceneNodeMgr* nodes = OrvSceneNodeMgr::getInstance();
    OrvScene* scene = OrvSceneMgr::getInstance()->createScene("shaders");
    auto* camera = nodes->create<OrvCamera>("camera");
    auto* light = nodes->create<OrvLight>("light");
    const OrvVector4 lamp{100.0f, 150.0f, 200.0f, 1.0f};
    light->setPosition(&lamp);
    scene->addObject(camera);
    scene->addObject(light);
    OrvExample::addLitBox(scene, "box", 80.0f, 80.0f, 80.0f, material);

    float time = 0.0f;
    for (int frame = 1; app.frame(); ++frame) {
        time += app.getDt();
        // Only the uniforms set since the last frame are sent to the driver.
        shader->setUniform1f("time", time);
        const float angle = 0.3f * time + 0.5f;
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
    OrvExample example("shaders", "A box drawn by a GLSL program with uniforms.");
    std::vector<float> tint = {0.2f, 0.6f, 1.0f};
    example.getCli()
        .add_option("--tint", tint, "The box's colour, three numbers from 0 to 1")
        ->delimiter(',')
        ->expected(3)
        ->check(CLI::Range(0.0f, 1.0f))
        ->capture_default_str();
    const int parsed = example.parse(argc, argv);
    return parsed == OrvExample::kRun ? run(example, tint) : parsed;
}
