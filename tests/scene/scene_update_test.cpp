// The scene's update in frames where nothing was marked passes over the
// engine's own meshes and gizmos. These tests mark objects every way a
// program or another object's update can, and check that the update takes
// up each mark in the same frame a call to every object would, and that a
// program's own subclass is called in every frame.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "orv_engine_test.h"
#include "orvane.h"

namespace {

constexpr float kFrameSeconds = 0.016f;
constexpr char kScriptedMeshType[] = "TEST_NODE_SCRIPTED_MESH";

// A program's own mesh class: its update may do anything, here what the
// test gives it, and counts its calls.
class ScriptedMesh : public OrvMesh {
  public:
    static constexpr const char* kTypeName = kScriptedMeshType;

    const char* getTypeName() const override { return kTypeName; }
    void update(float dt) override {
        OrvMesh::update(dt);
        ++updates;
        if (onUpdate) {
            onUpdate();
        }
    }

    int updates = 0;
    std::function<void()> onUpdate;
};

class ScriptedMeshCreator : public OrvSceneNodeCreator {
  public:
    OrvSceneNode* createNode() override { return ORV_NEW ScriptedMesh(); }
    const char* getTypeName() const override { return kScriptedMeshType; }
};

// A scene of, in this order: the root, a mesh "before", a gizmo "arm" with
// a mesh "hand" hanging 1 above it, the program's mesh "script" and a mesh
// "after". Every frame in the tests is an update after at least one update
// where nothing happened, so it starts quiet.
class SceneUpdateTest : public OrvEngineTest {
  public:
    SceneUpdateTest() : OrvEngineTest(OrvLog::NORMAL) {}

  protected:
    void SetUp() override {
        OrvEngineTest::SetUp();
        nodes->registerCreator(&scriptedCreator);
        scene = OrvSceneMgr::getInstance()->createScene("update");
        before = addBox("before");
        arm = nodes->create<OrvGizmo>("arm");
        scene->addObject(arm);
        hand = nodes->create<OrvMesh>("hand");
        hand->createBox(1.0f, 1.0f, 1.0f, 2, 2, 2);
        const OrvVector4 above{0.0f, 1.0f, 0.0f, 1.0f};
        hand->setPosition(&above);
        arm->attach(hand);
        script = nodes->create<ScriptedMesh>("script");
        scene->addObject(script);
        after = addBox("after");
        scene->update(kFrameSeconds);
        scene->update(kFrameSeconds);
        script->updates = 0;
    }
    void TearDown() override {
        OrvEngineTest::TearDown();
        nodes->unregisterCreator(kScriptedMeshType);
    }

  public:
    // Public for the cases' functions, which take the fixture as an argument.
    OrvMesh* addBox(const char* name) {
        OrvMesh* box = nodes->create<OrvMesh>(name);
        box->createBox(1.0f, 1.0f, 1.0f, 2, 2, 2);
        scene->addObject(box);
        return box;
    }
    static bool marked(OrvMesh* mesh) {
        return mesh->getFlag(ORV_FLAG_NORMALS_DIRTY) == 1 ||
               mesh->getFlag(ORV_FLAG_MATERIALS_DIRTY) == 1;
    }
    static void raise(OrvMesh* mesh) {
        mesh->setFlag(ORV_FLAG_NORMALS_DIRTY, 1);
        mesh->setFlag(ORV_FLAG_MATERIALS_DIRTY, 1);
    }
    static void moveTo(OrvSceneObject* object, float x) {
        const OrvVector4 at{x, 0.0f, 0.0f, 1.0f};
        object->setPosition(&at);
    }
    static float worldX(OrvSceneObject* object) { return object->getTransform()->matrix.m[12]; }
    static float worldY(OrvSceneObject* object) { return object->getTransform()->matrix.m[13]; }

