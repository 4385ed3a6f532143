// Transforms of a deep hierarchy without a driver: 100,000 gizmos ten levels
// deep, of which a share moves every frame, brought up to date by the
// transforms' own pass (the moves, then OrvSceneObjectTransform::updateAll),
// and by a whole scene update (the pass, then every object's update).
#include <cstdint>
#include <vector>

#include <benchmark/benchmark.h>

#include "orv_bench_engine.h"
#include "orvane.h"

namespace {

constexpr float kFrameSeconds = 0.016f;
constexpr int kNodes = 100000;
constexpr int kLevels = 10;
// Each level holds about this many times the nodes of the one above; the
// last level takes what is left.
constexpr double kBranching = 3.2;

// The hierarchy, made once per benchmark and destroyed with its scene.
class Hierarchy {
  public:
    Hierarchy() : scene(OrvSceneMgr::getInstance()->createScene("hierarchy")) {
        OrvSceneNodeMgr* manager = OrvSceneNodeMgr::getInstance();
        std::vector<int> levelStart = {0};
        int levelSize = 1;
        for (int level = 0; level < kLevels; ++level) {
            const int start = static_cast<int>(nodes.size());
            const int size = level == kLevels - 1 ? kNodes - start : levelSize;
            const OrvVector4 offset{1.0f, 0.5f, 0.0f, 1.0f};
            for (int i = 0; i < size; ++i) {
                OrvGizmo* node = manager->create<OrvGizmo>();
                node->setPosition(&offset);
                if (level > 0) {
                    const int above = levelStart[level - 1];
                    nodes[above + i % (start - above)]->attach(node);
                }
                nodes.push_back(node);
            }
            levelStart.push_back(start);
            levelSize = static_cast<int>(levelSize * kBranching + 0.5);
        }
        scene->addObject(nodes[0]);
        scene->update(kFrameSeconds);
    }
    ~Hierarchy() { scene->destroyAllObjects(); }

    Hierarchy(const Hierarchy&) = delete;
    Hierarchy& operator=(const Hierarchy&) = delete;

    // Moves every node that the frame's share picks, spread over the whole
    // hierarchy and a different set each frame.
    void move(int perThousand) {
        if (perThousand == 0) {
            return;
        }
        const int stride = 1000 / perThousand;
        const OrvVector4 place{1.0f, 0.5f, static_cast<float>(frame % 7), 1.0f};
        for (int i = static_cast<int>(frame % stride); i < kNodes; i += stride) {
            nodes[(static_cast<uint32_t>(i) * 2654435761u) % kNodes]->setPosition(&place);
        }
        ++frame;
    }

    OrvScene* scene;
    std::vector<OrvGizmo*> nodes;
    uint32_t frame = 0;
};

// scene 0: the moves, then the transforms' own pass; scene 1: the moves, then
// the scene's update, which runs the pass and then every object's update.
void BM_HierarchyUpdate(benchmark::State& state) {
    OrvBenchEngine::useNullRenderer();
    Hierarchy hierarchy;
    const int perThousand = static_cast<int>(state.range(0));
    const bool wholeScene = state.range(1) == 1;
    for (auto _ : state) {
        hierarchy.move(perThousand);
        if (wholeScene) {
            hierarchy.scene->update(kFrameSeconds);
        } else {
            OrvSceneObjectTransform::updateAll();
        }
    }
}
BENCHMARK(BM_HierarchyUpdate)
    ->ArgNames({"moving_per_mille", "scene"})
    ->ArgsProduct({{0, 10}, {0, 1}})
    ->Unit(benchmark::kMillisecond);

}  // namespace
