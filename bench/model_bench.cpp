// Loading a model of 1,000,000 triangles (a flat grid made by the tests'
// helper) written as binary glTF and as OBJ: OrvModelLoader::load against the
// parsing library alone on the same file, in wall time, and what making the
// grid's empty mesh record alone costs. With --peak FILE (glb or obj) it
// loads the file once instead and prints how far the load raised the
// process's peak resident memory, in bytes, beside the bytes of the model's
// vertex and index data; --parser-peak FILE does the same for the parsing
// library alone. With --frames it draws the grid in a window with the
// OpenGL renderer (it needs a display), loaded from the .glb and built in code
// with the plane generator, and prints the median milliseconds per frame of
// each ("frame" lines).
#include <GL/gl.h>
#include <malloc.h>
#include <benchmark/benchmark.h>
#include <tiny_gltf.h>
#include <tiny_obj_loader.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <functional>
#include <fstream>
#include <string>
#include <vector>

#include "orv_bench_engine.h"
#include "orv_mesh_record.h"
#include "orv_test_models.h"
#include "orv_test_window.h"
#include "orvane.h"
#include "orvane_models.h"

namespace {

// 1000 x 500 squares of two triangles.
const OrvTestGrid kGrid{1000, 500};
const char kGlb[] = "grid_1m.glb";
const char kObj[] = "grid_1m.obj";

void writeModels() {
    static bool written = false;
    if (!written) {
        const std::string glb = kGrid.glb();
        const std::string obj = kGrid.obj();
        std::ofstream(kGlb, std::ios::binary).write(glb.data(), glb.size());
        std::ofstream(kObj, std::ios::binary).write(obj.data(), obj.size());
        written = true;
    }
}

// The loaded model's nodes, destroyed so that the next run starts clean.
void destroyModel(OrvGizmo* root) {
    std::vector<OrvSceneNode*> made;
    OrvSceneNodeMgr::getInstance()->forEachNode([&](OrvSceneNode* node) {
        if (node->getId() >= root->getId()) {
            made.insert(made.begin(), node);
        }
    });
    for (OrvSceneNode* node : made) {
        OrvSceneNodeMgr::getInstance()->destroyNode(node);
    }
}

// The parsing library alone on the file; true when it read it.
bool parseGlb() {
    tinygltf::TinyGLTF parser;
    tinygltf::Model model;
    std::string error, warning;
    return parser.LoadBinaryFromFile(&model, &error, &warning, kGlb);
}

bool parseObj() {
    tinyobj::attrib_t attrib;
    std::vector<tinyobj::shape_t> shapes;
    std::vector<tinyobj::material_t> materials;
    std::string error, warning;
    return tinyobj::LoadObj(&attrib, &shapes, &materials, &warning, &error, kObj);
}

void BM_ParseGlbTinygltf(benchmark::State& state) {
    writeModels();
    for (auto _ : state) {
        benchmark::DoNotOptimize(parseGlb());
    }
}
BENCHMARK(BM_ParseGlbTinygltf)->Unit(benchmark::kMillisecond)->MinTime(2.0);

void BM_ParseObjTinyobjloader(benchmark::State& state) {
    writeModels();
    for (auto _ : state) {
        benchmark::DoNotOptimize(parseObj());
    }
}
BENCHMARK(BM_ParseObjTinyobjloader)->Unit(benchmark::kMillisecond)->MinTime(2.0);

void loadModel(benchmark::State& state, const char* path) {
    writeModels();
    OrvBenchEngine::start();
    for (auto _ : state) {
        OrvGizmo* root = OrvModelLoader::load(path);
        state.PauseTiming();
        destroyModel(root);
        state.ResumeTiming();
    }
    OrvBenchEngine::stop();
}

void BM_LoadGlbOrvane(benchmark::State& state) {
    loadModel(state, kGlb);
}
BENCHMARK(BM_LoadGlbOrvane)->Unit(benchmark::kMillisecond)->MinTime(2.0);

void BM_LoadObjOrvane(benchmark::State& state) {
    loadModel(state, kObj);
}
BENCHMARK(BM_LoadObjOrvane)->Unit(benchmark::kMillisecond)->MinTime(2.0);

// What the grid's mesh record costs before any value of the file is in it:
// the three vertex arrays and the triangle arrays a loaded grid has,
// allocated and initialised as every record is, then released. No load of
// the grid can take less.
void BM_AllocGridRecord(benchmark::State& state) {
    OrvBenchEngine::start();
    const uint32_t arrays =
        (1u << OrvMeshData::POSITIONS) | (1u << OrvMeshData::COLORS) | (1u << OrvMeshData::NORMALS);
    for (auto _ : state) {
        OrvMeshRecord record;
        record->allocVertices(static_cast<int32_t>(kGrid.vertexCount()), arrays);
        record->allocFaces(static_cast<int32_t>(kGrid.triangleCount()));
        benchmark::DoNotOptimize(record->faceNormals);
    }
    OrvBenchEngine::stop();
}
BENCHMARK(BM_AllocGridRecord)->Unit(benchmark::kMillisecond)->MinTime(2.0);

// A field of /proc/self/status in bytes.
long statusBytes(const char* field) {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind(field, 0) == 0) {
            return std::stol(line.substr(std::strlen(field))) * 1024;
        }
    }
    return -1;
}

