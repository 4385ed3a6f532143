/*
 * SetUp opens the window before the engine starts, then either makes the program's own GLX context
 * on it or has the engine create a render context there and make it current.
 */
#include "orv_window_test.h"

#include <cstdlib>

#include "orv_test_context.h"

void OrvWindowTest::SetUp() {
    // One rasterizer thread keeps llvmpipe's pictures repeatable.
    setenv("LP_NUM_THREADS", "1", 1);
    ASSERT_EQ(window.openForTestContext(width, height), "");
    OrvEngineTest::SetUp();
    if (HasFatalFailure()) {
        return;
    }
    if (orvTestOnProgramContext()) {
        ASSERT_EQ(programContext.create(window.info), "");
        return;
    }
    context = engine->createRenderContext(orvTestContextKind());
    ASSERT_NE(context, nullptr);
    ASSERT_EQ(context->create(&window.info), 0);
    engine->setCurrentRenderContext(context);
}
