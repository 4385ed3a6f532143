/// @file
/// OrvSceneBoxes, the world boxes of a scene's meshes side by side.
#pragma once

#include <cstdint>

#include "core/orv_bounds.h"

class OrvLinkedList;
class OrvSceneObject;

/// The objects of one scene list, each with its world box, copied
/// into one array in the list's order, so that a ray tried against
/// thousands of boxes reads them one after the other instead of visiting
/// every object scattered over the heap. The copy is taken again when its
/// owner marks the list changed or when any world box of the engine was
/// marked since (OrvSceneObjectTransform::getBoundsChanges): in a frame
/// where nothing moved it stays as it is. Owned by its scene; the objects
/// are not.
class OrvSceneBoxes {
  public:
    OrvSceneBoxes() = default;
    /// Frees the copy.
    ~OrvSceneBoxes();

    OrvSceneBoxes(const OrvSceneBoxes&) = delete;
    OrvSceneBoxes& operator=(const OrvSceneBoxes&) = delete;

    /// The list changed: the next refresh copies it again.
    void markStale() { stale = true; }
    /// Brings the transforms up to date, then copies @p list's objects and
    /// their world boxes when stale or when a box changed since the last
    /// copy.
    /// Returns false, keeping nothing, without memory for the copy: the
    /// caller then walks the list itself.
    bool refresh(const OrvLinkedList& list);
    /// The objects copied, and the object and world box at @p index.
    ///@{
    int32_t getCount() const { return count; }
    OrvSceneObject* getObject(int32_t index) const { return objects[index]; }
    const OrvBounds& getBox(int32_t index) const { return boxes[index]; }
    ///@}

  private:
    bool reserve(int32_t needed);
    void release();

    OrvSceneObject** objects = nullptr;
    OrvBounds* boxes = nullptr;
    int32_t count = 0;
    int32_t capacity = 0;
    uint32_t boxChanges = 0;
    bool stale = true;
};
