/// @file
/// OrvSceneObject, the base of every node that can stand in a scene.
#pragma once

#include <cstdint>

#include "core/orv_bounds.h"
#include "core/orv_export.h"
#include "scene/orv_node_holder.h"
#include "scene/orv_scene_node.h"
#include "scene/orv_scene_object_transform.h"

class OrvRenderState;
class OrvRenderer;

/// The name of the engine's default material, which the material manager makes
/// at its first request and every new scene object lists first.
inline constexpr char ORV_DEFAULT_MATERIAL_NAME[] = "orvane_default_material";

/// The base of every node that can stand in a scene (camera, light, mesh,
/// triangle, gizmo). It adds a transform (position, rotation and scale
/// relative to its parent), children attached below it that follow it, an
/// owned render state whose material list starts with the engine's default
/// material, the base update (rebuild the transform) and the base render (the
/// object's local axes while ORV_FLAG_DRAW_AXES is set). An object holds its children
/// (OrvNodeHolder): one destroyed anywhere leaves its parent first.
class ORVANE_API OrvSceneObject : public OrvSceneNode, public OrvNodeHolder {
  public:
    /// Length of each local axis drawn while ORV_FLAG_DRAW_AXES is set, in world units.
    static constexpr float kAxisLength = 20.0f;

    /// Records ORV_KIND_SCENE_OBJECT and makes the render state with the
    /// default material in its list; the object stands at the origin. Without
    /// a render state it logs a WARNING line and goes on without one.
    OrvSceneObject();
    /// Leaves its parent, lets its children go (each keeps its own children
    /// and stands in world space from then on) and deletes the render state;
    /// the materials it listed live on.
    ~OrvSceneObject() override;

    /// Rebuilds the transform's matrix when its position changed; @p dt is not
    /// used. Derived classes call it first in their own update.
    void update(float dt) override;
    /// Draws the object; the base draws the local axes while ORV_FLAG_DRAW_AXES is set.
    /// Derived classes call it first in their own render. The scene calls it
    /// once per frame, right after apply.
    virtual void render(float dt);

    /// The object's own transform, which lives as long as the object. Whoever
    /// writes its position directly must call its markDirty.
    OrvSceneObjectTransform* getTransform() { return &transform; }
    /// The render state the object owns. Null only when the block could not be
    /// allocated.
    OrvRenderState* getRenderState() { return renderState; }
    /// Copies @p v (w too) as the local position, relative to the transform's
    /// parent, marks the transform dirty so the next update rebuilds the matrix,
    /// and sets ORV_FLAG_POSITION_CHANGED. Null is ignored.
    void setPosition(const OrvVector4* v);
    /// The local position, relative to the transform's parent; (0, 0, 0, 1) for
    /// a new object.
    const OrvVector4* getPosition() const { return &transform.localPosition; }

    /// Parents and children. A child follows its parent: its world matrix is
    /// the parent's times its own local one, and a scene that holds the parent
    /// takes in a child attached later. attach returns 0, or -1 with a WARNING
    /// line for a null child, the object itself or one of its ancestors (a
    /// cycle), or when out of memory; a child of another parent moves here,
    /// and a child of this one already stays as it is. detach returns 0, or -1
    /// with a WARNING line when @p child is not a child of this object; the
    /// child then stands in world space at its local place.
    ///@{
    int32_t attach(OrvSceneObject* child);
    int32_t detach(OrvSceneObject* child);
    /// The object this one is attached to, or null.
    OrvSceneObject* getParent() const { return parentObject; }
    ///@}

    /// The local transform is translation x rotation x scale, all relative
    /// to the parent. Null arguments are ignored; values that are not finite
    /// are refused with a WARNING line and change nothing.
    ///@{
    /// A quaternion (x, y, z, w), normalised here; a zero one is refused.
    void setRotation(const OrvVector4* q);
    /// Turns about x, then y, then z (axes that stay put), in degrees.
    void setRotationEuler(float xDegrees, float yDegrees, float zDegrees);
    /// Turns by @p degrees about @p axis (x, y, z; any length but 0),
    /// counter-clockwise looking down the axis towards the origin.
    void setRotationAxisAngle(const OrvVector4* axis, float degrees);
    /// Turns the object so that its -z axis points at @p target and its y
    /// axis is as close to @p up (null: y up) as it can be, both in the
    /// parent's space, as a camera looks. A target at the object's place, or
    /// an up along the line of sight, is refused with a WARNING line.
    void lookAt(const OrvVector4* target, const OrvVector4* up);
    /// Per axis x, y and z; w is not used. Lit meshes under a scale keep
    /// their normals unit length (GL_RESCALE_NORMAL or GL_NORMALIZE).
    void setScale(const OrvVector4* s);
    /// The local rotation as a unit quaternion; (0, 0, 0, 1) for a new object.
    const OrvVector4* getRotation() const { return &transform.rotation; }
    /// The local scale; (1, 1, 1, 1) for a new object.
    const OrvVector4* getScale() const { return &transform.scale; }
    ///@}
    /// Brings the world matrix of this object and those above it up to date
    /// and returns it: column-major, the translation in m[12] to m[14].
    const OrvMatrix4* getWorldMatrix();

    /// A child is being destroyed: it leaves the children.
    void forgetNode(OrvSceneNode* node) override;

    /// The box the object and its subtree take up in the world: its own box
    /// carried by its world matrix (brought up to date first), under
    /// rotation and scale too, grown by each child's world box, so that a
    /// group's box holds its children's. Kept beside the world matrix and
    /// computed again only after the object or one below it moved, was
    /// attached or detached, or its mesh's box changed. Empty for an object without an extent of
    /// its own (camera, light, gizmo) and without children that have one. Never null.
    const OrvBounds* getWorldBounds();
    /// True when a scene that culls may skip the object, with its subtree,
    /// while its world box lies outside the view: the box holds everything
    /// they draw. An object without an extent of its own is cullable only as
    /// a group whose children that draw geometry all are.
    virtual bool isCullable();

  protected:
    void leaveParent() override;
    /// Switches the renderer's normal scaling on for what the world matrix
    /// does to normals, and back off; nothing for an object that neither
    /// scales nor sits below one that does.
    ///@{
    void beginNormalScaling(OrvRenderer* renderer);
    void endNormalScaling(OrvRenderer* renderer);
    ///@}
    /// The object's own box in its own space; null for an object without an
    /// extent.
    virtual const OrvBounds* localBounds() { return nullptr; }
    /// True when every child that draws geometry is cullable (and without
    /// children).
    bool childrenCullable();
    /// The local rotation or scale was just set through the setters above;
    /// nothing for the base.
    virtual void turnedOrScaled() {}
    /// Loads the camera's view, then the object's own transform on top of it,
    /// so what is drawn next lands where the object stands.
    void loadObjectMatrix(OrvRenderer* renderer);
    /// Draws the x, y and z axes in red, green and blue, kAxisLength long, at
    /// the object's place, with lighting and the depth test switched off (they
    /// stay off for the next object's render state to set). Nothing without a
    /// renderer.
    void drawAxes();

    /// Owned; null only when it could not be allocated.
    OrvRenderState* renderState;
    /// Where the object stands.
    OrvSceneObjectTransform transform;

  private:
    bool isAncestorOrSelf(const OrvSceneObject* object) const;
    void takeOffParent();
    void rotationChanged(float x, float y, float z, float w);

    // Not owned; the parent holds this object among its children.
    OrvSceneObject* parentObject = nullptr;

    // Filled by getWorldBounds, which hands out its address.
    OrvBounds worldBounds;
};
