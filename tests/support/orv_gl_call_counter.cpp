// The counting functions are defined under the GL entry points' own names:
// the program's definitions come before the driver's library when symbols
// are bound, and each passes the call on to the next definition of its name,
// the driver's (dlsym with RTLD_NEXT).
#define GL_GLEXT_PROTOTYPES 1
#include "orv_gl_call_counter.h"

#include <GL/gl.h>
#include <GL/glext.h>
#include <GL/glx.h>
#include <dlfcn.h>

#include <cstring>

#include "opengl/orv_gl_capabilities.h"

namespace {

// The entry points called by their symbol: return type, name, parameters and
// the arguments passed on.
#define ORV_COUNTED_GL_SYMBOLS(X)                                                                 \
    X(void, glActiveTexture, (GLenum texture), (texture))                                         \
    X(void, glAttachShader, (GLuint program, GLuint shader), (program, shader))                   \
    X(void, glBegin, (GLenum mode), (mode))                                                       \
    X(void, glBindBuffer, (GLenum target, GLuint buffer), (target, buffer))                       \
    X(void, glBindTexture, (GLenum target, GLuint texture), (target, texture))                    \
    X(void, glBitmap,                                                                             \
      (GLsizei width, GLsizei height, GLfloat xorig, GLfloat yorig, GLfloat xmove, GLfloat ymove, \
       const GLubyte* bitmap),                                                                    \
      (width, height, xorig, yorig, xmove, ymove, bitmap))                                        \
    X(void, glBufferData, (GLenum target, GLsizeiptr size, const void* data, GLenum usage),       \
      (target, size, data, usage))                                                                \
    X(void, glCallList, (GLuint list), (list))                                                    \
    X(void, glCallLists, (GLsizei n, GLenum type, const GLvoid* lists), (n, type, lists))         \
    X(void, glClear, (GLbitfield mask), (mask))                                                   \
    X(void, glClearColor, (GLclampf red, GLclampf green, GLclampf blue, GLclampf alpha),          \
      (red, green, blue, alpha))                                                                  \
    X(void, glClearDepth, (GLclampd depth), (depth))                                              \
    X(void, glClientActiveTexture, (GLenum texture), (texture))                                   \
    X(void, glColor4f, (GLfloat red, GLfloat green, GLfloat blue, GLfloat alpha),                 \
      (red, green, blue, alpha))                                                                  \
    X(void, glColor4fv, (const GLfloat* v), (v))                                                  \
    X(void, glColorPointer, (GLint size, GLenum type, GLsizei stride, const GLvoid* ptr),         \
      (size, type, stride, ptr))                                                                  \
    X(void, glCompileShader, (GLuint shader), (shader))                                           \
    X(GLuint, glCreateProgram, (void), ())                                                        \
    X(GLuint, glCreateShader, (GLenum type), (type))                                              \
    X(void, glCullFace, (GLenum mode), (mode))                                                    \
    X(void, glDeleteBuffers, (GLsizei n, const GLuint* buffers), (n, buffers))                    \
    X(void, glDeleteLists, (GLuint list, GLsizei range), (list, range))                           \
    X(void, glDeleteProgram, (GLuint program), (program))                                         \
    X(void, glDeleteTextures, (GLsizei n, const GLuint* textures), (n, textures))                 \
    X(void, glDisable, (GLenum cap), (cap))                                                       \
    X(void, glDisableClientState, (GLenum cap), (cap))                                            \
    X(void, glDrawElements, (GLenum mode, GLsizei count, GLenum type, const GLvoid* indices),     \
      (mode, count, type, indices))                                                               \
    X(void, glEnable, (GLenum cap), (cap))                                                        \
    X(void, glEnableClientState, (GLenum cap), (cap))                                             \
    X(void, glEnd, (void), ())                                                                    \
    X(void, glEndList, (void), ())                                                                \
    X(void, glFinish, (void), ())                                                                 \
    X(void, glGenBuffers, (GLsizei n, GLuint * buffers), (n, buffers))                            \
    X(GLuint, glGenLists, (GLsizei range), (range))                                               \
    X(void, glGenTextures, (GLsizei n, GLuint * textures), (n, textures))                         \
    X(void, glGenerateMipmap, (GLenum target), (target))                                          \
    X(GLenum, glGetError, (void), ())                                                             \
    X(void, glGetFloatv, (GLenum pname, GLfloat * params), (pname, params))                       \
    X(void, glGetIntegerv, (GLenum pname, GLint * params), (pname, params))                       \
    X(const GLubyte*, glGetString, (GLenum name), (name))                                         \
    X(void, glGetTexImage,                                                                        \
      (GLenum target, GLint level, GLenum format, GLenum type, GLvoid * pixels),                  \
      (target, level, format, type, pixels))                                                      \
    X(GLint, glGetUniformLocation, (GLuint program, const GLchar* name), (program, name))         \
    X(void, glLightf, (GLenum light, GLenum pname, GLfloat param), (light, pname, param))         \
    X(void, glLightfv, (GLenum light, GLenum pname, const GLfloat* params),                       \
      (light, pname, params))                                                                     \
    X(void, glLinkProgram, (GLuint program), (program))                                           \
    X(void, glListBase, (GLuint base), (base))                                                    \
    X(void, glLoadIdentity, (void), ())                                                           \
    X(void, glLoadMatrixf, (const GLfloat* m), (m))                                               \
    X(void, glMaterialf, (GLenum face, GLenum pname, GLfloat param), (face, pname, param))        \
    X(void, glMaterialfv, (GLenum face, GLenum pname, const GLfloat* params),                     \
      (face, pname, params))                                                                      \
    X(void, glMatrixMode, (GLenum mode), (mode))                                                  \
    X(void, glMultMatrixd, (const GLdouble* m), (m))                                              \
    X(void, glMultMatrixf, (const GLfloat* m), (m))                                               \
    X(void, glNewList, (GLuint list, GLenum mode), (list, mode))                                  \
    X(void, glNormal3fv, (const GLfloat* v), (v))                                                 \
    X(void, glNormalPointer, (GLenum type, GLsizei stride, const GLvoid* ptr),                    \
      (type, stride, ptr))                                                                        \
    X(void, glOrtho,                                                                              \
      (GLdouble left, GLdouble right, GLdouble bottom, GLdouble top, GLdouble nearVal,            \
       GLdouble farVal),                                                                          \
      (left, right, bottom, top, nearVal, farVal))                                                \
    X(void, glPixelStorei, (GLenum pname, GLint param), (pname, param))                           \
    X(void, glPointSize, (GLfloat size), (size))                                                  \
    X(void, glPolygonMode, (GLenum face, GLenum mode), (face, mode))                              \
    X(void, glPopAttrib, (void), ())                                                              \
    X(void, glPopClientAttrib, (void), ())                                                        \
    X(void, glPopMatrix, (void), ())                                                              \
    X(void, glPushAttrib, (GLbitfield mask), (mask))                                              \
    X(void, glPushClientAttrib, (GLbitfield mask), (mask))                                        \
    X(void, glPushMatrix, (void), ())                                                             \
    X(void, glRasterPos4f, (GLfloat x, GLfloat y, GLfloat z, GLfloat w), (x, y, z, w))            \
    X(void, glReadBuffer, (GLenum mode), (mode))                                                  \
    X(void, glReadPixels,                                                                         \
      (GLint x, GLint y, GLsizei width, GLsizei height, GLenum format, GLenum type,               \
       GLvoid * pixels),                                                                          \
      (x, y, width, height, format, type, pixels))                                                \
    X(void, glShaderSource,                                                                       \
      (GLuint shader, GLsizei count, const GLchar* const* string, const GLint* length),           \
      (shader, count, string, length))                                                            \
    X(void, glTexCoord2fv, (const GLfloat* v), (v))                                               \
    X(void, glTexCoord4fv, (const GLfloat* v), (v))                                               \
    X(void, glTexCoordPointer, (GLint size, GLenum type, GLsizei stride, const GLvoid* ptr),      \
      (size, type, stride, ptr))                                                                  \
    X(void, glTexEnvi, (GLenum target, GLenum pname, GLint param), (target, pname, param))        \
    X(void, glTexImage2D,                                                                         \
      (GLenum target, GLint level, GLint internalFormat, GLsizei width, GLsizei height,           \
       GLint border, GLenum format, GLenum type, const GLvoid* pixels),                           \
      (target, level, internalFormat, width, height, border, format, type, pixels))               \
    X(void, glTexParameteri, (GLenum target, GLenum pname, GLint param), (target, pname, param))  \
    X(void, glTranslated, (GLdouble x, GLdouble y, GLdouble z), (x, y, z))                        \
    X(void, glUniform1f, (GLint location, GLfloat v0), (location, v0))                            \
    X(void, glUseProgram, (GLuint program), (program))                                            \
    X(void, glVertex4f, (GLfloat x, GLfloat y, GLfloat z, GLfloat w), (x, y, z, w))               \
    X(void, glVertex4fv, (const GLfloat* v), (v))                                                 \
    X(void, glVertexPointer, (GLint size, GLenum type, GLsizei stride, const GLvoid* ptr),        \
      (size, type, stride, ptr))                                                                  \
    X(void, glViewport, (GLint x, GLint y, GLsizei width, GLsizei height), (x, y, width, height)) \
    X(void, glWindowPos3f, (GLfloat x, GLfloat y, GLfloat z), (x, y, z))

// The multitexture and mipmap entry points the renderer loads by name beside
// the backend's list, in both spellings, in that list's row form.
#define ORV_COUNTED_TEXTURE_ENTRY_POINTS(X)                         \
    X(0, PFNGLACTIVETEXTUREARBPROC, glActiveTexture)                \
    X(0, PFNGLACTIVETEXTUREARBPROC, glActiveTextureARB)             \
    X(0, PFNGLCLIENTACTIVETEXTUREARBPROC, glClientActiveTexture)    \
    X(0, PFNGLCLIENTACTIVETEXTUREARBPROC, glClientActiveTextureARB) \
    X(0, PFNGLMULTITEXCOORD4FVARBPROC, glMultiTexCoord4fv)          \
    X(0, PFNGLMULTITEXCOORD4FVARBPROC, glMultiTexCoord4fvARB)       \
    X(0, PFNGLGENERATEMIPMAPPROC, glGenerateMipmap)                 \
    X(0, PFNGLGENERATEMIPMAPPROC, glGenerateMipmapEXT)

// Joins the backend's entry point list from the capabilities header with the texture rows, in the
// same (group, type, name) form, so one index space covers every name the renderer may load. A
// name given in both lists would define its LOADED_ enumerator twice and not compile.
#define ORV_LOADED_ENTRY_POINTS(X) \
    ORV_GL_ENTRY_POINTS(X)         \
    ORV_COUNTED_TEXTURE_ENTRY_POINTS(X)

// One enumerator per directly defined symbol, in list order. kSymbols, after the last one, is the
// count that sizes symbolCounts and kSymbolNames.
enum Symbol {
#define ORV_SYMBOL_INDEX(ret, name, params, args) SYMBOL_##name,
    ORV_COUNTED_GL_SYMBOLS(ORV_SYMBOL_INDEX)
#undef ORV_SYMBOL_INDEX
        kSymbols
};

// The LOADED_ enumerators index loadedCounts, loadedReal and kLoadedRows alike, in the row order
// of ORV_LOADED_ENTRY_POINTS.
enum Loaded {
#define ORV_LOADED_INDEX(group, type, name) LOADED_##name,
    ORV_LOADED_ENTRY_POINTS(ORV_LOADED_INDEX)
#undef ORV_LOADED_INDEX
        kLoaded
};

#define ORV_NAME(ret, name, params, args) #name,
// Names in Symbol order, so symbolCounts[i] belongs to kSymbolNames[i].
const char* const kSymbolNames[kSymbols] = {ORV_COUNTED_GL_SYMBOLS(ORV_NAME)};
#undef ORV_NAME

// GL is called from one thread in the programs that count, so plain
// counters do.
uint64_t symbolCounts[kSymbols];
// Calls made through pointers handed out by glXGetProcAddress are counted here, apart from
// symbolCounts. glActiveTexture, glClientActiveTexture and glGenerateMipmap are in both lists, so
// each array holds the calls of its own route.
uint64_t loadedCounts[kLoaded];
// The driver's function behind each loaded entry point, as last handed out.
// A GLX entry point is the same for every context, so one per name does.
void* loadedReal[kLoaded];

// Only the specialisation for function pointer types is defined. A loaded row whose type is not a
// function pointer therefore fails to compile.
template <int Index, typename Proc>
struct LoadedCounter;

template <int Index, typename Result, typename... Arguments>
struct LoadedCounter<Index, Result (*)(Arguments...)> {
    // call has exactly the signature of the row's type, so a caller that casts the handed-out
    // pointer back to that type calls it correctly. It bumps its own counter, then forwards the
    // same arguments to the driver's function stored for Index.
    static Result call(Arguments... arguments) {
        ++loadedCounts[Index];
        // loadedReal[Index] is filled by countedProc before this counter is ever handed out, so a
        // call made through the handed-out pointer finds the driver's address there.
        return reinterpret_cast<Result (*)(Arguments...)>(loadedReal[Index])(arguments...);
    }
};

struct LoadedRow {
    const char* name;
    __GLXextFuncPtr counter;
};

// The rows are generated in Loaded order, so a row's position equals its LOADED_ index.
// countedProc relies on this when it stores into loadedReal[row].
const LoadedRow kLoadedRows[kLoaded] = {
#define ORV_LOADED_ROW(group, type, name) \
    {#name, reinterpret_cast<__GLXextFuncPtr>(&LoadedCounter<LOADED_##name, type>::call)},
    ORV_LOADED_ENTRY_POINTS(ORV_LOADED_ROW)
#undef ORV_LOADED_ROW
};

// The counting function in front of a loaded entry point of the lists, or
// the driver's own for any other name.
__GLXextFuncPtr countedProc(const GLubyte* name, __GLXextFuncPtr real) {
    // A name the driver does not provide stays null. The renderer still sees the entry point as
    // missing instead of getting a counter with nothing behind it.
    if (real == nullptr) {
        return nullptr;
    }
    // A linear scan with exact string comparison. The ARB, EXT and plain spellings are separate
    // rows, so each spelling gets its own counter and count.
    for (int row = 0; row < kLoaded; ++row) {
        if (std::strcmp(kLoadedRows[row].name, reinterpret_cast<const char*>(name)) == 0) {
            // A later lookup of the same name overwrites the stored address, and the counter
            // forwards to whichever address was handed out last.
            loadedReal[row] = reinterpret_cast<void*>(real);
            return kLoadedRows[row].counter;
        }
    }
    // Names outside both lists come back unwrapped, and their calls are not counted.
    return real;
}

template <typename Proc>
Proc nextDefinition(const char* name) {
    // RTLD_NEXT searches only the objects loaded after this one, so the lookup skips the counting
    // definition itself and finds the driver's.
    return reinterpret_cast<Proc>(dlsym(RTLD_NEXT, name));
}

}  // namespace

// Each generated function has the GL name and C linkage, so calls bound to that name reach it
// instead of the driver's. The static local looks up the next definition once, on the first call.
// A void function may return a void call expression, so one body serves every return type.
#define ORV_COUNTED_SYMBOL(ret, name, params, args)                              \
    extern "C" ret GLAPIENTRY name params {                                      \
        static const auto next = nextDefinition<ret(GLAPIENTRY*) params>(#name); \
        ++symbolCounts[SYMBOL_##name];                                           \
        return next args;                                                        \
    }
// Expands to one counting definition per row of ORV_COUNTED_GL_SYMBOLS.
ORV_COUNTED_GL_SYMBOLS(ORV_COUNTED_SYMBOL)
#undef ORV_COUNTED_SYMBOL

extern "C" __GLXextFuncPtr glXGetProcAddressARB(const GLubyte* name) {
    // Both spellings of the lookup are defined, since a loader may ask for either. Each forwards
    // to its own next definition and then wraps the result.
    static const auto next =
        nextDefinition<__GLXextFuncPtr (*)(const GLubyte*)>("glXGetProcAddressARB");
    return countedProc(name, next(name));
}

extern "C" __GLXextFuncPtr glXGetProcAddress(const GLubyte* name) {
    static const auto next =
        nextDefinition<__GLXextFuncPtr (*)(const GLubyte*)>("glXGetProcAddress");
    return countedProc(name, next(name));
}

void OrvGlCallCounter::reset() {
    // Only the counts are cleared. loadedReal keeps its addresses, so counters already handed out
    // go on forwarding after a reset.
    std::memset(symbolCounts, 0, sizeof(symbolCounts));
    std::memset(loadedCounts, 0, sizeof(loadedCounts));
}

// Sums both routes, so a call through a loaded pointer counts once and a direct call counts once.
uint64_t OrvGlCallCounter::total() {
    uint64_t sum = 0;
    for (uint64_t count : symbolCounts) {
        sum += count;
    }
    for (uint64_t count : loadedCounts) {
        sum += count;
    }
    return sum;
}

// Lists only entry points that were called. Counts under the same name are added together: for
// example, glActiveTexture called 3 times by symbol and twice through its loaded pointer shows 5,
// while glActiveTextureARB remains a separate key.
std::map<std::string, uint64_t> OrvGlCallCounter::byEntryPoint() {
    std::map<std::string, uint64_t> calls;
    for (int symbol = 0; symbol < kSymbols; ++symbol) {
        if (symbolCounts[symbol] != 0) {
            calls[kSymbolNames[symbol]] += symbolCounts[symbol];
        }
    }
    for (int row = 0; row < kLoaded; ++row) {
        if (loadedCounts[row] != 0) {
            calls[kLoadedRows[row].name] += loadedCounts[row];
        }
    }
    return calls;
}
