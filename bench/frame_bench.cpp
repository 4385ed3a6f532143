// Real frames under the GL driver (Mesa in a virtual X server, vertical sync
// off): the demo scene, the demo scene plus 1,000 and 5,000 small lit boxes,
// the 1,000 boxes once more wearing a mipmapped checker texture, and a
// 200-point box on each of the four mesh drawing paths, each drawn by
// the engine and by OrvReferenceScene (plain OpenGL, the limit) in windows
// of their own. Runs alternate between the two, and each side reports the
// median of its runs: milliseconds per frame, frames per second and the
// ratio engine / reference. Lines starting with "result" are for scripts/bench.
// Then the demo scene and the demo scene plus 1,000 boxes once more on the
// offscreen EGL context, against the engine's frames in the GLX window
// (lines starting with "offscreen").
// The batched scenes mark the boxes static and are measured against both
// references: one draw per box, and the boxes pre-transformed into one draw
// per material (OrvMergedBoxes); "build" lines give the time to build their
// batches. With --count the program times nothing and prints, for each
// scene (the textured one, and the 1,000 boxes on each drawing path,
// included), the mesh draws, all draws and renderer calls of one engine frame
// and the GL calls of one engine frame and of one reference frame, counted
// where they reach the driver's library (OrvGlCallCounter; "count" lines),
// then the GL calls of both frames by entry point ("glcalls" lines). The
// batched scenes count the merged reference. The large world (OrvLargeWorld:
// 20,000 boxes, 7.7 % of them in view) is timed and counted without culling,
// culled, batched and both, against a reference that draws only the boxes in
// view; the count lines end with the meshes the scene drew and culled. With
// --large-world the program times the large world only.
#include <GL/gl.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <functional>
#include <iterator>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "orv_bench_scene.h"
#include "orv_counting_renderer.h"
#include "orv_demo.h"
#include "orv_gl_call_counter.h"
#include "orv_large_world.h"
#include "orv_merged_boxes.h"
#include "orv_reference_scene.h"
#include "orv_test_window.h"
#include "orvane.h"
#include "orvane_opengl.h"

namespace {

constexpr int kWidth = OrvBenchScene::kWidth;
constexpr int kHeight = OrvBenchScene::kHeight;
constexpr int kRuns = 15;
constexpr float kFrameSeconds = 0.016f;
constexpr int kLargeBoxPoints = 200;
constexpr int kLargeWorldBoxes = 20000;

struct Result {
    double engineMs;
    double referenceMs;
};

struct DrawingPath {
    const char* name;
    int option;
};
const DrawingPath kPaths[] = {{"client arrays", OrvMeshData::vertexArrays},
                              {"buffer objects", OrvMeshData::bufferObjects},
                              {"display list", OrvMeshData::displayList},
                              {"immediate mode", OrvMeshData::immediateMode}};

void printCalls(const std::string& scene, const char* side,
                const std::map<std::string, uint64_t>& calls) {
    for (const auto& call : calls) {
        std::printf("glcalls\t%s\t%s\t%s\t%llu\n", scene.c_str(), side, call.first.c_str(),
                    static_cast<unsigned long long>(call.second));
    }
}

void markStatic(const OrvBoxField& field) {
    for (OrvMesh* box : field.boxes()) {
        box->setStatic(1);
    }
}

// A scene that lists the lights of source and the meshes given, for the
// reference that draws only what the camera sees. It owns none of them.
class ListedScene {
  public:
    ListedScene(OrvScene* source, const std::vector<OrvMesh*>& meshes)
        : m_scene(ORV_NEW OrvScene()) {
        const float* clear = source->getClearColor();
        m_scene->setClearColor(clear[0], clear[1], clear[2], clear[3]);
        OrvLinkedList* lights = source->getLights();
        for (OrvLinkedListNode* n = lights->first(0); n != nullptr; n = lights->next()) {
            m_scene->addObject(static_cast<OrvSceneNode*>(n->data));
        }
        for (OrvMesh* mesh : meshes) {
            m_scene->addObject(mesh);
        }
    }
    ~ListedScene() {
        OrvSceneNode* root = m_scene->getRoot();
        m_scene->clear();
        OrvSceneNodeMgr::getInstance()->destroyNode(root);
        ORV_DELETE(m_scene);
    }
    ListedScene(const ListedScene&) = delete;
    ListedScene& operator=(const ListedScene&) = delete;

