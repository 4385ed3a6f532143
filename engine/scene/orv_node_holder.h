/// @file
/// OrvNodeHolder, anything that points at nodes it does not own.
#pragma once

#include "core/orv_export.h"

class OrvSceneNode;

/// Anything that keeps pointers to nodes it does not own: a scene's lists, a
/// render state's materials, a material's GPU shader and textures, a scene
/// object's children. A holder
/// registers with OrvSceneNodeMgr::addHold for each node it points at and calls
/// OrvSceneNodeMgr::removeHold once it no longer does, so that destroying a node
/// asks exactly its holders to let go, whatever else the world holds.
class ORVANE_API OrvNodeHolder {
  public:
    /// @p node is about to be deleted: drop every pointer to it. The node
    /// manager has already forgotten this hold, so removing it from here is
    /// harmless but not needed. Must not create or destroy nodes.
    virtual void forgetNode(OrvSceneNode* node) = 0;
    /// @p child was just attached below @p parent, a node this holder holds.
    /// A scene takes the child in with the parent; other holders ignore it.
    /// Must not create or destroy nodes.
    virtual void childAttached(OrvSceneNode* /*parent*/, OrvSceneNode* /*child*/) {}

  protected:
    OrvNodeHolder() = default;
    ~OrvNodeHolder() = default;
};
