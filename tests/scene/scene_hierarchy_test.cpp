// Parents, children and transforms against the recording renderer: attaching
// and detaching, cycles refused, world matrices through a chain, dirty marks
// that travel down, rotation and scale setters, cameras and lights as
// children, what a scene takes in with a parent, and normal scaling around a
// scaled mesh's draws only.
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "orv_create_node.h"
#include "orv_engine_test.h"
#include "orvane.h"

namespace {

using SceneHierarchyTest = OrvEngineTest;

// Shared by expectNear and the quaternion length check below, so every float comparison in this
// file allows the same absolute error.
constexpr float kTolerance = 1e-4f;

OrvGizmo* gizmo(const char* name) {
    return createNode<OrvGizmo>(ORV_NODE_GIZMO, name);
}

// The world position of an object: the translation of its world matrix.
std::vector<float> worldPlace(OrvSceneObject* object) {
    // The matrix keeps each column in four consecutive floats, so the translation column starts at
    // index 12; worldAxis reads the other columns the same way.
    const float* m = object->getWorldMatrix()->m;
    return {m[12], m[13], m[14]};
}

void expectNear(const std::vector<float>& actual, const std::vector<float>& expected,
                const std::string& what) {
    // An ASSERT in a void helper returns early on a size mismatch, so the loop below never reads
    // past the end of expected.
    ASSERT_EQ(actual.size(), expected.size()) << what;
    for (size_t i = 0; i < actual.size(); ++i) {
        EXPECT_NEAR(actual[i], expected[i], kTolerance) << what << ", element " << i;
    }
}

// Where the object's local x, y or z axis points in the world.
std::vector<float> worldAxis(OrvSceneObject* object, int axis) {
    // Column 0, 1 or 2 holds where the local x, y or z axis points. Scale is not removed, so a
    // root scaled by 2 gives a leaf x axis of length 2, as the chain test expects.
    const float* m = object->getWorldMatrix()->m + 4 * axis;
    return {m[0], m[1], m[2]};
}

// The messages of the log's WARNING lines, in order.
std::vector<std::string> warnings(const OrvTestLog& log) {
    // warningLine with an empty message yields just the prefix of a warning line; rfind(tag, 0) ==
    // 0 tests whether the line starts with it, and substr keeps only the message after it.
    const std::string tag = warningLine("");
    std::vector<std::string> result;
    for (const std::string& line : taggedLines(log)) {
        if (line.rfind(tag, 0) == 0) {
            result.push_back(line.substr(tag.size()));
        }
    }
    return result;
}

std::vector<OrvSceneNode*> contents(const OrvLinkedList* list) {
    std::vector<OrvSceneNode*> result;
    // Walks from the head along next until null, so the result keeps list order; the scene tests
    // compare these vectors exactly, and order matters to them.
    for (OrvLinkedListNode* n = list->getHead(); n != nullptr; n = n->next) {
        result.push_back(static_cast<OrvSceneNode*>(n->data));
    }
    return result;
}

// A chain of gizmos, each one unit along x from the one above it.
std::vector<OrvSceneObject*> chain(int length) {
    std::vector<OrvSceneObject*> nodes;
    // With w = 1 the step is a place. Link 0 keeps its default place, and each later link sits one
    // unit along its parent's x, so in an unmoved chain link i lies at x = i.
    const OrvVector4 step{1, 0, 0, 1};
    for (int i = 0; i < length; ++i) {
        OrvSceneObject* node = gizmo(("link" + std::to_string(i)).c_str());
        if (i > 0) {
            node->setPosition(&step);
            nodes.back()->attach(node);
        }
        nodes.push_back(node);
    }
    return nodes;
}

}  // namespace

