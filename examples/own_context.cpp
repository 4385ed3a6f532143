// own_context: the engine drawing into a GL context the program made. The
// program opens its window and GL context with SDL itself, as a program with
// a toolkit of its own does, starts the engine on the context that is
// current, draws a lit box with it, adds drawing of its own (a green square
// in the top left corner) and presents the frame itself. It links the
// engine alone, not the application layer.
//
//   own_context [--frames N] [--screenshot out.png]
#include <SDL.h>

#include "orv_example.h"
#include "orvane.h"
#include "orvane_opengl.h"

namespace {

constexpr int kWidth = 800;
constexpr int kHeight = 600;

// The program's window and GL context, made and released by the program.
struct ProgramWindow {
    SDL_Window* window = nullptr;
    SDL_GLContext context = nullptr;

    bool open() {
        // Without a display SDL would fall back to its offscreen driver and
        // run with no window to be seen.
        SDL_SetHint(SDL_HINT_VIDEODRIVER, "x11,wayland");
        if (SDL_Init(SDL_INIT_VIDEO) != 0) {
            return false;
        }
        SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_COMPATIBILITY);
        window = SDL_CreateWindow("Orvane: own context", SDL_WINDOWPOS_UNDEFINED,
                                  SDL_WINDOWPOS_UNDEFINED, kWidth, kHeight, SDL_WINDOW_OPENGL);
        context = window != nullptr ? SDL_GL_CreateContext(window) : nullptr;
        return context != nullptr && SDL_GL_MakeCurrent(window, context) == 0;
    }

    void close() {
        if (context != nullptr) {
            SDL_GL_DeleteContext(context);
        }
        if (window != nullptr) {
            SDL_DestroyWindow(window);
        }
        SDL_Quit();
    }

    // False once the window's close button or Escape asks the program to end.
    bool takeEvents() {
        SDL_Event event;
        bool going = true;
        while (SDL_PollEvent(&event) != 0) {
            going = going && event.type != SDL_QUIT &&
                    !(event.type == SDL_KEYDOWN && event.key.keysym.sym == SDLK_ESCAPE);
        }
        return going;
    }
};

// The program's own GL drawing inside the engine's frame: a flat green square
// in window pixels. It changes state the engine remembers, so the engine is
// told to forget what it set before its next call.
void drawOwnSquare(int width, int height) {
    glMatrixMode(GL_PROJECTION);
    glPushMatrix();
    glLoadIdentity();
    glOrtho(0.0, width, height, 0.0, -1.0, 1.0);
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    glLoadIdentity();
    glDisable(GL_LIGHTING);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_TEXTURE_2D);
    glDisable(GL_CULL_FACE);
    glColor3f(0.0f, 1.0f, 0.0f);
    glBegin(GL_QUADS);
    glVertex2i(10, 10);
    glVertex2i(110, 10);
    glVertex2i(110, 110);
    glVertex2i(10, 110);
    glEnd();
    glPopMatrix();
    glMatrixMode(GL_PROJECTION);
    glPopMatrix();
    glMatrixMode(GL_MODELVIEW);
    static_cast<OrvRendererOpenGL*>(OrvRenderer::getInstance())->invalidateStateCache();
}

int draw(const OrvExample& example, ProgramWindow* program) {
    int width = 0;
    int height = 0;
    SDL_GL_GetDrawableSize(program->window, &width, &height);
    OrvMaterial* red = OrvExample::colouredMaterial("red", 1.0f, 0.2f, 0.15f);
    OrvScene* scene = OrvExample::buildStillScene("own_context", width, height, red);
    Uint32 last = SDL_GetTicks();
    for (int frame = 1; program->takeEvents(); ++frame) {
        const Uint32 now = SDL_GetTicks();
        const float dt = static_cast<float>(now - last) / 1000.0f;
        last = now;
        scene->update(dt);
        scene->beginFrame();
        scene->render(dt);
        drawOwnSquare(width, height);
        scene->endFrame();
        if (example.isLastFrame(frame)) {
            return example.finish();
        }
        SDL_GL_SwapWindow(program->window);
    }
    return 0;
}

int run(const OrvExample& example) {
    ProgramWindow program;
    int result = 0;
    if (!program.open()) {
        result = example.fail(SDL_GetError());
    } else if (OrvMain::getInstance()->init() != 0 ||
               OrvMain::getInstance()->createRenderer(OrvMain::KIND_OPENGL) != 0) {
        result = example.fail("the engine cannot draw on this GL context");
    } else {
        SDL_GL_SetSwapInterval(1);
        result = draw(example, &program);
    }
    // The engine frees its GL objects while the program's context is still
    // current; only then does the program release the context.
    OrvMain::getInstance()->terminate();
    program.close();
    return result;
}

}  // namespace

int main(int argc, char** argv) {
    OrvExample example("own_context", "The engine drawing into a GL context the program made.");
    const int parsed = example.parse(argc, argv);
    return parsed == OrvExample::kRun ? run(example) : parsed;
}
