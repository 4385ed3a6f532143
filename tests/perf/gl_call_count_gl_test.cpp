// GL calls as the driver's library receives them (OrvGlCallCounter): what one
// more box adds to a frame of many. Texturing stays on from one box wearing
// the texture to the next, so such a box sends its texture coordinates and
// nothing that switches texturing off and on again.
#include <map>
#include <string>

#include "orv_gl_call_counter.h"
#include "orvane.h"
#include "perf_test_support.h"

namespace {

constexpr float kFrameSeconds = 0.016f;
constexpr int kBoxes = 50;

using GlCallCountTest = PerfGlTest;

// The GL calls of a steady-state frame of boxes boxes on the drawing path.
std::map<std::string, uint64_t> frameCalls(int boxes, int path, bool textured) {
    OrvBenchScene bench(boxes, 1);
    bench.field().selectPath(path);
    if (textured) {
        EXPECT_NE(bench.field().addTexture(), nullptr);
    }
    bench.frame(kFrameSeconds);
    OrvGlCallCounter::reset();
    bench.frame(kFrameSeconds);
    const std::map<std::string, uint64_t> calls = OrvGlCallCounter::byEntryPoint();
    // The checker's name is free again for the next scene.
    bench.field().removeTexture();
    return calls;
}

// The calls each box adds, by entry point: a frame of twice kBoxes boxes less
// one of kBoxes, over kBoxes.
std::map<std::string, double> callsPerBox(int path, bool textured) {
    std::map<std::string, uint64_t> fewer = frameCalls(kBoxes, path, textured);
    const std::map<std::string, uint64_t> more = frameCalls(2 * kBoxes, path, textured);
    std::map<std::string, double> perBox;
    for (const auto& call : more) {
        const double added = static_cast<double>(call.second) - fewer[call.first];
        if (added != 0) {
            perBox[call.first] = added / kBoxes;
        }
    }
    return perBox;
}

double sum(const std::map<std::string, double>& calls) {
    double total = 0;
    for (const auto& call : calls) {
        total += call.second;
    }
    return total;
}

TEST_F(GlCallCountTest, ATexturedBoxAddsItsCoordinatesAndNoTextureSwitch) {
    const char* const switches[] = {
        "glEnable",      "glDisable",       "glEnableClientState",   "glDisableClientState",
        "glBindTexture", "glActiveTexture", "glClientActiveTexture", "glTexEnvi"};
    struct Case {
        const char* label;
        int path;
        // The calls that send a box's texture coordinates: the pointer, on
        // buffers with the binding of their buffer, one per vertex in
        // immediate mode (36), none in a display list, which holds them.
        double coordinateCalls;
    };
    const Case cases[] = {{"client arrays", OrvMeshData::vertexArrays, 1},
                          {"buffer objects", OrvMeshData::bufferObjects, 2},
                          {"display list", OrvMeshData::displayList, 0},
                          {"immediate mode", OrvMeshData::immediateMode, 36}};
    for (const Case& c : cases) {
        const std::map<std::string, double> plain = callsPerBox(c.path, false);
        const std::map<std::string, double> textured = callsPerBox(c.path, true);
        ASSERT_GT(sum(plain), 0) << c.label << ": no GL call was counted";
        for (const char* name : switches) {
            EXPECT_EQ(textured.count(name), 0u) << c.label << ": " << name << " per box";
        }
        EXPECT_EQ(sum(textured), sum(plain) + c.coordinateCalls) << c.label;
    }
}

}  // namespace