TEST_F(SceneHierarchyTest, AttachFillsBothSidesAndMovesAChildFromItsOldParent) {
    OrvGizmo* first = gizmo("first");
    OrvGizmo* second = gizmo("second");
    OrvGizmo* child = gizmo("child");

    // Attaching a parentless child succeeds, returns 0, and links it both ways: the child's parent
    // and transform parent, and the parent's children list.
    EXPECT_EQ(first->attach(child), 0);
    EXPECT_EQ(child->getParent(), first);
    EXPECT_EQ(contents(first->getChildren()), std::vector<OrvSceneNode*>{child});
    EXPECT_EQ(child->getTransform()->parent, first->getTransform());
    // Attaching a child a second time to the same parent changes nothing.
    EXPECT_EQ(first->attach(child), 0);
    EXPECT_EQ(first->getChildren()->getCount(), 1);

    // Attaching to another parent needs no detach first: the child leaves the first parent's list.
    EXPECT_EQ(second->attach(child), 0);
    EXPECT_EQ(child->getParent(), second);
    EXPECT_EQ(first->getChildren()->getCount(), 0);
    EXPECT_EQ(contents(second->getChildren()), std::vector<OrvSceneNode*>{child});
    // Only the new parent holds the child now.
    EXPECT_EQ(child->getHolderCount(), 1);

    // Detaching clears both the node parent and the transform parent, and releases the hold that
    // attaching took.
    EXPECT_EQ(second->detach(child), 0);
    EXPECT_EQ(child->getParent(), nullptr);
    EXPECT_EQ(child->getTransform()->parent, nullptr);
    EXPECT_EQ(second->getChildren()->getCount(), 0);
    EXPECT_EQ(child->getHolderCount(), 0);
    // Neither a repeated attach nor moving a child to a new parent counts as an error; neither
    // writes a warning.
    EXPECT_TRUE(warnings(log).empty());
}

TEST_F(SceneHierarchyTest, CyclesAndStrangersAreRefusedWithAWarning) {
    // link0 is the top, link1 is attached below it, and link2 below link1. Each refusal below is a
    // cycle, a null or a node that is not a child.
    std::vector<OrvSceneObject*> nodes = chain(3);
    OrvSceneObject* top = nodes[0];
    OrvSceneObject* middle = nodes[1];
    OrvSceneObject* bottom = nodes[2];
    OrvGizmo* stranger = gizmo("stranger");
    struct Case {
        std::function<int32_t()> call;
        std::string warning;
    };
    const Case cases[] = {
        {[&] { return top->attach(nullptr); },
         "OrvSceneObject::attach(): node [link0]: null child refused."},
        {[&] { return top->attach(top); },
         "OrvSceneObject::attach(): node [link0]: [link0] is the node or one of its ancestors; "
         "refused."},
        {[&] { return bottom->attach(top); },
         "OrvSceneObject::attach(): node [link2]: [link0] is the node or one of its ancestors; "
         "refused."},
        {[&] { return bottom->attach(middle); },
         "OrvSceneObject::attach(): node [link2]: [link1] is the node or one of its ancestors; "
         "refused."},
        {[&] { return top->detach(bottom); },
         "OrvSceneObject::detach(): node [link0]: [link2] is not its child."},
        {[&] { return top->detach(stranger); },
         "OrvSceneObject::detach(): node [link0]: [stranger] is not its child."},
        {[&] { return top->detach(nullptr); },
         "OrvSceneObject::detach(): node [link0]: [null] is not its child."},
    };
    for (const Case& c : cases) {
        // The count is taken per case, so each refused call must return -1 and write exactly one
        // new warning, which must be the last one.
        const size_t before = warnings(log).size();
        EXPECT_EQ(c.call(), -1) << c.warning;
        const std::vector<std::string> lines = warnings(log);
        ASSERT_EQ(lines.size(), before + 1) << c.warning;
        EXPECT_EQ(lines.back(), c.warning);
    }
    // After all the refusals the chain is still linked as built, and the stranger still has no
    // parent.
    EXPECT_EQ(top->getParent(), nullptr);
    EXPECT_EQ(middle->getParent(), top);
    EXPECT_EQ(bottom->getParent(), middle);
    EXPECT_EQ(stranger->getParent(), nullptr);
}