    OrvScene* scene() const { return m_scene; }

  private:
    OrvScene* m_scene;
};

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// Milliseconds per frame over frames frames, after one frame that is not
// counted; glFinish closes both ends so that no queued work is left out.
double timeFrames(OrvRenderContext* context, const std::function<void()>& frame, int frames) {
    context->makeCurrent();
    frame();
    glFinish();
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < frames; ++i) {
        frame();
    }
    glFinish();
    const std::chrono::duration<double, std::milli> spent =
        std::chrono::steady_clock::now() - start;
    return spent.count() / frames;
}

class FrameBench {
  public:
    std::string start(bool quick);
    void stop();

    // textured: the boxes' materials wear OrvBoxField's checker.
    void runDemo(int boxes, int frames, bool textured = false);
    // textured: as in runDemo.
    void runBatched(int boxes, int frames, bool textured = false);
    void runPath(const char* name, int option, int frames);
    // The large world, plain and batched, against the reference that draws
    // only the boxes in view.
    void runLargeWorld(int frames);
    // The demo again, on the EGL context; stop ends it.
    std::string startOffscreen();
    void runOffscreen(int boxes, int frames);
    void countScenes();

  private:
    Result compare(OrvScene* scene, const OrvTextInfo* text,
                   const std::function<void()>& engineFrame, int frames);
    void report(const std::string& name, int meshes, const Result& result);
    void removeBoxes(const OrvBoxField& field);
    double timeBuild(OrvScene* scene);
    void countFrame(OrvCountingRenderer& counter, const std::string& name,
                    OrvScene* referenceScene);
    // The same for a scene of its own, drawn by engineFrame.
    void countFrame(OrvCountingRenderer& counter, const std::string& name, OrvScene* engineScene,
                    const std::function<void()>& engineFrame, OrvScene* referenceScene);
    void countLargeWorld(OrvCountingRenderer& counter);
    std::map<std::string, uint64_t> countReferenceFrame(OrvScene* scene);
    std::unique_ptr<OrvBoxField> addBoxes(int boxes);
    int scaledFrames(int frames) const;

    OrvTestWindow m_engineWindow;
    OrvTestWindow m_referenceWindow;
    OrvDemo m_demo;
    OrvRenderContextOpenGL m_referenceContext;
    OrvTextInfo m_referenceText = {};
    OrvRenderContext* m_engineContext = nullptr;
    double m_frameScale = 1.0;
    // The engine's milliseconds per frame in the GLX window, by scene name.
    std::map<std::string, double> m_windowMs;
};

std::string demoName(int boxes, bool textured = false) {
    if (boxes == 0) {
        return "demo";
    }
    return "demo + " + std::to_string(boxes) + (textured ? " textured boxes" : " boxes");
}

std::string FrameBench::start(bool quick) {
    m_frameScale = quick ? 0.1 : 1.0;
    std::string failure = m_engineWindow.open(kWidth, kHeight);
    if (failure.empty()) {
        failure = m_referenceWindow.open(kWidth, kHeight, kWidth, 0);
    }
    if (!failure.empty()) {
        return failure;
    }
    if (m_demo.init(m_engineWindow.info.display, m_engineWindow.info.window, kWidth, kHeight) !=
        0) {
        return m_demo.getError();
    }
    OrvRenderer* renderer = OrvRenderer::getInstance();
    renderer->disable(OrvRenderer::VERTICAL_SYNC);
    m_engineContext = OrvMain::getInstance()->getCurrentRenderContext();
    m_demo.frame(kFrameSeconds);
    std::printf("driver: %s, OpenGL %s\n", glGetString(GL_RENDERER), glGetString(GL_VERSION));

    if (m_referenceContext.create(&m_referenceWindow.info) != 0) {
        return "no GL context for the reference window";
    }
    // The reference's glyphs are built as the engine builds them, in the
    // reference's own context.
    m_referenceText = m_demo.getTextInfo();
    m_referenceText.listBase = 0;
    renderer->createFont(&m_referenceText, &m_referenceWindow.info);
    m_engineContext->makeCurrent();
    return "";
}

