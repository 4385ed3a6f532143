#include "app/orv_app.h"

#include <SDL.h>

#include <cstdlib>
#include <thread>

#include "core/orv_log.h"
#include "render/orv_renderer.h"
#include "root/orv_main.h"
#include "scene/orv_camera.h"
#include "scene/orv_scene.h"

namespace {

// OrvApp's keys and buttons are SDL's own numbers, handed on unchanged.
constexpr bool same(int ours, int sdl) {
    return ours == sdl;
}
static_assert(same(OrvApp::KEY_ESCAPE, SDLK_ESCAPE) && same(OrvApp::KEY_RETURN, SDLK_RETURN) &&
                  same(OrvApp::KEY_SPACE, SDLK_SPACE) && same(OrvApp::KEY_RIGHT, SDLK_RIGHT) &&
                  same(OrvApp::KEY_LEFT, SDLK_LEFT) && same(OrvApp::KEY_DOWN, SDLK_DOWN) &&
                  same(OrvApp::KEY_UP, SDLK_UP) && same(OrvApp::KEY_LEFT_SHIFT, SDLK_LSHIFT),
              "OrvApp::Key differs from SDL's keycodes");
static_assert(same(OrvApp::BUTTON_LEFT, SDL_BUTTON_LEFT) &&
                  same(OrvApp::BUTTON_MIDDLE, SDL_BUTTON_MIDDLE) &&
                  same(OrvApp::BUTTON_RIGHT, SDL_BUTTON_RIGHT),
              "OrvApp::Button differs from SDL's buttons");

// A frame longer than this is taken as this long.
constexpr float kMaxDt = 0.25f;

void warn(const char* operation, const char* what) {
    OrvLog::getInstance()->write(OrvLog::WARNING, "OrvApp::%s(): %s: %s.", operation, what,
                                 SDL_GetError());
}

}  // namespace

OrvApp::OrvApp()
    : window(nullptr),
      events(),
      eventCount(0),
      nextEvent(0),
      wheel(0),
      width(0),
      height(0),
      resized(false),
      closeRequested(false),
      framing(false),
      dt(0.0f) {
    setFrameRate(kDefaultFrameRate);
}

OrvApp::~OrvApp() {
    close();
}

int OrvApp::open(const char* title, int newWidth, int newHeight) {
    if (isOpen()) {
        return -1;
    }
    if (OrvMain::getInstance()->init() != 0) {
        return -1;
    }
    int result = openWindow(title, newWidth, newHeight);
    if (result == 0) {
        result = startRenderer();
    }
    if (result != 0) {
        close();
        // close stops the engine only once the window is there.
        OrvMain::getInstance()->terminate();
        return result;
    }
    return 0;
}

int OrvApp::openWindow(const char* title, int newWidth, int newHeight) {
    // SDL would fall back to its offscreen driver without a display, and a
    // program would then run with no window to be seen. A Wayland session
    // gets a native Wayland window, with X11 (Xwayland) behind it; SDL's own
    // SDL_VIDEODRIVER still decides when the user sets it.
    const char* session = std::getenv("WAYLAND_DISPLAY");
    SDL_SetHint(SDL_HINT_VIDEODRIVER,
                session != nullptr && session[0] != '\0' ? "wayland,x11" : "x11");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        warn("open", "no video");
        quitVideo();
        return -1;
    }
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    // The renderer draws with the fixed-function pipeline.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_COMPATIBILITY);
    window = SDL_CreateWindow(title != nullptr ? title : "", SDL_WINDOWPOS_UNDEFINED,
                              SDL_WINDOWPOS_UNDEFINED, newWidth, newHeight,
                              SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE);
    if (window == nullptr) {
        warn("open", "no window");
        quitVideo();
        return -1;
    }
    context.setWindow(window);
    return 0;
}

int OrvApp::startRenderer() {
    if (context.create(nullptr) != 0) {
        return -1;
    }
    OrvMain* engine = OrvMain::getInstance();
    engine->setCurrentRenderContext(&context);
    const int result = engine->createRenderer(OrvMain::KIND_OPENGL);
    if (result != 0) {
        return result;
    }
    // Without vertical sync the frame rate alone keeps the pace.
    context.setSwapInterval(1);
    SDL_GL_GetDrawableSize(window, &width, &height);
    frameStart = std::chrono::steady_clock::time_point();
    framing = false;
    closeRequested = false;
    return 0;
}

void OrvApp::close() {
    if (!isOpen()) {
        return;
    }
    // The renderer releases its GL objects while the context is still there.
    OrvMain::getInstance()->terminate();
    context.destroy();
    context.setWindow(nullptr);
    SDL_DestroyWindow(window);
    window = nullptr;
    quitVideo();
}

// SDL's process-wide state (its D-Bus connection among it) goes only with
// SDL_Quit, which would also end what the program itself started of SDL; so
// that is left alone while anything else of SDL is in use.
void OrvApp::quitVideo() {
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    if (SDL_WasInit(SDL_INIT_EVERYTHING) == 0) {
        SDL_Quit();
    }
}

void OrvApp::setFrameRate(int framesPerSecond) {
    using std::chrono::steady_clock;
    framePeriod = framesPerSecond > 0
                      ? steady_clock::duration(std::chrono::seconds(1)) / framesPerSecond
                      : steady_clock::duration::zero();
}

bool OrvApp::frame() {
    if (!isOpen()) {
        return false;
    }
    if (framing) {
        endFrame();
    }
    framing = true;
    measureDt();
    takeEvents();
    return !closeRequested;
}