TEST_F(SceneHierarchyTest, AChainOfTenFollowsItsRootAndRebuildsOnlyWhatMoved) {
    std::vector<OrvSceneObject*> nodes = chain(10);
    OrvSceneObject* root = nodes.front();
    OrvSceneObject* leaf = nodes.back();
    // Reading the leaf's matrix brings every link up to date, so all ten must be clean right
    // after.
    expectNear(worldPlace(leaf), {9, 0, 0}, "at rest");
    for (OrvSceneObject* node : nodes) {
        EXPECT_FALSE(node->getTransform()->isDirty());
    }

    // A clean child is rebuilt when anything above it changed.
    const OrvVector4 place{100, 50, -20, 1};
    // Dirty marks are checked before any world matrix is read again; reading would rebuild them
    // and clear the marks.
    root->setPosition(&place);
    for (OrvSceneObject* node : nodes) {
        EXPECT_TRUE(node->getTransform()->isDirty()) << node->getName();
    }
    expectNear(worldPlace(leaf), {109, 50, -20}, "root moved");

    // A quarter turn about z sends the root's x axis to world y, so the leaf's nine units along x
    // become nine along y: 100, 50 + 9, -20. Link 4 is four units out: 50 + 4.
    root->setRotationEuler(0, 0, 90);
    expectNear(worldPlace(leaf), {100, 59, -20}, "root turned a quarter about z");
    expectNear(worldPlace(nodes[4]), {100, 54, -20}, "the middle of the chain");

    const OrvVector4 twice{2, 2, 2, 1};
    // Scaling by 2 doubles every offset below the root: 50 + 2 * 9 = 68.
    root->setScale(&twice);
    expectNear(worldPlace(leaf), {100, 68, -20}, "root scaled twice");
    expectNear(worldAxis(leaf, 0), {0, 2, 0}, "the leaf's x axis, turned and scaled");

    // A move in the middle marks what is below it and nothing above.
    const OrvVector4 further{5, 0, 0, 1};
    // Link 5 moves from 1 to 5 units along its parent's x. That adds 4 units, doubled by the
    // root's scale and turned onto world y, so the leaf ends at 68 + 8 = 76. Links 0 to 4 were
    // cleaned by the reads above.
    nodes[5]->setPosition(&further);
    for (int i = 0; i < 10; ++i) {
        EXPECT_EQ(nodes[i]->getTransform()->isDirty(), i >= 5) << i;
    }
    expectNear(worldPlace(leaf), {100, 76, -20}, "a link in the middle moved");
}

TEST_F(SceneHierarchyTest, OnlyTranslatingObjectsKeepTheirExactMatrices) {
    OrvGizmo* parent = gizmo("parent");
    OrvGizmo* child = gizmo("child");
    const OrvVector4 parentPlace{0.1f, 0.2f, 0.3f, 1};
    const OrvVector4 childPlace{0.7f, -1.9f, 3.3f, 1};
    parent->setPosition(&parentPlace);
    child->setPosition(&childPlace);
    parent->attach(child);
    OrvMatrix4 expected;
    expected.setIdentity();
    // The expected values are the same float sums, child plus parent. EXPECT_EQ, not EXPECT_NEAR,
    // then demands that a chain of pure translations gives exactly these sums with no rounding
    // from a full matrix product.
    expected.m[12] = 0.7f + 0.1f;
    expected.m[13] = -1.9f + 0.2f;
    expected.m[14] = 3.3f + 0.3f;
    for (int i = 0; i < 16; ++i) {
        EXPECT_EQ(child->getWorldMatrix()->m[i], expected.m[i]) << i;
    }

    // Scaled and scaled back: the exact matrix again.
    const OrvVector4 big{3, 3, 3, 1};
    const OrvVector4 none{1, 1, 1, 1};
    const OrvVector4 unturned{0, 0, 0, 1};
    parent->setScale(&big);
    parent->setRotationEuler(10, 20, 30);
    // Shows that the scale and turn really changed the child's place before they are undone.
    EXPECT_NE(child->getWorldMatrix()->m[12], expected.m[12]);
    parent->setScale(&none);
    // With scale back to one and the rotation back to identity, the parent is a pure translation
    // again and the exact sums must return.
    parent->setRotation(&unturned);
    for (int i = 0; i < 16; ++i) {
        EXPECT_EQ(child->getWorldMatrix()->m[i], expected.m[i]) << i;
    }
}