void FrameBench::stop() {
    if (m_referenceContext.getWindowInfo() != nullptr) {
        m_referenceContext.makeCurrent();
        OrvRenderer::getInstance()->destroyFont(&m_referenceText, &m_referenceWindow.info);
        m_referenceContext.destroy();
    }
    m_engineContext->makeCurrent();
    m_demo.shutdown();
}

int FrameBench::scaledFrames(int frames) const {
    return std::max(2, static_cast<int>(frames * m_frameScale));
}

Result FrameBench::compare(OrvScene* scene, const OrvTextInfo* text,
                           const std::function<void()>& engineFrame, int frames) {
    frames = scaledFrames(frames);
    m_engineContext->makeCurrent();
    engineFrame();
    OrvReferenceScene reference(scene, text);
    m_referenceContext.makeCurrent();
    reference.setUp(text != nullptr ? m_referenceText.listBase : 0);
    float time = 0.0f;
    auto referenceFrame = [&]() {
        reference.frame(time);
        time += kFrameSeconds;
        m_referenceContext.swapBuffers();
    };
    std::vector<double> engine;
    std::vector<double> limit;
    for (int run = 0; run < kRuns; ++run) {
        engine.push_back(timeFrames(m_engineContext, engineFrame, frames));
        limit.push_back(timeFrames(&m_referenceContext, referenceFrame, frames));
    }
    // The reference's GL objects live in its own context.
    m_referenceContext.makeCurrent();
    return {median(engine), median(limit)};
}

void FrameBench::runDemo(int boxes, int frames, bool textured) {
    OrvScene* scene = m_demo.getScene();
    std::unique_ptr<OrvBoxField> field = addBoxes(boxes);
    const std::string name = demoName(boxes, textured);
    if (textured && field->addTexture() == nullptr) {
        std::fprintf(stderr, "frame_bench: %s: the checker texture could not be made\n",
                     name.c_str());
    } else {
        const Result result = compare(
            scene, &m_demo.getTextInfo(), [this]() { m_demo.frame(kFrameSeconds); }, frames);
        m_windowMs[name] = result.engineMs;
        report(name, scene->getMeshes()->getCount(), result);
    }
    if (field != nullptr) {
        // The materials outlive the boxes: the next scenes draw them plain.
        // The texture goes with its last user, in the engine's context.
        m_engineContext->makeCurrent();
        field->removeTexture();
        removeBoxes(*field);
    }
}

std::unique_ptr<OrvBoxField> FrameBench::addBoxes(int boxes) {
    if (boxes == 0) {
        return nullptr;
    }
    return std::make_unique<OrvBoxField>(m_demo.getScene(), boxes, 1);
}

void FrameBench::removeBoxes(const OrvBoxField& field) {
    OrvScene* scene = m_demo.getScene();
    OrvSceneNodeMgr* nodes = OrvSceneNodeMgr::getInstance();
    for (OrvMesh* box : field.boxes()) {
        scene->getMeshes()->remove(box);
        scene->getObjects()->remove(box);
        nodes->destroyNode(box);
    }
}

std::string FrameBench::startOffscreen() {
    m_demo.setRenderContextKind(OrvMain::KIND_EGL);
    if (m_demo.init(nullptr, 0, kWidth, kHeight) != 0) {
        return m_demo.getError();
    }
    m_engineContext = OrvMain::getInstance()->getCurrentRenderContext();
    m_demo.frame(kFrameSeconds);
    std::printf("\n%-34s %13s %13s %8s %13s\n", "offscreen scene", "EGL", "GLX window", "ratio",
                "EGL");
    return "";
}

