/// @file
/// OrvMaterial, the node that carries surface colours, a GPU shader and textures.
#pragma once

#include "core/orv_export.h"
#include "scene/orv_node_holder.h"
#include "scene/orv_scene_node.h"

struct OrvMaterialData;
class OrvGpuShader;
class OrvTexture;

/// A node that carries fixed-function surface colours and a shininess, and optionally a GPU
/// shader that is active while faces with this material are drawn. The material owns its
/// colour record; the shader is a node of the node manager and is only pointed at. Materials
/// made through OrvMaterialMgr::getMaterial are listed there, and destroying one takes it off
/// that list. The material holds its shader and textures (OrvNodeHolder), so destroying one of
/// them empties the material's place for it.
class ORVANE_API OrvMaterial : public OrvSceneNode, public OrvNodeHolder {
  public:
    /// The type string of the class, for OrvSceneNodeMgr::create.
    static constexpr const char* kTypeName = ORV_NODE_MATERIAL;

    OrvMaterial();
    ~OrvMaterial() override;

    /// Also copies the name into the colour record.
    void setName(const char* newName) override;
    int getTypeId() const override { return ORV_KIND_MATERIAL; }
    const char* getTypeName() const override { return kTypeName; }
    /// Restores every colour, the shininess and the opaque alpha mode; the
    /// name, shader and textures stay.
    void reset() override;
    void release() override {}
    /// Sends the colours and the shininess to the renderer.
    void apply() override;
    void update(float) override {}
    /// The colour setters take red, green, blue and alpha, and ignore null.
    ///@{
    virtual void setAmbient(const float rgba[4]);
    virtual void setDiffuse(const float rgba[4]);
    virtual void setSpecular(const float rgba[4]);
    /// The colour the surface gives off unlit, added whatever the lights.
    virtual void setEmission(const float rgba[4]);
    ///@}
    /// The specular exponent, sent to the renderer as it is.
    virtual void setShininess(float value);

    /// How the material's faces treat the alpha of their colour, by
    /// OrvRenderer::AlphaMode code (any other code is opaque): blended over
    /// what is drawn, or masked, left out where the alpha is below @p cutoff.
    /// A cutoff that is not a number from 0 to 1 gets a WARNING line and 0.5.
    /// Opaque materials send the renderer nothing for it; the first one after
    /// a blended or masked material switches the renderer back to opaque.
    ///@{
    void setAlphaMode(int mode, float cutoff = kDefaultAlphaCutoff);
    int getAlphaMode() const { return alphaMode; }
    float getAlphaCutoff() const { return alphaCutoff; }
    ///@}
    /// The cutoff of a masked material that names none.
    static constexpr float kDefaultAlphaCutoff = 0.5f;

    /// The shader bound around this material's faces; null draws with the
    /// fixed-function pipeline. The material does not own it. A shader that
    /// cannot be held (out of memory) is not attached, with a WARNING line.
    ///@{
    void setGpuShader(OrvGpuShader* shader);
    /// A count of every change of the GPU program any material carries and
    /// of any render state's material list: what a mesh found out about the
    /// programs it is drawn with stays true while the count stands.
    static uint32_t getProgramChanges() { return programChanges; }
    /// Adds one to that count; render states call it when their lists change.
    static void countProgramChange() { ++programChanges; }
    OrvGpuShader* getGpuShader() const { return gpuShader; }
    ///@}
    /// Lets go of the shader when it is the one attached.
    void forgetGpuShader(OrvSceneNode* shader);
    /// Both do nothing without an attached shader.
    ///@{
    void bindShader();
    void unbindShader();
    ///@}

    /// Texture slots: unit i samples the texture with texture coordinate set
    /// i. Units run from 0 to the renderer's unit count less one, at most
    /// kTextureSlots - 1.
    static constexpr int kTextureSlots = 8;
    /// Puts @p texture in the slot of @p unit and returns 0; a unit outside
    /// gets a WARNING line and -1, and so does a texture that cannot be held
    /// (out of memory). A null texture empties the slot (-1,
    /// without a line, only for a unit outside 0 to kTextureSlots - 1).
    /// Textures listed by OrvTextureMgr count the slots using them, so the
    /// last slot to let go destroys the texture.
    int setTexture(int unit, OrvTexture* texture);
    /// The file's texture through OrvTextureMgr; -1 for a null path, a unit
    /// outside (with a WARNING line) or a file that cannot be loaded, which
    /// leaves the slot as it was: an empty slot keeps the material drawing
    /// untextured.
    int setTexture(int unit, const char* path);
    /// The texture in the slot of @p unit; null for an empty slot or a unit
    /// outside 0 to kTextureSlots - 1. The material does not own it.
    OrvTexture* getTexture(int unit) const;
    /// Empties every slot that holds @p texture, without telling the texture
    /// manager.
    void forgetTexture(OrvSceneNode* texture);
    /// A shader or texture of the material is being destroyed: the material
    /// lets go of it.
    void forgetNode(OrvSceneNode* node) override;
    /// Upload waiting pictures and bind every uploaded slot's texture to its
    /// unit, and unbind them again; both do nothing for a material without
    /// textures.
    ///@{
    // Inline, because meshes call both around every range they draw and most
    // materials have no texture.
    void bindTextures() {
        if (textureSlotsUsed > 0) {
            bindTextureSlots();
        }
    }
    void unbindTextures() {
        if (textureSlotsUsed > 0) {
            unbindTextureSlots();
        }
    }
    ///@}

    /// The colour record the material owns; null only when it could not be
    /// allocated.
    const OrvMaterialData* getMaterialData() const { return materialData; }

  private:
    void setColor(float* target, const float rgba[4]);
    bool isTextureUnit(int unit);
    bool slotHolds(const OrvTexture* texture) const;
    void countTextureSlots();
    void bindTextureSlots();
    void unbindTextureSlots();

    OrvMaterialData* materialData;
    int alphaMode;
    float alphaCutoff;
    OrvGpuShader* gpuShader;
    OrvTexture* textures[kTextureSlots];
    // One past the highest filled slot, so that drawing walks no empty slots
    // beyond it; every write to textures recounts it.
    int textureSlotsUsed;
    // Single-threaded, as the whole engine.
    static uint32_t programChanges;
    // The renderer was last sent a mode other than opaque.
    static bool alphaModeSent;
};
