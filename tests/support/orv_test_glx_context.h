// OrvTestGlxContext: a plain GLX context a test makes on an X window of its
// own and makes current, as a program with its own GLX code (or a toolkit
// such as SDL or GTK) does before it asks the engine for a renderer. The
// engine never sees it as a render context; the object owns it and releases
// it, current or not, when it goes.
#pragma once

#include <string>

#include "render/orv_window_info.h"

class OrvTestGlxContext {
  public:
    OrvTestGlxContext() = default;
    ~OrvTestGlxContext();

    OrvTestGlxContext(const OrvTestGlxContext&) = delete;
    OrvTestGlxContext& operator=(const OrvTestGlxContext&) = delete;

    // Makes a double-buffered RGBA context with the record's depth and
    // stencil bits right on its X window and makes it current. Returns "" on
    // success, else what failed.
    std::string create(const OrvWindowInfo& window);
    // Presents the back buffer, as the program does at the end of a frame.
    void swapBuffers();

  private:
    _XDisplay* m_display = nullptr;
    unsigned long m_window = 0;
    __GLXcontextRec* m_context = nullptr;
};