void FrameBench::runOffscreen(int boxes, int frames) {
    std::unique_ptr<OrvBoxField> field = addBoxes(boxes);
    std::vector<double> offscreen;
    for (int run = 0; run < kRuns; ++run) {
        offscreen.push_back(timeFrames(
            m_engineContext, [this]() { m_demo.frame(kFrameSeconds); }, scaledFrames(frames)));
    }
    const std::string name = demoName(boxes);
    const double eglMs = median(offscreen);
    const double windowMs = m_windowMs[name];
    std::printf("%-34s %10.3f ms %10.3f ms %8.3f %9.1f fps\n", name.c_str(), eglMs, windowMs,
                eglMs / windowMs, 1000.0 / eglMs);
    std::printf("offscreen\t%s\t%.4f\t%.4f\t%.4f\n", name.c_str(), eglMs, windowMs,
                eglMs / windowMs);
    std::fflush(stdout);
    if (field != nullptr) {
        removeBoxes(*field);
    }
}

// The median of a few builds; each replaces the batches of the one before.
double FrameBench::timeBuild(OrvScene* scene) {
    std::vector<double> builds;
    for (int run = 0; run < 7; ++run) {
        const auto start = std::chrono::steady_clock::now();
        scene->buildStaticBatches();
        const std::chrono::duration<double, std::milli> spent =
            std::chrono::steady_clock::now() - start;
        builds.push_back(spent.count());
    }
    return median(builds);
}

// The demo scene with the boxes static and batched, against the reference
// that draws each box and the one that draws each material once.
void FrameBench::runBatched(int boxes, int frames, bool textured) {
    OrvScene* scene = m_demo.getScene();
    OrvBoxField field(scene, boxes, 1);
    m_engineContext->makeCurrent();
    const std::string name = "batched " + demoName(boxes, textured);
    if (textured && field.addTexture() == nullptr) {
        std::fprintf(stderr, "frame_bench: %s: the checker texture could not be made\n",
                     name.c_str());
    }
    m_demo.frame(kFrameSeconds);
    markStatic(field);
    const double buildMs = timeBuild(scene);
    const int meshes = scene->getMeshes()->getCount();
    auto engineFrame = [this]() { m_demo.frame(kFrameSeconds); };
    report(name, meshes, compare(scene, &m_demo.getTextInfo(), engineFrame, frames));
    {
        OrvMergedBoxes merged(scene, field);
        report(name + ", merged reference", meshes,
               compare(merged.scene(), &m_demo.getTextInfo(), engineFrame, frames));
    }
    std::printf("build\t%s\t%.3f\n", name.c_str(), buildMs);
    m_engineContext->makeCurrent();
    scene->releaseStaticBatches();
    field.removeTexture();
    removeBoxes(field);
}

// The engine's second frame, so that lists and buffers made by the first are
// not counted, and the reference's second frame of referenceScene.
void FrameBench::countFrame(OrvCountingRenderer& counter, const std::string& name,
                            OrvScene* referenceScene) {
    countFrame(
        counter, name, m_demo.getScene(), [this]() { m_demo.frame(kFrameSeconds); },
        referenceScene);
}

void FrameBench::countFrame(OrvCountingRenderer& counter, const std::string& name,
                            OrvScene* engineScene, const std::function<void()>& engineFrame,
                            OrvScene* referenceScene) {
    m_engineContext->makeCurrent();
    engineFrame();
    counter.resetCounts();
    OrvGlCallCounter::reset();
    engineFrame();
    // Taken before the reference is read, which asks the renderer for the view.
    const unsigned long long engine[4] = {counter.meshDraws, counter.draws, counter.calls,
                                          OrvGlCallCounter::total()};
    const std::map<std::string, uint64_t> engineCalls = OrvGlCallCounter::byEntryPoint();
    const std::map<std::string, uint64_t> referenceCalls = countReferenceFrame(referenceScene);
    unsigned long long referenceGl = 0;
    for (const auto& call : referenceCalls) {
        referenceGl += call.second;
    }
    std::printf("count\t%s\t%llu\t%llu\t%llu\t%llu\t%llu\t%d\t%d\n", name.c_str(), engine[0],
                engine[1], engine[2], engine[3], referenceGl, engineScene->getDrawnCount(),
                engineScene->getCulledCount());
    printCalls(name, "engine", engineCalls);
    printCalls(name, "reference", referenceCalls);
}

