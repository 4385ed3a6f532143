// The engine on a GL context the program made and made current itself, as a
// program that embeds it in SDL, GLFW, Qt, GTK's GL area or its own GLX or
// EGL code does: createRenderer with no render context of the engine's must
// find its entry points through the window system of that context, so that
// buffer objects and GPU programs draw (they called null entry points and
// crashed). And an engine context set current only after createRenderer
// must draw what the usual order draws.
#include <gtest/gtest.h>

#include <string>

#include "mesh_gl_support.h"
#include "orv_create_node.h"
#include "orv_logged_test.h"
#include "orv_picture.h"
#include "orv_test_context.h"
#include "orv_test_egl_context.h"
#include "orv_test_glx_context.h"
#include "orv_test_window.h"
#include "orvane.h"
#include "orvane_opengl.h"

namespace {

const char kVertexSource[] = "void main() { gl_Position = ftransform(); }\n";
const char kPixelSource[] = "void main() { gl_FragColor = vec4(1.0, 0.5, 0.0, 1.0); }\n";
constexpr int kWidth = OrvTestWindow::kWidth;
constexpr int kHeight = OrvTestWindow::kHeight;

// One scene of a box drawn from buffer objects through a GLSL program that
// paints it orange, two frames of it (the second draws from what the first
// made), read back. The engine must be started with its renderer.
OrvPicture drawShadedBox() {
    OrvScene* scene = OrvSceneMgr::getInstance()->createScene("shaded_scene");
    OrvCamera* camera = createNode<OrvCamera>(ORV_NODE_CAMERA);
    camera->setViewport(0, 0, kWidth, kHeight);
    camera->setPerspective(60, float(kWidth) / kHeight, 1, 1000);
    const OrvVector4 eye = {60, 80, 160, 1};
    const OrvVector4 up = {0, 1, 0, 1};
    camera->setLookAt(&eye, nullptr, &up);
    scene->addObject(camera);
    OrvGpuShader* shader = createNode<OrvGpuShader>(ORV_NODE_GPU_SHADER, "orange");
    EXPECT_EQ(shader->loadVertexShaderFromMemory(kVertexSource, sizeof(kVertexSource)), 0);
    EXPECT_EQ(shader->loadPixelShaderFromMemory(kPixelSource, sizeof(kPixelSource)), 0);
    OrvMaterial* material = OrvMaterialMgr::getInstance()->getMaterial("shaded");
    material->setGpuShader(shader);
    OrvMesh* box = createNode<OrvMesh>(ORV_NODE_MESH, "box");
    box->createBox(60, 60, 60, 2, 2, 2);
    box->getRenderState()->clearMaterials();
    box->setMaterial(material, 0, -1);
    choosePath(box->getMeshData(), DrawPath::BUFFER_OBJECTS);
    scene->addObject(box);
    for (int frame = 0; frame < 2; ++frame) {
        scene->update(0.016f);
        scene->beginFrame();
        scene->render(0.016f);
        scene->endFrame();
    }
    EXPECT_NE(box->getMeshData()->indexBufferId, 0u) << "drawn from buffer objects";
    EXPECT_NE(shader->getProgram()->program, 0u) << "drawn through the GLSL program";
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    return OrvPicture::readBackBuffer(kWidth, kHeight);
}

// The box covers a good part of the window in exactly the shader's orange.
void expectOrangeBox(const OrvPicture& picture) {
    const int pixels = kWidth * kHeight;
    EXPECT_GT(pixels - picture.countNot(255, 128, 0, 1), pixels / 20);
}

class ProgramContextGlTest : public OrvLoggedTest {
  protected:
    // With the program's context current: the engine started, its renderer
    // made with no render context of its own, the box drawn and the engine
    // stopped again.
    void expectEngineDrawsOnTheCurrentContext(const std::string& name) {
        OrvMain* engine = OrvMain::getInstance();
        ASSERT_EQ(engine->init(), 0);
        ASSERT_EQ(engine->getCurrentRenderContext(), nullptr);
        ASSERT_EQ(engine->createRenderer(OrvMain::KIND_OPENGL), OrvRenderer::RESULT_OK);
        const OrvPicture picture = drawShadedBox();
        picture.keep("program_context_" + name);
        expectOrangeBox(picture);
        engine->terminate();
        EXPECT_TRUE(log.messagesWith("entry points").empty()) << "every entry point was found";
    }
};

TEST_F(ProgramContextGlTest, GlxContextOfTheProgramsOwnDrawsBuffersAndShaders) {
    OrvTestWindow window;
    ASSERT_EQ(window.open(kWidth, kHeight), "");
    OrvTestGlxContext own;
    ASSERT_EQ(own.create(window.info), "");
    expectEngineDrawsOnTheCurrentContext("glx");
}

TEST_F(ProgramContextGlTest, EglContextOfTheProgramsOwnDrawsBuffersAndShaders) {
    OrvTestEglContext own;
    ASSERT_EQ(own.create(kWidth, kHeight), "");
    expectEngineDrawsOnTheCurrentContext("egl");
}

// The engine's render context, created (which makes it current) but set
// current through the root only after createRenderer: the renderer starts
// on it as on a program's context and takes the context over when it is
// set, drawing exactly what the usual order draws.
TEST_F(ProgramContextGlTest, ContextSetAfterCreateRendererDrawsAsTheUsualOrder) {
    OrvTestWindow window;
    ASSERT_EQ(window.openForTestContext(kWidth, kHeight), "");
    OrvPicture pictures[2];
    for (int late = 0; late < 2; ++late) {
        OrvMain* engine = OrvMain::getInstance();
        ASSERT_EQ(engine->init(), 0);
        OrvRenderContext* context = engine->createRenderContext(orvTestContextKind());
        ASSERT_NE(context, nullptr);
        ASSERT_EQ(context->create(&window.info), 0);
        if (late == 0) {
            engine->setCurrentRenderContext(context);
        }
        ASSERT_EQ(engine->createRenderer(OrvMain::KIND_OPENGL), OrvRenderer::RESULT_OK);
        if (late == 1) {
            engine->setCurrentRenderContext(context);
        }
        pictures[late] = drawShadedBox();
        pictures[late].keep(late == 1 ? "context_set_late" : "context_set_first");
        engine->terminate();
    }
    expectOrangeBox(pictures[0]);
    EXPECT_EQ(differingPixels(pictures[1], pictures[0]), 0);
}

}  // namespace
