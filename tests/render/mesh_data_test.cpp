/*
 * Checks the OrvMeshData record on its own: what reset sets, which option indices setOption
 * stores, how allocVertices and allocFaces fill their arrays and pick 16- or 32-bit indices, how
 * bad counts are refused, and what releaseArrays keeps. The fixture builds each record the same
 * way (allocate, reset, then name it) and tears it down by releasing its arrays before deleting
 * it. It then compares the allocator's tracked block count with the count taken before the record
 * existed, so every test doubles as a leak check.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "core/orv_memory_allocator.h"
#include "render/orv_mesh_data.h"
#include "orv_test_log.h"

namespace {

// A record as its owner makes it: zero-filled by the allocator, then reset.
class MeshDataTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // Taken before the record is allocated, so after the delete the count must come back
        // exactly; any array a test leaves behind shows up as a difference.
        blocksBefore = OrvMemoryAllocator::trackedBlockCount();
        mesh = ORV_NEW OrvMeshData();
        mesh->reset();
        // The name goes in after reset because reset empties it, as the first test checks; the
        // refusal warnings below quote it as "mesh [box]".
        std::snprintf(mesh->name, sizeof(mesh->name), "%s", "box");
    }
    void TearDown() override {
        // Tests may end with arrays still allocated; they are given back here so the comparison
        // below covers the arrays as well as the record.
        mesh->releaseArrays();
        ORV_DELETE(mesh);
        EXPECT_EQ(OrvMemoryAllocator::trackedBlockCount(), blocksBefore) << "arrays leaked";
    }

    // At DEBUG level the log keeps the refusal warnings that the bad-count test looks for with
    // log.contains.
    OrvTestLog log{OrvLog::DEBUG};
    size_t blocksBefore = 0;
    OrvMeshData* mesh = nullptr;
};

TEST_F(MeshDataTest, ResetSetsTheDrawOptionsAndLeavesTheBuiltFlag) {
    // Set before the second reset to show what it touches: the built flag keeps its 1 while both
    // kinds of buffer ids go back to 0.
    mesh->options[OrvMeshData::displayListBuilt] = 1;
    mesh->vertexBufferIds[3] = 9;
    mesh->indexBufferId = 4;
    mesh->reset();

    const int expected[OrvMeshData::kOptionCount] = {1, 1, 1, 1, 0, 0, 1, 1, 1, 0};
    for (int i = 0; i < OrvMeshData::kOptionCount; ++i) {
        EXPECT_EQ(mesh->options[i], expected[i]) << "option " << i;
    }
    // A fresh record has no index arrays and defaults to the 32-bit format.
    EXPECT_EQ(mesh->indexFormat, OrvMeshData::INDICES_32);
    EXPECT_EQ(mesh->indices16, nullptr);
    EXPECT_EQ(mesh->indices32, nullptr);
    EXPECT_EQ(mesh->vertexBufferIds[3], 0u);
    EXPECT_EQ(mesh->indexBufferId, 0u);
    EXPECT_EQ(mesh->name[0], '\0');
}

TEST_F(MeshDataTest, SetOptionStoresOnlyIndicesZeroToNine) {
    const int indices[] = {-1, 0, 9, 10};
    for (int index : indices) {
        int before[OrvMeshData::kOptionCount];
        std::memcpy(before, mesh->options, sizeof(before));
        // setOption returns the index it was given even for -1 and 10. For those two, the loop
        // checks that all ten options equal the snapshot; for 0 and 9, only that slot becomes 7.
        EXPECT_EQ(mesh->setOption(index, 7), index);
        for (int i = 0; i < OrvMeshData::kOptionCount; ++i) {
            EXPECT_EQ(mesh->options[i], i == index ? 7 : before[i]) << index << " " << i;
        }
    }
}

TEST_F(MeshDataTest, AllocVerticesFillsEveryArrayWithUnitW) {
    // Without a choice of arrays, each of the kAttributeCount arrays is allocated, marked dirty,
    // and every element starts as (0, 0, 0, 1).
    mesh->allocVertices(5);
    ASSERT_EQ(mesh->vertexCount, 5u);
    for (int a = 0; a < OrvMeshData::kAttributeCount; ++a) {
        ASSERT_NE(mesh->attributes[a], nullptr);
        EXPECT_EQ(mesh->attributeDirty[a], 1);
        for (int v = 0; v < 5; ++v) {
            const float* e = mesh->attributes[a][v];
            EXPECT_TRUE(e[0] == 0 && e[1] == 0 && e[2] == 0 && e[3] == 1) << a << " " << v;
        }
    }
}

// A record filled with a choice of arrays has exactly those, positions
// always, and says so; the arrays left out stay null and unmarked.
TEST_F(MeshDataTest, AllocVerticesWithAChoiceAllocatesOnlyThoseArrays) {
    const uint32_t normals = 1u << OrvMeshData::NORMALS;
    const uint32_t set1 = 1u << (OrvMeshData::TEXCOORDS0 + 1);
    for (uint32_t arrays : {0u, normals, normals | set1, OrvMeshData::kAllAttributes}) {
        // The dirty flags are cleared after the release because releaseArrays marks all of them.
        // Without the memset, arrays left out of this round would still read as marked.
        mesh->releaseArrays();
        std::memset(mesh->attributeDirty, 0, sizeof(mesh->attributeDirty));
        mesh->allocVertices(4, arrays);
        ASSERT_EQ(mesh->vertexCount, 4u) << arrays;
        for (int a = 0; a < OrvMeshData::kAttributeCount; ++a) {
            const bool wanted = a == OrvMeshData::POSITIONS || (arrays & (1u << a)) != 0;
            EXPECT_EQ(mesh->hasAttribute(a), wanted) << arrays << " " << a;
            EXPECT_EQ(mesh->attributeDirty[a], wanted ? 1 : 0) << arrays << " " << a;
            if (wanted) {
                // Checks w of the last of the 4 vertices, so the fill reaches the end of each
                // chosen array.
                EXPECT_EQ(mesh->attributes[a][3][3], 1.0f) << arrays << " " << a;
            }
        }
    }
    // Out-of-range indices answer false on both sides.
    EXPECT_FALSE(mesh->hasAttribute(-1));
    EXPECT_FALSE(mesh->hasAttribute(OrvMeshData::kAttributeCount));
}

TEST_F(MeshDataTest, SixteenBitIndicesOnlyWhileTrianglesAndVerticesFit) {
    struct Case {
        int shortIndices;
        int vertices;
        int faces;
        int format;
    };
    const Case cases[] = {
        {1, 3, 65535, OrvMeshData::INDICES_16}, {1, 3, 65536, OrvMeshData::INDICES_32},
        {0, 3, 1, OrvMeshData::INDICES_32},     {1, 65535, 1, OrvMeshData::INDICES_16},
        {1, 65536, 1, OrvMeshData::INDICES_32},
    };
    for (const Case& c : cases) {
        // The format depends on the face count, so the option must be in place before allocFaces.
        // With it set, 65535 faces or vertices still get 16-bit indices, and one more gives
        // 32-bit.
        mesh->setOption(OrvMeshData::shortIndices, c.shortIndices);
        mesh->allocVertices(c.vertices);
        mesh->allocFaces(c.faces);
        const bool sixteen = c.format == OrvMeshData::INDICES_16;
        EXPECT_EQ(mesh->indexFormat, c.format) << c.vertices << " vertices, " << c.faces;
        EXPECT_EQ(mesh->indices16 != nullptr, sixteen);
        EXPECT_EQ(mesh->indices32 != nullptr, !sixteen);
        // The draw pointers alias the stored index arrays, and the draw range runs from face 0 to
        // faceCount - 1.
        EXPECT_EQ(mesh->drawIndices16, mesh->indices16);
        EXPECT_EQ(mesh->drawIndices32, mesh->indices32);
        EXPECT_EQ(mesh->faceCount, static_cast<uint32_t>(c.faces));
        EXPECT_EQ(mesh->firstFace, 0);
        EXPECT_EQ(mesh->lastFace, c.faces - 1);
        // Face normals get w = 1 like vertex attributes, and every face starts on material 0.
        const float* lastNormal = mesh->faceNormals[c.faces - 1];
        EXPECT_EQ(lastNormal[3], 1.0f);
        EXPECT_EQ(mesh->faceMaterialIds[c.faces - 1], 0);
        mesh->releaseArrays();
    }
}

TEST_F(MeshDataTest, CountsThatCannotBeDrawnAreRefusedAndLeaveTheMeshEmpty) {
    struct Case {
        bool vertices;
        int count;
        const char* warning;
    };
    const Case cases[] = {
        {true, -1, "OrvMeshData::allocVertices(): mesh [box] refused -1 vertices."},
        {false, -2, "OrvMeshData::allocFaces(): mesh [box] refused -2 triangles."},
        {false, 715827883, "OrvMeshData::allocFaces(): mesh [box] refused 715827883 triangles."},
    };
    for (const Case& c : cases) {
        // Each case starts from a drawable mesh, so the checks show that a refused count empties
        // what was already there. A bad vertex count also clears the faces, and a bad face count
        // clears the vertices.
        mesh->allocVertices(3);
        mesh->allocFaces(1);
        if (c.vertices) {
            mesh->allocVertices(c.count);
        } else {
            mesh->allocFaces(c.count);
        }
        EXPECT_TRUE(log.contains(c.warning)) << c.warning;
        EXPECT_EQ(mesh->vertexCount, 0u);
        EXPECT_EQ(mesh->attributes[OrvMeshData::POSITIONS], nullptr);
        EXPECT_EQ(mesh->faceCount, 0u);
        EXPECT_EQ(mesh->indices16, nullptr);
        EXPECT_EQ(mesh->indices32, nullptr);
        EXPECT_EQ(mesh->faceNormals, nullptr);
    }
}

// No release happens between the two rounds, so each alloc must free the arrays it replaces.
TEST_F(MeshDataTest, AllocatingAgainWithoutReleasingLosesNothing) {
    mesh->allocVertices(4);
    mesh->allocFaces(2);
    mesh->allocVertices(6);
    mesh->allocFaces(3);
    EXPECT_EQ(mesh->vertexCount, 6u);
    EXPECT_EQ(mesh->faceCount, 3u);
    // TearDown checks that every earlier array was given back.
}

TEST_F(MeshDataTest, ReleaseArraysKeepsOptionsBufferNamesAndFlags) {
    mesh->allocVertices(3);
    mesh->allocFaces(1);
    // Allocated directly here, so releaseArrays must free it too, or TearDown reports a leak.
    mesh->materialRanges = ORV_NEW OrvMaterialRange[2];
    mesh->setOption(OrvMeshData::displayList, 1);
    mesh->vertexBufferIds[0] = 11;
    mesh->indexBufferId = 12;
    mesh->indicesDirty = 1;

    mesh->releaseArrays();
    EXPECT_EQ(mesh->vertexCount, 0u);
    EXPECT_EQ(mesh->faceCount, 0u);
    for (int a = 0; a < OrvMeshData::kAttributeCount; ++a) {
        EXPECT_EQ(mesh->attributes[a], nullptr);
        // Releasing marks every attribute dirty rather than clearing the flags.
        EXPECT_EQ(mesh->attributeDirty[a], 1);
    }
    EXPECT_EQ(mesh->materialRanges, nullptr);
    EXPECT_EQ(mesh->faceMaterialIds, nullptr);
    EXPECT_EQ(mesh->drawIndices16, nullptr);
    EXPECT_EQ(mesh->lastFace, 0);
    EXPECT_EQ(mesh->options[OrvMeshData::displayList], 1);
    EXPECT_EQ(mesh->vertexBufferIds[0], 11u);
    EXPECT_EQ(mesh->indexBufferId, 12u);
    EXPECT_EQ(mesh->indicesDirty, 1);
}

}  // namespace