// The large world without culling, with it, and with batches too, each
// against the reference that draws only the boxes in view.
void FrameBench::countLargeWorld(OrvCountingRenderer& counter) {
    m_engineContext->makeCurrent();
    OrvLargeWorld world(kLargeWorldBoxes);
    OrvScene* scene = world.scene();
    ListedScene inView(scene, world.visibleBoxes());
    auto frame = [&world]() { world.frame(kFrameSeconds); };
    countFrame(counter, "large world", scene, frame, inView.scene());
    scene->setCulling(true);
    countFrame(counter, "large world, culled", scene, frame, inView.scene());
    markStatic(world.field());
    scene->buildStaticBatches();
    countFrame(counter, "large world, culled and batched", scene, frame, inView.scene());
    m_engineContext->makeCurrent();
    scene->releaseStaticBatches();
}

std::map<std::string, uint64_t> FrameBench::countReferenceFrame(OrvScene* scene) {
    std::map<std::string, uint64_t> calls;
    {
        OrvReferenceScene reference(scene, &m_demo.getTextInfo());
        m_referenceContext.makeCurrent();
        reference.setUp(m_referenceText.listBase);
        reference.frame(0.0f);
        OrvGlCallCounter::reset();
        reference.frame(kFrameSeconds);
        calls = OrvGlCallCounter::byEntryPoint();
        // The reference's GL objects go in its own context.
    }
    m_engineContext->makeCurrent();
    return calls;
}

// Draws and calls of one frame of each scene, one by one, on each drawing
// path and batched. The counter stays the current renderer until the program
// ends.
void FrameBench::countScenes() {
    static OrvCountingRenderer counter(OrvRenderer::getInstance());
    OrvScene* scene = m_demo.getScene();
    countFrame(counter, "demo", scene);
    for (int boxes : {1000, 5000}) {
        OrvBoxField field(scene, boxes, 1);
        const std::string name = demoName(boxes);
        countFrame(counter, name, scene);
        if (boxes == 1000) {
            // The first path, client arrays, is the boxes' own: the row above.
            for (auto path = std::next(std::begin(kPaths)); path != std::end(kPaths); ++path) {
                field.selectPath(path->option);
                countFrame(counter, name + ", " + path->name, scene);
            }
            field.selectPath(OrvMeshData::vertexArrays);
            if (field.addTexture() != nullptr) {
                countFrame(counter, demoName(boxes, true), scene);
                field.removeTexture();
            }
        }
        markStatic(field);
        scene->buildStaticBatches();
        {
            OrvMergedBoxes merged(scene, field);
            countFrame(counter, "batched " + name, merged.scene());
        }
        if (boxes == 1000 && field.addTexture() != nullptr) {
            OrvMergedBoxes merged(scene, field);
            countFrame(counter, "batched " + demoName(boxes, true), merged.scene());
            field.removeTexture();
        }
        scene->releaseStaticBatches();
        removeBoxes(field);
    }
    countLargeWorld(counter);
}

void FrameBench::runLargeWorld(int frames) {
    m_engineContext->makeCurrent();
    OrvLargeWorld world(kLargeWorldBoxes);
    OrvScene* scene = world.scene();
    const std::vector<OrvMesh*> visible = world.visibleBoxes();
    std::printf("large world: %d boxes, %zu in view (%.1f %%)\n", kLargeWorldBoxes, visible.size(),
                100.0 * static_cast<double>(visible.size()) / kLargeWorldBoxes);
    ListedScene inView(scene, visible);
    auto engineFrame = [&world]() {
        world.frame(kFrameSeconds);
        OrvMain::getInstance()->swapBuffers();
    };
    const int meshes = scene->getMeshes()->getCount();
    for (bool batched : {false, true}) {
        if (batched) {
            markStatic(world.field());
            scene->buildStaticBatches();
        }
        for (bool culled : {false, true}) {
            scene->setCulling(culled);
            std::string name = "large world";
            name += culled ? (batched ? ", culled and batched" : ", culled")
                           : (batched ? ", batched" : "");
            report(name, meshes, compare(inView.scene(), nullptr, engineFrame, frames));
        }
    }
    m_engineContext->makeCurrent();
    scene->setCulling(false);
    scene->releaseStaticBatches();
}

