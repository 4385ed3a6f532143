/// @file
/// OrvStaticBatch, static meshes merged into one record, and OrvStaticBatchKey, what they share.
#pragma once

#include <cstdint>

#include "core/orv_bounds.h"
#include "render/orv_packed_mesh.h"
#include "scene/orv_render_state.h"

struct OrvMaterialRange;
struct OrvMeshData;
class OrvGpuShader;
class OrvMaterial;
class OrvMesh;
class OrvStaticBatches;

/// What meshes must share to be drawn together.
struct OrvStaticBatchKey {
    int32_t states[OrvRenderState::kStateCount];  ///< The mesh's render states, state by state.
    int32_t colorArray;   ///< The mesh record's colorArray option: 1 sends per-vertex colours.
    int32_t normalArray;  ///< The mesh record's normalArray option: 1 sends normals.
    /// The first material of the mesh that carries a GPU program, 0 for none:
    /// a programmed mesh shares a batch only with meshes of that material.
    int32_t programMaterialId;
    /// Bit n set: one of the mesh's materials has a texture on unit n, so the
    /// batch carries texture coordinate set n.
    uint32_t textureUnits;

    /// True when every render state, both array options, the programmed
    /// material and the textured units agree.
    bool operator==(const OrvStaticBatchKey& other) const;
};

/// Static meshes of one scene that share their render states, the arrays they send, their
/// GPU program and their textured units, merged into one packed mesh in world space and drawn
/// with one draw per material (per part of at most 65,535 vertices, so that 16-bit indices
/// serve). The vertices carry only what the draws read, each member's equal vertices welded
/// into one and its triangles ordered for the vertex cache. The batch owns that mesh and its
/// GPU buffers; the meshes stay nodes of the node
/// manager and are only pointed at. Each member keeps what it was built from (matrix, render
/// states, draw flag, material count): a member that moves leaves the batch for good, any
/// other change marks the batch stale so that its scene builds it again before the next frame
/// is drawn.
class OrvStaticBatch {
  public:
    /// Fills key and returns true when mesh may join a batch: it is marked
    /// static, in no batch yet, drawn from vertex arrays, has every array the
    /// batch would send (positions, and the normals, colours and texture
    /// coordinates its states and materials read) and, when one of its
    /// materials carries a GPU program, stands at the origin with the
    /// identity matrix, because a program sees the vertices in the mesh's own
    /// space. The mesh's matrix must be up to date.
    static bool keyOf(OrvMesh* mesh, OrvStaticBatchKey* key);

    /// Room for capacity members (none when it cannot be allocated); the
    /// owner's rendering flag decides whether members are drawn through the
    /// batch.
    OrvStaticBatch(const OrvStaticBatches* owner, const OrvStaticBatchKey& key, int32_t capacity);
    /// Frees the record and its GPU buffers; the members are left unbatched.
    ~OrvStaticBatch();

    OrvStaticBatch(const OrvStaticBatch&) = delete;
    OrvStaticBatch& operator=(const OrvStaticBatch&) = delete;

    /// What every member shares, fixed at construction.
    const OrvStaticBatchKey& getKey() const { return key; }
    /// The scene's batch list that made the batch and decides when it draws.
    const OrvStaticBatches* getOwner() const { return owner; }
    /// Takes mesh in as the next member, up to the capacity; a mesh already
    /// in a batch, or one past the capacity, is ignored.
    void add(OrvMesh* mesh);
    /// Merges the members' triangles, material by material, in the order the
    /// meshes would draw them one by one (each member's own triangles ordered
    /// for the vertex cache). False, after a WARNING, when the counts are too
    /// large or memory runs out; the caller then lets the members go, and
    /// they draw one by one.
    bool build();

    /// Geometry, materials or normals of a member changed.
    void markStale() { stale = true; }
    /// The member is being destroyed: it leaves and the batch is stale.
    void forget(OrvMesh* mesh);
    /// True once the batch no longer matches its members and must be built
    /// again.
    bool isStale() const { return stale; }

    /// At the start of a frame: checks every member as it stands now (its
    /// matrix brought up to date, whether or not it was updated), finds the
    /// batch's materials again (a destroyed material, a program given to a
    /// material or a texture on a unit the batch has no coordinates for marks
    /// the batch stale) and arms the one draw of the frame.
    void beginFrame();
    /// Called by each member's render: the first member reached draws the
    /// whole batch. False when the owner is not rendering, so that a mesh
    /// drawn by another scene draws itself.
    bool drawFrom(const OrvMesh* mesh);

