// The render context interface has no state of its own: what a context
// shares with another it answers through its object space.
#include "render/orv_render_context.h"

OrvRenderContext::~OrvRenderContext() = default;

OrvProc OrvRenderContext::getProcAddress(const char*) {
    return nullptr;
}

bool OrvRenderContext::setSwapInterval(int) {
    return false;
}

uintptr_t OrvRenderContext::getObjectSpace() const {
    return 0;
}

bool OrvRenderContext::sharesObjectsWith(const OrvRenderContext* other) const {
    if (other == nullptr) {
        return false;
    }
    const uintptr_t space = getObjectSpace();
    return other == this || (space != 0 && space == other->getObjectSpace());
}
