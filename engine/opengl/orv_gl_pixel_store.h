/// @file
/// OrvGlPixelStore, the pixel-store state around one read or upload.
#pragma once

#include <GL/gl.h>
#include <GL/glext.h>

class OrvGlCapabilities;

/// The pixel-store state one pixel read or upload of the renderer depends on,
/// for as long as the object lives. The program beside the engine may have set
/// any of it (row length, skips, byte order, a pixel buffer bound), and GL would
/// then lay the engine's pixels out otherwise than its buffers are, or move them
/// to and from the program's buffer instead. The constructor saves the
/// program's values of the sides asked for and sets the engine's: rows of the
/// given alignment and nothing else, in client memory; the destructor gives the
/// program its values back. Only what the driver has is touched: the image
/// parameters from OpenGL 1.2 on, the buffer bindings with pixel buffer
/// objects. A value already as wanted is neither set nor restored.
class OrvGlPixelStore {
  public:
    /// The sides a transfer reads; either or both. GLU's scaling reads both.
    enum Side {
        PACK = 1,   ///< What reads from GL go by: glReadPixels, gluScaleImage's output.
        UNPACK = 2  ///< What uploads go by: glTexImage2D, glBitmap, GLU's input.
    };

    /// Saves and sets the state of the @p sides (Side bits) with rows aligned
    /// to @p alignment bytes. Needs a current context.
    OrvGlPixelStore(const OrvGlCapabilities& capabilities, unsigned sides, GLint alignment);
    /// Restores what the constructor changed.
    ~OrvGlPixelStore();

    OrvGlPixelStore(const OrvGlPixelStore&) = delete;
    OrvGlPixelStore& operator=(const OrvGlPixelStore&) = delete;

  private:
    // Both sides, each with six parameters, two image parameters and a buffer binding.
    static constexpr int kMaxChanges = 2 * (6 + 2 + 1);

    struct Change {
        GLenum name;    // The parameter, or the buffer target for a binding.
        bool binding;   // A pixel buffer binding rather than a parameter.
        GLint program;  // The program's value, set back at the end.
    };

    void setParameter(GLenum name, GLint wanted);
    void unbindBuffer(GLenum target, GLenum query);
    void set(const Change& change, GLint value) const;

    PFNGLBINDBUFFERARBPROC m_bindBuffer;
    Change m_changes[kMaxChanges];
    int m_changeCount;
};
