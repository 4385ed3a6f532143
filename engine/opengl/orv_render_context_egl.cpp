// The EGL render context. Every step of create that can fail names what was
// missing in one WARNING line, because on a server without a display that
// line is all a user has to go on.
#include "opengl/orv_render_context_egl.h"

// The EGL headers would otherwise pull in Xlib for the native types.
#define EGL_NO_X11
#include <EGL/egl.h>
#include <EGL/eglext.h>
#include <GL/gl.h>
#include <GL/glext.h>
#include <fcntl.h>
#include <gbm.h>
#include <unistd.h>

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <utility>

#include "core/orv_log.h"
#include "render/orv_window_info.h"

namespace {

// The two values m_platformName takes once a display initialises; onSurfaceless compares by
// content, so drawsIntoPbuffer holds only after the surfaceless platform was taken.
const char kSurfaceless[] = "surfaceless";
const char kGbm[] = "gbm";
// DRM numbers its render nodes from 128, at most 64 of them.
constexpr int kFirstRenderNode = 128;
// So the nodes tried run from /dev/dri/renderD128 to /dev/dri/renderD191.
constexpr int kRenderNodeCount = 64;
// eglChooseConfig fills at most this many; any later matching configs are never looked at.
constexpr int kMaxConfigs = 64;
// The largest sizes the framebuffer object path asks of its renderbuffers.
constexpr int kFramebufferDepthBits = 24;
// Both limits come from the one GL_DEPTH24_STENCIL8 renderbuffer that createFramebuffer attaches.
constexpr int kFramebufferStencilBits = 8;

// Every EGL display of the surfaceless platform is the same one, so several
// contexts share it and the last one to go terminates it.
int g_surfacelessUsers = 0;

// True when name is one of the blank-separated words of list.
bool listHas(const char* list, const char* name) {
    // Words must match whole: for name "EGL_KHR_a" and list "EGL_KHR_ab EGL_KHR_a", the first word
    // is 10 long against 9 and is skipped, the second matches; a prefix never counts. A null list
    // answers false.
    const size_t length = std::strlen(name);
    while (list != nullptr && *list != '\0') {
        list += std::strspn(list, " ");
        const size_t word = std::strcspn(list, " ");
        if (word == length && std::strncmp(list, name, length) == 0) {
            return true;
        }
        list += word;
    }
    return false;
}

// glvnd's libEGL and Mesa's both export it, but only as an extension.
EGLDisplay platformDisplay(EGLenum platform, void* native) {
    // Looked up at each call; a null entry point gives EGL_NO_DISPLAY, which initializeDisplay
    // treats as a failed platform.
    auto get = reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC>(
        eglGetProcAddress("eglGetPlatformDisplayEXT"));
    return get != nullptr ? get(platform, native, nullptr) : EGL_NO_DISPLAY;
}

int configValue(EGLDisplay display, EGLConfig config, EGLint name) {
    EGLint value = 0;
    // A failed query leaves value at 0, so an attribute that cannot be read counts as 0.
    eglGetConfigAttrib(display, config, name, &value);
    return value;
}

// The entry points of the framebuffer object path, from OpenGL 3.0 or
// GL_ARB_framebuffer_object.
struct FramebufferProcs {
    PFNGLGENFRAMEBUFFERSPROC genFramebuffers;
    PFNGLBINDFRAMEBUFFERPROC bindFramebuffer;
    PFNGLGENRENDERBUFFERSPROC genRenderbuffers;
    PFNGLBINDRENDERBUFFERPROC bindRenderbuffer;
    PFNGLRENDERBUFFERSTORAGEPROC renderbufferStorage;
    PFNGLFRAMEBUFFERRENDERBUFFERPROC framebufferRenderbuffer;
    PFNGLCHECKFRAMEBUFFERSTATUSPROC checkFramebufferStatus;
};

// Looked up through eglGetProcAddress, so a missing entry point is null; createFramebuffer calls
// this after its context is made current.
FramebufferProcs loadFramebufferProcs() {
    FramebufferProcs procs;
    procs.genFramebuffers =
        reinterpret_cast<PFNGLGENFRAMEBUFFERSPROC>(eglGetProcAddress("glGenFramebuffers"));
    procs.bindFramebuffer =
        reinterpret_cast<PFNGLBINDFRAMEBUFFERPROC>(eglGetProcAddress("glBindFramebuffer"));
    procs.genRenderbuffers =
        reinterpret_cast<PFNGLGENRENDERBUFFERSPROC>(eglGetProcAddress("glGenRenderbuffers"));
    procs.bindRenderbuffer =
        reinterpret_cast<PFNGLBINDRENDERBUFFERPROC>(eglGetProcAddress("glBindRenderbuffer"));
    procs.renderbufferStorage =
        reinterpret_cast<PFNGLRENDERBUFFERSTORAGEPROC>(eglGetProcAddress("glRenderbufferStorage"));
    procs.framebufferRenderbuffer = reinterpret_cast<PFNGLFRAMEBUFFERRENDERBUFFERPROC>(
        eglGetProcAddress("glFramebufferRenderbuffer"));
    procs.checkFramebufferStatus = reinterpret_cast<PFNGLCHECKFRAMEBUFFERSTATUSPROC>(
        eglGetProcAddress("glCheckFramebufferStatus"));
    return procs;
}

// One renderbuffer of format attached to the bound framebuffer at attachment.
void attachRenderbuffer(const FramebufferProcs& procs, GLenum attachment, GLenum format, int width,
                        int height) {
    GLuint renderbuffer = 0;
    // The renderbuffer is bound before its storage is set, since glRenderbufferStorage acts on the
    // bound one; its name is not kept.
    procs.genRenderbuffers(1, &renderbuffer);
    procs.bindRenderbuffer(GL_RENDERBUFFER, renderbuffer);
    procs.renderbufferStorage(GL_RENDERBUFFER, format, width, height);
    procs.framebufferRenderbuffer(GL_FRAMEBUFFER, attachment, GL_RENDERBUFFER, renderbuffer);
}

}  // namespace

