#include "orv_orbit_camera.h"

#include <glm/common.hpp>
#include <glm/geometric.hpp>
#include <glm/trigonometric.hpp>

#include <algorithm>
#include <cmath>

#include "orvane.h"

namespace {

constexpr float kDegreesPerPixel = 0.4f;
// Short of straight up or down, where the view's up direction flips.
constexpr float kPitchLimit = 89.0f;
constexpr float kZoomPerStep = 0.85f;
// How near and how far the camera may go, in model radii.
constexpr float kNearest = 0.05f;
constexpr float kFarthest = 100.0f;
// The near plane as a share of the distance, as the stage frames it.
constexpr float kNearShare = 0.01f;

glm::vec3 toGlm(const OrvVector4& v) {
    return glm::vec3(v.x, v.y, v.z);
}

}  // namespace

void OrvOrbitCamera::reset(OrvCamera* camera, const glm::vec3& target, float radius) {
    m_camera = camera;
    m_centre = target;
    m_target = target;
    m_radius = radius;
    const glm::vec3 offset = toGlm(*camera->getPosition()) - target;
    m_distance = std::max(glm::length(offset), 1e-6f);
    m_pitch = glm::degrees(std::asin(glm::clamp(offset.y / m_distance, -1.0f, 1.0f)));
    m_yaw = glm::degrees(std::atan2(offset.x, offset.z));
    // The stage chose the field of view and aspect; the projection holds
    // them: m[5] is 1 / tan(fov / 2) and m[0] that over the aspect.
    OrvMatrix4 projection;
    camera->getProjectionMatrix(&projection);
    m_fovY = glm::degrees(2.0f * std::atan(1.0f / projection.m[5]));
    m_aspect = projection.m[5] / projection.m[0];
}

void OrvOrbitCamera::rotate(float dx, float dy) {
    m_yaw -= dx * kDegreesPerPixel;
    m_pitch = glm::clamp(m_pitch + dy * kDegreesPerPixel, -kPitchLimit, kPitchLimit);
    apply();
}

void OrvOrbitCamera::zoom(float steps) {
    m_distance = glm::clamp(m_distance * std::pow(kZoomPerStep, steps), kNearest * m_radius,
                            kFarthest * m_radius);
    apply();
}

void OrvOrbitCamera::pan(float dx, float dy, int viewHeight) {
    // One pixel covers this much of the plane through the target.
    const float perPixel = 2.0f * m_distance * std::tan(glm::radians(m_fovY) / 2.0f) /
                           static_cast<float>(std::max(viewHeight, 1));
    const glm::vec3 forward = -glm::normalize(eyeOffset());
    const glm::vec3 right = glm::normalize(glm::cross(forward, glm::vec3(0.0f, 1.0f, 0.0f)));
    const glm::vec3 up = glm::cross(right, forward);
    m_target += (-dx * right + dy * up) * perPixel;
    apply();
}

glm::vec3 OrvOrbitCamera::eyeOffset() const {
    const float pitch = glm::radians(m_pitch);
    const float yaw = glm::radians(m_yaw);
    return m_distance * glm::vec3(std::cos(pitch) * std::sin(yaw), std::sin(pitch),
                                  std::cos(pitch) * std::cos(yaw));
}

void OrvOrbitCamera::apply() {
    if (m_camera == nullptr) {
        return;
    }
    const glm::vec3 eye = m_target + eyeOffset();
    const OrvVector4 eyePoint{eye.x, eye.y, eye.z, 1.0f};
    const OrvVector4 target{m_target.x, m_target.y, m_target.z, 1.0f};
    const OrvVector4 up{0.0f, 1.0f, 0.0f, 0.0f};
    m_camera->setLookAt(&eyePoint, &target, &up);
    // The whole model lies within its radius of the centre, wherever the
    // pan took the target.
    const float farthest = m_distance + glm::length(m_target - m_centre) + 2.0f * m_radius;
    m_camera->setPerspective(m_fovY, m_aspect, m_distance * kNearShare, farthest);
}
