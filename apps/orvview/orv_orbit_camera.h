// OrvOrbitCamera: the viewer's camera control. The camera circles a target at
// a distance: a drag turns it about the target, the wheel brings it nearer or
// takes it away, and a pan moves the target (and the camera with it) across
// the view. It starts from the pose the model's stage framed, and keeps the
// near and far planes around the model at any distance. The camera is the
// engine's; this only sets it.
#pragma once

#include <glm/vec3.hpp>

class OrvCamera;

class OrvOrbitCamera {
  public:
    // Takes over the camera where it stands, looking at target; radius is
    // that of the sphere about target holding the model.
    void reset(OrvCamera* camera, const glm::vec3& target, float radius);

    // A drag of dx, dy pixels: right turns the view about the vertical axis,
    // down raises the camera.
    void rotate(float dx, float dy);
    // Wheel steps: positive ones come nearer.
    void zoom(float steps);
    // A drag of dx, dy pixels over a view of viewHeight pixels: the model
    // follows the pointer.
    void pan(float dx, float dy, int viewHeight);

    float getDistance() const { return m_distance; }

  private:
    void apply();
    glm::vec3 eyeOffset() const;

    OrvCamera* m_camera = nullptr;
    glm::vec3 m_centre{0.0f};
    glm::vec3 m_target{0.0f};
    float m_radius = 1.0f;
    float m_distance = 1.0f;
    float m_yaw = 0.0f;
    float m_pitch = 0.0f;
    float m_fovY = 45.0f;
    float m_aspect = 1.0f;
};