void OrvApp::endFrame() {
    context.swapBuffers();
    if (framePeriod == std::chrono::steady_clock::duration::zero()) {
        return;
    }
    // The next frame is due one period after this one was; a loop that fell
    // more than a period behind starts its count again rather than racing
    // to catch up.
    const auto now = std::chrono::steady_clock::now();
    frameDue += framePeriod;
    if (frameDue < now - framePeriod) {
        frameDue = now;
    }
    std::this_thread::sleep_until(frameDue);
}

void OrvApp::measureDt() {
    const auto now = std::chrono::steady_clock::now();
    const bool first = frameStart == std::chrono::steady_clock::time_point();
    const float seconds = std::chrono::duration<float>(now - frameStart).count();
    dt = first ? 0.0f : (seconds < kMaxDt ? seconds : kMaxDt);
    frameStart = now;
    if (first) {
        frameDue = now;
    }
}

void OrvApp::takeEvents() {
    eventCount = 0;
    nextEvent = 0;
    wheel = 0;
    resized = false;
    SDL_Event sdl;
    while (SDL_PollEvent(&sdl) != 0) {
        OrvAppEvent event = {};
        switch (sdl.type) {
            case SDL_KEYDOWN:
            case SDL_KEYUP:
                event.type = sdl.type == SDL_KEYDOWN ? OrvAppEvent::KEY_DOWN : OrvAppEvent::KEY_UP;
                event.key = sdl.key.keysym.sym;
                event.repeat = sdl.key.repeat;
                break;
            case SDL_MOUSEBUTTONDOWN:
            case SDL_MOUSEBUTTONUP:
                event.type = sdl.type == SDL_MOUSEBUTTONDOWN ? OrvAppEvent::MOUSE_DOWN
                                                             : OrvAppEvent::MOUSE_UP;
                event.button = sdl.button.button;
                event.x = sdl.button.x;
                event.y = sdl.button.y;
                break;
            case SDL_MOUSEMOTION:
                event.type = OrvAppEvent::MOUSE_MOVE;
                event.x = sdl.motion.x;
                event.y = sdl.motion.y;
                break;
            case SDL_MOUSEWHEEL:
                event.type = OrvAppEvent::WHEEL;
                event.wheel =
                    sdl.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -sdl.wheel.y : sdl.wheel.y;
                wheel += event.wheel;
                break;
            case SDL_WINDOWEVENT:
                if (sdl.window.event != SDL_WINDOWEVENT_SIZE_CHANGED) {
                    continue;
                }
                SDL_GL_GetDrawableSize(window, &width, &height);
                resized = true;
                event.type = OrvAppEvent::RESIZE;
                event.width = width;
                event.height = height;
                break;
            case SDL_QUIT:
                closeRequested = true;
                event.type = OrvAppEvent::CLOSE;
                break;
            default:
                continue;
        }
        keep(event);
    }
}

void OrvApp::keep(const OrvAppEvent& event) {
    if (eventCount < kMaxEvents) {
        events[eventCount++] = event;
    }
}

bool OrvApp::pollEvent(OrvAppEvent* event) {
    if (event == nullptr || nextEvent >= eventCount) {
        return false;
    }
    *event = events[nextEvent++];
    return true;
}

bool OrvApp::wasPressed(int32_t type, int32_t code, int32_t OrvAppEvent::*field) const {
    for (int i = 0; i < eventCount; ++i) {
        if (events[i].type == type && events[i].*field == code) {
            return true;
        }
    }
    return false;
}

bool OrvApp::isKeyDown(int key) const {
    if (!isOpen()) {
        return false;
    }
    // A tap shorter than a frame is released before the frame looks.
    if (wasPressed(OrvAppEvent::KEY_DOWN, key, &OrvAppEvent::key)) {
        return true;
    }
    int count = 0;
    const Uint8* keys = SDL_GetKeyboardState(&count);
    const SDL_Scancode code = SDL_GetScancodeFromKey(key);
    return code != SDL_SCANCODE_UNKNOWN && code < count && keys[code] != 0;
}

bool OrvApp::isButtonDown(int button) const {
    if (!isOpen() || button < 1 || button > 32) {
        return false;
    }
    return wasPressed(OrvAppEvent::MOUSE_DOWN, button, &OrvAppEvent::button) ||
           (SDL_GetMouseState(nullptr, nullptr) & SDL_BUTTON(button)) != 0;
}

const char* OrvApp::getVideoDriver() const {
    return isOpen() ? SDL_GetCurrentVideoDriver() : nullptr;
}

int OrvApp::getMouseX() const {
    int x = 0;
    SDL_GetMouseState(&x, nullptr);
    return x;
}

int OrvApp::getMouseY() const {
    int y = 0;
    SDL_GetMouseState(nullptr, &y);
    return y;
}

void OrvApp::draw(OrvScene* scene) {
    if (scene == nullptr || !isOpen()) {
        return;
    }
    scene->update(dt);
    scene->beginFrame();
    scene->render(dt);
    scene->endFrame();
}

void OrvApp::fitCamera(OrvCamera* camera, float fovY, float zNear, float zFar) const {
    if (camera == nullptr || width <= 0 || height <= 0) {
        return;
    }
    camera->setViewport(0, 0, width, height);
    camera->setPerspective(fovY, static_cast<float>(width) / static_cast<float>(height), zNear,
                           zFar);
}