// Head of a list of every live context, newest first, which sharingPartner walks to find a context
// to share objects with.
OrvRenderContextEGL* OrvRenderContextEGL::s_firstContext = nullptr;

OrvRenderContextEGL::OrvRenderContextEGL()
    : m_display(EGL_NO_DISPLAY),
      m_config(nullptr),
      m_context(EGL_NO_CONTEXT),
      m_surface(EGL_NO_SURFACE),
      m_gbm(nullptr),
      m_gbmFile(-1),
      m_framebuffer(0),
      m_width(0),
      m_height(0),
      m_depthBits(0),
      m_stencilBits(0),
      m_platformName(""),
      m_failure{},
      m_objectSpace(0),
      m_nextContext(s_firstContext) {
    // Pushes this onto the front; m_nextContext already holds the old head, and the destructor
    // unlinks it.
    s_firstContext = this;
}

OrvRenderContextEGL::~OrvRenderContextEGL() {
    // EGL objects are released before unlinking; the walk below relies on the constructor having
    // put this in the list, so it always finds it.
    destroy();
    OrvRenderContextEGL** link = &s_firstContext;
    while (*link != this) {
        link = &(*link)->m_nextContext;
    }
    *link = m_nextContext;
}

const char* OrvRenderContextEGL::clientExtensions() {
    return eglQueryString(EGL_NO_DISPLAY, EGL_EXTENSIONS);
}

int OrvRenderContextEGL::fail(const char* format, ...) {
    va_list args;
    va_start(args, format);
    // Messages longer than m_failure are cut off; vsnprintf always ends the text with a null.
    std::vsnprintf(m_failure, sizeof(m_failure), format, args);
    va_end(args);
    OrvLog::getInstance()->write(OrvLog::WARNING, "OrvRenderContextEGL::create(): %s", m_failure);
    // Releases whatever create had opened so far, so each caller can just return fail(...) and
    // leave nothing half made.
    destroy();
    return -1;
}

int OrvRenderContextEGL::create(OrvWindowInfo* window) {
    if (window == nullptr) {
        return -1;
    }
    // A second create replaces the first instead of losing its EGL objects;
    // the first stands until this one is made, so that the new context can
    // share its objects (and the surfaceless display stays initialised).
    OrvRenderContextEGL previous;
    // this now holds nothing and previous holds the old context at the head of the list, so
    // sharingPartner can find it; previous's destructor releases the old objects when create
    // returns, whether or not the new context was made.
    handOver(previous);
    const int result = createOnWindow(window);
    // An object space of 0 in previous means there was no old context, so a first create never
    // warns.
    if (result == 0 && previous.getObjectSpace() != 0 && !sharesObjectsWith(&previous)) {
        OrvLog::getInstance()->write(OrvLog::WARNING,
                                     "OrvRenderContextEGL::create(): the new context cannot "
                                     "share the objects of the one it replaces; textures, "
                                     "buffers, display lists and programs made there are lost.");
    }
    return result;
}

