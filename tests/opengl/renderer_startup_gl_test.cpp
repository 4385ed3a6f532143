/*
 * Checks how the OpenGL renderer's start-up turns the driver's version and extension strings, and
 * the entry points its context hands out, into capability flags, loaded entry-point groups, light
 * units and log lines. One test runs against the real driver. The others feed strings through
 * OrvReplacedStringsRenderer and null entry points through OrvReplacedProcsContext, both on a real
 * window's context, then compare one flattened Outcome and search the captured log. Swap-control
 * choice is checked through a context subclass that supplies its own GLX extension string. Every
 * test opens a window first, so a current context exists before the renderer is set up.
 */
#include <GL/gl.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "orv_gl_test.h"
#include "orv_replaced_procs_context.h"
#include "core/orv_memory_allocator.h"
#include "render/orv_light_data.h"

namespace {

// The engine on OpenGL, under the name these tests have always run by.
using OrvGlTest = OrvEngineGlTest;

// A GLX context whose extension string comes from the test.
class OrvReplacedGlxContext : public OrvRenderContextOpenGL {
  public:
    // Handed back unchanged by glxExtensions, so a case can set it, null included, before create
    // reads it.
    const char* extensions = nullptr;

  protected:
    // Replaces the screen's GLX extension string as the source create chooses the swap control
    // from.
    const char* glxExtensions() const override { return extensions; }
};

// Expected log lines as the renderer writes them. Those holding %d.%d are formats that withVersion
// fills before log.contains looks for them.
const char kCrippled[] =
    "OrvRendererOpenGL::detectAPIVersion(): OpenGL %d.%d detected. Hey bud, your graphics board "
    "is crippled! If you really wanna do serious realtime 3D, change it!";
const char kMalformed[] = "OrvRendererOpenGL::detectAPIVersion(): OpenGL version string malformed!";
const char kVersion[] = "OrvRendererOpenGL::detectAPIVersion(): OpenGL version %d.%d detected.";
const char kBuffers[] =
    "OrvRendererOpenGL::initialize(): vertex_buffer_object supported - very good - you're ready "
    "for high polycount!!!";
const char kNoBuffers[] = "OrvRendererOpenGL::initialize(): vertex_buffer_object NOT supported.";
const char kArb[] = "OrvRendererOpenGL::initialize(): GLSL ARB codepath supported.";
const char kGl2[] = "OrvRendererOpenGL::initialize(): GLSL GL2 codepath supported.";
// The double space belongs to the expected text and is matched as written.
const char kNoGlsl[] = "OrvRendererOpenGL::initialize(): GLSL  NOT supported.";
// Names every extension the cases switch on: buffer objects, ARB shader objects and the shading
// language. A case that should lose a group either passes a shorter string or nulls an entry
// point.
const char kAllExtensions[] =
    "GL_ARB_multitexture GL_ARB_vertex_buffer_object GL_ARB_shader_objects "
    "GL_ARB_shading_language_100";

// Example: withVersion(kVersion, 1, 5) gives the line ending in "OpenGL version 1.5 detected.".
// The text is cut at 511 characters, far more than any format here needs.
std::string withVersion(const char* format, int major, int minor) {
    char text[512];
    std::snprintf(text, sizeof(text), format, major, minor);
    return text;
}

// What initialize decided, in one comparable value.
struct Outcome {
    // initialize's return value: 10 in kTooOld, 0 in every case that goes on.
    int result;
    // This field and the next three are the capability flags, kept as ints in the order openGL2,
    // buffers, arb, gl2.
    int openGL2;
    int buffers;
    int arb;
    int gl2;
    // True when the group's entry points are non-null after initialize, as outcomeOf reads them.
    bool rangeLoaded;
    bool buffersLoaded;
    bool arbLoaded;
    bool gl2Loaded;
    // Set when the renderer handed out any light units, that is, lightCount() > 0.
    bool lightTable;

