/// @file
/// OrvSceneCullBoxes, what decides each object of a scene list in or out of
/// view, side by side.
#pragma once

#include <cstdint>

#include "core/orv_bounds.h"

class OrvFrustum;
class OrvLinkedList;
class OrvSceneObject;
class OrvStaticBatch;
class OrvStaticBatches;

/// The objects of one scene list, in the list's order, each with what
/// decides whether it lies outside the view, copied into arrays so that a
/// culled frame reads them one after the other and visits only the objects
/// in view. A mesh drawn by one of the scene's batches goes with its batch.
/// Any other object goes with the world box of the nearest object up its
/// chain of parents, itself first, that is cullable and not empty: a group's
/// box holds the boxes of its subtree, so a box further up lies outside only
/// when that one does. An object with no such box is never outside. The copy
/// is taken again when its owner marks the list changed, or when any world
/// box, any material program or any batch's members changed since: in a
/// frame where nothing moved it stays as it is. Owned by its scene; the
/// objects and batches are not.
class OrvSceneCullBoxes {
  public:
    OrvSceneCullBoxes() = default;
    /// Frees the copy.
    ~OrvSceneCullBoxes();

    OrvSceneCullBoxes(const OrvSceneCullBoxes&) = delete;
    OrvSceneCullBoxes& operator=(const OrvSceneCullBoxes&) = delete;

    /// The list changed: the next refresh copies it again.
    void markStale() { stale = true; }
    /// True from markStale until the next refresh.
    bool isStale() const { return stale; }
    /// Brings the transforms up to date, then copies @p list when stale or
    /// when anything that decides changed; @p batches are the scene's own
    /// (null without). Returns false, keeping nothing, without memory for
    /// the copy.
    bool refresh(const OrvLinkedList& list, const OrvStaticBatches* batches);
    /// The objects copied, the object at @p index, and whether it lies
    /// wholly outside @p frustum.
    ///@{
    int32_t getCount() const { return count; }
    OrvSceneObject* getObject(int32_t index) const { return entries[index].object; }
    bool isOutside(int32_t index, const OrvFrustum& frustum) const;
    ///@}

  private:
    // One object with what decides it: its batch, or else the box.
    struct Entry {
        OrvSceneObject* object;
        const OrvStaticBatch* batch;
        OrvBounds box;
    };

    bool isCurrent(const OrvStaticBatches* batches) const;
    bool reserve(int32_t needed);
    void release();

    Entry* entries = nullptr;
    int32_t count = 0;
    int32_t capacity = 0;
    // What the copy was taken from.
    const OrvStaticBatches* owner = nullptr;
    uint32_t boxChanges = 0;
    uint32_t programChanges = 0;
    uint32_t batchChanges = 0;
    bool stale = true;
};
