/// @file
/// OrvStaticBatches, the static batches of one scene.
#pragma once

#include <cstdint>

class OrvFrustum;
class OrvLinkedList;
class OrvMesh;
class OrvStaticBatch;

/// The static batches of one scene, made by OrvScene::buildStaticBatches and owned by the
/// scene. At the start of every frame the scene asks it to build the stale batches again, from
/// the meshes they held that are still alive and static, so that no frame draws a batch that
/// disagrees with its meshes; meanwhile each batch is drawn at its first member in the scene's
/// mesh order. For a scene that culls, the meshes of one batch are further split by region of
/// space, each region its own batch with its own box, so that culling skips those out of view.
class OrvStaticBatches {
  public:
    /// A region is split in two, across its longest side, while its meshes
    /// hold more vertices than this: about 110 small boxes, few enough that
    /// a view draws little beyond what it sees of a large world, many enough
    /// that a batch still saves most draws (measured against 8,192 on the
    /// large world of frame_bench: 1.55 to 1.59 times the reference's frame
    /// where 8,192 gave 1.69 to 1.88).
    static constexpr uint64_t kRegionVertices = 4096;

    OrvStaticBatches() = default;
    /// Frees every batch; the meshes draw one by one again.
    ~OrvStaticBatches();

    OrvStaticBatches(const OrvStaticBatches&) = delete;
    OrvStaticBatches& operator=(const OrvStaticBatches&) = delete;

    /// Replaces every batch with new ones made from the static meshes of the
    /// list, in its order; every entry of @p meshes must be an OrvMesh. Returns
    /// how many meshes were batched (0, after a WARNING, when memory runs out).
    int build(OrvLinkedList* meshes);
    /// Frees every batch.
    void releaseAll();

    /// Before the scene draws anything: builds stale batches again from the
    /// scene's meshes and arms each batch's one draw of the frame.
    void beginRender(OrvLinkedList* meshes);
    /// After the scene's frame: until the next beginRender, members draw
    /// themselves, as when another scene draws them.
    void endRender() { rendering = false; }
    /// True between beginRender and endRender.
    bool isRendering() const { return rendering; }

    /// On: batches are built per region of space (for a scene that culls);
    /// off, the default: one batch for all the meshes that can share one,
    /// the fewest draws. A change builds every batch again before the next
    /// frame.
    void setRegions(bool on);
    /// After beginRender: marks the batches whose box lies wholly outside
    /// @p frustum culled for this frame, and no other; null culls none.
    void cull(const OrvFrustum* frustum);

    /// The batches now held, in the order they were made.
    int32_t getBatchCount() const { return batchCount; }
    /// The batch at @p index, from 0 to getBatchCount() - 1, owned by this
    /// list; null for any other index.
    OrvStaticBatch* getBatch(int32_t index) const;
    /// Meshes drawn through a batch now.
    int getBatchedMeshCount() const;

  private:
    struct Grouping;

    // Groups the meshes by what they must share and builds one batch per
    // group, or per region of a group; meshes of a batch that cannot be built
    // draw one by one.
    int group(OrvMesh** meshes, int32_t count);
    // One batch for the meshes whose indices order holds, in ascending order.
    void addBatch(OrvMesh** meshes, int32_t* order, int32_t count, Grouping& grouping);
    // Splits the meshes order holds into regions of at most kRegionVertices
    // (a single mesh may hold more) and adds a batch for each.
    void addRegions(OrvMesh** meshes, int32_t* order, int32_t count, Grouping& grouping);
    bool reserve(int32_t count);
    void rebuildStale(OrvLinkedList* meshes);
    void removeBatch(int32_t index);

    OrvStaticBatch** batches = nullptr;
    int32_t batchCount = 0;
    int32_t batchCapacity = 0;
    bool rendering = false;
    bool regions = false;
};
