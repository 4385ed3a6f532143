// Textures on the recording renderer: the texture manager registers its
// creator only when first used, loads a file once for every material that
// names it and destroys the texture once the last material lets go; a
// textured material binds and unbinds around each range it draws, an
// untextured one makes no texture call at all; units beyond the renderer's
// are refused with a WARNING line.
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "orv_engine_test.h"
#include "orv_test_images.h"
#include "orvane.h"

namespace {

// RGBA colours of the checker squares, opaque white and opaque black; SetUp and the tests that
// write their own pictures use both.
const uint8_t kWhite[4] = {255, 255, 255, 255};
const uint8_t kBlack[4] = {0, 0, 0, 255};

// Every test starts with an 8 x 8 checker PNG already on disk in the log's folder. It also starts
// with the tracked block count taken after the base fixture's own setup, so later checks compare
// against that count and not against zero.
class TextureMgrTest : public OrvEngineTest {
  protected:
    void SetUp() override {
        OrvEngineTest::SetUp();
        baseline = OrvMemoryAllocator::trackedBlockCount();
        checkerPath = log.dir() + "/checker.png";
        // The picture is 8 x 8 pixels with 2-pixel squares. The assertion ends the test at once if
        // the file cannot be written, so no test runs against a missing checker.
        ASSERT_TRUE(orvWriteFile(
            checkerPath, orvEncodePngRgba(8, 8, orvCheckerPixels(8, 8, 2, kWhite, kBlack))));
    }

    // The material manager hands back the material of that name. Tests give each case its own name
    // so that no case picks up another's material or texture slots.
    OrvMaterial* material(const char* name) {
        return OrvMaterialMgr::getInstance()->getMaterial(name);
    }

    // Clearing the render state's materials first leaves m as the box's only material, so every
    // range the box draws uses m. One update step runs before the caller renders.
    OrvMesh* boxWith(OrvMaterial* m) {
        OrvMesh* box = static_cast<OrvMesh*>(nodes->createNode(ORV_NODE_MESH, "box"));
        box->createBox(10, 10, 10, 2, 2, 2);
        box->getRenderState()->clearMaterials();
        box->setMaterial(m, 0, -1);
        box->update(0.016f);
        return box;
    }

    // Counts log lines equal to text in full. A line with other numbers or a longer path does not
    // count, which lets the tests tell the unit-range messages apart.
    int messages(const std::string& text) const {
        int count = 0;
        for (const std::string& m : log.messages()) {
            count += m == text ? 1 : 0;
        }
        return count;
    }

