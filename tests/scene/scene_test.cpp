// Scenes and the scene manager: the root gizmo, the lists by kind, the frame
// bracket, the order in which objects are set up and drawn, and which nodes
// survive clearing, deleting and terminating.
#include "scene_graph_test_support.h"

namespace {

using SceneTest = SceneGraphTest;

// Shorthand for the scene manager singleton, which every test uses to create scenes and to
// terminate them.
OrvSceneMgr* scenes() {
    return OrvSceneMgr::getInstance();
}

// Shorthand for the node manager singleton, used to destroy nodes and to check whether a pointer
// is still a live node.
OrvSceneNodeMgr* nodes() {
    return OrvSceneNodeMgr::getInstance();
}

// Walks the list from first until next returns null and collects each entry's data pointer, so the
// result keeps list order and any duplicates.
std::vector<OrvSceneNode*> contents(OrvLinkedList* list) {
    std::vector<OrvSceneNode*> result;
    for (OrvLinkedListNode* n = list->first(0); n != nullptr; n = list->next()) {
        result.push_back(static_cast<OrvSceneNode*>(n->data));
    }
    return result;
}

}  // namespace

// A new scene's objects list holds only a gizmo root, and each of its four lists by kind starts
// empty.
TEST_F(SceneTest, NewSceneHoldsOnlyItsRoot) {
    OrvScene* scene = scenes()->createScene(nullptr);
    ASSERT_NE(scene, nullptr);
    // A scene created without a name is named from its id: an id of 3 gives "scene_3".
    EXPECT_EQ(std::string(scene->getName()), "scene_" + std::to_string(scene->getId()));
    EXPECT_STREQ(scenes()->createScene("Main_Scene")->getName(), "Main_Scene");
    // Both scenes created in this test are counted, the unnamed one and "Main_Scene".
    EXPECT_EQ(scenes()->getCount(), 2);

    OrvSceneNode* root = scene->getRoot();
    ASSERT_NE(root, nullptr);
    EXPECT_STREQ(root->getName(), "SceneObjectRootNode");
    EXPECT_EQ(root->getTypeId(), ORV_KIND_GIZMO);
    EXPECT_EQ(contents(scene->getObjects()), std::vector<OrvSceneNode*>{root});
    for (OrvLinkedList* list :
         {scene->getCameras(), scene->getLights(), scene->getMeshes(), scene->getOthers()}) {
        EXPECT_EQ(list->getCount(), 0);
    }
    const float* clear = scene->getClearColor();
    // The default clear colour is opaque black.
    EXPECT_EQ(std::vector<float>(clear, clear + 4), (std::vector<float>{0, 0, 0, 1}));

    // A 200-character name is cut to its first 127 characters.
    const std::string longName(200, 's');
    scene->setName(longName.c_str());
    // A null name is ignored, so the cut long name is still in place afterwards.
    scene->setName(nullptr);
    EXPECT_EQ(scene->getName(), longName.substr(0, 127));
}

TEST_F(SceneTest, ObjectsAreListedByKind) {
    OrvScene* scene = scenes()->createScene("lists");
    auto* camera = createNode<OrvCamera>(ORV_NODE_CAMERA);
    auto* light = createNode<StandInLight>(kStandInLightType);
    auto* mesh = createNode<StandInMesh>(kStandInMeshType);
    auto* triangle = createNode<StandInTriangle>(kStandInTriangleType);
    auto* gizmo = createNode<OrvGizmo>(ORV_NODE_GIZMO);
    auto* material = createNode<OrvMaterial>(ORV_NODE_MATERIAL);

    // The null pointer and the material are never listed. The mesh added twice appears twice in
    // both the objects list and the mesh list. The gizmo and the triangle go to the others list,
    // in the order they were added after the root.
    for (OrvSceneNode* node : std::vector<OrvSceneNode*>{gizmo, mesh, material, light, nullptr,
                                                         camera, triangle, mesh}) {
        scene->addObject(node);
    }
    EXPECT_EQ(
        contents(scene->getObjects()),
        (std::vector<OrvSceneNode*>{scene->getRoot(), gizmo, mesh, light, camera, triangle, mesh}));
    EXPECT_EQ(contents(scene->getCameras()), std::vector<OrvSceneNode*>{camera});
    EXPECT_EQ(contents(scene->getLights()), std::vector<OrvSceneNode*>{light});
    EXPECT_EQ(contents(scene->getMeshes()), (std::vector<OrvSceneNode*>{mesh, mesh}));
    EXPECT_EQ(contents(scene->getOthers()), (std::vector<OrvSceneNode*>{gizmo, triangle}));
}

