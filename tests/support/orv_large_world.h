// OrvLargeWorld: a wide plane of many small lit boxes (an OrvBoxField 2,000
// units across) under one light, seen at a slant from above by a camera that
// sees a few percent of them. The frame benchmark and the culling picture
// tests draw it. It also lists the boxes its camera sees, found with its own
// frustum test on the camera's parameters, for the plain OpenGL reference
// that draws only those. The engine must be started; the scene's nodes are
// destroyed with it.
#pragma once

#include <memory>
#include <vector>

#include "orv_box_field.h"

class OrvCamera;
class OrvMesh;
class OrvScene;

class OrvLargeWorld {
  public:
    static constexpr int kWidth = 1024;
    static constexpr int kHeight = 768;
    static constexpr float kExtent = 2000.0f;

    // Builds the scene and draws one frame, which groups the boxes'
    // triangles and computes their normals.
    explicit OrvLargeWorld(int boxes);
    ~OrvLargeWorld();

    OrvLargeWorld(const OrvLargeWorld&) = delete;
    OrvLargeWorld& operator=(const OrvLargeWorld&) = delete;

    // The scene's own frame: update, begin, render, end.
    void frame(float dt);

    // The boxes any part of which lies inside the camera's frustum.
    std::vector<OrvMesh*> visibleBoxes() const;

    OrvScene* scene() const { return m_scene; }
    OrvCamera* camera() const { return m_camera; }
    const OrvBoxField& field() const { return *m_field; }

  private:
    OrvScene* m_scene;
    OrvCamera* m_camera;
    std::unique_ptr<OrvBoxField> m_field;
};
