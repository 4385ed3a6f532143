/// @file
/// OrvCamera, the scene object that sets the viewport, projection and view.
#pragma once

#include <cstdint>

#include "core/orv_export.h"
#include "scene/orv_scene_object.h"

class OrvFrustum;
struct OrvRay;

/// The scene object that sets the renderer's viewport, perspective projection
/// and view before a scene is drawn. It keeps its parameters and sends only the
/// groups that changed since its last apply, using ORV_FLAG_VIEWPORT_CHANGED,
/// ORV_FLAG_PROJECTION_CHANGED and ORV_FLAG_VIEW_CHANGED as change marks. A scene applies only its
/// first camera and never renders one.
class ORVANE_API OrvCamera : public OrvSceneObject {
  public:
    /// The type string of the class, for OrvSceneNodeMgr::create.
    static constexpr const char* kTypeName = ORV_NODE_CAMERA;

    /// Names the camera "camera_<id>" and marks all three groups changed, so the
    /// first apply sends them all: viewport (0, 0, 0, 1), a 60-degree
    /// perspective with aspect 1.333 from 1 to 1000, and the view from
    /// (0, 10, 20) at the origin with y up. ORV_FLAG_DRAW starts at 0.
    OrvCamera();

    int getTypeId() const override { return ORV_KIND_CAMERA; }
    const char* getTypeName() const override { return kTypeName; }
    void reset() override {}
    void release() override {}
    /// Sends each group marked changed (viewport, projection, view) to the
    /// renderer and clears its mark; a second apply without a setter between
    /// sends nothing. Nothing without a renderer.
    void apply() override;
    /// Clears ORV_FLAG_MOVED. A camera attached to a parent also marks its
    /// view changed when the parent's world matrix changed since its view was
    /// sent (or it was detached), since its eye, centre and up are in the
    /// parent's space; a camera standing alone does not rebuild its
    /// transform, which nothing but its axes reads.
    void update(float dt) override;

    /// The rectangle drawn into, in pixels from the bottom-left corner of the
    /// window; sent at the next apply. The renderer refuses a negative size.
    /// A new camera's viewport is 0 wide: call this before the first frame.
    void setViewport(int x, int y, int width, int height);
    /// The vertical field of view in degrees, the width-to-height aspect, and
    /// the near and far clipping distances (0 < near < far; nothing checks
    /// them); sent at the next apply.
    void setPerspective(float newFovY, float newAspect, float newZNear, float newZFar);
    /// A parallel projection instead: the view box reaches @p halfWidth and
    /// @p halfHeight either side of the line of sight, from near to far
    /// (nothing checks them); sent at the next apply. setPerspective turns
    /// the camera back to perspective.
    void setOrthographic(float halfWidth, float halfHeight, float newZNear, float newZFar);
    /// True while the camera projects in parallel (setOrthographic).
    bool isOrthographic() const { return orthographic; }
    /// A null argument keeps that value. A given eye also becomes the object's
    /// position, since the camera's transform follows its eye. All three are
    /// in the parent's space when the camera is attached to one. Sent at the
    /// next apply.
    void setLookAt(const OrvVector4* newEye, const OrvVector4* newCenter, const OrvVector4* newUp);

    /// The camera's own rotation and scale (OrvSceneObject's setters) turn
    /// the view about the eye: the direction from the eye to the centre, and
    /// the up, go through them, as they would for a child of the camera
    /// standing at the centre; the eye stays. Sent at the next apply. A camera
    /// never turned or scaled sends the look-at of its eye, centre and up as
    /// given. OrvSceneObject::lookAt turns a camera's view like any rotation:
    /// aim it with setLookAt.
    /// The view matrix apply sends (the look-at of eye, centre and up,
    /// through the parent's world matrix on a parent), as of the last
    /// setters, column-major; whether or not it was sent yet.
    void getViewMatrix(OrvMatrix4* out);
    /// The projection apply sends, as of the last setters.
    void getProjectionMatrix(OrvMatrix4* out) const;
    /// What the camera sees, from those two matrices.
    void getFrustum(OrvFrustum* out);
    /// The world-space ray through the point (@p x, @p y) of the viewport,
    /// in pixels from its top-left corner as a mouse gives it (the top-left
    /// pixel's centre is (0.5, 0.5)): from the near plane, away from the eye. Returns 0, or -1 with
    /// @p ray unchanged when @p ray is null or the viewport or projection is degenerate.
    int getPickRay(float x, float y, OrvRay* ray);

  protected:
    void turnedOrScaled() override;

  private:
    void sendView(OrvRenderer* renderer);
    // Eye, centre and up in world space: through the camera's own rotation and
    // scale about the eye, then the parent's world matrix.
    void worldView(OrvVector4* worldEye, OrvVector4* worldCenter, OrvVector4* worldUp);

    OrvVector4 eye{0.0f, 10.0f, 20.0f, 1.0f};
    OrvVector4 center{0.0f, 0.0f, 0.0f, 1.0f};
    OrvVector4 up{0.0f, 1.0f, 0.0f, 1.0f};
    float fovY = 60.0f;
    // The engine's literal default, deliberately not 4/3.
    float aspect = 1.333f;
    float zNear = 1.0f;
    float zFar = 1000.0f;
    bool orthographic = false;
    float orthoHalfWidth = 1.0f;
    float orthoHalfHeight = 1.0f;
    int32_t viewportX = 0;
    int32_t viewportY = 0;
    int32_t viewportWidth = 0;
    int32_t viewportHeight = 1;
    // The view last sent went through a parent's world matrix, this one.
    bool viewThroughParent = false;
    OrvMatrix4 parentWorld;
};