    // Field-by-field equality, so EXPECT_EQ can compare a whole outcome and print it through
    // operator<< when a comparison fails.
    bool operator==(const Outcome& o) const {
        return result == o.result && openGL2 == o.openGL2 && buffers == o.buffers && arb == o.arb &&
               gl2 == o.gl2 && rangeLoaded == o.rangeLoaded && buffersLoaded == o.buffersLoaded &&
               arbLoaded == o.arbLoaded && gl2Loaded == o.gl2Loaded && lightTable == o.lightTable;
    }
};

std::ostream& operator<<(std::ostream& out, const Outcome& o) {
    // The flags print without separators. For example, "0110" means openGL2 0, buffers 1, arb 1,
    // gl2 0. The loaded bools print the same way, as 1 and 0.
    return out << "result " << o.result << ", flags " << o.openGL2 << o.buffers << o.arb << o.gl2
               << ", loaded range/buffers/arb/gl2 " << o.rangeLoaded << o.buffersLoaded
               << o.arbLoaded << o.gl2Loaded << ", light table " << o.lightTable;
}

// Every entry of a group is loaded from the same table, so its first and
// last entries stand for the group.
Outcome outcomeOf(const OrvRendererOpenGL& r, int result) {
    const OrvGlCapabilities& c = r.capabilities();
    const OrvGlCapabilities::EntryPoints& gl = c.entryPoints();
    // Each group counts as loaded only when both its first and its last entry are non-null, so a
    // half-loaded group shows as not loaded.
    return {result,
            c.hasOpenGL2(),
            c.hasBufferObjects(),
            c.hasArbShaders(),
            c.hasGl2Shaders(),
            gl.glDrawRangeElements != nullptr,
            gl.glGenBuffersARB != nullptr && gl.glGetBufferParameterivARB != nullptr,
            gl.glCreateProgramObjectARB != nullptr && gl.glDisableVertexAttribArrayARB != nullptr,
            gl.glCreateProgram != nullptr && gl.glGetShaderInfoLog != nullptr,
            r.lightCount() > 0};
}

// What a context below 1.2, or one with no usable version, leaves behind: result 10, no flags, no
// entry points and no light table.
const Outcome kTooOld = {10, 0, 0, 0, 0, false, false, false, false, false};

// The start-up against the real driver. ctest runs it once more per old
// version with MESA_GL_VERSION_OVERRIDE set; without it, the driver's own
// version decides.
TEST(RendererDriverVersion, InitializeFollowsTheDriverVersion) {
    // Created before the renderer exists, so the lines from initialize and terminate are there for
    // log.contains.
    OrvTestLog log(OrvLog::DEBUG);
    OrvGlTestWindow window;
    ASSERT_EQ(window.open(), "");
    int major = 0;
    int minor = 0;
    // Reads the leading major.minor of the driver's version string. Requiring two conversions
    // makes the test stop on a string without them.
    ASSERT_EQ(std::sscanf(reinterpret_cast<const char*>(glGetString(GL_VERSION)), "%d.%d", &major,
                          &minor),
              2);
    // When ctest sets the override, this checks that the driver really reports it. An override of
    // "1.1" must read back as major 1, minor 1.
    const char* override = std::getenv("MESA_GL_VERSION_OVERRIDE");
    if (override != nullptr) {
        EXPECT_EQ(withVersion("%d.%d", major, minor), override) << "Mesa ignored the override";
    }

    // Allocated with ORV_NEW and released with the matching ORV_DELETE at the end.
    OrvRendererOpenGL* renderer = ORV_NEW OrvRendererOpenGL();
    renderer->setContext(&window.context);
    const Outcome outcome = outcomeOf(*renderer, renderer->initialize());
    // Three bands: below 1.2 is too old, 1.2 to 1.x runs without the OpenGL-2 flag, and 2.0 or
    // above uses the GL2 shader path.
    if (major == 1 && minor < 2) {
        EXPECT_EQ(outcome, kTooOld);
        EXPECT_TRUE(log.contains(withVersion(kCrippled, major, minor)));
    } else if (major == 1) {
        // Mesa offers the ARB shader objects at any version.
        EXPECT_EQ(outcome, (Outcome{0, 0, 1, 1, 0, true, true, true, false, true}));
        EXPECT_TRUE(log.contains(kArb));
        EXPECT_FALSE(log.contains(kGl2));
    } else {
        // From 2.0 on, both shader flags are set but only the GL2 group is loaded, and the ARB
        // entry points stay null.
        EXPECT_EQ(outcome, (Outcome{0, 1, 1, 1, 1, true, true, false, true, true}));
        EXPECT_TRUE(log.contains(kArb));
        EXPECT_TRUE(log.contains(kGl2));
        EXPECT_TRUE(log.contains("OrvRendererOpenGL::initialize(): done."));
    }
    // The detected-version line appears in all three bands, the too-old one included.
    EXPECT_TRUE(log.contains(withVersion(kVersion, major, minor)));
    // terminate returns 0 and gives back every light unit, which leaves lightCount at 0.
    EXPECT_EQ(renderer->terminate(), 0);
    EXPECT_EQ(renderer->lightCount(), 0);
    EXPECT_TRUE(log.contains("OrvRendererOpenGL::terminate(): done."));
    ORV_DELETE(renderer);
}

// Strings the driver cannot be made to report, through the renderer's seam,
// on a real context.
TEST(RendererCapabilityStrings, VersionAndExtensionsChooseTheCodePaths) {
    // lines must each appear in the log; absent must not.
    struct Case {
        const char* label;
        const char* version;
        const char* extensions;
        Outcome outcome;
        std::vector<std::string> lines;
        std::vector<std::string> absent;
    };
    // The version is read as major.minor from the start of the string. "1.5.0" plus vendor text
    // reads as 1.5, and "2.0.1" as 2.0. "OpenGL ES 2.0" has no leading number, so it is logged as
    // malformed, then as 0.0, and is too old. A bare "3" is malformed but keeps major 3 and
    // behaves like the 1.x band. ARB needs both shader_objects and shading_language_100. A null
    // extension string still gives GL2 at 2.1, because that comes from the version.
    const Case cases[] = {
        {"1.5 with vendor text, ARB shaders",
         "1.5.0 NVIDIA 96.43",
         kAllExtensions,
         {0, 0, 1, 1, 0, true, true, true, false, true},
         {withVersion(kVersion, 1, 5), kBuffers, kArb},
         {kGl2, kNoGlsl}},
        {"1.5 without shader or buffer extensions",
         "1.5.0",
         "GL_ARB_multitexture",
         {0, 0, 0, 0, 0, true, false, false, false, true},
         {kNoBuffers, kNoGlsl},
         {kArb, kGl2}},
        {"shader objects without the language",
         "1.4",
         "GL_ARB_shader_objects",
         {0, 0, 0, 0, 0, true, false, false, false, true},
         {kNoGlsl},
         {kArb}},
        {"2.0.1 with both ARB shader extensions",
         "2.0.1",
         kAllExtensions,
         {0, 1, 1, 1, 1, true, true, false, true, true},
         {withVersion(kVersion, 2, 0), kArb, kGl2},
         {kNoGlsl}},
        {"1.2 goes on",
         "1.2",
         "",
         {0, 0, 0, 0, 0, true, false, false, false, true},
         {withVersion(kVersion, 1, 2), kNoGlsl},
         {}},
        {"1.1 is too old", "1.1.0", kAllExtensions, kTooOld, {withVersion(kCrippled, 1, 1)}, {}},
        {"no number at all",
         "OpenGL ES 2.0",
         kAllExtensions,
         kTooOld,
         {kMalformed, withVersion(kCrippled, 0, 0)},
         {}},
        {"a bare 3 keeps its major number but not the OpenGL-2 flag",
         "3",
         kAllExtensions,
         {0, 0, 1, 1, 0, true, true, true, false, true},
         {kMalformed, kArb},
         {kGl2}},
        {"no version string", nullptr, kAllExtensions, kTooOld, {kMalformed}, {}},
        {"no extension string",
         "2.1",
         nullptr,
         {0, 1, 0, 0, 1, true, false, false, true, true},
         {kNoBuffers, kGl2},
         {kArb}},
    };
    // One window serves every case. Each case builds a fresh log and renderer, and terminates the
    // renderer before the next case starts.
    OrvGlTestWindow window;
    ASSERT_EQ(window.open(), "");
    for (const Case& c : cases) {
        OrvTestLog log(OrvLog::DEBUG);
        OrvReplacedStringsRenderer renderer;
        renderer.setContext(&window.context);
        // These entries replace what glGetString would return for the enum, and a null entry
        // stands for a driver returning no string.
        renderer.strings[GL_VERSION] = c.version;
        renderer.strings[GL_EXTENSIONS] = c.extensions;
        EXPECT_EQ(outcomeOf(renderer, renderer.initialize()), c.outcome) << c.label;
        for (const std::string& line : c.lines) {
            EXPECT_TRUE(log.contains(line)) << c.label << ": " << line;
        }
        for (const std::string& line : c.absent) {
            EXPECT_FALSE(log.contains(line)) << c.label << ": " << line;
        }
        renderer.terminate();
    }
}

TEST(RendererCapabilityStrings, ABareMajorNumberIsKept) {
    OrvTestLog log(OrvLog::DEBUG);
    OrvGlTestWindow window;
    ASSERT_EQ(window.open(), "");
    OrvReplacedStringsRenderer renderer;
    renderer.strings[GL_VERSION] = "3";
    // detectAPIVersion runs alone, without initialize. "3" becomes 3.0, yet hasOpenGL2 stays
    // false, as in the bare-3 case of the table.
    renderer.detectAPIVersion();
    EXPECT_EQ(renderer.capabilities().majorVersion(), 3);
    EXPECT_EQ(renderer.capabilities().minorVersion(), 0);
    EXPECT_FALSE(renderer.capabilities().hasOpenGL2());
}

TEST(RendererCapabilityStrings, ExtensionsAreFoundAsPlainSubstrings) {
    OrvGlTestWindow window;
    ASSERT_EQ(window.open(), "");
    OrvReplacedStringsRenderer renderer;
    renderer.strings[GL_EXTENSIONS] = "GL_ARB_vertex_buffer_object GL_EXT_texture3D";
    EXPECT_EQ(renderer.isExtensionSupported("GL_ARB_vertex_buffer_object"), 1);
    // Matching is by substring, so "GL_EXT_texture" is found inside "GL_EXT_texture3D". A null
    // name and a null extension string both give 0.
    EXPECT_EQ(renderer.isExtensionSupported("GL_EXT_texture"), 1);
    EXPECT_EQ(renderer.isExtensionSupported("GL_ARB_shader_objects"), 0);
    EXPECT_EQ(renderer.isExtensionSupported(nullptr), 0);
    renderer.strings[GL_EXTENSIONS] = nullptr;
    EXPECT_EQ(renderer.isExtensionSupported("GL_ARB_vertex_buffer_object"), 0);
}

// A flag and the entry points it needs are decided together: a group the
// context hands out with a null entry point (a driver whose extension string
// promises more than it has, or a lookup that found nothing) is switched off
// with a WARNING, and the ARB shader group stands in for a GL2 one that is
// incomplete. Every operation calls what its flag promises without a null
// test, so a set flag with a null entry point would crash.
TEST(RendererCapabilityStrings, AGroupWithAMissingEntryPointIsSwitchedOff) {
    const char kNoBufferProcs[] =
        "OrvRendererOpenGL::initialize(): the context gave no buffer object entry points; meshes "
        "draw from client memory.";
    const char kNoGl2Procs[] =
        "OrvRendererOpenGL::initialize(): the context gave no OpenGL 2.0 GLSL entry points; the "
        "GLSL GL2 codepath is not used.";
    const char kNoArbProcs[] =
        "OrvRendererOpenGL::initialize(): the context gave no GL_ARB_shader_objects entry "
        "points; the GLSL ARB codepath is not used.";
    struct Case {
        const char* label;
        std::vector<const char*> missing;
        Outcome outcome;
        std::vector<std::string> lines;
    };
    // Without a glDrawRangeElements entry, rangeLoaded turns false but every flag stays set and no
    // warning is logged. Losing a GL2 entry leaves the ARB group loaded. Losing one from each
    // shader group turns both shader flags off.
    const Case cases[] = {
        {"a buffer entry point",
         {"glBufferSubDataARB"},
         {0, 1, 0, 1, 1, true, false, false, true, true},
         {kNoBufferProcs}},
        {"a GL2 entry point: the ARB path stands in",
         {"glGetShaderInfoLog"},
         {0, 1, 1, 1, 0, true, true, true, false, true},
         {kNoGl2Procs}},
        {"a GL2 and an ARB entry point: no GLSL",
         {"glUseProgram", "glUseProgramObjectARB"},
         {0, 1, 1, 0, 0, true, true, false, false, true},
         {kNoGl2Procs, kNoArbProcs}},
        {"the range draw, which has no flag and falls back",
         {"glDrawRangeElements"},
         {0, 1, 1, 1, 1, false, true, false, true, true},
         {}},
    };
    OrvGlTestWindow window;
    ASSERT_EQ(window.open(), "");
    for (const Case& c : cases) {
        OrvTestLog log(OrvLog::DEBUG);
        OrvReplacedProcsContext context(&window.context);
        for (const char* name : c.missing) {
            // A null entry here makes the context hand out null for that name, whatever the driver
            // has.
            context.procs[name] = nullptr;
        }
        OrvReplacedStringsRenderer renderer;
        renderer.setContext(&context);
        // Version 2.1 and every extension would switch all groups on, so only the nulled entry
        // points decide what is lost.
        renderer.strings[GL_VERSION] = "2.1";
        renderer.strings[GL_EXTENSIONS] = kAllExtensions;
        EXPECT_EQ(outcomeOf(renderer, renderer.initialize()), c.outcome) << c.label;
        for (const std::string& line : c.lines) {
            EXPECT_TRUE(log.contains(line)) << c.label << ": " << line;
        }
        // Counting every line that mentions entry points checks that no other group warned. The
        // range-draw case expects none.
        EXPECT_EQ(log.messagesWith("entry points").size(), c.lines.size()) << c.label;
        renderer.terminate();
    }
}

// Entry points belong to the context they came from. A renderer moved to
// another context after initialize reads that one's capabilities and entry
// points again: here the first context hands out no buffer entry points and
// the second does. Setting the same context again reads nothing.
TEST(RendererCapabilityStrings, AnotherContextHasItsEntryPointsReadAgain) {
    OrvGlTestWindow window;
    ASSERT_EQ(window.open(), "");
    OrvTestLog log(OrvLog::DEBUG);
    OrvReplacedProcsContext withoutBuffers(&window.context);
    withoutBuffers.procs["glGenBuffersARB"] = nullptr;
    OrvRendererOpenGL renderer;
    renderer.setContext(&withoutBuffers);
    ASSERT_EQ(renderer.initialize(), OrvRenderer::RESULT_OK);
    EXPECT_FALSE(renderer.capabilities().hasBufferObjects());
    // Switching to the window's own context reads its capabilities again, so the buffer group is
    // now on and its entry point is non-null.
    renderer.setContext(&window.context);
    EXPECT_TRUE(renderer.capabilities().hasBufferObjects());
    EXPECT_NE(renderer.capabilities().entryPoints().glGenBuffersARB, nullptr);
    renderer.setContext(&window.context);
    EXPECT_EQ(log.messagesWith("OrvRendererOpenGL::setContext(): another context is current; its "
                               "capabilities and entry points are read.")
                  .size(),
              1u);
    renderer.terminate();
}

// The context chooses the swap-control extension from its screen's GLX
// extension string, as a word, never from a non-null entry point.
TEST(RenderContextSwapControl, TheSwapIntervalComesFromTheGlxExtensionString) {
    using Context = OrvRenderContextOpenGL;
    struct Case {
        const char* extensions;
        Context::SwapControl control;
    };
    // Preference runs EXT over MESA over SGI. Names match as whole words, so
    // "GLX_EXT_swap_control_tear" does not count as GLX_EXT_swap_control.
    const Case cases[] = {
        {"GLX_SGI_swap_control GLX_MESA_swap_control GLX_EXT_swap_control",
         Context::SWAP_CONTROL_EXT},
        {"GLX_SGI_swap_control GLX_MESA_swap_control", Context::SWAP_CONTROL_MESA},
        {"GLX_ARB_create_context GLX_SGI_swap_control", Context::SWAP_CONTROL_SGI},
        {"GLX_EXT_swap_control_tear GLX_ARB_create_context", Context::SWAP_CONTROL_NONE},
        {"", Context::SWAP_CONTROL_NONE},
        {nullptr, Context::SWAP_CONTROL_NONE},
    };
    OrvGlTestWindow window;
    ASSERT_EQ(window.open(), "");
    for (const Case& c : cases) {
        const char* label = c.extensions != nullptr ? c.extensions : "null";
        // A second drawing surface on the test window, with its own context.
        OrvWindowInfo info = window.info;
        // Cleared so that create builds its own drawable and context instead of taking the
        // window's.
        info.deviceContext = 0;
        info.glContext = nullptr;
        OrvReplacedGlxContext context;
        context.extensions = c.extensions;
        // create returns 0 when the context was made.
        ASSERT_EQ(context.create(&info), 0) << label;
        EXPECT_EQ(context.getSwapControl(), c.control) << label;
        if (c.control == Context::SWAP_CONTROL_NONE) {
            // Vertical sync is then a switch without effect, a normal case on
            // software drivers.
            EXPECT_FALSE(context.setSwapInterval(1)) << label;
            OrvRendererOpenGL renderer;
            renderer.setContext(&context);
            // With no swap control, switching vertical sync on and off must leave no GL error.
            renderer.enable(OrvRenderer::VERTICAL_SYNC);
            renderer.disable(OrvRenderer::VERTICAL_SYNC);
            EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR)) << label;
        }
    }
}

TEST_F(OrvGlTest, EveryGlLightUnitCanBeHandedOutOnce) {
    GLint units = 0;
    glGetIntegerv(GL_MAX_LIGHTS, &units);
    // OpenGL requires at least 8 light units.
    ASSERT_GE(units, 8);
    ASSERT_EQ(renderer->lightCount(), units);
    // One light more than there are units. With 8 units, lights 0 to 7 get units 0 to 7 in order,
    // and the ninth gets kNoUnit.
    std::vector<OrvLightData> lights(units + 1);
    for (int i = 0; i <= units; ++i) {
        lights[i].setDefaults();
        renderer->enableLight(&lights[i]);
        EXPECT_EQ(lights[i].unit, i < units ? i : OrvLightData::kNoUnit) << i;
    }
    // Handing out lights leaves GL_COLOR_MATERIAL off.
    EXPECT_FALSE(glIsEnabled(GL_COLOR_MATERIAL));
}

}  // namespace