    /// Lets every member go, writing the meshes still alive to out (room for
    /// getMemberCount entries; null writes nothing); returns how many were
    /// written.
    int32_t releaseMembers(OrvMesh** out);

    /// Members taken in, those that left since included.
    int32_t getMemberCount() const { return memberCount; }
    /// Members still drawn through the batch.
    int32_t getMeshCount() const;
    /// The merged vertices and indices; empty (no vertices) before a
    /// successful build.
    const OrvPackedMesh* getPackedMesh() const { return &packed; }
    /// The draws of the merged triangles, range after range.
    int32_t getDrawCount() const { return drawCount; }
    const OrvPackedDraw* getDraw(int32_t index) const {
        return index >= 0 && index < drawCount ? &draws[index] : nullptr;
    }
    /// Triangles drawn through the batch; 0 before a successful build.
    uint32_t getFaceCount() const { return faceCount; }
    /// The merged record's ranges, one per material drawn; 0 before a
    /// successful build.
    int32_t getRangeCount() const { return rangeCount; }
    /// The box of the merged vertices, in world space; empty before a
    /// successful build.
    const OrvBounds* getBounds() const { return &bounds; }
    /// Whether the batch's box may stand for what it draws: not under a GPU
    /// program, which may move the vertices anywhere.
    bool isCullable() const { return key.programMaterialId == 0; }
    /// Culled batches are skipped, with all their members, for the frame.
    ///@{
    void setCulled(bool value) { culled = value; }
    bool isCulled() const { return culled; }
    ///@}

  private:
    struct Member {
        OrvMesh* mesh;
        // The mesh's own, made with it and kept until it is destroyed: kept
        // here so that a frame's check loads it without reading the mesh.
        OrvRenderState* renderState;
        float matrix[16];
        int32_t states[OrvRenderState::kStateCount];
        int32_t draw;
        int32_t materialCount;
        // Its welded vertices in the batch; firstVertex -1 while it gives none.
        int64_t firstVertex;
        uint32_t vertexCount;
        // Where its welded indices start in the build's scratch indices.
        uint64_t firstIndex;
    };

    struct Range {
        int32_t materialId;
        // The program the material had at build time.
        const OrvGpuShader* program;
        // Found again at the start of every frame.
        OrvMaterial* material;
        // Its draws, one per part that holds triangles of the material.
        int32_t firstDraw;
        int32_t drawCount;
    };

    // Members, in order, whose welded vertices 16-bit indices reach from
    // firstVertex.
    struct Part {
        int32_t firstMember;
        int32_t endMember;
        uint32_t firstVertex;
        uint32_t vertexCount;
        uint64_t faces;
    };

    struct Scratch;

    // Members checked between loading a member and reading it.
    static constexpr int32_t kFetchDistance = 8;

    void snapshot(Member& member);
    // Compares a member with what the batch was built from: a member whose
    // matrix changed leaves the batch and stops being static; a change of its
    // render states, draw flag or material count marks the batch stale. The
    // member's matrix must be up to date.
    void check(Member& member);
    void fetchAhead(int32_t member) const;
    // The ranges a member draws one by one: as many as both its material list
    // and its last grouping hold, none while it is not drawn.
    static int32_t drawnRanges(const Member& member);
    // The range draws on its own: its material is known and its triangles
    // lie inside the record.
    static bool drawsRange(const OrvMeshData* source, const OrvMaterialRange& own);
    bool countGeometry(uint64_t* vertices, uint64_t* faces, uint32_t* largest);
    int32_t rangeSlot(int32_t materialId) const;
    void chooseLayout();
    bool allocate(uint64_t vertices, uint64_t faces);
    bool weldMembers(Scratch& scratch);
    void packMember(const Member& member, float* out) const;
    uint32_t gatherIndices(const Member& member, uint32_t* out) const;
    void addToPart(int32_t member, uint32_t vertices);
    bool allocateIndices();
    void fillIndices(Scratch& scratch);
    void appendTriangles(const Member& member, int32_t materialId, Scratch& scratch, uint32_t base,
                         OrvPackedDraw* draw);
    void releaseRecord();
    void leave(Member& member);
    void draw();

    const OrvStaticBatches* owner;
    OrvStaticBatchKey key;
    Member* members;
    int32_t memberCount;
    int32_t memberCapacity;
    Range* ranges;
    int32_t rangeCount;
    Part* parts;
    int32_t partCount;
    OrvPackedDraw* draws;
    int32_t drawCount;
    OrvPackedMesh packed;
    uint32_t faceCount;
    OrvBounds bounds;
    bool stale;
    bool drawPending;
    bool culled;
};
