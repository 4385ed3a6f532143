/*
 * Keeps a surface's fixed-function colours, its alpha mode, an optional GPU shader and up to
 * kTextureSlots textures, and hands them to the renderer when the material is drawn. The colours
 * live in an owned OrvMaterialData record that apply passes to the renderer. The shader and
 * textures are other nodes that the material holds through the scene node manager, one hold per
 * distinct node; each filled texture slot also counts as a user with the texture manager.
 * bindShader and unbindShader, and bindTextureSlots and unbindTextureSlots, come in pairs around
 * drawing, and forgetNode drops a shader or texture from every place the material refers to it.
 */
#include "scene/orv_material.h"

#include <cstring>

#include "scene/orv_gpu_shader.h"
#include "core/orv_log.h"
#include "render/orv_material_data.h"
#include "scene/orv_material_mgr.h"
#include "scene/orv_scene_node_mgr.h"
#include "core/orv_memory_allocator.h"
#include "render/orv_renderer.h"
#include "core/orv_string.h"
#include "render/orv_texture_data.h"
#include "scene/orv_texture.h"
#include "scene/orv_texture_mgr.h"

namespace {

constexpr float kDefaultAmbient[4] = {0.6f, 0.6f, 0.6f, 1.0f};
constexpr float kDefaultDiffuse[4] = {0.9f, 0.9f, 0.9f, 1.0f};
constexpr float kDefaultSpecular[4] = {0.1f, 0.1f, 0.1f, 1.0f};
constexpr float kDefaultEmission[4] = {0.0f, 0.0f, 0.0f, 1.0f};
constexpr float kDefaultShininess = 16.0f;

}  // namespace

uint32_t OrvMaterial::programChanges = 0;
// Shared by all materials: true while the last mode apply sent was blend or mask, so the first
// opaque material after it sends opaque once to undo it.
bool OrvMaterial::alphaModeSent = false;

OrvMaterial::OrvMaterial()
    : materialData(nullptr),
      alphaMode(OrvRenderer::ALPHA_OPAQUE),
      alphaCutoff(kDefaultAlphaCutoff),
      gpuShader(nullptr),
      textures{},
      textureSlotsUsed(0) {
    addKind(ORV_KIND_MATERIAL);
    // Allocation may fail; the methods here check materialData for null, and reset still sets the
    // alpha mode and flags without it.
    materialData = ORV_NEW OrvMaterialData;
    if (materialData == nullptr) {
        OrvLog::getInstance()->write(OrvLog::WARNING,
                                     "OrvMaterial::OrvMaterial(): node [%d] has no material data.",
                                     getId());
    }
    reset();
    setDefaultName("material");
}

OrvMaterial::~OrvMaterial() {
    release();
    // Emptying each slot through setTexture gives back the texture's hold and its texture-manager
    // user; the null case only checks the range, not the renderer's units.
    for (int unit = 0; unit < kTextureSlots; ++unit) {
        setTexture(unit, static_cast<OrvTexture*>(nullptr));
    }
    setGpuShader(nullptr);
    if (materialData != nullptr) {
        ORV_DELETE(materialData);
        materialData = nullptr;
    }
    // A destroyed material must never be found by name or id again.
    OrvMaterialMgr::getInstance()->removeMaterial(this);
}

void OrvMaterial::setName(const char* newName) {
    OrvSceneNode::setName(newName);
    if (newName == nullptr || materialData == nullptr) {
        return;
    }
    orvCopyBounded(materialData->name, sizeof(materialData->name), newName);
}

// Restores colours, shininess and opaque alpha; the name copied into the record stays.
void OrvMaterial::reset() {
    if (materialData != nullptr) {
        memcpy(materialData->ambient, kDefaultAmbient, sizeof(kDefaultAmbient));
        memcpy(materialData->diffuse, kDefaultDiffuse, sizeof(kDefaultDiffuse));
        memcpy(materialData->specular, kDefaultSpecular, sizeof(kDefaultSpecular));
        memcpy(materialData->emission, kDefaultEmission, sizeof(kDefaultEmission));
        materialData->shininess = kDefaultShininess;
    }
    alphaMode = OrvRenderer::ALPHA_OPAQUE;
    alphaCutoff = kDefaultAlphaCutoff;
    setFlag(ORV_FLAG_INITIALISED, 1);
    setFlag(ORV_FLAG_MOVED, 1);
    setFlag(ORV_FLAG_PARAMS_CHANGED, 1);
    setFlag(ORV_FLAG_DRAW, 0);
}

