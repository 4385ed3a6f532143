/*
 * Holds a scene object's block of renderer switches, starting from a compile-time table of
 * defaults, and hands the whole block to the renderer in apply. Each listed material is held
 * through the node manager's addHold and removeHold. When a material is destroyed elsewhere,
 * forgetNode unlists it and flags the owner. Every change to the material list calls
 * OrvMaterial::countProgramChange.
 */
#include "scene/orv_render_state.h"

#include "core/orv_log.h"
#include "scene/orv_material.h"
#include "scene/orv_material_mgr.h"
#include "scene/orv_scene_node_mgr.h"

namespace {

// A state block with its defaults: of what the renderer reads, only culling
// (of back faces) and the depth test are on, and both polygon faces are
// filled; everything else is 0 but the unread first entry.
struct DefaultStates {
    int32_t values[OrvRenderState::kStateCount];
};

// Evaluated at compile time. Every entry not set here stays 0 from the value-initialized block.
constexpr DefaultStates makeDefaultStates() {
    DefaultStates defaults = {};
    defaults.values[OrvRenderer::STATE_UNREAD] = 1;
    defaults.values[OrvRenderer::STATE_FACE_CULLING] = 1;
    defaults.values[OrvRenderer::STATE_DEPTH_TEST] = 1;
    defaults.values[OrvRenderer::STATE_CULL_FACE] = OrvRenderer::BACK;
    defaults.values[OrvRenderer::STATE_BACK_POLYGON_MODE] = OrvRenderer::FILL;
    defaults.values[OrvRenderer::STATE_FRONT_POLYGON_MODE] = OrvRenderer::FILL;
    return defaults;
}

constexpr DefaultStates kDefaultStates = makeDefaultStates();

}  // namespace

OrvRenderState::OrvRenderState(OrvSceneNode* owner) : owner(owner) {
    // Copies all kStateCount entries, including the cull face and polygon modes that only
    // getStates can change afterwards.
    for (int i = 0; i < kStateCount; ++i) {
        states[i] = kDefaultStates.values[i];
    }
}

OrvRenderState::~OrvRenderState() {
    releaseMaterials();
}

int OrvRenderState::setState(int index, int value) {
    if (index >= 0 && index < kSettableStates) {
        states[index] = value;
    }
    // The index comes back even when it was out of range and nothing was stored, so the result
    // does not say whether the write happened.
    return index;
}

int OrvRenderState::getState(int index) const {
    if (index < 0 || index >= kSettableStates) {
        return 0;
    }
    return states[index];
}

void OrvRenderState::apply() {
    OrvRenderer* renderer = OrvRenderer::getInstance();
    if (renderer != nullptr) {
        renderer->applyRenderStates(states);
    }
}

void OrvRenderState::clearMaterials() {
    releaseMaterials();
}

void OrvRenderState::releaseMaterials() {
    OrvSceneNodeMgr* manager = OrvSceneNodeMgr::getInstance();
    // Walks from the head without moving the list's cursor, dropping the hold for each entry
    // before the list is emptied.
    for (OrvLinkedListNode* n = materials.getHead(); n != nullptr; n = n->next) {
        manager->removeHold(this, static_cast<OrvMaterial*>(n->data));
    }
    materials.clear();
    OrvMaterial::countProgramChange();
}

void OrvRenderState::addMaterial(const char* name) {
    addMaterial(OrvMaterialMgr::getInstance()->getMaterial(name));
}

void OrvRenderState::addMaterial(OrvMaterial* material) {
    if (material == nullptr) {
        return;
    }
    // The hold is taken only for a material's first entry; a repeat skips addHold and is appended
    // directly.
    if (hasMaterial(material) == 0 &&
        OrvSceneNodeMgr::getInstance()->addHold(this, material) == 0) {
        OrvLog::getInstance()->write(
            OrvLog::WARNING,
            "OrvRenderState::addMaterial(): out of memory, material %s not listed.",
            material->getName());
        return;
    }
    materials.add(material);
    OrvMaterial::countProgramChange();
}

void OrvRenderState::removeMaterial(OrvMaterial* material) {
    if (material != nullptr) {
        // Removes every entry of the material, so one removeHold matches the single hold its first
        // entry took.
        materials.remove(material);
        OrvSceneNodeMgr::getInstance()->removeHold(this, material);
        OrvMaterial::countProgramChange();
    }
}

void OrvRenderState::forgetNode(OrvSceneNode* node) {
    // The manager has already dropped the hold, so only the list changes. The owner's flag makes
    // it group its faces again by the remaining materials.
    materials.remove(node);
    OrvMaterial::countProgramChange();
    if (owner != nullptr) {
        owner->setFlag(ORV_FLAG_MATERIALS_DIRTY, 1);
    }
}

OrvMaterial* OrvRenderState::getMaterial(int index) {
    if (index < 0 || index >= materials.getCount()) {
        return nullptr;
    }
    return static_cast<OrvMaterial*>(materials.first(index)->data);
}

int OrvRenderState::hasMaterial(OrvMaterial* material) {
    // Without the list's cursor, which a caller may be walking with.
    for (OrvLinkedListNode* n = materials.getHead(); n != nullptr; n = n->next) {
        if (n->data == material) {
            return 1;
        }
    }
    return 0;
}
