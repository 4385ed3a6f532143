// OrvTestEglContext: a plain EGL context a test makes itself on Mesa's
// surfaceless platform, with a pbuffer of its size, and makes current, as a
// program with its own EGL code does before it asks the engine for a
// renderer. It needs no display. The engine never sees it as a render
// context; the object owns it and releases it when it goes.
#pragma once

#include <string>

class OrvTestEglContext {
  public:
    OrvTestEglContext() = default;
    ~OrvTestEglContext();

    OrvTestEglContext(const OrvTestEglContext&) = delete;
    OrvTestEglContext& operator=(const OrvTestEglContext&) = delete;

    // Makes a desktop OpenGL compatibility context with 8-bit RGB, 24 depth
    // and 8 stencil bits and a width x height pbuffer, current on it.
    // Returns "" on success, else what failed.
    std::string create(int width, int height);

  private:
    void* m_display = nullptr;
    void* m_surface = nullptr;
    void* m_context = nullptr;
};