// The buffer is cleared with alpha forced to 1, while the stored clear colour keeps its alpha of
// 0.5. Depth is cleared to 1, and both clears fall between beginScene and endScene.
TEST_F(SceneTest, FrameClearsOpaqueAndEndsTheScene) {
    OrvScene* scene = scenes()->createScene("frame");
    scene->setClearColor(0.1f, 0.1f, 0.1f, 0.5f);
    scene->beginFrame();
    scene->endFrame();
    EXPECT_EQ(calls(),
              (std::vector<std::string>{"beginScene()", "clearColorBuffer(0.1, 0.1, 0.1, 1)",
                                        "clearDepthBuffer(1)", "endScene()"}));
    EXPECT_EQ(scene->getClearColor()[3], 0.5f);
}

// Objects are updated in list order, and the root's transform is rebuilt in the same pass.
TEST_F(SceneTest, UpdateReachesEveryObjectRootFirst) {
    OrvScene* scene = scenes()->createScene("update");
    auto* mesh = createNode<StandInMesh>(kStandInMeshType, "box");
    auto* light = createNode<StandInLight>(kStandInLightType, "lamp");
    scene->addObject(mesh);
    scene->addObject(light);
    OrvSceneObject* root = static_cast<OrvSceneObject*>(scene->getRoot());
    const OrvVector4 position{0, 0, 4, 1};
    root->setPosition(&position);

    scene->update(0.016f);
    EXPECT_EQ(calls(), (std::vector<std::string>{"box.update", "lamp.update"}));
    EXPECT_FALSE(root->getTransform()->isDirty());
    // Index 14 of the matrix holds the z translation, so the root's position z of 4 appears there
    // once the dirty transform has been rebuilt.
    EXPECT_EQ(root->getTransform()->matrix.m[14], 4.0f);
}

// An object's update that changes the scene's lists: the walk goes on as a
// walk along the list with first and next does, to objects added at the end,
// past objects taken off, and not past the object itself taken off.
TEST_F(SceneTest, UpdateThatChangesTheListsWalksOnAlongTheList) {
    // Each case names a change that mesh b makes during its own update, and lists the updates
    // expected in that frame.
    struct Case {
        const char* what;
        std::function<void(OrvScene*, std::vector<StandInMesh*>&)> change;
        std::vector<std::string> updates;
    };
    // Removing or destroying c, which has not been reached yet, skips it. Adding e appends it, so
    // e is still reached in the same frame. Removing b itself ends the walk after b. Removing a,
    // which is already behind the walk, changes nothing that follows.
    const Case cases[] = {
        {"b takes c off the scene",
         [](OrvScene* scene, std::vector<StandInMesh*>& m) { scene->removeObject(m[2]); },
         {"a.update", "b.update", "d.update"}},
        {"b destroys c",
         [](OrvScene*, std::vector<StandInMesh*>& m) { nodes()->destroyNode(m[2]); },
         {"a.update", "b.update", "d.update"}},
        {"b adds e",
         [](OrvScene* scene, std::vector<StandInMesh*>&) {
             // The new mesh is created inside the update and is listed at the end of the scene.
             scene->addObject(createNode<StandInMesh>(kStandInMeshType, "e"));
         },
         {"a.update", "b.update", "c.update", "d.update", "e.update"}},
        {"b takes itself off the scene",
         [](OrvScene* scene, std::vector<StandInMesh*>& m) { scene->removeObject(m[1]); },
         {"a.update", "b.update"}},
        {"b takes a off the scene",
         [](OrvScene* scene, std::vector<StandInMesh*>& m) { scene->removeObject(m[0]); },
         {"a.update", "b.update", "c.update", "d.update"}},
    };
    for (const Case& c : cases) {
        OrvScene* scene = scenes()->createScene(c.what);
        std::vector<StandInMesh*> meshes;
        for (const char* name : {"a", "b", "c", "d"}) {
            meshes.push_back(createNode<StandInMesh>(kStandInMeshType, name));
            scene->addObject(meshes.back());
        }
        // Walked once as it stands, so that the change meets a copy taken.
        scene->update(0.016f);
        // The flag keeps the change to a single run, even if b's hook is called again.
        bool changed = false;
        meshes[1]->onUpdate = [&] {
            if (!changed) {
                changed = true;
                c.change(scene, meshes);
            }
        };
        // Drops the calls from the quiet first update, so only the changing frame is compared.
        renderer.clear();
        scene->update(0.016f);
        EXPECT_EQ(calls(), c.updates) << c.what;
        // The hook captures locals of this iteration, so it is removed before the scene is cleared
        // and the next case begins.
        meshes[1]->onUpdate = nullptr;
        scene->clear();
    }
}