TEST_F(SceneHierarchyTest, AReparentedChildTakesItsNewParentsPlace) {
    OrvGizmo* first = gizmo("first");
    OrvGizmo* second = gizmo("second");
    OrvGizmo* child = gizmo("child");
    const OrvVector4 firstPlace{10, 0, 0, 1};
    const OrvVector4 secondPlace{0, 20, 0, 1};
    const OrvVector4 childPlace{1, 0, 0, 1};
    first->setPosition(&firstPlace);
    second->setPosition(&secondPlace);
    // A quarter turn about y sends local x to world -z, so a child one unit along x under the
    // second parent lands at 0, 20, -1.
    second->setRotationEuler(0, 90, 0);
    child->setPosition(&childPlace);

    first->attach(child);
    expectNear(worldPlace(child), {11, 0, 0}, "under the first");
    second->attach(child);
    expectNear(worldPlace(child), {0, 20, -1}, "under the second, turned about y");
    // The old parent's moves no longer reach it.
    first->setPosition(&secondPlace);
    EXPECT_FALSE(child->getTransform()->isDirty());
    second->detach(child);
    // With no parent, the child's local place is its world place.
    expectNear(worldPlace(child), {1, 0, 0}, "detached: its local place in the world");
}

TEST_F(SceneHierarchyTest, ChildrenOfADestroyedParentStandAloneWithTheirOwnChildren) {
    OrvSceneNodeMgr* nodes = OrvSceneNodeMgr::getInstance();
    OrvScene* scene = OrvSceneMgr::getInstance()->createScene("destroyed");
    OrvGizmo* parent = gizmo("parent");
    OrvGizmo* child = gizmo("child");
    OrvGizmo* grandChild = gizmo("grandChild");
    const OrvVector4 step{0, 0, 4, 1};
    parent->setPosition(&step);
    child->setPosition(&step);
    grandChild->setPosition(&step);
    parent->attach(child);
    child->attach(grandChild);
    scene->addObject(parent);
    // Three steps of 4 along z give the grandchild 12.
    expectNear(worldPlace(grandChild), {0, 0, 12}, "under both");

    // Destroying the parent leaves the child alive with no parent but keeps the grandchild on it.
    // The child's world place falls back to its local 4, so the grandchild is at 8. Both stay in
    // the scene's list.
    nodes->destroyNode(parent);
    EXPECT_EQ(nodes->isNode(child), 1);
    EXPECT_EQ(child->getParent(), nullptr);
    EXPECT_EQ(grandChild->getParent(), child);
    expectNear(worldPlace(grandChild), {0, 0, 8}, "the child stands at its own place");
    EXPECT_EQ(contents(scene->getObjects()),
              (std::vector<OrvSceneNode*>{scene->getRoot(), child, grandChild}));

    // A child destroyed on its own leaves its parent's children.
    nodes->destroyNode(grandChild);
    EXPECT_EQ(child->getChildren()->getCount(), 0);
    EXPECT_EQ(contents(scene->getObjects()), (std::vector<OrvSceneNode*>{scene->getRoot(), child}));
}

