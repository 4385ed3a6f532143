// Loading a model of 1,000,000 triangles (a flat grid made by the tests'
// helper) written as binary glTF and as OBJ: OrvModelLoader::load against the
// parsing library alone on the same file, in wall time. With --peak FILE it
// loads the file once instead and prints how far the load raised the
// process's peak resident memory, in bytes, beside the bytes of the model's
// vertex and index data.
#include <benchmark/benchmark.h>
#include <tiny_gltf.h>
#include <tiny_obj_loader.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "orv_bench_engine.h"
#include "orv_test_models.h"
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

void BM_ParseGlbTinygltf(benchmark::State& state) {
    writeModels();
    for (auto _ : state) {
        tinygltf::TinyGLTF parser;
        tinygltf::Model model;
        std::string error, warning;
        benchmark::DoNotOptimize(parser.LoadBinaryFromFile(&model, &error, &warning, kGlb));
    }
}
BENCHMARK(BM_ParseGlbTinygltf)->Unit(benchmark::kMillisecond)->MinTime(2.0);

void BM_ParseObjTinyobjloader(benchmark::State& state) {
    writeModels();
    for (auto _ : state) {
        tinyobj::attrib_t attrib;
        std::vector<tinyobj::shape_t> shapes;
        std::vector<tinyobj::material_t> materials;
        std::string error, warning;
        benchmark::DoNotOptimize(
            tinyobj::LoadObj(&attrib, &shapes, &materials, &warning, &error, kObj));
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

int peak(const char* path) {
    writeModels();
    OrvBenchEngine::start();
    // Writing the files raised the peak already: it starts again from here.
    std::ofstream("/proc/self/clear_refs") << "5";
    const long before = statusBytes("VmRSS:");
    OrvGizmo* root = OrvModelLoader::load(path);
    const long after = statusBytes("VmHWM:");
    std::printf("%s peak_growth_bytes=%ld data_bytes=%llu loaded=%d\n", path, after - before,
                static_cast<unsigned long long>(kGrid.dataBytes()), root != nullptr);
    OrvBenchEngine::stop();
    return root != nullptr ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc == 3 && std::strcmp(argv[1], "--peak") == 0) {
        return peak(std::strcmp(argv[2], "obj") == 0 ? kObj : kGlb);
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