void OrvMaterial::apply() {
    OrvRenderer* renderer = OrvRenderer::getInstance();
    if (renderer == nullptr || materialData == nullptr) {
        return;
    }
    renderer->applyMaterial(materialData->ambient);
    // An opaque program never hears of alpha modes, so its calls stay those
    // of a renderer without them.
    if (alphaMode != OrvRenderer::ALPHA_OPAQUE || alphaModeSent) {
        renderer->setAlphaMode(alphaMode, alphaCutoff);
        alphaModeSent = alphaMode != OrvRenderer::ALPHA_OPAQUE;
    }
}

void OrvMaterial::setAlphaMode(int mode, float cutoff) {
    // Any other value, ALPHA_OPAQUE included, becomes opaque; the cutoff is kept whatever the
    // mode.
    const bool known = mode == OrvRenderer::ALPHA_BLEND || mode == OrvRenderer::ALPHA_MASK;
    alphaMode = known ? mode : OrvRenderer::ALPHA_OPAQUE;
    alphaCutoff = cutoff;
    // Written as a negation so a NaN cutoff is also replaced by the default.
    if (!(cutoff >= 0.0f && cutoff <= 1.0f)) {
        OrvLog::getInstance()->write(
            OrvLog::WARNING,
            "OrvMaterial::setAlphaMode(): material %s: cutoff %g is not a number from 0 to 1; "
            "0.5 is used.",
            getName(), static_cast<double>(cutoff));
        alphaCutoff = kDefaultAlphaCutoff;
    }
}

void OrvMaterial::setAmbient(const float rgba[4]) {
    setColor(materialData != nullptr ? materialData->ambient : nullptr, rgba);
}

void OrvMaterial::setDiffuse(const float rgba[4]) {
    setColor(materialData != nullptr ? materialData->diffuse : nullptr, rgba);
}

void OrvMaterial::setSpecular(const float rgba[4]) {
    setColor(materialData != nullptr ? materialData->specular : nullptr, rgba);
}

void OrvMaterial::setEmission(const float rgba[4]) {
    setColor(materialData != nullptr ? materialData->emission : nullptr, rgba);
}

void OrvMaterial::setShininess(float value) {
    if (materialData == nullptr) {
        return;
    }
    // Stored unchecked, unlike the alpha cutoff.
    materialData->shininess = value;
    setFlag(ORV_FLAG_PARAMS_CHANGED, 1);
}

void OrvMaterial::setGpuShader(OrvGpuShader* shader) {
    if (shader == gpuShader) {
        return;
    }
    OrvSceneNodeMgr* manager = OrvSceneNodeMgr::getInstance();
    // The new hold is taken before the old one is released, so when it fails the previous shader
    // stays attached and nothing changes.
    if (shader != nullptr && manager->addHold(this, shader) == 0) {
        OrvLog::getInstance()->write(
            OrvLog::WARNING,
            "OrvMaterial::setGpuShader(): material %s: out of memory, shader %s not attached.",
            getName(), shader->getName());
        return;
    }
    if (gpuShader != nullptr) {
        manager->removeHold(this, gpuShader);
    }
    gpuShader = shader;
    countProgramChange();
}

void OrvMaterial::forgetGpuShader(OrvSceneNode* shader) {
    // Compared as a scene node, so forgetNode can pass any node; the pointer is cleared before the
    // hold is given back.
    if (shader != nullptr && static_cast<OrvSceneNode*>(gpuShader) == shader) {
        gpuShader = nullptr;
        countProgramChange();
        OrvSceneNodeMgr::getInstance()->removeHold(this, shader);
    }
}

// Safe to call with any node: each forget acts only when the node is this material's shader or one
// of its textures.
void OrvMaterial::forgetNode(OrvSceneNode* node) {
    forgetGpuShader(node);
    forgetTexture(node);
}

void OrvMaterial::bindShader() {
    if (gpuShader != nullptr) {
        gpuShader->bind();
    }
}

void OrvMaterial::unbindShader() {
    if (gpuShader != nullptr) {
        gpuShader->unbind();
    }
}

void OrvMaterial::setColor(float* target, const float rgba[4]) {
    if (target == nullptr || rgba == nullptr) {
        return;
    }
    memcpy(target, rgba, 4 * sizeof(float));
    setFlag(ORV_FLAG_PARAMS_CHANGED, 1);
}

bool OrvMaterial::isTextureUnit(int unit) {
    OrvRenderer* renderer = OrvRenderer::getInstance();
    const int driverUnits = renderer != nullptr ? renderer->getTextureUnitCount() : kTextureSlots;
    // Example: a driver with 4 units and 8 slots accepts units 0 to 3, and unit 5 is refused with
    // "outside 0 to 3"; without a renderer all slots count.
    const int units = driverUnits < kTextureSlots ? driverUnits : kTextureSlots;
    if (unit >= 0 && unit < units) {
        return true;
    }
    OrvLog::getInstance()->write(
        OrvLog::WARNING, "OrvMaterial::setTexture(): material %s: unit %d is outside 0 to %d.",
        getName(), unit, units - 1);
    return false;
}