TEST_F(SceneHierarchyTest, ASceneTakesInTheWholeSubtreeAndLaterChildren) {
    OrvScene* scene = OrvSceneMgr::getInstance()->createScene("subtree");
    OrvGizmo* car = gizmo("car");
    OrvMesh* body = createNode<OrvMesh>(ORV_NODE_MESH, "body");
    OrvLight* lamp = createNode<OrvLight>(ORV_NODE_LIGHT, "lamp");
    OrvCamera* camera = createNode<OrvCamera>(ORV_NODE_CAMERA, "camera");
    car->attach(body);
    body->attach(lamp);
    scene->addObject(camera);
    scene->addObject(car);
    // Adding the car brings in its subtree after it: body, then lamp. Each object also joins the
    // list for its kind, so only the mesh is in getMeshes and only the light is in getLights.
    EXPECT_EQ(contents(scene->getObjects()),
              (std::vector<OrvSceneNode*>{scene->getRoot(), camera, car, body, lamp}));
    EXPECT_EQ(contents(scene->getMeshes()), std::vector<OrvSceneNode*>{body});
    EXPECT_EQ(contents(scene->getLights()), std::vector<OrvSceneNode*>{lamp});

    // A child attached later joins, with its own children; one listed already
    // is not listed again.
    OrvMesh* wheel = createNode<OrvMesh>(ORV_NODE_MESH, "wheel");
    OrvGizmo* hub = gizmo("hub");
    wheel->attach(hub);
    body->attach(wheel);
    // The camera is already listed as a top object; attaching it under body must not list it a
    // second time, and it keeps its first place.
    body->attach(camera);
    EXPECT_EQ(contents(scene->getObjects()),
              (std::vector<OrvSceneNode*>{scene->getRoot(), camera, car, body, lamp, wheel, hub}));

    // Removing a parent takes its subtree off the scene, still attached.
    scene->removeObject(body);
    EXPECT_EQ(contents(scene->getObjects()), (std::vector<OrvSceneNode*>{scene->getRoot(), car}));
    EXPECT_EQ(wheel->getParent(), body);

    // Clearing a scene lets every listed object's children go.
    scene->addObject(car);
    // After clear, every one of these objects has lost its parent, including body, which was car's
    // child.
    scene->clear();
    for (OrvSceneObject* object : std::vector<OrvSceneObject*>{body, lamp, wheel, hub, camera}) {
        EXPECT_EQ(object->getParent(), nullptr) << object->getName();
    }

    // Destroying a scene's objects destroys their subtrees (the root left the
    // lists with clear).
    car->attach(body);
    body->attach(wheel);
    wheel->attach(hub);
    scene->addObject(car);
    // Only car, body, wheel and hub are linked again; lamp and camera were let go by clear. So
    // exactly four nodes are destroyed and the lamp survives.
    const int before = OrvSceneNodeMgr::getInstance()->getNodeCount();
    scene->destroyAllObjects();
    EXPECT_EQ(OrvSceneNodeMgr::getInstance()->getNodeCount(), before - 4);
    EXPECT_EQ(OrvSceneNodeMgr::getInstance()->isNode(hub), 0);
    EXPECT_EQ(OrvSceneNodeMgr::getInstance()->isNode(lamp), 1);
}

TEST_F(SceneHierarchyTest, AChildMeshIsDrawnWithItsParentsTransform) {
    OrvScene* scene = OrvSceneMgr::getInstance()->createScene("drawn");
    OrvGizmo* parent = gizmo("parent");
    OrvMesh* mesh = createNode<OrvMesh>(ORV_NODE_MESH, "box");
    mesh->createBox(2, 2, 2, 2, 2, 2);
    const OrvVector4 parentPlace{10, 0, 0, 1};
    const OrvVector4 meshPlace{0, 3, 0, 1};
    parent->setPosition(&parentPlace);
    mesh->setPosition(&meshPlace);
    parent->attach(mesh);
    scene->addObject(parent);

    // Update first so the world matrices are current, then clear the recorder so that last() finds
    // this frame's matrix and not one from an earlier call.
    scene->update(0.016f);
    recorder.clear();
    scene->render(0.016f);
    const OrvRecordedCall* matrix = recorder.last("multMatrix");
    ASSERT_NE(matrix, nullptr);
    // The last multMatrix carries the mesh's world matrix. Its translation is the parent's 10
    // along x plus the mesh's 3 along y.
    expectNear({matrix->values[12], matrix->values[13], matrix->values[14]}, {10, 3, 0},
               "first frame");

    // The parent moves to 0, 3, 0, so the mesh is drawn at 0, 3 + 3 = 6 along y.
    parent->setPosition(&meshPlace);
    scene->update(0.016f);
    recorder.clear();
    scene->render(0.016f);
    matrix = recorder.last("multMatrix");
    ASSERT_NE(matrix, nullptr);
    expectNear({matrix->values[12], matrix->values[13], matrix->values[14]}, {0, 6, 0},
               "after the parent moved");
}

