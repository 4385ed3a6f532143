// OrvModelStage: a model from a file on a stage of its own, on an engine that
// runs already: a scene with the model, a camera that frames it from its
// bounds and a light over the camera's shoulder. orvrender --model draws it,
// and orvview shows it and puts another model in its place.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/orv_math.h"

class OrvCamera;
class OrvGizmo;
class OrvLight;
class OrvMaterial;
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
    // Puts the model at path on the stage in place of the one there, and
    // frames it; -1 with getError set, and the stage as it was, when the file
    // gives no model. The nodes and materials of the model replaced are
    // destroyed, so opening one file after another holds one model at most.
    int replaceModel(const char* path);
    // One frame of the scene: update, clear, draw.
    void drawFrame(float dt);

    const std::string& getError() const { return error; }
    uint64_t getTriangleCount() const { return triangles; }
    OrvCamera* getCamera() const { return camera; }
    OrvGizmo* getModel() const { return model; }
    // The point frameModel aimed the camera at and the radius of the sphere
    // about it that holds the model.
    const OrvVector4& getFocus() const { return focus; }
    float getRadius() const { return focusRadius; }

  private:
    OrvGizmo* loadModel(const char* path);
    void discardModel();
    void collect(OrvSceneNode* node, std::vector<OrvSceneNode*>* nodes,
                 std::vector<OrvMaterial*>* materials);
    void measure(OrvSceneNode* node);

    OrvScene* scene = nullptr;
    OrvCamera* camera = nullptr;
    OrvLight* light = nullptr;
    OrvGizmo* model = nullptr;
    int viewWidth = 0;
    int viewHeight = 0;
    uint64_t triangles = 0;
    OrvVector4 focus;
    float focusRadius = 1.0f;
    std::string error;
};
