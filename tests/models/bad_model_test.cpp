// Bad model files: each gives its WARNING line naming the file and the cause,
// and either loads what is sound or leaves no node behind; a model that
// needs more than the memory budget is refused before anything is taken.
#include <sys/stat.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>
#include <limits>

#include <gtest/gtest.h>

#include "models_test_support.h"
#include "orv_engine_test.h"
#include "orv_test_models.h"
#include "orvane.h"
#include "orvane_models.h"

namespace {

// One triangle at (0, 0, 0), (1, 0, 0), (0, 1, 0) in a buffer of its own.
std::string trianglePositions(float first = 0.0f) {
    // The first x coordinate is a parameter so that a case can put NaN into the one triangle; the
    // nine floats make the 36 bytes the default buffer declares.
    const float p[9] = {first, 0, 0, 1, 0, 0, 0, 1, 0};
    return std::string(reinterpret_cast<const char*>(p), sizeof(p));
}

// A glTF file of one triangle node; the fields named replace the defaults.
struct TriangleGltf {
    // Each field is spliced into the JSON unquoted, so count is a string and can carry a value
    // past any int, as the 1000000000000 case does.
    std::string count = "3";
    std::string buffer = "\"byteLength\":36,\"uri\":\"tri.bin\"";
    std::string nodes = "[{\"name\":\"tri\",\"mesh\":0}]";
    // Empty leaves out both the primitive's material index and the materials array.
    std::string material = "";

