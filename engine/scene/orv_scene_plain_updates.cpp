#include "scene/orv_scene_plain_updates.h"

#include <typeinfo>

#include "core/orv_list_lookahead.h"
#include "core/orv_memory_allocator.h"
#include "scene/orv_gizmo.h"
#include "scene/orv_mesh.h"

namespace {

// The exact class, not its kind: a program's subclass of a mesh keeps the
// mesh's kind and type name but may give update work of its own.
bool updatesPlainly(const OrvSceneObject* object) {
    const std::type_info& type = typeid(*object);
    return type == typeid(OrvMesh) || type == typeid(OrvGizmo);
}

}  // namespace

OrvScenePlainUpdates::~OrvScenePlainUpdates() {
    release();
}

void OrvScenePlainUpdates::release() {
    if (plain != nullptr) {
        ORV_DELETE_ARRAY(plain);
        plain = nullptr;
    }
    capacity = 0;
}

// Marks that could not be taken stay stale, so the next update tries again.
bool OrvScenePlainUpdates::refresh(const OrvListLookahead& order) {
    if (!stale) {
        return true;
    }
    const int32_t count = order.getCount();
    if (count > capacity) {
        release();
        plain = ORV_NEW uint8_t[count];
        if (plain == nullptr) {
            return false;
        }
        capacity = count;
    }
    for (int32_t i = 0; i < count; ++i) {
        plain[i] = updatesPlainly(static_cast<const OrvSceneObject*>(order.getObject(i))) ? 1 : 0;
    }
    stale = false;
    return true;
}
