/// @file
/// OrvScene, the unit an application updates and draws once per frame.
#pragma once

#include <cstdint>

#include "core/orv_export.h"
#include "core/orv_linked_list.h"
#include "core/orv_list_lookahead.h"
#include "core/orv_pointer_map.h"
#include "scene/orv_node_holder.h"
#include "scene/orv_scene_boxes.h"
#include "scene/orv_scene_cull_boxes.h"
#include "scene/orv_scene_plain_updates.h"

class OrvFrustum;
struct OrvPickHit;
struct OrvRay;
class OrvSceneNode;
class OrvSceneObject;
class OrvMesh;
class OrvStaticBatches;

/// The name of the root gizmo every scene makes for itself.
inline constexpr char ORV_SCENE_ROOT_NAME[] = "SceneObjectRootNode";

/// The unit an application updates and draws once per frame. It holds flat
/// lists of the scene objects added to it, sorted by kind, and drives them in a
/// fixed order: update everything, clear the frame, set up the first camera,
/// then every light, every mesh and every other object. The lists only point at
/// nodes, which belong to the node manager; the root gizmo "SceneObjectRootNode"
/// is updated with the rest but never drawn. A scene holds each node it lists
/// (OrvNodeHolder), so a node destroyed anywhere is dropped from its lists
/// first.
class ORVANE_API OrvScene : public OrvNodeHolder {
  public:
    /// Bytes of the name buffer: names keep at most 127 characters.
    static constexpr int kNameSize = 128;

    /// Takes the next engine-wide unique id, names the scene "scene_<id>",
    /// clears to opaque black, registers with the node manager (a WARNING line
    /// when it cannot) and makes the root gizmo, which stays null when no gizmo
    /// can be made. Programs make scenes through OrvSceneMgr::createScene.
    OrvScene();
    /// Destroys every object of the scene, the root included.
    virtual ~OrvScene();

    /// Not copied: the node manager knows each scene by its address.
    ///@{
    OrvScene(const OrvScene&) = delete;
    OrvScene& operator=(const OrvScene&) = delete;
    ///@}

    /// Null leaves the name as it is; longer names are cut to 127 characters.
    void setName(const char* newName);
    /// The colour beginFrame clears to, components 0 to 1. The alpha is kept
    /// but not used: the frame always starts opaque.
    void setClearColor(float r, float g, float b, float a);
    /// Ignores null and nodes that are not scene objects. Adds the node's
    /// children and their children as well, parents first, those not listed
    /// yet; a child attached later to a listed object joins the scene too. A
    /// node added twice is listed twice. A node the scene cannot record (out
    /// of memory) is not added, with a WARNING line.
    void addObject(OrvSceneNode* node);
    /// Takes every entry of the node and of the objects below it off the
    /// lists (the root too, which then becomes null); the nodes live on, still
    /// attached to each other. Null and unlisted nodes change nothing. A node
    /// listed once costs no more than the walk to its entries.
    void removeObject(OrvSceneNode* node);
    /// The node is being destroyed: its own entries go (its children, which
    /// it lets go, stay listed).
    void forgetNode(OrvSceneNode* node) override;
    /// A listed object got a child: it joins the scene with its subtree.
    void childAttached(OrvSceneNode* parent, OrvSceneNode* child) override;
    /// Rebuilds the transforms that moved since the last frame (those of
    /// every scene: OrvSceneObjectTransform::updateAll), then calls update
    /// (@p dt, seconds since the previous frame) of every object in the order
    /// added, the root first. A mesh or gizmo of the engine's own classes
    /// (not a subclass) is called only when its update has work: its
    /// transform marked, flag 5 or 8 raised, or the lists changed since the
    /// last update; otherwise its update would do nothing, and the call
    /// would cost a visit to every object of a still world in every frame.
    void update(float dt);
    /// Starts the frame: the renderer's beginScene, then the colour buffer
    /// cleared to the clear colour and the depth buffer to 1. Nothing without a
    /// renderer.
    void beginFrame();
    /// Draws the frame: builds stale static batches again, applies the first
    /// camera only (no camera is rendered), then applies and renders every
    /// light, every mesh and every other object, each list in the order added.
    /// While culling is on, a mesh or other object that isCullable and whose
    /// world box lies wholly outside the first camera's view is neither
    /// applied nor rendered; a batched mesh goes with its batch's box.
    void render(float dt);
    /// Ends the frame with the renderer's endScene; presenting it is the
    /// caller's. Nothing without a renderer.
    void endFrame();
    /// Empties every list without destroying a node, after emptying the
    /// objects' children lists (every object then stands in world space at
    /// its local place) and freeing the static batches; root keeps its value.
    void clear();
    /// Destroys every listed node, with its children, through the node manager
    /// and empties the lists; the root goes too and becomes null.
    void destroyAllObjects();
    /// Empties the lists and forgets the root without touching any node: the
    /// node manager calls it before it deletes every node at once.
    void forgetAllObjects();

    /// Static batching: merges the scene's meshes marked static
    /// (OrvMesh::setStatic) that share their render states, the arrays they
    /// send and their GPU program into batches in world space, each drawn
    /// with one draw per material at the place of its first mesh. Replaces
    /// the batches built before; static meshes added later draw on their own
    /// until the next call. Before every frame, a batch whose meshes changed
    /// (geometry, materials, render states, draw flag, a mesh or material
    /// destroyed) is built again; a mesh that moves leaves its batch. Meshes
    /// drawn with a GPU program batch only at the identity matrix, and only
    /// meshes on the vertex-array path batch at all. Returns how many meshes
    /// were batched, or 0 with a WARNING line when out of memory.
    int buildStaticBatches();
    /// Frees every batch; the meshes draw one by one again.
    void releaseStaticBatches();
    /// Null until the first buildStaticBatches.
    const OrvStaticBatches* getStaticBatches() const { return staticBatches; }

