// Every glTF 2.0 and OBJ model of Debian's assimp-testmodels, made by others:
// the valid ones load with the triangles they hold, the faulty ones give
// their WARNING line and load what is sound or leave no node behind.
#include <algorithm>

#include <gtest/gtest.h>

#include "models_test_support.h"
#include "orv_engine_test.h"
#include "orvane.h"
#include "orvane_models.h"

namespace {

struct AssimpCase {
    const char* file;
    // Null when the file cannot be loaded at all.
    bool loads;
    uint64_t triangles;
    // What its WARNING line says after "FILE: ", or null for none.
    const char* warning;
};

// Points and lines are not drawn: their models load with nodes but no mesh.
// tinygltf takes properties of the wrong type (wrongTypes/bad*) as absent, so
// those load as if they were not there.
const AssimpCase kCases[] = {
    {"OBJ/WusonOBJ.obj", true, 3732, nullptr},
    {"OBJ/box.obj", true, 12, nullptr},
    {"OBJ/box_longline.obj", true, 244, nullptr},
    {"OBJ/box_mat_with_spaces.obj", true, 12, nullptr},
    {"OBJ/box_without_lineending.obj", true, 12, nullptr},
    {"OBJ/concave_polygon.obj", true, 44, nullptr},
    {"OBJ/cube_mtllib_after_g.obj", true, 12,
     "material file cube_mtllib_after_g.mat: No such file or directory"},
    {"OBJ/cube_usemtl.obj", true, 12, nullptr},
    {"OBJ/cube_with_vertexcolors.obj", true, 12, nullptr},
    {"OBJ/cube_with_vertexcolors_uni.obj", true, 12, nullptr},
    {"OBJ/empty_mat.obj", true, 256, nullptr},
    {"OBJ/multiple_spaces.obj", true, 1, nullptr},
    {"OBJ/number_formats.obj", true, 1, nullptr},
    {"OBJ/point_cloud.obj", true, 0, nullptr},
    {"OBJ/regr01.obj", true, 2710, nullptr},
    {"OBJ/regr_3429812.obj", true, 4, nullptr},
    {"OBJ/space_in_material_name.obj", true, 44, nullptr},
    {"OBJ/spider.obj", true, 1368, nullptr},
    {"OBJ/testline.obj", true, 0, nullptr},
    {"OBJ/testmixed.obj", true, 12, nullptr},
    {"OBJ/testpoints.obj", true, 0, nullptr},
    // OBJ files are ASCII; one in UTF-16 reads as no vertices at all.
    {"OBJ/box_UTF16BE.obj", false, 0, "the file holds no vertices"},
    {"invalid/empty.obj", false, 0, "the file holds no vertices"},
    {"invalid/malformed.obj", false, 0,
     "not an OBJ file that can be read: Failed parse `f' line(e.g. zero value for face index. "
     "line 28.)"},
    {"invalid/malformed2.obj", true, 10,
     "tinyobjloader: material [ 'DefaultDoesNotExist' ] not found in .mtl"},
    {"glTF2/2CylinderEngine-glTF-Binary/2CylinderEngine.glb", true, 121496, nullptr},
    {"glTF2/BoxBadNormals-glTF-Binary/BoxBadNormals.glb", true, 12, nullptr},
    {"glTF2/BoxTexcoords-glTF/boxTexcoords.gltf", true, 12, nullptr},
    {"glTF2/BoxTextured-glTF/BoxTextured.gltf", true, 12, nullptr},
    {"glTF2/BoxTextured-glTF-Binary/BoxTextured.glb", true, 12, nullptr},
    {"glTF2/BoxTextured-glTF-Embedded/BoxTextured.gltf", true, 12, nullptr},
    {"glTF2/BoxTextured-glTF-pbrSpecularGlossiness/BoxTextured.gltf", true, 12, nullptr},
    {"glTF2/BoxTextured-glTF-techniqueWebGL/BoxTextured.gltf", true, 12, nullptr},
    {"glTF2/ClearCoat-glTF/ClearCoatTest.gltf", true, 37116, nullptr},
    {"glTF2/cameras/Cameras.gltf", true, 2, nullptr},
    {"glTF2/glTF-Sample-Models/AnimatedMorphCube-glTF/AnimatedMorphCube.gltf", true, 12, nullptr},
    {"glTF2/issue_3269/texcoord_crash.gltf", true, 10, nullptr},
    {"glTF2/simple_skin/simple_skin.gltf", true, 8, nullptr},
    {"glTF2/textureTransform/TextureTransformTest.gltf", true, 24, nullptr},
    {"glTF2/wrongTypes/badExtension.gltf", true, 12, nullptr},
    {"glTF2/wrongTypes/badNumber.gltf", true, 12, nullptr},
    {"glTF2/wrongTypes/badObject.gltf", true, 12, nullptr},
    {"glTF2/wrongTypes/badString.gltf", true, 12, nullptr},
    {"glTF2/wrongTypes/badUint.gltf", true, 12, nullptr},
    {"glTF2/wrongTypes/badArray.gltf", true, 0, "node node_1: mesh 0 has no primitives"},
    {"glTF2/BoxWithInfinites-glTF-Binary/BoxWithInfinites.glb", true, 0,
     "mesh nodes_1: 12 triangles on positions that are not finite left out"},
    {"glTF2/IncorrectVertexArrays/Cube.gltf", true, 46,
     "mesh TruncatedCube: 2 indices past the last whole triangle left out"},
    {"glTF2/IndexOutOfRange/AllIndicesOutOfRange.gltf", true, 0,
     "mesh node_1: 12 triangles with an index past its 24 vertices left out"},
    {"glTF2/IndexOutOfRange/IndexOutOfRange.gltf", true, 11,
     "mesh node_1: 1 triangles with an index past its 24 vertices left out"},
    {"glTF2/MissingBin/BoxTextured.gltf", false, 0,
     "not a glTF 2.0 file that can be read: File not found : BoxTextured0.bin"},
    {"glTF2/RecursiveNodes/RecursiveNodes.gltf", true, 0,
     "node 0 is reached twice (the hierarchy has a cycle or a node with two parents); its "
     "second place is left empty"},
    {"glTF2/SchemaFailures/sceneWrongType.gltf", false, 0,
     "not a glTF 2.0 file that can be read: File not found : BoxTextured0.bin"},
    {"glTF2/TestNoRootNode/NoScene.gltf", false, 0, "the scene holds no nodes"},
    {"glTF2/TestNoRootNode/SceneWithoutNodes.gltf", false, 0, "the scene holds no nodes"},
    // Draco-compressed meshes need a decoder tinygltf is built without.
    {"glTF2/draco/2CylinderEngine.gltf", false, 0,
     "not a glTF 2.0 file that can be read: accessor[0] invalid bufferView"},
};

class AssimpModelsTest : public OrvEngineTest {};

TEST_F(AssimpModelsTest, EachLoadsItsTrianglesOrGivesItsWarning) {
    for (const AssimpCase& c : kCases) {
        const std::string path = orvAssimpModel(c.file);
        const int nodesBefore = orvNodeCount();
        const uint32_t lastId = OrvMemoryAllocator::nextUniqueId();
        OrvGizmo* root = OrvModelLoader::load(path.c_str());
        EXPECT_EQ(root != nullptr, c.loads) << c.file;
        EXPECT_EQ(orvTriangleCount(orvMeshesSince(lastId)), c.triangles) << c.file;
        if (!c.loads) {
            EXPECT_EQ(orvNodeCount(), nodesBefore) << c.file;
        }
        if (c.warning != nullptr) {
            const std::string line =
                warningLine("OrvModelLoader::load(): " + path + ": " + c.warning + ".");
            const std::vector<std::string> lines = taggedLines(log);
            EXPECT_NE(std::find(lines.begin(), lines.end(), line), lines.end())
                << c.file << " has no line " << line;
        }
    }
}

}  // namespace