// Only the EGL handles, the GBM device and the object space move; sizes, bit counts and the
// failure text stay, as createOnWindow sets them again. The surfaceless user count needs no
// change, since one hold on the display simply changes owner.
void OrvRenderContextEGL::handOver(OrvRenderContextEGL& to) {
    std::swap(m_display, to.m_display);
    std::swap(m_config, to.m_config);
    std::swap(m_context, to.m_context);
    std::swap(m_surface, to.m_surface);
    std::swap(m_gbm, to.m_gbm);
    std::swap(m_gbmFile, to.m_gbmFile);
    std::swap(m_framebuffer, to.m_framebuffer);
    std::swap(m_platformName, to.m_platformName);
    std::swap(m_objectSpace, to.m_objectSpace);
}

int OrvRenderContextEGL::createOnWindow(OrvWindowInfo* window) {
    // Cleared so that a successful create leaves no message from an earlier failure.
    m_failure[0] = '\0';
    if (window->width <= 0 || window->height <= 0) {
        return fail("size %dx%d: an offscreen frame needs at least 1x1 pixels.", window->width,
                    window->height);
    }
    m_width = window->width;
    m_height = window->height;
    // Negative requests count as 0, that is, no depth or stencil buffer asked for.
    m_depthBits = std::max(0, window->depthBits);
    m_stencilBits = std::max(0, window->stencilBits);
    // Each step needs the one before: the config is chosen on m_display and the context made from
    // m_config; a failing step has already logged and called destroy.
    if (openDisplay() != 0 || chooseConfig(*window) != 0 || createContext() != 0) {
        return -1;
    }
    return drawsIntoPbuffer() ? createPbuffer() : createFramebuffer();
}

// Surfaceless first: it needs no device at all. GBM needs a DRM render node.
int OrvRenderContextEGL::openDisplay() {
    // Client extensions are queried without a display; null means EGL offers no client extensions
    // at all.
    const char* extensions = clientExtensions();
    if (extensions == nullptr || !listHas(extensions, "EGL_EXT_platform_base")) {
        return fail(
            "no EGL implementation: the EGL library offers no platform displays "
            "(EGL_EXT_platform_base).");
    }
    // GBM is tried only when the surfaceless platform could not be opened.
    if (openSurfaceless(extensions) == 0 || openGbm(extensions) == 0) {
        return 0;
    }
    return fail(
        "neither the surfaceless platform (EGL_MESA_platform_surfaceless) nor a GBM "
        "device (EGL_MESA_platform_gbm on a render node under /dev/dri) could be opened.");
}

int OrvRenderContextEGL::openSurfaceless(const char* extensions) {
    OrvLog* log = OrvLog::getInstance();
    if (!listHas(extensions, "EGL_MESA_platform_surfaceless")) {
        log->write(OrvLog::DEBUG,
                   "OrvRenderContextEGL::create(): EGL offers no surfaceless platform "
                   "(EGL_MESA_platform_surfaceless).");
        return -1;
    }
    log->write(OrvLog::DEBUG, "OrvRenderContextEGL::create(): trying the surfaceless platform.");
    EGLDisplay display = platformDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY);
    if (initializeDisplay(display, kSurfaceless) != 0) {
        return -1;
    }
    // Counted only after the display initialised, to pair with the decrement in releaseDisplay.
    ++g_surfacelessUsers;
    return 0;
}

int OrvRenderContextEGL::openGbm(const char* extensions) {
    OrvLog* log = OrvLog::getInstance();
    // Either name of the GBM platform extension is accepted.
    if (!listHas(extensions, "EGL_MESA_platform_gbm") &&
        !listHas(extensions, "EGL_KHR_platform_gbm")) {
        log->write(OrvLog::DEBUG,
                   "OrvRenderContextEGL::create(): EGL offers no GBM platform "
                   "(EGL_MESA_platform_gbm).");
        return -1;
    }
    char path[32] = "";
    // Stops at the first node that opens; path then names that node for the log line below, e.g.
    // renderD129 when renderD128 cannot be opened.
    for (int node = 0; node < kRenderNodeCount && m_gbmFile < 0; ++node) {
        std::snprintf(path, sizeof(path), "/dev/dri/renderD%d", kFirstRenderNode + node);
        m_gbmFile = open(path, O_RDWR | O_CLOEXEC);
    }
    if (m_gbmFile < 0) {
        log->write(OrvLog::DEBUG,
                   "OrvRenderContextEGL::create(): no GBM device: no render node under "
                   "/dev/dri could be opened.");
        return -1;
    }
    log->write(OrvLog::DEBUG, "OrvRenderContextEGL::create(): trying a GBM device on %s.", path);
    m_gbm = gbm_create_device(m_gbmFile);
    // A failed gbm_create_device leaves EGL_NO_DISPLAY, so initializeDisplay fails; the open file
    // and any device are released later by destroy.
    EGLDisplay display =
        m_gbm != nullptr ? platformDisplay(EGL_PLATFORM_GBM_MESA, m_gbm) : EGL_NO_DISPLAY;
    return initializeDisplay(display, kGbm);
}

