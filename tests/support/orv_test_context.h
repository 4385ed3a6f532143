// Which render context the GL tests run on. By default the GLX context on an
// X window; with ORVANE_TEST_CONTEXT=egl the offscreen EGL context, with no X
// window and no display needed, so that the same tests prove the engine on a
// machine without an X server; with ORVANE_TEST_CONTEXT=program a plain GLX
// context the test makes on its X window itself, with no render context of
// the engine's, as a program that owns its window and context runs it.
#pragma once

// True when ORVANE_TEST_CONTEXT asks for the EGL context.
bool orvTestOnEgl();
// True when ORVANE_TEST_CONTEXT asks for the program's own GLX context.
bool orvTestOnProgramContext();
// The kind of render context the engine root makes for the GL tests:
// OrvMain::KIND_EGL on EGL, else OrvMain::KIND_OPENGL.
int orvTestContextKind();