int OrvMaterial::setTexture(int unit, OrvTexture* texture) {
    // Emptying a slot needs no renderer; only a texture put in is checked.
    if (texture != nullptr ? !isTextureUnit(unit) : unit < 0 || unit >= kTextureSlots) {
        return -1;
    }
    OrvTexture* previous = textures[unit];
    if (previous == texture) {
        return 0;
    }
    OrvSceneNodeMgr* manager = OrvSceneNodeMgr::getInstance();
    // Holds are per distinct texture: a texture already in another slot takes no second hold.
    if (texture != nullptr && !slotHolds(texture) && manager->addHold(this, texture) == 0) {
        OrvLog::getInstance()->write(
            OrvLog::WARNING,
            "OrvMaterial::setTexture(): material %s: out of memory, texture %s not set.", getName(),
            texture->getName());
        return -1;
    }
    // The slot is replaced before slotHolds(previous) is asked, so the check sees the new
    // contents: a texture in units 0 and 2 keeps its hold when unit 0 is replaced and loses it
    // when unit 2 is too.
    textures[unit] = texture;
    countTextureSlots();
    if (previous != nullptr && !slotHolds(previous)) {
        manager->removeHold(this, previous);
    }
    // A slot only ever holds a texture when the manager exists.
    if (texture != nullptr) {
        // Users, unlike holds, are counted per slot, so a texture in two slots is added twice.
        OrvTextureMgr::getInstance()->addUser(texture);
    }
    if (previous != nullptr) {
        OrvTextureMgr::getInstance()->removeUser(previous);
    }
    return 0;
}

bool OrvMaterial::slotHolds(const OrvTexture* texture) const {
    for (const OrvTexture* slot : textures) {
        if (slot == texture) {
            return true;
        }
    }
    return false;
}

void OrvMaterial::countTextureSlots() {
    textureSlotsUsed = kTextureSlots;
    // Ends one past the highest filled slot: slots 0 and 2 filled give 3, all empty give 0; the
    // bind loops stop there.
    while (textureSlotsUsed > 0 && textures[textureSlotsUsed - 1] == nullptr) {
        --textureSlotsUsed;
    }
}

int OrvMaterial::setTexture(int unit, const char* path) {
    // The unit is checked before the lookup, so a bad unit loads nothing through the texture
    // manager.
    if (path == nullptr || !isTextureUnit(unit)) {
        return -1;
    }
    OrvTexture* texture = OrvTextureMgr::getInstance()->getTexture(path);
    if (texture == nullptr) {
        return -1;
    }
    return setTexture(unit, texture);
}

OrvTexture* OrvMaterial::getTexture(int unit) const {
    return unit >= 0 && unit < kTextureSlots ? textures[unit] : nullptr;
}

void OrvMaterial::forgetTexture(OrvSceneNode* texture) {
    bool held = false;
    // Every slot holding the node is cleared, and one removeHold matches the single hold taken for
    // it.
    for (OrvTexture*& slot : textures) {
        if (texture != nullptr && static_cast<OrvSceneNode*>(slot) == texture) {
            slot = nullptr;
            held = true;
        }
    }
    if (held) {
        countTextureSlots();
        OrvSceneNodeMgr::getInstance()->removeHold(this, texture);
    }
}

// Every upload comes first: an upload leaves its texture bound on unit 0.
void OrvMaterial::bindTextureSlots() {
    OrvRenderer* renderer = OrvRenderer::getInstance();
    if (renderer == nullptr) {
        return;
    }
    // The first pass lets each texture upload itself through apply before any unit is bound.
    for (int unit = 0; unit < textureSlotsUsed; ++unit) {
        if (textures[unit] != nullptr) {
            textures[unit]->apply();
        }
    }
    for (int unit = 0; unit < textureSlotsUsed; ++unit) {
        // A texture that is not uploaded leaves its unit untouched.
        if (textures[unit] != nullptr && textures[unit]->isUploaded()) {
            renderer->bindTexture(unit, textures[unit]->getTextureData());
        }
    }
}

void OrvMaterial::unbindTextureSlots() {
    OrvRenderer* renderer = OrvRenderer::getInstance();
    if (renderer == nullptr) {
        return;
    }
    for (int unit = 0; unit < textureSlotsUsed; ++unit) {
        // Same condition as in bindTextureSlots, so only the units bound there are reset.
        if (textures[unit] != nullptr && textures[unit]->isUploaded()) {
            renderer->bindTexture(unit, nullptr);
        }
    }
}