TEST_F(SceneHierarchyTest, ACameraOnAParentLooksFromWhereTheParentCarriesIt) {
    OrvScene* scene = OrvSceneMgr::getInstance()->createScene("follow");
    OrvGizmo* planet = gizmo("planet");
    OrvCamera* camera = createNode<OrvCamera>(ORV_NODE_CAMERA, "camera");
    const OrvVector4 eye{0, 0, 10, 1};
    const OrvVector4 centre{0, 0, 0, 1};
    const OrvVector4 up{0, 1, 0, 0};
    // Eye, centre and up given in the camera's own space, relative to the planet it is attached
    // to.
    camera->setLookAt(&eye, &centre, &up);
    const OrvVector4 orbit{100, 0, 0, 1};
    planet->setPosition(&orbit);
    planet->setRotationEuler(0, 90, 0);
    planet->attach(camera);
    scene->addObject(planet);

    // Collects the nine values (eye, centre, up) of each lookAt sent during one rendered frame; an
    // empty result means no view was sent.
    auto viewsSent = [&] {
        scene->update(0.016f);
        recorder.clear();
        scene->render(0.016f);
        std::vector<std::vector<float>> views;
        for (const OrvRecordedCall& call : recorder.calls) {
            if (call.name == "lookAt") {
                views.push_back(call.values);
            }
        }
        return views;
    };
    std::vector<std::vector<float>> views = viewsSent();
    ASSERT_EQ(views.size(), 1u);
    // The planet's quarter turn about y sends local z to world +x, so the eye at 10 along z lands
    // at 100 + 10 on x, and the centre lands at the planet. Up along y is unchanged.
    expectNear(views[0], {110, 0, 0, 100, 0, 0, 0, 1, 0}, "eye, centre and up through the planet");
    // A second frame with nothing moved must not send the view again.
    EXPECT_TRUE(viewsSent().empty()) << "nothing moved, nothing sent";

    const OrvVector4 further{200, 0, 0, 1};
    planet->setPosition(&further);
    views = viewsSent();
    ASSERT_EQ(views.size(), 1u);
    expectNear(views[0], {210, 0, 0, 200, 0, 0, 0, 1, 0}, "the planet moved");

    planet->detach(camera);
    views = viewsSent();
    ASSERT_EQ(views.size(), 1u);
    // Once detached, the camera's own eye and centre apply unchanged, and a new view is sent once.
    expectNear(views[0], {0, 0, 10, 0, 0, 0, 0, 1, 0}, "detached: its own view again");
    EXPECT_TRUE(viewsSent().empty());
}

TEST_F(SceneHierarchyTest, ALightOnAMovingLampMovesWithIt) {
    OrvGizmo* lamp = gizmo("lamp");
    OrvLight* light = createNode<OrvLight>(ORV_NODE_LIGHT, "bulb");
    const OrvVector4 bulb{0, 10, 0, 1};
    const OrvVector4 stand{5, 0, 0, 1};
    light->setPosition(&bulb);
    lamp->setPosition(&stand);
    lamp->setRotationEuler(0, 0, 90);
    lamp->attach(light);

    light->update(0.016f);
    // The pointer is taken once and read again after the second update, so the test expects the
    // light's data to be rewritten in place.
    const float* position = light->getLightData()->position;
    // The lamp's quarter turn about z sends the bulb's 10 along y to -10 along x. Adding the
    // stand's 5 gives -5, 0, 0; w stays 1 for a place.
    expectNear({position[0], position[1], position[2], position[3]}, {-5, 0, 0, 1}, "on the lamp");

    const OrvVector4 moved{5, 7, 0, 1};
    lamp->setPosition(&moved);
    light->update(0.016f);
    // Raising the lamp to 7 on y carries the bulb with it, to -5, 7, 0.
    expectNear({position[0], position[1], position[2], position[3]}, {-5, 7, 0, 1},
               "the lamp moved");
}