    OrvSceneNodeMgr* nodes = OrvSceneNodeMgr::getInstance();
    ScriptedMeshCreator scriptedCreator;
    OrvScene* scene = nullptr;
    OrvMesh* before = nullptr;
    OrvGizmo* arm = nullptr;
    OrvMesh* hand = nullptr;
    ScriptedMesh* script = nullptr;
    OrvMesh* after = nullptr;
};

TEST_F(SceneUpdateTest, ProgramClassIsCalledInEveryFrame) {
    for (int frame = 1; frame <= 3; ++frame) {
        scene->update(kFrameSeconds);
        EXPECT_EQ(script->updates, frame);
    }
    for (OrvMesh* mesh : {before, hand, after}) {
        EXPECT_FALSE(marked(mesh)) << mesh->getName();
        EXPECT_FALSE(mesh->getTransform()->isDirty()) << mesh->getName();
    }
}

// Each case marks before the frame or from the program's update during it,
// then checks what that frame's update left.
TEST_F(SceneUpdateTest, EveryMarkIsTakenUpWhenACallToEveryObjectWould) {
    struct Case {
        const char* what;
        std::function<void(SceneUpdateTest&)> mark;
        std::function<void(SceneUpdateTest&)> check;
    };
    const Case cases[] = {
        {"flags raised before the frame", [](SceneUpdateTest& t) { raise(t.after); },
         [](SceneUpdateTest& t) { EXPECT_FALSE(marked(t.after)); }},
        {"the arm moved", [](SceneUpdateTest& t) { moveTo(t.arm, 5.0f); },
         [](SceneUpdateTest& t) { EXPECT_EQ(worldX(t.hand), 5.0f); }},
        // The dirty bit written directly, as a program may, instead of
        // through a setter: nothing queues the transform.
        {"the arm marked by hand",
         [](SceneUpdateTest& t) {
             t.arm->getTransform()->localPosition.x = 7.0f;
             t.arm->getTransform()->flags |= OrvSceneObjectTransform::kDirty;
         },
         [](SceneUpdateTest& t) {
             EXPECT_EQ(worldX(t.hand), 7.0f);
             EXPECT_EQ(worldY(t.hand), 1.0f);
         }},
        {"the program raises the flags of a mesh after it",
         [](SceneUpdateTest& t) { t.script->onUpdate = [&t] { raise(t.after); }; },
         [](SceneUpdateTest& t) { EXPECT_FALSE(marked(t.after)); }},
        {"the program moves a mesh after it",
         [](SceneUpdateTest& t) { t.script->onUpdate = [&t] { moveTo(t.after, 3.0f); }; },
         [](SceneUpdateTest& t) {
             EXPECT_FALSE(t.after->getTransform()->isDirty());
             EXPECT_EQ(worldX(t.after), 3.0f);
         }},
        // Taken up by the next object's update, as a walk calling every
        // object would: any update rebuilds every transform marked.
        {"the program moves a mesh before it",
         [](SceneUpdateTest& t) { t.script->onUpdate = [&t] { moveTo(t.before, 3.0f); }; },
         [](SceneUpdateTest& t) {
             EXPECT_FALSE(t.before->getTransform()->isDirty());
             EXPECT_EQ(worldX(t.before), 3.0f);
         }},
        {"the program adds a mesh with its flags raised",
         [](SceneUpdateTest& t) {
             t.script->onUpdate = [&t] {
                 t.script->onUpdate = nullptr;
                 raise(t.addBox("added"));
             };
         },
         [](SceneUpdateTest& t) {
             OrvLinkedListNode* last = t.scene->getObjects()->getTail();
             EXPECT_FALSE(marked(static_cast<OrvMesh*>(last->data)));
             EXPECT_FALSE(marked(t.after));
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.mark(*this);
        scene->update(kFrameSeconds);
        c.check(*this);
        script->onUpdate = nullptr;
        for (OrvMesh* mesh : {before, hand, after}) {
            EXPECT_FALSE(marked(mesh)) << mesh->getName();
            EXPECT_FALSE(mesh->getTransform()->isDirty()) << mesh->getName();
        }
        scene->update(kFrameSeconds);
    }
}

// A mesh updated before the program's update raised its flags keeps them
// until the next frame, as it would if every object were called; the next
// frame must then not pass over it.
TEST_F(SceneUpdateTest, FlagsRaisedOnAnEarlierMeshAreTakenUpNextFrame) {
    script->onUpdate = [this] {
        script->onUpdate = nullptr;
        raise(before);
    };
    scene->update(kFrameSeconds);
    EXPECT_TRUE(marked(before));
    scene->update(kFrameSeconds);
    EXPECT_FALSE(marked(before));
}

// Flags raised while the mesh stood in no scene, with quiet frames between:
// the first update after it joins must call it.
TEST_F(SceneUpdateTest, MeshAddedWithOldFlagsIsCalled) {
    OrvMesh* late = nodes->create<OrvMesh>("late");
    late->createBox(1.0f, 1.0f, 1.0f, 2, 2, 2);
    raise(late);
    scene->update(kFrameSeconds);
    scene->update(kFrameSeconds);
    scene->addObject(late);
    scene->update(kFrameSeconds);
    EXPECT_FALSE(marked(late));
}

}  // namespace