// Only the first camera in the list sets up the view, so the second camera's viewport never
// reaches the renderer. Lights, then meshes, then others are each applied and rendered in list
// order.
TEST_F(SceneTest, RenderSetsUpFirstCameraThenLightsMeshesOthers) {
    OrvScene* scene = scenes()->createScene("render");
    auto* camera = createNode<OrvCamera>(ORV_NODE_CAMERA);
    auto* unusedCamera = createNode<OrvCamera>(ORV_NODE_CAMERA);
    // Gives the unused camera a distinct viewport, so any setup from it would show in the recorded
    // calls.
    unusedCamera->setViewport(1, 2, 3, 4);
    auto* gizmo = createNode<OrvGizmo>(ORV_NODE_GIZMO);
    gizmo->setFlag(ORV_FLAG_DRAW_AXES, 1);
    auto* mesh = createNode<StandInMesh>(kStandInMeshType, "box");
    auto* firstLight = createNode<StandInLight>(kStandInLightType, "lamp1");
    auto* secondLight = createNode<StandInLight>(kStandInLightType, "lamp2");
    // Neither the root nor a camera is drawn, whatever their flags say.
    static_cast<OrvSceneObject*>(scene->getRoot())->setFlag(ORV_FLAG_DRAW_AXES, 1);
    camera->setFlag(ORV_FLAG_DRAW_AXES, 1);
    for (OrvSceneNode* node :
         std::vector<OrvSceneNode*>{gizmo, mesh, camera, firstLight, unusedCamera, secondLight}) {
        scene->addObject(node);
    }

    scene->render(0.016f);
    // The camera setup comes first, then each light and the mesh, then the gizmo draws its axes
    // with the view matrix and an identity matrix loaded.
    std::vector<std::string> expected = {
        "setViewport(0, 0, 0, 1)",
        "setPerspective(60, 1.333, 1, 1000)",
        "lookAt(0, 10, 20, 0, 0, 0, 0, 1, 0)",
        "lamp1.apply",
        "lamp1.render",
        "lamp2.apply",
        "lamp2.render",
        "box.apply",
        "box.render",
        "loadViewMatrix()",
        "multMatrix(1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1)",
        "disable(RESERVED_CAPABILITY)",
        "disable(5)",
        "disable(LIGHTING)",
        "disable(DEPTH_TEST)",
    };
    // The gizmo's axis lines are taken from the test support, and the full sequence is compared in
    // one piece.
    for (const std::string& line : axesLines()) {
        expected.push_back(line);
    }
    EXPECT_EQ(calls(), expected);
}

// With no camera in the list, no viewport or projection calls are made, yet each object is still
// applied and rendered.
TEST_F(SceneTest, RenderWithoutCameraStillDraws) {
    OrvScene* scene = scenes()->createScene("no camera");
    scene->addObject(createNode<StandInMesh>(kStandInMeshType, "box"));
    scene->render(0.016f);
    EXPECT_EQ(calls(), (std::vector<std::string>{"box.apply", "box.render"}));
}

// The mesh is listed in both scenes, so it shows that clearing one scene and terminating all of
// them destroy no node.
TEST_F(SceneTest, ClearAndDestroyAllScenesLeaveEveryNodeAlive) {
    OrvScene* first = scenes()->createScene("first");
    OrvScene* second = scenes()->createScene("second");
    OrvSceneNode* camera = createNode<OrvCamera>(ORV_NODE_CAMERA);
    OrvSceneNode* mesh = createNode<StandInMesh>(kStandInMeshType);
    first->addObject(camera);
    first->addObject(mesh);
    second->addObject(mesh);
    OrvSceneNode* root = first->getRoot();

    // Clearing empties every list, including the entry for the root, but the scene keeps its root
    // pointer.
    first->clear();
    EXPECT_EQ(first->getObjects()->getCount(), 0);
    EXPECT_EQ(first->getCameras()->getCount(), 0);
    EXPECT_EQ(first->getMeshes()->getCount(), 0);
    EXPECT_EQ(first->getRoot(), root);

    // Counted after clear, so the comparison covers only what terminate does.
    const int before = nodes()->getNodeCount();
    scenes()->terminate();
    EXPECT_EQ(scenes()->getCount(), 0);
    EXPECT_EQ(nodes()->getNodeCount(), before);
    for (OrvSceneNode* node : {camera, mesh, root}) {
        EXPECT_EQ(nodes()->isNode(node), 1);
    }
    // The manager logs a line reporting that terminate completed.
    EXPECT_TRUE(log.contains("OrvSceneMgr::terminate(): ok."));
}

