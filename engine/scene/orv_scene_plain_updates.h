/// @file
/// OrvScenePlainUpdates, which objects of a scene have nothing to update
/// until something marks them.
#pragma once

#include <cstdint>

class OrvListLookahead;

/// For each object of a scene's object list, in the order of the list's
/// copy, whether its update only takes up marks: a mesh or a gizmo of the
/// engine's own classes, whose update rebuilds a marked transform and, for a
/// mesh, regroups the faces or computes the normals that flags 8 and 5 ask
/// for. Such an object, with its transform unmarked and no such flag raised
/// since, would do nothing in its update, so a frame's update may pass over
/// it instead of calling in. An object of any other class, a program's own
/// subclass of these included, may do anything in its update and is always
/// called. Taken again when its owner marks the list changed; owned by its
/// scene.
class OrvScenePlainUpdates {
  public:
    OrvScenePlainUpdates() = default;
    /// Frees the marks.
    ~OrvScenePlainUpdates();

    OrvScenePlainUpdates(const OrvScenePlainUpdates&) = delete;
    OrvScenePlainUpdates& operator=(const OrvScenePlainUpdates&) = delete;

    /// The list changed: the next refresh looks at its objects again.
    void markStale() { stale = true; }
    /// Looks at the objects of @p order, a current copy of the list, when
    /// stale. Returns false, keeping nothing, without memory for the marks.
    bool refresh(const OrvListLookahead& order);
    /// Whether the object at @p index of the copy updates plainly.
    bool isPlain(int32_t index) const { return plain[index] != 0; }

  private:
    void release();

    uint8_t* plain = nullptr;
    int32_t capacity = 0;
    bool stale = true;
};
