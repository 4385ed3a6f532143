/*
 * Decides, per texture unit, whether the renderer must issue a GL texture call, by comparing each
 * requested value with the one it remembers and storing the request either way. Integer state goes
 * through changeValue and on/off state through changeFlag. Switches whose off can wait go through
 * changeSwitch, which with the cache on only records an off request until takeSwitchOff acts on it
 * before a draw. invalidate resets the remembered GL side to unknown but keeps what each switch
 * was last asked.
 */
#include "opengl/orv_gl_texture_cache.h"

#include <cstring>

OrvGlTextureCache::OrvGlTextureCache() {
    for (int unit = 0; unit < kUnits; ++unit) {
        // wanted is set only here and by changeSwitch, never by invalidate, so a fresh cache has
        // no pending off request and takeSwitchOff answers false until the renderer asks.
        m_enabled[unit].wanted = kUnknown;
        m_coordArrays[unit].wanted = kUnknown;
    }
    invalidate();
}

void OrvGlTextureCache::invalidate() {
    m_activeUnit = kUnknown;
    m_clientUnit = kUnknown;
    for (int64_t& binding : m_bindings) {
        binding = kUnknown;
    }
    for (int unit = 0; unit < kUnits; ++unit) {
        m_enabled[unit].enabled = kUnknown;
        m_coordArrays[unit].enabled = kUnknown;
    }
    // memset writes 0xFF into each byte, which reads as -1 in an int8_t, so every environment
    // becomes unknown.
    std::memset(m_environment, kUnknown, sizeof(m_environment));
    std::memset(m_pointerKnown, 0, sizeof(m_pointerKnown));
}

bool OrvGlTextureCache::changeFlag(int8_t& cached, bool on) {
    const int8_t wanted = on ? 1 : 0;
    const bool send = !m_on || cached != wanted;
    cached = wanted;
    return send;
}

bool OrvGlTextureCache::changeSwitch(Switch& cached, bool on) {
    cached.wanted = on ? 1 : 0;
    // With the cache on, an off request records wanted and returns false without touching enabled;
    // takeSwitchOff sends it later.
    return (on || !m_on) && changeFlag(cached.enabled, on);
}

bool OrvGlTextureCache::takeSwitchOff(Switch& cached) {
    if (!m_on || cached.wanted != 0 || cached.enabled == 0) {
        return false;
    }
    cached.enabled = 0;
    return true;
}

// kUnknown (-1) never equals a unit or any GLuint held in an int64_t, so an unknown value always
// answers yes.
bool OrvGlTextureCache::changeValue(int64_t& cached, int64_t value) {
    const bool send = !m_on || cached != value;
    cached = value;
    return send;
}

bool OrvGlTextureCache::changeActiveUnit(int unit) {
    return changeValue(m_activeUnit, unit);
}

bool OrvGlTextureCache::changeClientUnit(int unit) {
    return changeValue(m_clientUnit, unit);
}

bool OrvGlTextureCache::changeBinding(int unit, GLuint texture) {
    return changeValue(m_bindings[unit], texture);
}

bool OrvGlTextureCache::changeEnabled(int unit, bool on) {
    return changeSwitch(m_enabled[unit], on);
}

bool OrvGlTextureCache::changeEnvironment(int unit) {
    return changeFlag(m_environment[unit], true);
}

bool OrvGlTextureCache::changeCoordArray(int unit, bool on) {
    return changeSwitch(m_coordArrays[unit], on);
}

bool OrvGlTextureCache::takeDisable(int unit) {
    return takeSwitchOff(m_enabled[unit]);
}

bool OrvGlTextureCache::takeCoordDisable(int unit) {
    return takeSwitchOff(m_coordArrays[unit]);
}

bool OrvGlTextureCache::changeCoordPointer(int unit, GLint size, GLsizei stride,
                                           const void* pointer, GLuint buffer) {
    const bool same = m_pointerKnown[unit] && m_pointers[unit] == pointer &&
                      m_pointerBuffers[unit] == buffer && m_pointerSizes[unit] == size &&
                      m_pointerStrides[unit] == stride;
    m_pointerKnown[unit] = true;
    m_pointers[unit] = pointer;
    m_pointerBuffers[unit] = buffer;
    m_pointerSizes[unit] = size;
    m_pointerStrides[unit] = stride;
    return !m_on || !same;
}

void OrvGlTextureCache::forgetTexture(GLuint texture) {
    for (int64_t& binding : m_bindings) {
        if (binding == texture) {
            binding = kUnknown;
        }
    }
}
