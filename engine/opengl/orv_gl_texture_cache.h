/// @file
/// OrvGlTextureCache, the texture state the OpenGL renderer last set.
#pragma once

#include <GL/gl.h>

#include <cstdint>

/// OrvGlTextureCache: the texture state the OpenGL renderer last set, per
/// texture unit: the bound texture, the GL_TEXTURE_2D switch, the texture
/// environment, the texture coordinate array switch and pointer, and which unit
/// is active for server and client calls. It answers, like the rest of the
/// state cache it belongs to, whether a wanted value must be sent; unknown
/// values (after invalidate) always must. It makes no GL call itself.
///
/// Each change operation remembers the wanted value and returns true when
/// the GL call must be made. Switching a unit's texturing or coordinate array
/// off waits for the next draw (takeDisable), so that meshes textured one
/// after another on the same unit leave it on between them.
class OrvGlTextureCache {
  public:
    /// The units kept. A per-unit operation takes a unit from 0 to kUnits - 1
    /// and does not check it.
    static constexpr int kUnits = 8;

    /// On, with every value unknown and no unit asked for anything.
    OrvGlTextureCache();

    /// While off every answer is yes. Switching either way forgets every
    /// value.
    void setOn(bool on) {
        m_on = on;
        invalidate();
    }
    /// Forgets every value, so that the next change of each answers yes: for
    /// after GL calls the cache did not see. What the renderer last asked of
    /// each unit's switches stays asked: a unit asked off is switched off at
    /// the next draw, whatever GL holds.
    void invalidate();

    /// Whether @p unit must be made the active unit of server calls
    /// (glActiveTexture).
    bool changeActiveUnit(int unit);
    /// Whether @p unit must be made the active unit of client calls
    /// (glClientActiveTexture).
    bool changeClientUnit(int unit);
    /// Whether @p texture must be bound to GL_TEXTURE_2D on @p unit.
    bool changeBinding(int unit, GLuint texture);
    /// Whether GL_TEXTURE_2D must be switched on for @p unit now (@p on), or,
    /// with the cache off, switched off now. With the cache on, off waits for
    /// takeDisable.
    bool changeEnabled(int unit, bool on);
    /// The environment the renderer sets once per unit (GL_MODULATE): yes
    /// only the first time for @p unit since the last invalidate.
    bool changeEnvironment(int unit);
    /// Likewise for the texture coordinate array of @p unit.
    bool changeCoordArray(int unit, bool on);
    /// True, once, when @p unit's texturing (takeDisable) or coordinate array
    /// (takeCoordDisable) was asked off, may still be on and must go off now,
    /// before a draw. Never true with the cache off, nor for a unit never
    /// asked for anything.
    ///@{
    bool takeDisable(int unit);
    bool takeCoordDisable(int unit);
    ///@}
    /// Whether the texture coordinate pointer of @p unit must be set. A
    /// pointer is the same only into the same buffer (0: client memory), with
    /// the same number of floats per vertex and the same stride.
    bool changeCoordPointer(int unit, GLint size, GLsizei stride, const void* pointer,
                            GLuint buffer);
    /// Forgets @p texture's binding on every unit it was bound on, for after
    /// it is deleted: GL unbinds a deleted texture and may hand its name out
    /// again.
    void forgetTexture(GLuint texture);

  private:
    static constexpr int8_t kUnknown = -1;
    // A switch whose off waits for a draw: what GL holds (-1 unknown) and
    // what the renderer asked last (-1 never).
    struct Switch {
        int8_t enabled;
        int8_t wanted;
    };

    bool changeFlag(int8_t& cached, bool on);
    bool changeSwitch(Switch& cached, bool on);
    bool takeSwitchOff(Switch& cached);
    bool changeValue(int64_t& cached, int64_t value);

    bool m_on = true;
    int64_t m_activeUnit;
    int64_t m_clientUnit;
    int64_t m_bindings[kUnits];
    Switch m_enabled[kUnits];
    int8_t m_environment[kUnits];
    Switch m_coordArrays[kUnits];
    bool m_pointerKnown[kUnits];
    const void* m_pointers[kUnits];
    GLuint m_pointerBuffers[kUnits];
    GLint m_pointerSizes[kUnits];
    GLsizei m_pointerStrides[kUnits];
};
