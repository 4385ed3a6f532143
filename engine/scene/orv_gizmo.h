/// @file
/// OrvGizmo, the plainest scene object.
#pragma once

#include "core/orv_export.h"
#include "scene/orv_scene_object.h"

/// The plainest scene object, a position and nothing else. Its only visible
/// form is the local axes every scene object can draw. Each scene has one as its
/// root; applications may place more as markers.
class ORVANE_API OrvGizmo : public OrvSceneObject {
  public:
    /// The type string of the class, for OrvSceneNodeMgr::create.
    static constexpr const char* kTypeName = ORV_NODE_GIZMO;

    /// Records ORV_KIND_GIZMO; sets no flag and keeps the name "node_<id>".
    OrvGizmo();

    int getTypeId() const override { return ORV_KIND_GIZMO; }
    const char* getTypeName() const override { return kTypeName; }
    void reset() override {}
    void release() override {}
    void apply() override {}
};
