/*
 * Wraps an SDL GL context on a window set beforehand: create makes the context and makes it
 * current, and every other call does nothing, or reports failure, while there is no context. The
 * window itself is never freed here.
 */
#include "app/orv_render_context_sdl.h"

#include <SDL.h>

#include "core/orv_log.h"

OrvRenderContextSdl::OrvRenderContextSdl() : window(nullptr), glContext(nullptr) {}

OrvRenderContextSdl::~OrvRenderContextSdl() {
    destroy();
}

int OrvRenderContextSdl::create(OrvWindowInfo*) {
    // A repeated create drops the previous context first, so at most one is held; a missing window
    // then leaves none.
    destroy();
    if (window == nullptr) {
        OrvLog::getInstance()->write(OrvLog::WARNING,
                                     "OrvRenderContextSdl::create(): there is no window.");
        return -1;
    }
    glContext = SDL_GL_CreateContext(window);
    if (glContext == nullptr) {
        OrvLog::getInstance()->write(
            OrvLog::WARNING, "OrvRenderContextSdl::create(): no GL context: %s.", SDL_GetError());
        return -1;
    }
    makeCurrent();
    return 0;
}

int OrvRenderContextSdl::destroy() {
    if (glContext == nullptr) {
        return -1;
    }
    // Nulled after deleting so that a second destroy, the destructor's included, returns -1
    // instead of deleting twice.
    SDL_GL_DeleteContext(glContext);
    glContext = nullptr;
    return 0;
}

void OrvRenderContextSdl::makeCurrent() {
    if (glContext != nullptr) {
        SDL_GL_MakeCurrent(window, glContext);
    }
}

void OrvRenderContextSdl::swapBuffers() {
    if (glContext != nullptr) {
        SDL_GL_SwapWindow(window);
    }
}

OrvProc OrvRenderContextSdl::getProcAddress(const char* name) {
    if (glContext == nullptr || name == nullptr) {
        return nullptr;
    }
    return reinterpret_cast<OrvProc>(SDL_GL_GetProcAddress(name));
}

bool OrvRenderContextSdl::setSwapInterval(int interval) {
    return glContext != nullptr && SDL_GL_SetSwapInterval(interval) == 0;
}
