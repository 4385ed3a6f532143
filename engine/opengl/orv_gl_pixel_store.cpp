// The pixel-store state of one transfer is read back from GL each time rather
// than kept in the state cache: transfers are rare and large next to a few
// queries, and the program's values are whatever it set last, cache or not.
#include "opengl/orv_gl_pixel_store.h"

#include <initializer_list>

#include "opengl/orv_gl_capabilities.h"

namespace {

// One side's parameters; all but the alignment are 0 (or GL_FALSE) for rows
// packed as the engine keeps them.
struct SideParameters {
    unsigned side;
    GLenum alignment;
    GLenum flat[5];
    // OpenGL 1.2's parameters for 3D images.
    GLenum image[2];
    GLenum bufferTarget;
    GLenum bufferQuery;
};

const SideParameters kPack = {OrvGlPixelStore::PACK,
                              GL_PACK_ALIGNMENT,
                              {GL_PACK_ROW_LENGTH, GL_PACK_SKIP_ROWS, GL_PACK_SKIP_PIXELS,
                               GL_PACK_SWAP_BYTES, GL_PACK_LSB_FIRST},
                              {GL_PACK_IMAGE_HEIGHT, GL_PACK_SKIP_IMAGES},
                              GL_PIXEL_PACK_BUFFER_ARB,
                              GL_PIXEL_PACK_BUFFER_BINDING_ARB};

const SideParameters kUnpack = {OrvGlPixelStore::UNPACK,
                                GL_UNPACK_ALIGNMENT,
                                {GL_UNPACK_ROW_LENGTH, GL_UNPACK_SKIP_ROWS, GL_UNPACK_SKIP_PIXELS,
                                 GL_UNPACK_SWAP_BYTES, GL_UNPACK_LSB_FIRST},
                                {GL_UNPACK_IMAGE_HEIGHT, GL_UNPACK_SKIP_IMAGES},
                                GL_PIXEL_UNPACK_BUFFER_ARB,
                                GL_PIXEL_UNPACK_BUFFER_BINDING_ARB};

bool hasImageParameters(const OrvGlCapabilities& capabilities) {
    return capabilities.majorVersion() > 1 ||
           (capabilities.majorVersion() == 1 && capabilities.minorVersion() >= 2);
}

}  // namespace

OrvGlPixelStore::OrvGlPixelStore(const OrvGlCapabilities& capabilities, unsigned sides,
                                 GLint alignment)
    : m_bindBuffer(capabilities.hasPixelBuffers() ? capabilities.entryPoints().glBindBufferARB
                                                  : nullptr),
      m_changes(),
      m_changeCount(0) {
    const bool image = hasImageParameters(capabilities);
    for (const SideParameters* side : {&kPack, &kUnpack}) {
        if ((sides & side->side) == 0) {
            continue;
        }
        setParameter(side->alignment, alignment);
        for (GLenum name : side->flat) {
            setParameter(name, 0);
        }
        for (GLenum name : side->image) {
            if (image) {
                setParameter(name, 0);
            }
        }
        unbindBuffer(side->bufferTarget, side->bufferQuery);
    }
}

OrvGlPixelStore::~OrvGlPixelStore() {
    for (int i = m_changeCount - 1; i >= 0; --i) {
        set(m_changes[i], m_changes[i].program);
    }
}

void OrvGlPixelStore::setParameter(GLenum name, GLint wanted) {
    GLint program = wanted;
    glGetIntegerv(name, &program);
    if (program == wanted) {
        return;
    }
    m_changes[m_changeCount] = {name, false, program};
    set(m_changes[m_changeCount++], wanted);
}

void OrvGlPixelStore::unbindBuffer(GLenum target, GLenum query) {
    if (m_bindBuffer == nullptr) {
        return;
    }
    GLint program = 0;
    glGetIntegerv(query, &program);
    if (program == 0) {
        return;
    }
    m_changes[m_changeCount] = {target, true, program};
    set(m_changes[m_changeCount++], 0);
}

void OrvGlPixelStore::set(const Change& change, GLint value) const {
    if (change.binding) {
        m_bindBuffer(change.name, static_cast<GLuint>(value));
    } else {
        glPixelStorei(change.name, value);
    }
}
