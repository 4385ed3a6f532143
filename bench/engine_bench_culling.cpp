// Culling and picking without a driver, on the large world (OrvLargeWorld,
// its camera seeing 7.7 % of the boxes): an engine frame with culling off
// and on, and one picking ray through a point of the camera's viewport
// against 10,000 meshes.
#include <benchmark/benchmark.h>

#include <vector>

#include "orv_bench_engine.h"
#include "orv_large_world.h"
#include "orvane.h"

namespace {

constexpr float kFrameSeconds = 0.016f;
// Rays through a lattice of viewport points, most of them onto a box.
constexpr int kRaysAcross = 16;

void BM_LargeWorldFrame(benchmark::State& state) {
    OrvBenchEngine::useNullRenderer();
    OrvLargeWorld world(static_cast<int>(state.range(0)));
    world.scene()->setCulling(state.range(1) == 1);
    for (auto _ : state) {
        world.frame(kFrameSeconds);
    }
    state.SetLabel(state.range(1) == 1 ? "culled" : "not culled");
}
BENCHMARK(BM_LargeWorldFrame)
    ->ArgNames({"boxes", "culling"})
    ->Args({20000, 0})
    ->Args({20000, 1})
    ->Unit(benchmark::kMillisecond);

void BM_PickRay(benchmark::State& state) {
    OrvBenchEngine::useNullRenderer();
    OrvLargeWorld world(static_cast<int>(state.range(0)));
    std::vector<OrvRay> rays;
    for (int row = 0; row < kRaysAcross; ++row) {
        for (int column = 0; column < kRaysAcross; ++column) {
            OrvRay ray;
            world.camera()->getPickRay(OrvLargeWorld::kWidth * (column + 0.5f) / kRaysAcross,
                                       OrvLargeWorld::kHeight * (row + 0.5f) / kRaysAcross, &ray);
            rays.push_back(ray);
        }
    }
    size_t next = 0;
    int64_t hits = 0;
    for (auto _ : state) {
        hits += world.scene()->pick(&rays[next], nullptr) != nullptr ? 1 : 0;
        next = (next + 1) % rays.size();
    }
    state.counters["hit_share"] =
        benchmark::Counter(static_cast<double>(hits) / static_cast<double>(state.iterations()));
}
BENCHMARK(BM_PickRay)->ArgName("meshes")->Arg(10000)->Unit(benchmark::kMicrosecond);

}  // namespace