TEST_F(SceneHierarchyTest, RotationSettersTurnTheLocalAxes) {
    struct Case {
        const char* what;
        std::function<void(OrvSceneObject*)> turn;
        std::vector<float> x;
        std::vector<float> y;
    };
    const OrvVector4 zAxis{0, 0, 2, 0};
    const OrvVector4 halfTurnZ{0, 0, 3, 0};
    const OrvVector4 ahead{0, 0, -10, 1};
    const OrvVector4 right{10, 0, 0, 1};
    const OrvVector4 above{0, 10, 0, 1};
    const OrvVector4 zUp{0, 0, 1, 0};
    // Each case gives where the local x and y axes must point afterwards, checked on a fresh gizmo
    // with no parent.
    const Case cases[] = {
        {"none", [](OrvSceneObject*) {}, {1, 0, 0}, {0, 1, 0}},
        {"euler x 90",
         [](OrvSceneObject* o) { o->setRotationEuler(90, 0, 0); },
         {1, 0, 0},
         {0, 0, 1}},
        {"euler z 90",
         [](OrvSceneObject* o) { o->setRotationEuler(0, 0, 90); },
         {0, 1, 0},
         {-1, 0, 0}},
        // About x first, then y, in axes that stay put.
        {"euler x 90 then y 90",
         [](OrvSceneObject* o) { o->setRotationEuler(90, 90, 0); },
         {0, 0, -1},
         {1, 0, 0}},
        {"axis z of length 2, 90 degrees",
         [&](OrvSceneObject* o) { o->setRotationAxisAngle(&zAxis, 90); },
         {0, 1, 0},
         {-1, 0, 0}},
        {"quaternion given unnormalised",
         [&](OrvSceneObject* o) { o->setRotation(&halfTurnZ); },
         {-1, 0, 0},
         {0, -1, 0}},
        {"look ahead",
         [&](OrvSceneObject* o) { o->lookAt(&ahead, nullptr); },
         {1, 0, 0},
         {0, 1, 0}},
        {"look right",
         [&](OrvSceneObject* o) { o->lookAt(&right, nullptr); },
         {0, 0, 1},
         {0, 1, 0}},
        {"look up with z up",
         [&](OrvSceneObject* o) { o->lookAt(&above, &zUp); },
         {1, 0, 0},
         {0, 0, 1}},
    };
    // A new gizmo per case, named after the case, so no turn carries over to the next case.
    for (const Case& c : cases) {
        OrvGizmo* object = gizmo(c.what);
        c.turn(object);
        expectNear(worldAxis(object, 0), c.x, std::string(c.what) + ": x");
        expectNear(worldAxis(object, 1), c.y, std::string(c.what) + ": y");
        // Whatever was passed in, such as the unnormalised 0, 0, 3, 0, the stored quaternion must
        // have unit length.
        const OrvVector4* q = object->getRotation();
        EXPECT_NEAR(q->x * q->x + q->y * q->y + q->z * q->z + q->w * q->w, 1.0f, kTolerance)
            << c.what;
    }
    EXPECT_TRUE(warnings(log).empty());
}

TEST_F(SceneHierarchyTest, BadRotationsAndScalesAreRefusedWithAWarning) {
    OrvGizmo* object = gizmo("object");
    // The object is turned and scaled first, so the matrix saved below is not the identity and an
    // accidental reset would show.
    object->setRotationEuler(0, 0, 90);
    const OrvVector4 scale{1, 2, 3, 1};
    object->setScale(&scale);
    const OrvVector4 zero{0, 0, 0, 0};
    const OrvVector4 infinite{INFINITY, 0, 0, 1};
    const OrvVector4 notANumber{0, NAN, 0, 1};
    const OrvVector4 above{0, 5, 0, 1};
    const OrvVector4 yUp{0, 1, 0, 0};
    const OrvVector4 origin{0, 0, 0, 1};
    struct Case {
        std::function<void()> call;
        std::string warning;
    };
    const Case cases[] = {
        {[&] { object->setRotation(&zero); },
         "OrvSceneObject::setRotation(): node [object]: zero or not finite quaternion refused."},
        {[&] { object->setRotation(&notANumber); },
         "OrvSceneObject::setRotation(): node [object]: zero or not finite quaternion refused."},
        {[&] { object->setRotationEuler(0, INFINITY, 0); },
         "OrvSceneObject::setRotationEuler(): node [object]: angle not finite refused."},
        {[&] { object->setRotationAxisAngle(&zero, 30); },
         "OrvSceneObject::setRotationAxisAngle(): node [object]: zero or not finite axis or "
         "angle refused."},
        {[&] { object->setRotationAxisAngle(&yUp, NAN); },
         "OrvSceneObject::setRotationAxisAngle(): node [object]: zero or not finite axis or "
         "angle refused."},
        {[&] { object->lookAt(&origin, nullptr); },
         "OrvSceneObject::lookAt(): node [object]: target at the node's place, up along the "
         "line of sight, or not finite; refused."},
        {[&] { object->lookAt(&above, &yUp); },
         "OrvSceneObject::lookAt(): node [object]: target at the node's place, up along the "
         "line of sight, or not finite; refused."},
        {[&] { object->setScale(&infinite); },
         "OrvSceneObject::setScale(): node [object]: scale not finite refused."},
    };
    // Saved once; every refused call must leave all 16 floats exactly as they were.
    const std::vector<float> matrix(object->getWorldMatrix()->m, object->getWorldMatrix()->m + 16);
    for (const Case& c : cases) {
        c.call();
        const std::vector<std::string> lines = warnings(log);
        // The object never got a place, so looking at the origin means looking at its own place,
        // and up along y with a target straight above lies on the line of sight.
        ASSERT_FALSE(lines.empty()) << c.warning;
        EXPECT_EQ(lines.back(), c.warning);
        EXPECT_EQ(std::vector<float>(object->getWorldMatrix()->m, object->getWorldMatrix()->m + 16),
                  matrix)
            << c.warning;
    }
    // One warning per case and no more, so no refused call wrote two.
    EXPECT_EQ(warnings(log).size(), std::size(cases));
    // Null arguments are ignored without a word.
    object->setRotation(nullptr);
    object->setRotationAxisAngle(nullptr, 10);
    object->lookAt(nullptr, nullptr);
    object->setScale(nullptr);
    EXPECT_EQ(warnings(log).size(), std::size(cases));
}