// With parseOnly, the parsing library alone reads the file.
int peak(const char* path, bool parseOnly) {
    writeModels();
    OrvBenchEngine::start();
    // Writing the files raised the peak already: it starts again from here,
    // with the heap they freed given back, so that reusing it counts too.
    malloc_trim(0);
    std::ofstream("/proc/self/clear_refs") << "5";
    const long before = statusBytes("VmRSS:");
    OrvGizmo* root = nullptr;
    bool loaded = false;
    if (parseOnly) {
        loaded = path == kObj ? parseObj() : parseGlb();
    } else {
        root = OrvModelLoader::load(path);
        loaded = root != nullptr;
    }
    const long after = statusBytes("VmHWM:");
    std::printf("%s%s peak_growth_bytes=%ld data_bytes=%llu loaded=%d\n", path,
                parseOnly ? " (parser alone)" : "", after - before,
                static_cast<unsigned long long>(kGrid.dataBytes()), loaded);
    OrvBenchEngine::stop();
    return loaded ? 0 : 1;
}

// Milliseconds per frame of the scene: the median of kFrameRuns runs of
// kFramesPerRun frames, after one frame that groups and computes normals.
constexpr int kFrameRuns = 5;
constexpr int kFramesPerRun = 4;

double frameMs(OrvScene* scene) {
    auto frame = [scene]() {
        scene->update(0.016f);
        scene->beginFrame();
        scene->render(0.016f);
        scene->endFrame();
        OrvMain::getInstance()->swapBuffers();
    };
    frame();
    glFinish();
    std::vector<double> runs;
    for (int run = 0; run < kFrameRuns; ++run) {
        const auto start = std::chrono::steady_clock::now();
        for (int i = 0; i < kFramesPerRun; ++i) {
            frame();
        }
        glFinish();
        const std::chrono::duration<double, std::milli> spent =
            std::chrono::steady_clock::now() - start;
        runs.push_back(spent.count() / kFramesPerRun);
    }
    std::sort(runs.begin(), runs.end());
    return runs[runs.size() / 2];
}

// The grid, loaded or built, alone in a scene lit from above, seen whole.
void reportFrames(const char* name, const std::function<OrvSceneObject*()>& make) {
    OrvScene* scene = OrvSceneMgr::getInstance()->createScene(name);
    auto* camera = OrvSceneNodeMgr::getInstance()->create<OrvCamera>("frame_camera");
    const OrvVector4 eye{500, 700, 1000, 1}, centre{500, 0, 250, 1}, up{0, 1, 0, 0};
    camera->setViewport(0, 0, OrvTestWindow::kWidth, OrvTestWindow::kHeight);
    camera->setPerspective(60, float(OrvTestWindow::kWidth) / OrvTestWindow::kHeight, 10, 5000);
    camera->setLookAt(&eye, &centre, &up);
    auto* light = OrvSceneNodeMgr::getInstance()->create<OrvLight>("frame_light");
    const OrvVector4 above{500, 1000, 250, 1};
    light->setPosition(&above);
    scene->addObject(camera);
    scene->addObject(light);
    OrvSceneObject* grid = make();
    scene->addObject(grid);
    std::printf("frame\t%s\t%.2f\n", name, frameMs(scene));
    std::fflush(stdout);
}

int frames() {
    writeModels();
    OrvBenchEngine::start();
    OrvTestWindow window;
    const std::string failure = window.open();
    OrvMain* engine = OrvMain::getInstance();
    OrvRenderContext* context = engine->createRenderContext(OrvMain::KIND_OPENGL);
    if (!failure.empty() || context == nullptr || context->create(&window.info) != 0) {
        std::fprintf(stderr, "model_bench: no GL window: %s\n", failure.c_str());
        OrvBenchEngine::stop();
        return 1;
    }
    engine->setCurrentRenderContext(context);
    engine->createRenderer(OrvMain::KIND_OPENGL);
    OrvRenderer::getInstance()->disable(OrvRenderer::VERTICAL_SYNC);
    reportFrames("loaded", []() -> OrvSceneObject* { return OrvModelLoader::load(kGlb); });
    // The same vertices and triangles, the way a program builds them: every
    // vertex array allocated, the plane centred on its node.
    reportFrames("built in code", []() -> OrvSceneObject* {
        auto* mesh = OrvSceneNodeMgr::getInstance()->create<OrvMesh>("built_grid");
        mesh->createPlane(float(kGrid.cellsX), float(kGrid.cellsZ), int(kGrid.cellsX),
                          int(kGrid.cellsZ));
        const OrvVector4 middle{kGrid.cellsX / 2.0f, 0, kGrid.cellsZ / 2.0f, 1};
        mesh->setPosition(&middle);
        mesh->getRenderState()->setState(OrvRenderer::STATE_LIGHTING, 1);
        mesh->getRenderState()->clearMaterials();
        mesh->setMaterial(OrvMaterialMgr::getInstance()->getMaterial("built_white"), 0, -1);
        // The generator winds the plane's triangles facing down; both sides
        // drawn, it covers what the loaded grid covers.
        mesh->getRenderState()->setState(OrvRenderer::STATE_FACE_CULLING, 0);
        return mesh;
    });
    OrvBenchEngine::stop();
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    const bool parserPeak = argc == 3 && std::strcmp(argv[1], "--parser-peak") == 0;
    if (parserPeak || (argc == 3 && std::strcmp(argv[1], "--peak") == 0)) {
        return peak(std::strcmp(argv[2], "obj") == 0 ? kObj : kGlb, parserPeak);
    }
    if (argc == 2 && std::strcmp(argv[1], "--frames") == 0) {
        return frames();
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