    /// View-frustum culling, off by default. On, render skips what lies
    /// wholly outside the first camera's view (nothing without a camera;
    /// lights are never skipped, since they light what is in view), and
    /// static batches are built per region of space, each with its own box,
    /// so that the batches out of view are skipped too: switching it builds
    /// the batches again before the next frame.
    ///@{
    void setCulling(bool on);
    bool isCulling() const { return culling; }
    ///@}
    /// Picking: the nearest mesh of the scene that @p ray (world space, its
    /// direction of length 1, as OrvCamera::getPickRay gives it) meets, or
    /// null. Boxes first: only a mesh whose world box the ray enters nearer
    /// than the best hit so far has its triangles tried. Meshes with flag 4
    /// (draw) off, and triangles in no range drawn, are skipped. @p hit, when
    /// not null, gets the mesh, the point, the distance and the face, or a
    /// null mesh and face -1. A null ray picks nothing.
    OrvMesh* pick(const OrvRay* ray, OrvPickHit* hit);

    /// The meshes and other objects (not lights, not cameras) the last
    /// render applied and rendered, and those it skipped as out of view. A
    /// batched mesh counts as drawn when its batch was drawn.
    ///@{
    int getDrawnCount() const { return drawnCount; }
    int getCulledCount() const { return culledCount; }
    ///@}

    /// The engine-wide unique id taken at construction.
    int getId() const { return id; }
    /// The scene's name, at most 127 characters; never null.
    const char* getName() const { return name; }
    /// The root gizmo; null when it could not be made or was removed or
    /// destroyed.
    OrvSceneNode* getRoot() const { return root; }
    /// Four floats: red, green, blue and alpha as setClearColor stored them.
    const float* getClearColor() const { return clearColor; }
    /// The scene's lists of OrvSceneObject pointers, in the order added, owned
    /// by the scene: objects holds every object (the root first), and each
    /// object is in one of cameras, lights, meshes (OrvMesh and other nodes of
    /// its kind) or others as well. Read them; change them only through
    /// addObject and removeObject. Do not walk them with first and next from
    /// inside an object's update or render: the scene walks with that cursor.
    ///@{
    OrvLinkedList* getObjects() { return &objects; }
    OrvLinkedList* getCameras() { return &cameras; }
    OrvLinkedList* getLights() { return &lights; }
    OrvLinkedList* getOthers() { return &others; }
    OrvLinkedList* getMeshes() { return &meshes; }
    ///@}

  private:
    void addEntry(OrvSceneNode* node);
    void addChildren(const OrvSceneNode* node);
    void removeEntries(OrvSceneNode* node);
    int recordEntry(OrvSceneNode* node);
    OrvLinkedList* kindList(const OrvSceneNode* node);
    void clearLists();
    void leaveStaticBatch(OrvMesh* mesh);
    // Applies and renders every object of list; returns how many.
    int32_t applyAndRender(OrvLinkedList* list, OrvListLookahead* ahead, float dt);
    // Calls visit with every object of list in order, reading the list's
    // copy in ahead; returns how many it visited.
    template <typename Visit>
    int32_t walk(OrvLinkedList* list, OrvListLookahead* ahead, Visit visit);
    // The same from the object at index of the copy in ahead, which must be
    // current.
    template <typename Visit>
    int32_t walkFrom(OrvLinkedList* list, OrvListLookahead* ahead, int32_t index, Visit visit);
    // The same along the list itself, from the entry n on.
    template <typename Visit>
    int32_t walkList(OrvLinkedList* list, OrvLinkedListNode* n, Visit visit);
    int32_t updateQuietly(float dt, uint32_t marks);
    void fetchForUpdate(int32_t index) const;
    // Applies and renders the objects of list inside frustum, and counts
    // those drawn and those skipped.
    void renderInView(OrvLinkedList* list, OrvListLookahead* ahead, OrvSceneCullBoxes* boxes,
                      float dt, const OrvFrustum& frustum);
    void markListsChanged();
    void pickNearest(const OrvRay& ray, OrvPickHit* nearest);
    // The first camera's view, or false when there is no camera.
    bool cameraFrustum(OrvFrustum* frustum);

    int32_t id;
    char name[kNameSize];
    OrvSceneNode* root;
    OrvLinkedList objects;
    OrvLinkedList cameras;
    OrvLinkedList lights;
    OrvLinkedList others;
    OrvLinkedList meshes;
    // Every listed node, mapped to how many times it was added (the root
    // counting once), so that removing one is a lookup and not a search.
    OrvPointerMap entries;
    float clearColor[4];
    OrvStaticBatches* staticBatches;
    bool culling;
    int32_t drawnCount;
    int32_t culledCount;
    // The lists' order, for walks that read it in a row.
    OrvListLookahead objectsAhead;
    OrvListLookahead lightsAhead;
    OrvListLookahead meshesAhead;
    OrvListLookahead othersAhead;
    // The meshes' world boxes in a row, for picking.
    OrvSceneBoxes meshBoxes;
    // What decides the meshes and the other objects in or out of view, in a
    // row, for culling.
    OrvSceneCullBoxes meshCull;
    OrvSceneCullBoxes otherCull;
    // Which objects update only when marked, and the count of flag marks
    // the last update began with.
    OrvScenePlainUpdates plainUpdates;
    uint32_t updateMarks = 0;
};
