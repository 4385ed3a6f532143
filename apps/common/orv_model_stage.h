// OrvModelStage: a model from a file on a stage of its own, on an engine that
// runs already: a scene with the model, a camera that frames it from its
// bounds and a light over the camera's shoulder. orvrender --model draws it.
#pragma once

#include <cstdint>
#include <string>

struct OrvBounds;
class OrvCamera;
class OrvGizmo;
class OrvLight;
class OrvScene;
class OrvSceneNode;

class OrvModelStage {
  public:
    // Loads the model at path into a new scene seen through a viewport of
    // width x height; -1 with getError set when the file gives no model.
    int load(const char* path, int width, int height);
    // Puts the camera where the whole model fills most of the view, looking
    // at its centre from the front, a little from the right and above.
    void frameModel();
    // One frame of the scene: update, clear, draw.
    void drawFrame(float dt);

    const std::string& getError() const { return error; }
    uint64_t getTriangleCount() const { return triangles; }

  private:
    void measure(OrvSceneNode* node, OrvBounds* bounds);

    OrvScene* scene = nullptr;
    OrvCamera* camera = nullptr;
    OrvLight* light = nullptr;
    OrvGizmo* model = nullptr;
    int viewWidth = 0;
    int viewHeight = 0;
    uint64_t triangles = 0;
    std::string error;
};