    // A reference to the base fixture's recorder, the renderer that logs each call with a name and
    // a text.
    OrvRecordingRenderer& renderer = recorder;
    OrvSceneNodeMgr* nodes = OrvSceneNodeMgr::getInstance();
    size_t baseline = 0;
    std::string checkerPath;
};

// The texture type can be created only after the texture manager has been used once. Before that,
// createNode returns null and no registration line appears; after the first getTexture there is
// exactly one.
TEST_F(TextureMgrTest, CreatorIsRegisteredAtFirstUseAndUnregisteredAtTerminate) {
    EXPECT_EQ(nodes->createNode(ORV_NODE_TEXTURE, "early"), nullptr);
    EXPECT_EQ(messages("OrvSceneNodeMgr::registerCreator(): ORV_NODE_TEXTURE registered ok."), 0);
    OrvTexture* texture = OrvTextureMgr::getInstance()->getTexture(checkerPath.c_str());
    ASSERT_NE(texture, nullptr);
    EXPECT_STREQ(texture->getTypeName(), ORV_NODE_TEXTURE);
    EXPECT_EQ(texture->isKindOf(ORV_KIND_TEXTURE), 1);
    EXPECT_EQ(messages("OrvSceneNodeMgr::registerCreator(): ORV_NODE_TEXTURE registered ok."), 1);
    // Shutting the manager down destroys its texture node and unregisters the creator. The tracked
    // block count must then fall back to the value saved in SetUp.
    OrvTextureMgr::shutdown();
    EXPECT_EQ(nodes->isNode(texture), 0);
    EXPECT_EQ(messages("OrvSceneNodeMgr::unregisterCreator(): ORV_NODE_TEXTURE unregistered ok."),
              1);
    EXPECT_EQ(OrvMemoryAllocator::trackedBlockCount(), baseline);
}

// Two materials naming the same path, on units 0 and 1, get the same node. That node counts two
// users, and the manager lists it once.
TEST_F(TextureMgrTest, SharedTextureIsLoadedOnceAndReleasedOnceWhenTheLastMaterialLetsGo) {
    OrvMaterial* first = material("first");
    OrvMaterial* second = material("second");
    ASSERT_EQ(first->setTexture(0, checkerPath.c_str()), 0);
    ASSERT_EQ(second->setTexture(1, checkerPath.c_str()), 0);
    OrvTexture* shared = first->getTexture(0);
    ASSERT_EQ(second->getTexture(1), shared);
    EXPECT_EQ(shared->getUserCount(), 2);
    EXPECT_EQ(OrvTextureMgr::getInstance()->getCount(), 1);

    // The renderer texture is created when a material binds. The second bind reuses the shared
    // node's upload, so there is one createTexture after both binds.
    first->bindTextures();
    second->bindTextures();
    EXPECT_EQ(renderer.count("createTexture"), 1);

    // Releasing first's slot leaves one user, so the node and its renderer texture stay.
    // Destroying the second material drops the last user: the node goes, destroyTexture is
    // recorded once, and the manager is empty.
    first->setTexture(0, static_cast<OrvTexture*>(nullptr));
    EXPECT_EQ(nodes->isNode(shared), 1);
    EXPECT_EQ(renderer.count("destroyTexture"), 0);
    nodes->destroyNode(second);
    EXPECT_EQ(nodes->isNode(shared), 0);
    EXPECT_EQ(renderer.count("destroyTexture"), 1);
    EXPECT_EQ(OrvTextureMgr::getInstance()->getCount(), 0);
}

TEST_F(TextureMgrTest, TexturedRangeBindsAndUnbindsAroundItsDraw) {
    OrvMaterial* textured = material("textured");
    ASSERT_EQ(textured->setTexture(0, checkerPath.c_str()), 0);
    OrvMesh* box = boxWith(textured);
    // Clearing the recorder drops the calls made while the box was built, so only the two renders
    // are compared.
    renderer.clear();
    box->render(0.016f);
    box->render(0.016f);
    std::vector<std::string> names = renderer.names();
    std::vector<std::string> textureCalls;
    for (const std::string& name : names) {
        // The substring "exture" matches createTexture, bindTexture and destroyTexture whatever
        // letter comes before it. drawElements is kept so that the binds can be seen around each
        // draw.
        if (name.find("exture") != std::string::npos || name == "drawElements") {
            textureCalls.push_back(name);
        }
    }
    // The first render creates the texture, binds it, draws and unbinds. The second render only
    // binds, draws and unbinds, because the texture was already made.
    EXPECT_EQ(textureCalls, (std::vector<std::string>{"createTexture", "bindTexture",
                                                      "drawElements", "bindTexture", "bindTexture",
                                                      "drawElements", "bindTexture"}));
    // The unbind is a bind of null on unit 0.
    EXPECT_EQ(renderer.last("bindTexture")->text, "bindTexture(null, 0)");
}

TEST_F(TextureMgrTest, UntexturedMeshMakesNoTextureCall) {
    OrvMesh* box = boxWith(material("plain"));
    renderer.clear();
    box->render(0.016f);
    // With no texture in any slot, no recorded call name may contain "exture". The call's text is
    // printed for any that does.
    for (const OrvRecordedCall& call : renderer.calls) {
        EXPECT_EQ(call.name.find("exture"), std::string::npos) << call.text;
    }
}

// With 2 renderer units only 0 and 1 are accepted. Raised to 16, the limit the material reports is
// still 0 to 7, so unit 8 is refused either way.
TEST_F(TextureMgrTest, UnitsBeyondTheRenderersAreRefused) {
    renderer.textureUnits = 2;
    OrvMaterial* m = material("m");
    OrvTexture* texture = OrvTextureMgr::getInstance()->getTexture(checkerPath.c_str());
    EXPECT_EQ(m->setTexture(1, texture), 0);
    EXPECT_EQ(m->setTexture(2, texture), -1);
    // The path form refuses a negative unit just as the pointer form refuses unit 2.
    EXPECT_EQ(m->setTexture(-1, checkerPath.c_str()), -1);
    renderer.textureUnits = 16;
    EXPECT_EQ(m->setTexture(8, texture), -1);
    EXPECT_EQ(m->getTexture(2), nullptr);
    // The manager's own getTexture adds no user, and the refused calls add none either. Only the
    // set on unit 1 counts.
    EXPECT_EQ(texture->getUserCount(), 1);
    EXPECT_EQ(messages("OrvMaterial::setTexture(): material m: unit 2 is outside 0 to 1."), 1);
    EXPECT_EQ(messages("OrvMaterial::setTexture(): material m: unit -1 is outside 0 to 1."), 1);
    EXPECT_EQ(messages("OrvMaterial::setTexture(): material m: unit 8 is outside 0 to 7."), 1);
}

// A path that cannot be opened returns -1 and leaves slot 0 empty. It adds no scene node and logs
// one loader line naming the file and the system error text. A box drawn with the material then
// draws once with no bind.
TEST_F(TextureMgrTest, FileThatCannotBeLoadedLeavesTheMaterialUntextured) {
    OrvMaterial* m = material("m");
    const int nodeCount = nodes->getNodeCount();
    const std::string missing = log.dir() + "/missing.png";
    EXPECT_EQ(m->setTexture(0, missing.c_str()), -1);
    EXPECT_EQ(m->getTexture(0), nullptr);
    EXPECT_EQ(nodes->getNodeCount(), nodeCount);
    EXPECT_EQ(messages("OrvImageLoader::load(): " + missing +
                       ": cannot open the file (No such file or directory)."),
              1);
    OrvMesh* box = boxWith(m);
    renderer.clear();
    box->render(0.016f);
    EXPECT_EQ(renderer.count("bindTexture"), 0);
    EXPECT_EQ(renderer.count("drawElements"), 1);
}

// Two paths alike in the 127 characters a node's name holds are still two
// files: each material draws with its own picture.
TEST_F(TextureMgrTest, PathsThatDifferPastANodesNameAreTwoTextures) {
    // The folder name alone is 130 characters, so "…/a.png" and "…/b.png" agree in more than the
    // 127 characters a node name keeps.
    const std::string folder = log.dir() + "/" + std::string(130, 'd');
    ASSERT_TRUE(std::filesystem::create_directory(folder));
    const std::string small = folder + "/a.png";
    const std::string large = folder + "/b.png";
    // This guards the premise: the full path must be longer than a node name can hold.
    ASSERT_GT(small.size(), static_cast<size_t>(OrvSceneNode::kNameSize));
    ASSERT_TRUE(
        orvWriteFile(small, orvEncodePngRgba(2, 2, orvCheckerPixels(2, 2, 1, kWhite, kBlack))));
    ASSERT_TRUE(
        orvWriteFile(large, orvEncodePngRgba(4, 4, orvCheckerPixels(4, 4, 1, kWhite, kBlack))));
    OrvMaterial* first = material("first");
    OrvMaterial* second = material("second");
    ASSERT_EQ(first->setTexture(0, small.c_str()), 0);
    ASSERT_EQ(second->setTexture(0, large.c_str()), 0);
    ASSERT_NE(first->getTexture(0), second->getTexture(0));
    first->bindTextures();
    second->bindTextures();
    // Widths 2 and 4 show that each material carries its own file's pixels. The texture data is
    // read after bindTextures.
    EXPECT_EQ(first->getTexture(0)->getTextureData()->width, 2);
    EXPECT_EQ(second->getTexture(0)->getTextureData()->width, 4);
    OrvTextureMgr* textures = OrvTextureMgr::getInstance();
    EXPECT_EQ(textures->findByName(small.c_str()), first->getTexture(0));
    EXPECT_EQ(textures->findByName(large.c_str()), second->getTexture(0));
    // The path cut to kNameSize - 1 characters, which is all a node name holds, finds nothing.
    // Lookup therefore goes by the full path, not by a truncated name.
    EXPECT_EQ(textures->findByName(small.substr(0, OrvSceneNode::kNameSize - 1).c_str()), nullptr);
    // Asking again for an already-loaded path returns the existing node and does not load a second
    // copy.
    EXPECT_EQ(textures->getTexture(large.c_str()), second->getTexture(0));
}

// A texture destroyed behind the manager's back is no longer listed, so the
// manager never hands out or destroys a deleted node.
TEST_F(TextureMgrTest, TextureDestroyedDirectlyLeavesTheManagersList) {
    OrvTexture* texture = OrvTextureMgr::getInstance()->getTexture(checkerPath.c_str());
    ASSERT_NE(texture, nullptr);
    // The texture is destroyed through the node manager, bypassing the texture manager.
    nodes->destroyNode(texture);
    EXPECT_EQ(OrvTextureMgr::getInstance()->getCount(), 0);
    EXPECT_EQ(OrvTextureMgr::getInstance()->findByName(checkerPath.c_str()), nullptr);
}

// A texture destroyed while materials still hold it leaves their slots: they
// draw untextured, and neither drawing nor destroying them later touches the
// freed texture.
TEST_F(TextureMgrTest, TextureDestroyedUnderItsMaterialsLeavesTheirSlots) {
    // Each case empties the slots of both materials that share one texture, in a different way:
    // through the node manager, or through the texture manager destroying every texture.
    struct Case {
        const char* label;
        void (*destroy)(OrvTexture*);
    };
    const Case cases[] = {
        {"by the node manager",
         [](OrvTexture* texture) { OrvSceneNodeMgr::getInstance()->destroyNode(texture); }},
        {"with all textures",
         [](OrvTexture*) { OrvTextureMgr::getInstance()->destroyAllTextures(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // The label is folded into the material names so that the second case gets fresh
        // materials, not the first case's.
        OrvMaterial* first = material((std::string(c.label) + " first").c_str());
        OrvMaterial* second = material((std::string(c.label) + " second").c_str());
        ASSERT_EQ(first->setTexture(0, checkerPath.c_str()), 0);
        ASSERT_EQ(second->setTexture(1, checkerPath.c_str()), 0);
        // first->getTexture(0) is the shared node, so destroying it must empty first's unit 0 and
        // second's unit 1 together.
        c.destroy(first->getTexture(0));
        EXPECT_EQ(first->getTexture(0), nullptr);
        EXPECT_EQ(second->getTexture(1), nullptr);
        OrvMesh* box = boxWith(first);
        renderer.clear();
        box->render(0.016f);
        EXPECT_EQ(renderer.count("bindTexture"), 0);
        // Destroying the box and both materials after their texture is gone must not reach the
        // freed node.
        nodes->destroyNode(box);
        nodes->destroyNode(first);
        nodes->destroyNode(second);
    }
}

// A material walks only up to its highest filled slot when it draws, so
// every way a slot is filled or emptied must leave the binds and unbinds of
// exactly the slots still filled, the last slot included.
TEST_F(TextureMgrTest, EverySlotChangeKeepsTheBindsOfTheFilledSlots) {
    const std::string otherPath = log.dir() + "/other.png";
    // A second file, so that a and b are two different textures.
    ASSERT_TRUE(
        orvWriteFile(otherPath, orvEncodePngRgba(2, 2, orvCheckerPixels(2, 2, 1, kWhite, kBlack))));
    struct Case {
        const char* label;
        void (*change)(OrvMaterial*, OrvTexture* a, OrvTexture* b);
        // The expected bindTexture texts in call order. Each text names the texture by the name
        // set below and gives the unit, with null for an unbind.
        std::vector<std::string> binds;
    };
    const Case cases[] = {
        {"set in the last slot",
         [](OrvMaterial* m, OrvTexture* a, OrvTexture*) { m->setTexture(7, a); },
         {"bindTexture(a, 7)", "bindTexture(null, 7)"}},
        {"set below and above",
         [](OrvMaterial* m, OrvTexture* a, OrvTexture* b) {
             // The higher slot is filled before the lower one, yet the binds still come out in
             // unit order, 2 before 5.
             m->setTexture(5, b);
             m->setTexture(2, a);
         },
         {"bindTexture(a, 2)", "bindTexture(b, 5)", "bindTexture(null, 2)",
          "bindTexture(null, 5)"}},
        {"replaced",
         [](OrvMaterial* m, OrvTexture* a, OrvTexture* b) {
             m->setTexture(5, a);
             // Replacing a with b in slot 5 leaves only b's bind and unbind.
             m->setTexture(5, b);
         },
         {"bindTexture(b, 5)", "bindTexture(null, 5)"}},
        {"highest slot cleared",
         [](OrvMaterial* m, OrvTexture* a, OrvTexture* b) {
             m->setTexture(2, a);
             m->setTexture(6, b);
             // Clearing slot 6, the highest, must bring the walk back down to slot 2.
             m->setTexture(6, static_cast<OrvTexture*>(nullptr));
         },
         {"bindTexture(a, 2)", "bindTexture(null, 2)"}},
        {"only slot cleared",
         [](OrvMaterial* m, OrvTexture* a, OrvTexture*) {
             m->setTexture(3, a);
             // Emptying the only filled slot leaves nothing to bind.
             m->setTexture(3, static_cast<OrvTexture*>(nullptr));
         },
         {}},
        {"texture in the highest slot destroyed",
         [](OrvMaterial* m, OrvTexture* a, OrvTexture* b) {
             m->setTexture(1, a);
             m->setTexture(4, b);
             // Destroying b empties slot 4, so only slot 1 is bound.
             OrvSceneNodeMgr::getInstance()->destroyNode(b);
         },
         {"bindTexture(a, 1)", "bindTexture(null, 1)"}},
        {"texture of every slot destroyed",
         [](OrvMaterial* m, OrvTexture* a, OrvTexture*) {
             m->setTexture(0, a);
             // The same texture sits in two slots, and destroying it empties both.
             m->setTexture(6, a);
             OrvSceneNodeMgr::getInstance()->destroyNode(a);
         },
         {}},
        {"material reset",
         [](OrvMaterial* m, OrvTexture* a, OrvTexture*) {
             m->setTexture(4, a);
             // The expected binds show that reset leaves slot 4's texture in place.
             m->reset();
         },
         {"bindTexture(a, 4)", "bindTexture(null, 4)"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        OrvTextureMgr* textures = OrvTextureMgr::getInstance();
        // The textures are fetched afresh in each case, because the previous case ended with
        // destroyAllTextures.
        OrvTexture* a = textures->getTexture(checkerPath.c_str());
        OrvTexture* b = textures->getTexture(otherPath.c_str());
        ASSERT_NE(a, nullptr);
        ASSERT_NE(b, nullptr);
        // Renaming the nodes makes the recorded bind texts read a and b instead of the long file
        // paths.
        a->setName("a");
        b->setName("b");
        OrvMaterial* m = material(c.label);
        c.change(m, a, b);
        OrvMesh* box = boxWith(m);
        renderer.clear();
        box->render(0.016f);
        std::vector<std::string> binds;
        for (const OrvRecordedCall& call : renderer.calls) {
            if (call.name == "bindTexture") {
                binds.push_back(call.text);
            }
        }
        EXPECT_EQ(binds, c.binds);
        nodes->destroyNode(box);
        nodes->destroyNode(m);
        // Destroying every texture makes the next case load a and b again, on a clean list.
        textures->destroyAllTextures();
    }
}

}  // namespace