int OrvRenderContextEGL::initializeDisplay(void* display, const char* platformName) {
    OrvLog* log = OrvLog::getInstance();
    EGLint major = 0;
    EGLint minor = 0;
    // Nothing is stored on failure, so m_display stays EGL_NO_DISPLAY and the next platform can be
    // tried.
    if (display == EGL_NO_DISPLAY || eglInitialize(display, &major, &minor) != EGL_TRUE) {
        log->write(OrvLog::DEBUG,
                   "OrvRenderContextEGL::create(): the %s platform did not initialise (EGL "
                   "error 0x%x).",
                   platformName, static_cast<unsigned int>(eglGetError()));
        return -1;
    }
    m_display = display;
    // Points at one of the static names, which onSurfaceless compares against later.
    m_platformName = platformName;
    log->write(OrvLog::DEBUG, "OrvRenderContextEGL::create(): took the %s platform, EGL %d.%d.",
               platformName, major, minor);
    return 0;
}

// The surfaceless platform draws into a pbuffer and needs a config for one;
// on GBM the framebuffer object brings its own buffers. Among the configs
// with at least the bits asked for, the first with exactly the colour
// channels asked for is taken, as GLX would choose.
int OrvRenderContextEGL::chooseConfig(const OrvWindowInfo& window) {
    // Sets the API for this thread, which eglCreateContext in createContext relies on.
    if (eglBindAPI(EGL_OPENGL_API) != EGL_TRUE) {
        return fail("EGL offers no desktop OpenGL (eglBindAPI(EGL_OPENGL_API) failed).");
    }
    const bool pbuffer = drawsIntoPbuffer();
    // The colour bits are split over red, green and blue and capped at 8: 24 gives 8, 16 gives 5,
    // 32 gives 10 capped to 8, and 0 or less gives 0.
    const int channelBits = std::min(8, std::max(0, window.colorBits) / 3);
    // On GBM the surface type, depth and stencil minimums are 0, as the framebuffer object brings
    // its own buffers; for a pbuffer they are the sizes asked.
    const EGLint attributes[] = {EGL_SURFACE_TYPE,
                                 pbuffer ? EGL_PBUFFER_BIT : 0,
                                 EGL_RENDERABLE_TYPE,
                                 EGL_OPENGL_BIT,
                                 EGL_RED_SIZE,
                                 channelBits,
                                 EGL_GREEN_SIZE,
                                 channelBits,
                                 EGL_BLUE_SIZE,
                                 channelBits,
                                 EGL_DEPTH_SIZE,
                                 pbuffer ? m_depthBits : 0,
                                 EGL_STENCIL_SIZE,
                                 pbuffer ? m_stencilBits : 0,
                                 EGL_NONE};
    EGLConfig configs[kMaxConfigs];
    EGLint count = 0;
    // If the call fails count stays 0, so no config is taken and the fail below reports it.
    eglChooseConfig(m_display, attributes, configs, kMaxConfigs, &count);
    // m_config starts null here, as handOver left this with a fresh object's values, and the loop
    // stops at the first exact config. For 16 colour bits channelBits is 5: a 5-6-5 config fails
    // on green and the first 5-5-5 one is taken. With channelBits 0 the first config is taken.
    for (EGLint i = 0; i < count && m_config == nullptr; ++i) {
        const bool exact = channelBits == 0 ||
                           (configValue(m_display, configs[i], EGL_RED_SIZE) == channelBits &&
                            configValue(m_display, configs[i], EGL_GREEN_SIZE) == channelBits &&
                            configValue(m_display, configs[i], EGL_BLUE_SIZE) == channelBits);
        m_config = exact ? configs[i] : nullptr;
    }
    if (m_config == nullptr) {
        return fail("no desktop OpenGL config with %d colour, %d depth and %d stencil bits.",
                    window.colorBits, m_depthBits, m_stencilBits);
    }
    return 0;
}

