/// @file
/// OrvMesh, the scene object that draws triangle geometry.
#pragma once

#include <cstdint>

#include "core/orv_export.h"
#include "scene/orv_scene_object.h"

struct OrvMeshData;
struct OrvPickHit;
struct OrvRay;
class OrvMaterial;
class OrvStaticBatch;

/// The scene object that draws triangle geometry. It owns one mesh record, fills it with the
/// primitive generators, assigns materials to runs of triangles, keeps the triangles grouped
/// by material and draws one range per material through the renderer, on the path the
/// record's options choose: client arrays, buffer objects, display lists or immediate mode.
/// The materials belong to the node manager; the mesh only records their ids.
class ORVANE_API OrvMesh : public OrvSceneObject {
  public:
    /// The type string of the class, for OrvSceneNodeMgr::create.
    static constexpr const char* kTypeName = ORV_NODE_MESH;

    OrvMesh();
    ~OrvMesh() override;

    /// Also copies the name into the mesh record, where the renderer quotes it.
    void setName(const char* newName) override;
    int getTypeId() const override { return ORV_KIND_MESH; }
    const char* getTypeName() const override { return kTypeName; }
    /// Does nothing: geometry, materials and options stay; release empties
    /// the record.
    void reset() override {}
    /// Frees the GPU objects and the arrays; options and name stay, so a
    /// generator can refill the record.
    void release() override;
    void apply() override {}
    /// Regroups the triangles (ORV_FLAG_MATERIALS_DIRTY) and computes normals
    /// (ORV_FLAG_NORMALS_DIRTY) on demand.
    void update(float dt) override;
    /// Draws the ranges of the last grouping, each with its material's
    /// colours, shader and textures, while ORV_FLAG_DRAW is set; ranges beyond the
    /// render state's material list and materials the manager no longer
    /// knows are skipped. A batched mesh leaves the drawing to its batch.
    void render(float dt) override;
    /// Draws range number range of the last grouping; a range outside gets a
    /// WARNING line and draws nothing.
    virtual void drawRange(int range);
    /// The generators replace the geometry and ask the next update to regroup
    /// and compute normals. Arguments the record cannot hold leave it empty.
    ///@{
    virtual void createTorus(float majorRadius, float minorRadius, int segments);
    virtual void createPlane(float width, float depth, int segmentsX, int segmentsZ);
    virtual void createBox(float width, float height, float depth, int pointsX, int pointsY,
                           int pointsZ);
    ///@}
    /// Computes the normals now instead of at the next update.
    virtual void computeNormals();
    /// Groups the triangles by the render state's materials now instead of at
    /// the next update, giving one range per material.
    virtual void sortFacesByMaterial();

    /// The mesh record the mesh owns; null only when it could not be
    /// allocated.
    OrvMeshData* getMeshData() { return meshData; }
    /// Finds or creates the material of that name; null is ignored.
    void setMaterial(const char* name, int firstFace, int lastFace);
    /// Gives the triangles firstFace to lastFace the material, or firstFace to
    /// the last triangle unless firstFace < lastFace < faceCount; adds the
    /// material to the render state's list when it is not there yet. A null
    /// material is ignored; a firstFace outside the triangles gets a WARNING
    /// line and changes nothing.
    void setMaterial(OrvMaterial* material, int firstFace, int lastFace);

    /// Static batching, opt-in: 1 promises that the mesh will not move, so
    /// that OrvScene::buildStaticBatches may merge it with the scene's other
    /// static meshes of the same render states into one draw per material.
    /// Moving a batched mesh switches this back to 0 (it then draws on its
    /// own); 0 takes it out of its batch before the next frame. Any value but
    /// 1 counts as 0.
    ///@{
    void setStatic(int value);
    int isStatic() const { return staticOption; }
    ///@}
    /// The batch that draws this mesh, null while it draws itself.
    OrvStaticBatch* getStaticBatch() const { return staticBatch; }
    /// A count of every mesh joining or leaving a batch: which batch draws
    /// which mesh stays as it was found while the count stands.
    static uint32_t getStaticBatchChanges() { return staticBatchChanges; }
    /// The ranges the last grouping built.
    int getRangeCount() const { return rangeCount; }

    /// The axis-aligned box of the mesh's vertex positions (x, y and z), in
    /// its own space, or the box setLocalBounds gave it. Computed again after
    /// the geometry changed: a generator, release, or new normals
    /// (computeNormals, or flag 5 at the next update, which is how a program
    /// that writes positions itself says so). Empty for a mesh without
    /// vertices; never null.
    const OrvBounds* getLocalBounds();
    /// A box of the program's own, in the mesh's space, used instead of the
    /// computed one: for a GPU program that moves vertices, give the box they
    /// can reach. Null goes back to the computed box.
    void setLocalBounds(const OrvBounds* bounds);
    /// True unless a GPU program draws the mesh and no box was given with
    /// setLocalBounds (the program may move its vertices anywhere), or a
    /// child is not cullable.
    bool isCullable() override;
    /// Picking: when @p ray meets a triangle the mesh draws (flag 4 set, in a
    /// range drawn with a known material) nearer than @p nearest->distance,
    /// writes that triangle into @p nearest and returns true. Triangles face
    /// either way; the ray is in world space with a direction of length 1.
    bool intersectRay(const OrvRay& ray, OrvPickHit* nearest);
    /// What OrvStaticBatch changes in its members, and nothing else does.
    ///@{
    /// Joins @p batch as its member number @p slot.
    void joinStaticBatch(OrvStaticBatch* batch, int32_t slot);
    /// Leaves the batch; the mesh draws itself from now on.
    void leaveStaticBatch();
    /// The mesh's place among its batch's members, 0 while it draws itself.
    int32_t getStaticSlot() const { return staticSlot; }
    ///@}

  protected:
    const OrvBounds* localBounds() override { return getLocalBounds(); }

  private:
    void localBoundsChanged();
    // Geometry, normals or grouping changed: the batch must be built again.
    void staticChanged();
    bool drawsWithProgram();

    static uint32_t staticBatchChanges;

    void geometryReplaced();
    void recomputeNormals();
    // Display lists hold a copy of the triangles, so any change of them or of
    // the ranges deletes the lists; drawing compiles them again.
    void releaseDisplayLists();

    OrvMeshData* meshData;
    // The ranges the last grouping built: render draws no more than these,
    // whatever the material list holds now.
    int32_t rangeCount;
    int32_t staticOption;
    // Not owned; the batch clears it when the mesh leaves.
    OrvStaticBatch* staticBatch;
    // The mesh's place among the batch's members.
    int32_t staticSlot;
    // The box of the positions as of the last change of the geometry.
    OrvBounds computedBounds;
    bool boundsStale;
    OrvBounds ownBounds;
    bool hasOwnBounds;
    // Whether a material draws the mesh with a GPU program, as found when
    // OrvMaterial::getProgramChanges stood at programCheck.
    uint32_t programCheck;
    bool programKnown;
    bool programmed;
};