TEST_F(SceneHierarchyTest, OnlyScaledMeshesSwitchNormalScalingAroundTheirDraws) {
    struct Case {
        const char* what;
        std::function<void(OrvMesh* mesh, OrvGizmo* parent)> change;
        std::vector<std::string> switches;
    };
    const OrvVector4 uniform{2, 2, 2, 1};
    const OrvVector4 uneven{1, 3, 1, 1};
    // The recorded enable and disable texts for the two kinds of normal scaling, named by these
    // variables: one expected for even scale and one for uneven scale.
    const std::vector<std::string> rescale = {"enable(6)", "disable(6)"};
    const std::vector<std::string> normalize = {"enable(7)", "disable(7)"};
    const Case cases[] = {
        {"unscaled", [](OrvMesh*, OrvGizmo*) {}, {}},
        {"turned only", [](OrvMesh* m, OrvGizmo*) { m->setRotationEuler(30, 40, 50); }, {}},
        {"scaled evenly", [&](OrvMesh* m, OrvGizmo*) { m->setScale(&uniform); }, rescale},
        {"turned and scaled evenly",
         [&](OrvMesh* m, OrvGizmo*) {
             m->setScale(&uniform);
             m->setRotationEuler(30, 0, 0);
         },
         rescale},
        {"scaled unevenly", [&](OrvMesh* m, OrvGizmo*) { m->setScale(&uneven); }, normalize},
        {"below an evenly scaled parent", [&](OrvMesh*, OrvGizmo* p) { p->setScale(&uniform); },
         rescale},
        {"turned below an unevenly scaled parent",
         [&](OrvMesh* m, OrvGizmo* p) {
             p->setScale(&uneven);
             m->setRotationEuler(0, 0, 45);
         },
         normalize},
    };
    for (const Case& c : cases) {
        // A new parent and mesh per case, so a scale set in one case never reaches the next.
        OrvGizmo* parent = gizmo("parent");
        OrvMesh* mesh = createNode<OrvMesh>(ORV_NODE_MESH, "box");
        mesh->createBox(2, 2, 2, 2, 2, 2);
        parent->attach(mesh);
        c.change(mesh, parent);
        // Update before the recorder is cleared so that only the render's calls are examined, with
        // the world matrix already built.
        mesh->update(0.016f);
        recorder.clear();
        mesh->render(0.016f);
        const std::vector<std::string> calls = recorder.texts();
        std::vector<std::string> switches;
        for (const std::string& call : calls) {
            // Only the two switch kinds are kept; an unscaled or only turned mesh must record
            // none, even when its parent is scaled in no way.
            if (call == "enable(6)" || call == "disable(6)" || call == "enable(7)" ||
                call == "disable(7)") {
                switches.push_back(call);
            }
        }
        EXPECT_EQ(switches, c.switches) << c.what;
        if (!c.switches.empty()) {
            // On right after the matrix, off after the last draw.
            ASSERT_GE(calls.size(), 3u);
            EXPECT_EQ(calls[2], c.switches[0]) << c.what;
            // The switch must be the very last recorded call, so nothing is drawn after normal
            // scaling is turned off.
            EXPECT_EQ(calls.back(), c.switches[1]) << c.what;
        }
    }
}