// The compatibility profile keeps the fixed-function pipeline the renderer
// draws with.
int OrvRenderContextEGL::createContext() {
    const EGLint attributes[] = {EGL_CONTEXT_OPENGL_PROFILE_MASK,
                                 EGL_CONTEXT_OPENGL_COMPATIBILITY_PROFILE_BIT, EGL_NONE};
    // Another live context on the same display is joined, so objects made in either are seen by
    // both, and the two report one object space.
    const OrvRenderContextEGL* partner = sharingPartner();
    if (partner != nullptr) {
        m_context = eglCreateContext(m_display, m_config, partner->m_context, attributes);
        m_objectSpace = partner->m_objectSpace;
    }
    // EGL refuses to share between contexts it cannot join; the context is
    // then made on its own.
    if (m_context == EGL_NO_CONTEXT) {
        m_context = eglCreateContext(m_display, m_config, EGL_NO_CONTEXT, attributes);
        // The context handle, never 0 for a made context, names its own object space.
        m_objectSpace = reinterpret_cast<uintptr_t>(m_context);
    }
    if (m_context == EGL_NO_CONTEXT) {
        return fail("EGL made no desktop OpenGL compatibility-profile context (EGL error 0x%x).",
                    static_cast<unsigned int>(eglGetError()));
    }
    return 0;
}

int OrvRenderContextEGL::createPbuffer() {
    // A config whose limits cannot be read gives 0 and so rejects every size.
    const int maxWidth = configValue(m_display, m_config, EGL_MAX_PBUFFER_WIDTH);
    const int maxHeight = configValue(m_display, m_config, EGL_MAX_PBUFFER_HEIGHT);
    if (m_width > maxWidth || m_height > maxHeight) {
        return fail("size %dx%d is over the driver's limit of %dx%d.", m_width, m_height, maxWidth,
                    maxHeight);
    }
    const EGLint attributes[] = {EGL_WIDTH, m_width, EGL_HEIGHT, m_height, EGL_NONE};
    m_surface = eglCreatePbufferSurface(m_display, m_config, attributes);
    if (m_surface == EGL_NO_SURFACE) {
        return fail("EGL made no %dx%d pbuffer (EGL error 0x%x).", m_width, m_height,
                    static_cast<unsigned int>(eglGetError()));
    }
    // Made current here, so the renderer can draw as soon as create returns.
    if (eglMakeCurrent(m_display, m_surface, m_surface, m_context) != EGL_TRUE) {
        return fail("the context could not be made current on its pbuffer (EGL error 0x%x).",
                    static_cast<unsigned int>(eglGetError()));
    }
    return 0;
}

// Without a surface the context needs EGL_KHR_surfaceless_context to be made
// current; its frame is then a framebuffer object that stays bound.
int OrvRenderContextEGL::createFramebuffer() {
    // Must come first: glGetIntegerv and the framebuffer entry points act on the current context.
    if (eglMakeCurrent(m_display, EGL_NO_SURFACE, EGL_NO_SURFACE, m_context) != EGL_TRUE) {
        return fail("the context could not be made current without a surface (EGL error 0x%x).",
                    static_cast<unsigned int>(eglGetError()));
    }
    GLint maxSize = 0;
    glGetIntegerv(GL_MAX_RENDERBUFFER_SIZE, &maxSize);
    // One limit bounds both sides: with a limit of 8192, 8193x100 is refused.
    if (m_width > maxSize || m_height > maxSize) {
        return fail("size %dx%d is over the driver's limit of %dx%d.", m_width, m_height, maxSize,
                    maxSize);
    }
    // A request of 16 depth and 0 stencil passes and gets the full 24 and 8.
    if (m_depthBits > kFramebufferDepthBits || m_stencilBits > kFramebufferStencilBits) {
        return fail("no framebuffer object with %d depth and %d stencil bits.", m_depthBits,
                    m_stencilBits);
    }
    const FramebufferProcs procs = loadFramebufferProcs();
    if (procs.genFramebuffers == nullptr || procs.checkFramebufferStatus == nullptr) {
        return fail("the OpenGL context has no framebuffer objects.");
    }
    procs.genFramebuffers(1, &m_framebuffer);
    // The framebuffer stays bound from here on, so the renderer's draws land in it, as there is no
    // surface to draw into.
    procs.bindFramebuffer(GL_FRAMEBUFFER, m_framebuffer);
    attachRenderbuffer(procs, GL_COLOR_ATTACHMENT0, GL_RGBA8, m_width, m_height);
    // Depth and stencil share one renderbuffer, attached only when either was asked for.
    if (m_depthBits > 0 || m_stencilBits > 0) {
        attachRenderbuffer(procs, GL_DEPTH_STENCIL_ATTACHMENT, GL_DEPTH24_STENCIL8, m_width,
                           m_height);
    }
    if (procs.checkFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
        return fail("the %dx%d framebuffer object is incomplete.", m_width, m_height);
    }
    return 0;
}

