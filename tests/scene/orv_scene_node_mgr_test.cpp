/*
 * Tests of the scene node manager singleton: making nodes through registered creators, the names,
 * tags and debug lines that creation and destruction write, repeated and foreign destroys, and
 * teardown in creation order. Further tests cover how init and terminate drop creators and how
 * registrations that cannot work are refused. The fixture provides manager, plainCreator, the
 * plain and named test types and log capture. Calling clearLog just before an action leaves
 * logLines holding only that action's lines.
 */
#include <algorithm>
#include <string>
#include <vector>

#include "scene_test_support.h"

namespace {

using SceneNodeMgrTest = NodeManagerTest;

// Stands for a creator whose node allocation failed.
class FailingCreator : public OrvSceneNodeCreator {
  public:
    // Its type name lets registration succeed, but createNode on its type must still give null and
    // write no line.
    OrvSceneNode* createNode() override { return nullptr; }
    const char* getTypeName() const override { return "TEST_NODE_FAILING"; }
};

// Its null type name is what registerCreator refuses with a warning.
class NamelessCreator : public OrvSceneNodeCreator {
  public:
    OrvSceneNode* createNode() override { return nullptr; }
    const char* getTypeName() const override { return nullptr; }
};

// The exact debug line createNode writes for each node it makes.
std::string created(const OrvSceneNode* node) {
    return debugLine("OrvSceneNodeMgr::createNode(): " + nodeText(node) + " created ok.");
}

// A return of 0 from _track_heap_free shows the allocator keeps no record of the singleton, so the
// singleton never appears among leaks.
TEST_F(SceneNodeMgrTest, GetInstanceReturnsOneManagerOutsideTheLeakReport) {
    EXPECT_EQ(OrvSceneNodeMgr::getInstance(), manager);
    // Untracked already, so there is no record left to take out.
    EXPECT_EQ(OrvMemoryAllocator::_track_heap_free(manager, nullptr, 0), 0);
}

// A null name falls back to the type's word followed by the node id, for example "node_" plus the
// id for the plain type. Every node gets the tag "OSNM" and exactly one creation line.
TEST_F(SceneNodeMgrTest, CreateNodeNamesTagsAndListsTheNode) {
    struct Case {
        const char* typeName;
        const char* name;
        std::string defaultWord;  // used when name is null
    };
    const Case cases[] = {{kPlainType, "light1", ""},
                          {kPlainType, nullptr, "node_"},
                          {kNamedType, "lamp", ""},
                          {kNamedType, nullptr, "named_"}};
    for (const Case& c : cases) {
        int count = manager->getNodeCount();
        clearLog();
        OrvSceneNode* node = manager->createNode(c.typeName, c.name);

        ASSERT_NE(node, nullptr);
        std::string name = c.name ? c.name : c.defaultWord + std::to_string(node->getId());
        EXPECT_EQ(std::string(node->getName()), name);
        EXPECT_STREQ(node->getTypeName(), c.typeName);
        EXPECT_STREQ(node->getTag(), "OSNM");
        EXPECT_EQ(manager->getNodeCount(), count + 1);
        EXPECT_EQ(manager->isNode(node), 1);
        EXPECT_EQ(logLines(), std::vector<std::string>{created(node)});
    }
}

// NamedNode counts its setName calls. The constructor's default name counts once, and an explicit
// name adds a second call. An unnamed node is left with its default name.
TEST_F(SceneNodeMgrTest, TheVirtualSetNameRunsOnlyForAGivenName) {
    auto* named = static_cast<NamedNode*>(manager->createNode(kNamedType, "lamp"));
    auto* unnamed = static_cast<NamedNode*>(manager->createNode(kNamedType, nullptr));

    // One call comes from the constructor's default name.
    EXPECT_EQ(named->setNameCalls, 2);
    EXPECT_EQ(named->recordName, "lamp");
    EXPECT_EQ(unnamed->setNameCalls, 1);
    EXPECT_EQ(unnamed->recordName, unnamed->getName());
}

// A null type, an unknown type, a type whose creator was removed, and a creator that returns null
// all give null. The node count stays 0 and the log stays empty.
TEST_F(SceneNodeMgrTest, CreateNodeRefusesTypesWithoutACreatorSilently) {
    FailingCreator failing;
    manager->registerCreator(&failing);
    manager->unregisterCreator(kNamedType);
    clearLog();

    const char* typeNames[] = {nullptr, "TEST_NODE_UNKNOWN", kNamedType, "TEST_NODE_FAILING"};
    for (const char* typeName : typeNames) {
        EXPECT_EQ(manager->createNode(typeName, "x"), nullptr) << (typeName ? typeName : "null");
    }
    EXPECT_EQ(manager->getNodeCount(), 0);
    EXPECT_TRUE(logLines().empty());
}

// The second destroy finds no node: it writes no line and frees no tracked block.
TEST_F(SceneNodeMgrTest, DestroyNodeTwiceDeletesOnce) {
    OrvSceneNode* node = manager->createNode(kPlainType, "once");
    const std::vector<std::string> expected = {
        debugLine("OrvSceneNodeMgr::destroyNode(): " + nodeText(node) + " destroyed ok.")};
    size_t blocks = OrvMemoryAllocator::trackedBlockCount();
    clearLog();

    manager->destroyNode(node);
    size_t blocksAfterFirst = OrvMemoryAllocator::trackedBlockCount();
    manager->destroyNode(node);

    EXPECT_EQ(logLines(), expected);
    // The node, its two kind records with their list entries, its entry in
    // the manager's list, and the manager's index of list entries, which an
    // idle manager does not keep.
    EXPECT_EQ(blocksAfterFirst, blocks - 7);
    EXPECT_EQ(OrvMemoryAllocator::trackedBlockCount(), blocksAfterFirst);
    EXPECT_EQ(manager->getNodeCount(), 0);
}

// The stack node was never listed, so isNode answers 0 and destroyNode leaves it alone with no log
// line.
TEST_F(SceneNodeMgrTest, DestroyNodeIgnoresNodesItDoesNotHold) {
    PlainNode stranger;
    manager->destroyNode(nullptr);
    manager->destroyNode(&stranger);

    EXPECT_EQ(manager->isNode(nullptr), 0);
    EXPECT_EQ(manager->isNode(&stranger), 0);
    EXPECT_TRUE(logLines().empty());
}

// One line is written per node, in creation order. A second call on an empty manager writes
// nothing.
TEST_F(SceneNodeMgrTest, KillAllNodesDeletesInCreationOrder) {
    std::vector<std::string> expected;
    for (const char* name : {"first", "second", "third"}) {
        OrvSceneNode* node = manager->createNode(kPlainType, name);
        expected.push_back(
            debugLine("OrvSceneNodeMgr::killAllNodes(): " + nodeText(node) + " destroyed ok."));
    }
    clearLog();

    manager->killAllNodes();
    EXPECT_EQ(logLines(), expected);
    EXPECT_EQ(manager->getNodeCount(), 0);

    clearLog();
    manager->killAllNodes();
    EXPECT_TRUE(logLines().empty());
}

// init kills the nodes, terminates and starts again; creators are dropped, so the plain type needs
// registering anew before createNode works.
TEST_F(SceneNodeMgrTest, InitDeletesNodesAndDropsCreators) {
    OrvSceneNode* first = manager->createNode(kPlainType, nullptr);
    OrvSceneNode* second = manager->createNode(kNamedType, nullptr);
    const std::vector<std::string> expected = {
        debugLine("OrvSceneNodeMgr::killAllNodes(): " + nodeText(first) + " destroyed ok."),
        debugLine("OrvSceneNodeMgr::killAllNodes(): " + nodeText(second) + " destroyed ok."),
        debugLine("OrvSceneNodeMgr::terminate(): ok."), debugLine("OrvSceneNodeMgr::init(): ok.")};
    clearLog();

    manager->init();

    EXPECT_EQ(logLines(), expected);
    EXPECT_EQ(manager->getNodeCount(), 0);
    EXPECT_EQ(manager->createNode(kPlainType, nullptr), nullptr);
    manager->registerCreator(&plainCreator);
    EXPECT_NE(manager->createNode(kPlainType, nullptr), nullptr);
}

// Unregistering a type that was never registered still logs "unregistered ok", word for word.
TEST_F(SceneNodeMgrTest, CreatorLinesAreWrittenWordForWord) {
    manager->unregisterCreator(kPlainType);
    manager->unregisterCreator("TEST_NODE_NEVER_REGISTERED");
    manager->registerCreator(&plainCreator);

    const std::vector<std::string> expected = {
        debugLine("OrvSceneNodeMgr::unregisterCreator(): TEST_NODE_PLAIN unregistered ok."),
        debugLine("OrvSceneNodeMgr::unregisterCreator(): TEST_NODE_NEVER_REGISTERED "
                  "unregistered ok."),
        debugLine("OrvSceneNodeMgr::registerCreator(): TEST_NODE_PLAIN registered ok.")};
    EXPECT_EQ(logLines(), expected);
}

// At NORMAL level the debug lines of create, destroy, unregister and init are all filtered out.
TEST_F(SceneNodeMgrTest, DebugLinesStayOutOfTheLogAtTheDefaultLevel) {
    OrvLog::getInstance()->setLevel(OrvLog::NORMAL);
    manager->destroyNode(manager->createNode(kPlainType, nullptr));
    manager->unregisterCreator(kPlainType);
    manager->init();
    EXPECT_TRUE(logLines().empty());
}

// A null creator is refused silently. A second creator for a taken type, the same creator again,
// or a creator without a name is each refused with one warning.
TEST_F(SceneNodeMgrTest, RegistrationsThatCannotWorkAreRefusedWithAWarning) {
    TestCreator<NamedNode> secondPlain{kPlainType};
    NamelessCreator nameless;
    struct Case {
        OrvSceneNodeCreator* creator;
        std::vector<std::string> lines;
    };
    const Case cases[] = {
        {nullptr, {}},
        {&secondPlain,
         {warningLine("OrvSceneNodeMgr::registerCreator(): TEST_NODE_PLAIN already registered, "
                      "creator refused.")}},
        {&plainCreator,
         {warningLine("OrvSceneNodeMgr::registerCreator(): TEST_NODE_PLAIN already registered, "
                      "creator refused.")}},
        {&nameless,
         {warningLine("OrvSceneNodeMgr::registerCreator(): creator without type name refused.")}},
    };
    for (const Case& c : cases) {
        clearLog();
        manager->registerCreator(c.creator);
        EXPECT_EQ(logLines(), c.lines);
    }
    // The first creator still serves its type string.
    EXPECT_EQ(manager->createNode(kPlainType, nullptr)->getTypeId(), kPlainKind);
}

// create<Class> makes a node of the class's own type string, cast to the
// class; anything else gives null and leaves no node behind.
TEST_F(SceneNodeMgrTest, CreateForAClassGivesANodeOfThatClassOrNull) {
    // wrongLight claims ORV_NODE_LIGHT but makes PlainNode nodes, and so tests the type check in
    // create<OrvLight>. A mesh with no name gets "mesh_" plus its id.
    OrvCameraCreator cameraCreator;
    OrvMeshCreator meshCreator;
    TestCreator<PlainNode> wrongLight{ORV_NODE_LIGHT};
    manager->registerCreator(&cameraCreator);
    manager->registerCreator(&meshCreator);
    manager->registerCreator(&wrongLight);
    const int before = manager->getNodeCount();
    clearLog();

    OrvCamera* camera = manager->create<OrvCamera>("eye");
    OrvMesh* mesh = manager->create<OrvMesh>();
    ASSERT_NE(camera, nullptr);
    ASSERT_NE(mesh, nullptr);
    EXPECT_STREQ(camera->getName(), "eye");
    EXPECT_EQ(camera->getTypeId(), ORV_KIND_CAMERA);
    EXPECT_EQ(mesh->getTypeId(), ORV_KIND_MESH);
    EXPECT_EQ(std::string(mesh->getName()), "mesh_" + std::to_string(mesh->getId()));
    EXPECT_EQ(manager->getNodeCount(), before + 2);

    // No creator for the type string, and one that makes another type.
    EXPECT_EQ(manager->create<OrvGizmo>("none"), nullptr);
    clearLog();
    // The wrong node is made and then destroyed, so the count is unchanged. Debug lines may
    // surround the warning, so the check counts the warning rather than comparing the whole log.
    EXPECT_EQ(manager->create<OrvLight>("lamp"), nullptr);
    EXPECT_EQ(manager->getNodeCount(), before + 2);
    const std::vector<std::string> lines = logLines();
    const std::string warning = warningLine(
        "OrvSceneNodeMgr::create(): the creator of ORV_NODE_LIGHT made a node of type "
        "TEST_NODE_PLAIN; destroyed.");
    EXPECT_EQ(std::count(lines.begin(), lines.end(), warning), 1);
    // Later tests must not see these three creators.
    manager->unregisterCreator(ORV_NODE_CAMERA);
    manager->unregisterCreator(ORV_NODE_MESH);
    manager->unregisterCreator(ORV_NODE_LIGHT);
}

TEST_F(SceneNodeMgrTest, ATableWithoutRoomRefusesTheCreatorWithAWarning) {
    // A mode that gives the table no storage at all.
    manager->setMode(2);
    manager->registerCreator(&plainCreator);

    EXPECT_EQ(logLines(), std::vector<std::string>{
                              warningLine("OrvSceneNodeMgr::registerCreator(): TEST_NODE_PLAIN not "
                                          "registered.")});
    EXPECT_EQ(manager->createNode(kPlainType, nullptr), nullptr);
    // Put the chained mode back so later tests can register.
    manager->setMode(OrvHashTable::MODE_CHAINED);
}

// terminate drops every creator, and registering again afterwards must succeed.
TEST_F(SceneNodeMgrTest, CreatorsCanBeRegisteredAgainAfterTerminate) {
    // An engine stopped and started again in one process.
    manager->unregisterCreator(kPlainType);
    manager->terminate();
    manager->registerCreator(&plainCreator);

    EXPECT_NE(manager->createNode(kPlainType, nullptr), nullptr);
}

// Nodes left adopted, destroyed and still listed, plus removed creators, must all be freed by
// terminate. The dump at DETAILED_DEBUG must then print only its two markers and the no-leak line
// between them.
TEST_F(SceneNodeMgrTest, NothingIsLeftInTheLeakReportAfterTerminate) {
    auto* parent = static_cast<PlainNode*>(manager->createNode(kPlainType, "parent"));
    parent->adopt(manager->createNode(kNamedType, nullptr));
    manager->destroyNode(manager->createNode(kPlainType, nullptr));
    manager->unregisterCreator(kNamedType);
    manager->terminate();

    OrvLog::getInstance()->setLevel(OrvLog::DETAILED_DEBUG);
    clearLog();
    OrvMemoryAllocator::dumpMemoryLeaks();
    const char* prefix = "<**>[DETAILED_DEBUG]#OrvMemoryAllocator::dumpMemoryLeaks(): ";
    const std::vector<std::string> expected = {
        prefix + std::string("<----------------------- HEAP MEMORY LEAKS [START] "
                             "------------------------------>"),
        prefix + std::string("Yeah! No memory leak! Congratulations! You're a smart pointer "
                             "man ;)"),
        prefix + std::string("<----------------------- HEAP MEMORY LEAKS END "
                             "------------------------------>")};
    EXPECT_EQ(logLines(), expected);
}

}  // namespace