    std::string text() const {
        // With 5126, glTF's float component type, and VEC3, each element takes 12 bytes, so the
        // default count of 3 reads exactly the 36-byte view.
        return "{\"asset\":{\"version\":\"2.0\"},\"scenes\":[{\"nodes\":[0]}],\"nodes\":" + nodes +
               ",\"meshes\":[{\"primitives\":[{\"attributes\":{\"POSITION\":0}" +
               (material.empty() ? "" : ",\"material\":0") + "}]}]," +
               (material.empty() ? "" : "\"materials\":[" + material + "],") + "\"buffers\":[{" +
               buffer +
               "}],\"bufferViews\":[{\"buffer\":0,\"byteLength\":36}],"
               "\"accessors\":[{\"bufferView\":0,\"componentType\":5126,\"count\":" +
               count + ",\"type\":\"VEC3\"}]}";
    }
};

// The returned text ends the material and the materials array itself, then opens textures and
// images; the bracket text() adds after it closes the images array instead, so the JSON stays
// balanced.
std::string withTexture(const char* uri) {
    return "{\"pbrMetallicRoughness\":{\"baseColorTexture\":{\"index\":0}}}],"
           "\"textures\":[{\"source\":0}],\"images\":[{\"uri\":\"" +
           std::string(uri) + "\"}";
}

struct BadCase {
    // A name in the test's folder; the load is given that folder joined with it.
    const char* file;
    // Writes the file (and what it refers to) into the test's folder.
    std::function<void(const std::string& folder)> write;
    // Whether load returns a root; a false case must also leave the node count as it was.
    bool loads;
    // "@" stands for the test's folder.
    const char* cause;
};

// A failed ASSERT_TRUE ends only this helper, not the test, so the case still runs and its checks
// report what the failed write caused.
void writeText(const std::string& path, const std::string& text) {
    ASSERT_TRUE(orvWriteFile(path, text));
}

const std::vector<BadCase>& badCases() {
    static const std::vector<BadCase> cases = {
        {"missing.gltf", [](const std::string&) {}, false, "No such file or directory"},
        {"folder.glb", [](const std::string& d) { mkdir((d + "/folder.glb").c_str(), 0700); },
         false, "Is a directory"},
        {"fifo.obj", [](const std::string& d) { mkfifo((d + "/fifo.obj").c_str(), 0600); }, false,
         "not a regular file"},
        {"cut.glb",
         [](const std::string& d) {
             // Half of a valid binary glTF of a 4 by 4 grid, which tinygltf refuses as an invalid
             // binary.
             const std::string glb = OrvTestGrid{4, 4}.glb();
             writeText(d + "/cut.glb", glb.substr(0, glb.size() / 2));
         },
         false, "not a glTF 2.0 file that can be read: Invalid glTF binary"},
        {"picture.gltf",
         [](const std::string& d) { writeText(d + "/picture.gltf", "\x89PNG\r\n"); }, false,
         "not a glTF 2.0 file that can be read: [json.exception.parse_error.101] parse error at "
         "line 1, column 1: syntax error while parsing value - invalid literal; last read: '?'"},
        {"notes.txt", [](const std::string& d) { writeText(d + "/notes.txt", "hello\n"); }, false,
         "neither a glTF nor an OBJ file"},
        {"past_buffer.gltf",
         [](const std::string& d) {
             TriangleGltf gltf;
             // 30 VEC3 floats need 360 bytes from a 36-byte view; the node still loads, with the
             // warning.
             gltf.count = "30";
             writeText(d + "/tri.bin", trianglePositions());
             writeText(d + "/past_buffer.gltf", gltf.text());
         },
         true, "mesh tri: an accessor past the end of its buffer view"},
        {"absurd_count.gltf",
         [](const std::string& d) {
             TriangleGltf gltf;
             gltf.count = "1000000000000";
             writeText(d + "/tri.bin", trianglePositions());
             writeText(d + "/absurd_count.gltf", gltf.text());
         },
         true, "mesh tri: an accessor with more elements than a mesh holds"},
        {"nan.gltf",
         [](const std::string& d) {
             // NaN as the first x makes the one triangle not finite, so the node loads with that
             // triangle left out.
             writeText(d + "/tri.bin", trianglePositions(std::nanf("")));
             writeText(d + "/nan.gltf", TriangleGltf().text());
         },
         true, "mesh tri: 1 triangles on positions that are not finite left out"},
        {"cycle.gltf",
         [](const std::string& d) {
             TriangleGltf gltf;
             // Node 0 lists node 1 as its child and node 1 lists node 0, so the walk from the
             // scene reaches node 0 a second time.
             gltf.nodes = "[{\"name\":\"tri\",\"mesh\":0,\"children\":[1]},{\"children\":[0]}]";
             writeText(d + "/tri.bin", trianglePositions());
             writeText(d + "/cycle.gltf", gltf.text());
         },
         true,
         "node 0 is reached twice (the hierarchy has a cycle or a node with two parents); its "
         "second place is left empty"},
        {"missing_bin.gltf",
         [](const std::string& d) {
             TriangleGltf gltf;
             gltf.buffer = "\"byteLength\":36,\"uri\":\"absent.bin\"";
             writeText(d + "/missing_bin.gltf", gltf.text());
         },
         false, "not a glTF 2.0 file that can be read: File not found : absent.bin"},
        {"short_bin.gltf",
         [](const std::string& d) {
             // 20 of the 36 bytes the buffer declares; the message names the full path, which is
             // why this cause holds the @.
             writeText(d + "/tri.bin", trianglePositions().substr(0, 20));
             writeText(d + "/short_bin.gltf", TriangleGltf().text());
         },
         false,
         "not a glTF 2.0 file that can be read: File size mismatch : @/tri.bin, requestedBytes "
         "36, but got 20"},
        {"missing_picture.gltf",
         [](const std::string& d) {
             TriangleGltf gltf;
             // The picture is never written; the model still loads and the material draws without
             // it.
             gltf.material = withTexture("absent.png");
             writeText(d + "/tri.bin", trianglePositions());
             writeText(d + "/missing_picture.gltf", gltf.text());
         },
         true, "picture absent.png cannot be read; the material draws without it"},
        {"index_past.obj",
         [](const std::string& d) {
             // The first face is kept; the second names vertex 9 of only 3, so one triangle is
             // dropped and the rest loads.
             writeText(d + "/index_past.obj", "v 0 0 0\nv 1 0 0\nv 0 1 0\nf 1 2 3\nf 1 2 9\n");
         },
         true, "mesh shape_0: 1 triangles with an index past its 3 vertices left out"},
        {"missing_mtl.obj",
         [](const std::string& d) {
             writeText(d + "/missing_mtl.obj",
                       "mtllib absent.mtl\nv 0 0 0\nv 1 0 0\nv 0 1 0\nusemtl red\nf 1 2 3\n");
         },
         true, "material file absent.mtl: No such file or directory"},
        // tinyobjloader reads "nan" as 0, but a number past a float as infinite.
        {"inf.obj",
         [](const std::string& d) {
             // 1e999 overflows a float, so vertex 1 is infinite: face 1 2 3 uses it and is
             // dropped, face 2 4 3 does not and stays.
             writeText(d + "/inf.obj",
                       "v 1e999 0 0\nv 1 0 0\nv 0 1 0\nv 1 1 0\nf 1 2 3\nf 2 4 3\n");
         },
         true, "mesh shape_0: 1 triangles on positions that are not finite left out"},
    };
    return cases;
}

class BadModelTest : public OrvEngineTest {};

TEST_F(BadModelTest, EachGivesItsWarningAndLoadsWhatIsSound) {
    // All cases share log.dir(); those that read tri.bin each write it again first, so the short
    // copy one case leaves behind reaches no other.
    for (const BadCase& c : badCases()) {
        c.write(log.dir());
        const std::string path = log.dir() + "/" + c.file;
        const int nodesBefore = orvNodeCount();
        OrvGizmo* root = OrvModelLoader::load(path.c_str());
        EXPECT_EQ(root != nullptr, c.loads) << c.file;
        // Node count is checked only for refused files, since a loaded one adds its nodes.
        if (root == nullptr) {
            EXPECT_EQ(orvNodeCount(), nodesBefore) << c.file;
        }
        std::string cause = c.cause;
        // Only the first @ is replaced; for short_bin the cause becomes the folder followed by
        // /tri.bin.
        if (cause.find('@') != std::string::npos) {
            cause.replace(cause.find('@'), 1, log.dir());
        }
        // The expected line is the load's prefix, the path, the cause and a full stop, compared
        // whole against each tagged line of the log.
        const std::string line =
            warningLine("OrvModelLoader::load(): " + path + ": " + cause + ".");
        const std::vector<std::string> lines = taggedLines(log);
        EXPECT_NE(std::find(lines.begin(), lines.end(), line), lines.end())
            << c.file << " has no line " << line;
    }
    for (auto& l : taggedLines(log))
        printf("%s\n", l.c_str());
}

TEST_F(BadModelTest, AModelPastTheMemoryLimitIsRefusedWholeOrInPart) {
    const OrvTestGrid grid{100, 100};
    ASSERT_TRUE(orvWriteFile("grid.glb", grid.glb()));
    ASSERT_TRUE(orvWriteFile("grid.obj", grid.obj()));
    // Kept so that the limits set below are put back once the loads are done.
    const size_t limit = OrvModelLoader::memoryLimit();
    // Meshes made after this id are the ones these loads create.
    const uint32_t lastId = OrvMemoryAllocator::nextUniqueId();
    // Room for either file, not for its mesh: the nodes load, the mesh not.
    OrvModelLoader::setMemoryLimit(800000);
    // With 800000, the log shows 437076 left for the glb and 364858 for the obj once each file was
    // read, both under the grid's 489648 bytes, so each returns its nodes without the mesh.
    EXPECT_NE(OrvModelLoader::load("grid.glb"), nullptr);
    EXPECT_NE(OrvModelLoader::load("grid.obj"), nullptr);
    EXPECT_TRUE(orvMeshesSince(lastId).empty());
    // No room for the file: nothing is read.
    OrvModelLoader::setMemoryLimit(1000);
    // 1000 bytes cannot hold the file itself, so the load refuses it before reading and returns
    // null.
    EXPECT_EQ(OrvModelLoader::load("grid.glb"), nullptr);
    OrvModelLoader::setMemoryLimit(limit);
    EXPECT_TRUE(
        log.contains("OrvModelLoader::load(): grid.glb: grid needs 489648 bytes, more "
                     "than the 437076 left of the memory limit."));
    EXPECT_TRUE(
        log.contains("OrvModelLoader::load(): grid.obj: grid needs 489648 bytes, more "
                     "than the 364858 left of the memory limit."));
    EXPECT_TRUE(log.contains("OrvModelLoader::load(): grid.glb: larger than the memory limit."));
}

}  // namespace