// Returns the first other context in the list that holds a context on the identical EGLDisplay
// handle; on the surfaceless platform any other context that holds one qualifies, as all share one
// display.
const OrvRenderContextEGL* OrvRenderContextEGL::sharingPartner() const {
    for (const OrvRenderContextEGL* other = s_firstContext; other != nullptr;
         other = other->m_nextContext) {
        if (other != this && other->m_context != EGL_NO_CONTEXT && other->m_display == m_display) {
            return other;
        }
    }
    return nullptr;
}

uintptr_t OrvRenderContextEGL::getObjectSpace() const {
    // 0 when no context is held; otherwise equal for contexts made sharing and different for
    // contexts made apart.
    return m_context != EGL_NO_CONTEXT ? m_objectSpace : 0;
}

bool OrvRenderContextEGL::drawsIntoPbuffer() const {
    return onSurfaceless();
}

bool OrvRenderContextEGL::onSurfaceless() const {
    return std::strcmp(m_platformName, kSurfaceless) == 0;
}

int OrvRenderContextEGL::destroy() {
    // Reports whether anything was held: a second destroy in a row finds nothing and returns -1.
    const bool held = m_display != EGL_NO_DISPLAY || m_gbmFile >= 0;
    if (m_display != EGL_NO_DISPLAY) {
        releaseDisplay();
    }
    // A GBM device whose display did not initialise is released here too.
    if (m_gbm != nullptr) {
        gbm_device_destroy(m_gbm);
        m_gbm = nullptr;
    }
    if (m_gbmFile >= 0) {
        close(m_gbmFile);
        m_gbmFile = -1;
    }
    return held ? 0 : -1;
}

void OrvRenderContextEGL::releaseDisplay() {
    // Another context of the application may be current; only ours is
    // released. The framebuffer object goes with its context.
    if (eglGetCurrentContext() == m_context) {
        eglMakeCurrent(m_display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
    }
    if (m_context != EGL_NO_CONTEXT) {
        eglDestroyContext(m_display, m_context);
    }
    if (m_surface != EGL_NO_SURFACE) {
        eglDestroySurface(m_display, m_surface);
    }
    // Only surfaceless displays are counted: with two users the first release takes the count from
    // 2 to 1 and keeps the display, the second takes it to 0 and terminates it. GBM displays are
    // always terminated.
    const bool shared = onSurfaceless() && --g_surfacelessUsers > 0;
    if (!shared) {
        eglTerminate(m_display);
    }
    // Resetting every handle lets destroy run again without releasing anything twice, and makes
    // getObjectSpace answer 0.
    m_display = EGL_NO_DISPLAY;
    m_config = nullptr;
    m_context = EGL_NO_CONTEXT;
    m_surface = EGL_NO_SURFACE;
    m_framebuffer = 0;
    m_platformName = "";
    m_objectSpace = 0;
}

void OrvRenderContextEGL::makeCurrent() {
    if (m_context == EGL_NO_CONTEXT) {
        return;
    }
    // On GBM m_surface is EGL_NO_SURFACE, so this makes the context current without a surface, as
    // createFramebuffer did.
    eglMakeCurrent(m_display, m_surface, m_surface, m_context);
}

void OrvRenderContextEGL::swapBuffers() {
    // An offscreen frame has nothing to present; glFinish waits until the frame's drawing is done,
    // and only while this context is current, since it acts on the current one.
    if (m_context != EGL_NO_CONTEXT && eglGetCurrentContext() == m_context) {
        glFinish();
    }
}

OrvProc OrvRenderContextEGL::getProcAddress(const char* name) {
    // A null name answers null without asking EGL.
    return name != nullptr ? eglGetProcAddress(name) : nullptr;
}

bool OrvRenderContextEGL::setSwapInterval(int) {
    // An offscreen frame has no swap interval to set.
    return false;
}