// One large lit box drawn on one path: option selects it in the mesh record.
void FrameBench::runPath(const char* name, int option, int frames) {
    m_engineContext->makeCurrent();
    OrvBenchScene bench(0, 1);
    OrvMesh* box = static_cast<OrvMesh*>(
        OrvSceneNodeMgr::getInstance()->createNode(ORV_NODE_MESH, "large_box"));
    box->createBox(50.0f, 100.0f, 50.0f, kLargeBoxPoints, kLargeBoxPoints, kLargeBoxPoints);
    box->getRenderState()->clearMaterials();
    box->setMaterial(bench.field().materials()[0], 0, -1);
    box->getRenderState()->setState(OrvRenderer::STATE_LIGHTING, 1);
    OrvMeshData* data = box->getMeshData();
    data->setOption(OrvMeshData::vertexArrays, 0);
    data->setOption(option, 1);
    if (option == OrvMeshData::bufferObjects) {
        data->setOption(OrvMeshData::vertexArrays, 1);
    }
    bench.scene()->addObject(box);
    const Result result = compare(
        bench.scene(), nullptr,
        [&bench]() {
            bench.frame(kFrameSeconds);
            OrvMain::getInstance()->swapBuffers();
        },
        frames);
    report(std::string("200-point box, ") + name, 1, result);
    m_engineContext->makeCurrent();
}

void FrameBench::report(const std::string& name, int meshes, const Result& result) {
    const double ratio = result.engineMs / result.referenceMs;
    std::printf("%-34s %10.3f ms %10.3f ms %8.3f %9.1f fps %9.1f fps\n", name.c_str(),
                result.engineMs, result.referenceMs, ratio, 1000.0 / result.engineMs,
                1000.0 / result.referenceMs);
    std::printf("result\t%s\t%d\t%.4f\t%.4f\t%.4f\n", name.c_str(), meshes, result.engineMs,
                result.referenceMs, ratio);
    std::fflush(stdout);
}

}  // namespace

int main(int argc, char** argv) {
    // --quick: a tenth of the frames, to see that everything runs;
    // --scenes: the demo scenes only, without the large box's paths;
    // --large-world: the large world only.
    bool quick = false;
    bool scenesOnly = false;
    bool count = false;
    bool largeWorld = false;
    for (int i = 1; i < argc; ++i) {
        largeWorld = largeWorld || std::strcmp(argv[i], "--large-world") == 0;
        quick = quick || std::strcmp(argv[i], "--quick") == 0;
        scenesOnly = scenesOnly || std::strcmp(argv[i], "--scenes") == 0;
        count = count || std::strcmp(argv[i], "--count") == 0;
    }
    FrameBench bench;
    const std::string failure = bench.start(quick);
    if (!failure.empty()) {
        std::fprintf(stderr, "frame_bench: %s\n", failure.c_str());
        return 1;
    }
    if (count) {
        bench.countScenes();
        bench.stop();
        return 0;
    }
    std::printf("%-34s %13s %13s %8s %13s %13s\n", "scene", "engine", "reference", "ratio",
                "engine", "reference");
    if (largeWorld) {
        bench.runLargeWorld(3);
        bench.stop();
        return 0;
    }
    bench.runDemo(0, 60);
    bench.runDemo(1000, 20);
    bench.runDemo(1000, 20, true);
    bench.runDemo(5000, 6);
    bench.runBatched(1000, 20);
    bench.runBatched(1000, 20, true);
    bench.runBatched(5000, 6);
    bench.runLargeWorld(3);
    if (!scenesOnly) {
        for (const DrawingPath& path : kPaths) {
            bench.runPath(path.name, path.option, 4);
        }
    }
    bench.stop();
    const std::string offscreenFailure = bench.startOffscreen();
    if (!offscreenFailure.empty()) {
        std::fprintf(stderr, "frame_bench: offscreen: %s\n", offscreenFailure.c_str());
        return 1;
    }
    bench.runOffscreen(0, 60);
    bench.runOffscreen(1000, 20);
    bench.stop();
    return 0;
}
