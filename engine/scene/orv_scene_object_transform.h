/// @file
/// OrvSceneObjectTransform, where a scene object stands.
#pragma once

#include <cstdint>

#include "core/orv_export.h"
#include "core/orv_math.h"

/// Where a scene object stands: a local position, rotation and scale, relative
/// to a parent transform it does not own, and the world matrix the renderer
/// multiplies in (the parent's world matrix times translation x rotation x
/// scale). The matrix is rebuilt lazily: a change marks the transform, and the
/// next updateAll (or update) rebuilds it and everything below it, parents
/// first, so a frame where nothing moved rebuilds nothing. A transform that is
/// never rotated or scaled, under parents that are not either, gets exactly the
/// identity with its world position as translation.
class ORVANE_API OrvSceneObjectTransform {
  public:
    /// The bit of flags that asks for the matrix to be rebuilt.
    static constexpr int32_t kDirty = 1;

    /// What the world matrix does to normals, so that lighting can keep them
    /// unit length: nothing, a uniform scale (GL_RESCALE_NORMAL serves), or
    /// anything else (GL_NORMALIZE).
    enum NormalScaling {
        NORMALS_KEPT = 0,
        NORMALS_UNIFORM_SCALE = 1,
        NORMALS_DISTORTED = 2,
    };

    /// Dirty, at the origin, unturned, unscaled, without a parent, with an
    /// all-zero matrix.
    OrvSceneObjectTransform();
    /// Leaves its parent and lets its children go (they stand in world space
    /// from then on).
    virtual ~OrvSceneObjectTransform();

    /// Transforms are linked into a tree; a copy would be in no tree.
    ///@{
    OrvSceneObjectTransform(const OrvSceneObjectTransform&) = delete;
    OrvSceneObjectTransform& operator=(const OrvSceneObjectTransform&) = delete;
    ///@}

    /// The dirty mark: set at construction and by markDirty, cleared when the
    /// matrix is rebuilt. isDirty tells whether the matrix must be rebuilt:
    /// this transform or one above it is marked. Whoever writes the local
    /// fields directly calls markDirty; the transforms below follow.
    ///@{
    bool isDirty() const;
    void markDirty();
    ///@}

    /// Makes @p newParent (null: none) the parent, among whose children the
    /// transform is linked, and marks it dirty. OrvSceneObject::attach and
    /// detach call it; a parent written into the field directly places the
    /// transform too, but its later moves do not mark this one.
    void setParent(OrvSceneObjectTransform* newParent);
    /// Brings the parent chain's matrices up to date and returns the world
    /// position: the local position through the parent's world matrix, with the
    /// local w. Stored in worldPosition; this transform's own dirty bit is
    /// neither tested nor cleared.
    const OrvVector4& computeWorldPosition();
    /// Rebuilds the matrix when dirty, after the dirty transforms above it,
    /// else keeps it.
    void update();
    /// Rebuilds every marked transform and everything linked below it,
    /// parents first, touching only what moved since the last call: a frame
    /// where nothing moved costs nothing. OrvScene::update calls it first;
    /// update and computeWorldPosition call it when anything is marked.
    static void updateAll();
    /// True while some transform is marked through markDirty (or a setter)
    /// and not yet rebuilt by updateAll.
    static bool anyQueued();
    /// This transform's own mark, which update takes up; marks on the
    /// parents are theirs to take up.
    bool isMarked() const { return (flags & kDirty) != 0; }
    /// Takes up localPosition, rotation and scale after they were written: the
    /// next update rebuilds the matrix.
    void localChanged();
    /// True while the local rotation or scale is other than none.
    bool isRotatedOrScaled() const { return (flags & kRotatedOrScaled) != 0; }
    /// What the world matrix does to normals, as of the last rebuild.
    NormalScaling getNormalScaling() const {
        return static_cast<NormalScaling>((flags & kNormalScalingMask) >> kNormalScalingShift);
    }
    /// The mark on the world box the object keeps beside the matrix: set by
    /// every rebuild of the matrix, by markBoundsStale, and on the parent
    /// when a child joins or leaves it; cleared by whoever computes the box
    /// again. A mark on a transform is carried to every transform above it,
    /// since their boxes hold this one's.
    ///@{
    bool isBoundsStale() const { return (flags & kBoundsStale) != 0; }
    /// How many times any transform's box was marked since the program
    /// started (it wraps): a copy of boxes taken at one count holds while the
    /// count stays.
    static uint32_t getBoundsChanges();
    void markBoundsStale();
    void boundsComputed() { flags &= ~kBoundsStale; }
    ///@}

    int32_t flags = kDirty | kBoundsStale;  ///< Bit field; kDirty and bits of the transform's own.
    /// Not owned; null places the object in world space.
    OrvSceneObjectTransform* parent = nullptr;
    /// The world matrix, column-major. All zero until the first rebuild.
    OrvMatrix4 matrix;
    OrvVector4 localPosition;  ///< Relative to the parent; (0, 0, 0, 1) at first.
    /// The world position as the last computeWorldPosition left it.
    OrvVector4 worldPosition;
    /// A unit quaternion (x, y, z, w), relative to the parent; none at first.
    OrvVector4 rotation;
    /// Scale along the local x, y and z axes (w unused); 1 at first.
    OrvVector4 scale{1.0f, 1.0f, 1.0f, 1.0f};

  private:
    // Local rotation or scale other than none.
    static constexpr int32_t kRotatedOrScaled = 2;
    // The world matrix is a translation only (set by the last rebuild).
    static constexpr int32_t kTranslationOnly = 4;
    // Listed among the marked transforms that updateAll rebuilds.
    static constexpr int32_t kQueued = 8;
    // The NormalScaling of the last rebuild.
    static constexpr int32_t kNormalScalingShift = 4;
    static constexpr int32_t kNormalScalingMask = 3 << kNormalScalingShift;
    // The world box kept beside the matrix must be computed again.
    static constexpr int32_t kBoundsStale = 64;

    bool ownDirty() const { return (flags & kDirty) != 0; }
    bool isTranslationOnly() const { return (flags & kTranslationOnly) != 0; }
    void setNormalScaling(NormalScaling scaling);
    const OrvVector4& placeUnderParent();
    void rebuild();
    void rebuildGeneral();
    void rebuildSubtree();
    void unlink();
    void queue();
    void unqueue();
    // The next transform of a walk through the subtree below root, in
    // pre-order.
    OrvSceneObjectTransform* nextInSubtree(const OrvSceneObjectTransform* root) const;

    // The children, linked both ways so that one leaves in constant time.
    OrvSceneObjectTransform* firstChild = nullptr;
    OrvSceneObjectTransform* nextSibling = nullptr;
    OrvSceneObjectTransform* previousSibling = nullptr;
    // The transforms marked since the last updateAll, linked both ways so
    // that one destroyed leaves in constant time.
    OrvSceneObjectTransform* nextQueued = nullptr;
    OrvSceneObjectTransform* previousQueued = nullptr;
};