// The scene is deleted directly rather than through the manager. Its listed nodes and its root are
// destroyed, while the outsider, never added, survives.
TEST_F(SceneTest, DeletingASceneDestroysItsObjects) {
    OrvScene* scene = ORV_NEW OrvScene();
    OrvSceneNode* camera = createNode<OrvCamera>(ORV_NODE_CAMERA);
    OrvSceneNode* mesh = createNode<StandInMesh>(kStandInMeshType);
    OrvSceneNode* outsider = createNode<OrvGizmo>(ORV_NODE_GIZMO);
    OrvSceneNode* destroyedEarly = createNode<OrvGizmo>(ORV_NODE_GIZMO);
    OrvSceneNode* root = scene->getRoot();
    // A node listed twice, and one the application destroyed while it was
    // still listed, must each be left alone once gone.
    for (OrvSceneNode* node : {camera, mesh, mesh, destroyedEarly}) {
        scene->addObject(node);
    }
    // The gizmo is destroyed while still listed, so the scene's deletion must recognise it as
    // already gone.
    nodes()->destroyNode(destroyedEarly);

    ORV_DELETE(scene);
    for (OrvSceneNode* node : {camera, mesh, root}) {
        EXPECT_EQ(nodes()->isNode(node), 0);
    }
    EXPECT_EQ(nodes()->isNode(outsider), 1);
}

// Unlike clear, destroyAllObjects also destroys the root and sets the scene's root to null.
TEST_F(SceneTest, DestroyAllObjectsForgetsTheRoot) {
    OrvScene* scene = scenes()->createScene("destroy");
    OrvSceneNode* light = createNode<StandInLight>(kStandInLightType);
    scene->addObject(light);
    OrvSceneNode* root = scene->getRoot();

    scene->destroyAllObjects();
    EXPECT_EQ(scene->getRoot(), nullptr);
    EXPECT_EQ(scene->getObjects()->getCount(), 0);
    EXPECT_EQ(scene->getLights()->getCount(), 0);
    EXPECT_EQ(nodes()->isNode(light), 0);
    EXPECT_EQ(nodes()->isNode(root), 0);
}

TEST_F(SceneTest, SceneWithoutGizmoCreatorHasNoRoot) {
    // Without a gizmo creator the scene cannot make its root, so it starts with no root and an
    // empty objects list.
    nodes()->unregisterCreator(ORV_NODE_GIZMO);
    OrvScene* scene = scenes()->createScene("rootless");
    EXPECT_EQ(scene->getRoot(), nullptr);
    EXPECT_EQ(scene->getObjects()->getCount(), 0);
}

// The managers release every block the engine allocated, so the leak report
// written after they terminate lists nothing.
TEST(SceneGraphShutdown, LeakReportIsEmptyAfterTheManagersTerminate) {
    // Detailed logging is needed for the leak report's messages to be captured.
    OrvTestLog log(OrvLog::DETAILED_DEBUG);
    OrvRecordingRenderer renderer;
    {
        // The engine lives in an inner scope, so it and its managers are gone before the leak
        // report is written.
        SceneGraphEngine engine;
        OrvScene* scene = OrvSceneMgr::getInstance()->createScene("Main_Scene");
        scene->addObject(createNode<OrvCamera>(ORV_NODE_CAMERA, "Main_Camera"));
        auto* gizmo = createNode<OrvGizmo>(ORV_NODE_GIZMO);
        gizmo->setFlag(ORV_FLAG_DRAW_AXES, 1);
        // Adds a material to the gizmo's render state, so that allocation must be released as
        // well.
        gizmo->getRenderState()->addMaterial("mat_box");
        scene->addObject(gizmo);
        scene->update(0.016f);
        scene->beginFrame();
        scene->render(0.016f);
        scene->endFrame();
        // Shuts the engine down explicitly before the scope ends.
        engine.shutdown();
    }
    // Writes the leak report into the log after every manager has terminated.
    OrvMemoryAllocator::dumpMemoryLeaks();

    bool reportSeen = false;
    for (const std::string& message : log.messages()) {
        // Any message containing "ADDRESS" fails the test, and at least one message must report
        // "No memory leak!".
        EXPECT_EQ(message.find("ADDRESS"), std::string::npos) << message;
        reportSeen = reportSeen || message.find("No memory leak!") != std::string::npos;
    }
    EXPECT_TRUE(reportSeen);
}
