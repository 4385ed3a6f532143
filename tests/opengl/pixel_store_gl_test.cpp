// The program's own pixel-store state beside the renderer: row lengths,
// skips, byte orders and bound pixel buffers that the program set for its own
// pictures change neither what readBackBuffer reads nor what a texture holds,
// nothing is written past the picture, and the program finds its values as it
// left them.
#define GL_GLEXT_PROTOTYPES 1

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "orv_gl_test.h"
#include "orvane.h"

namespace {

// Every pixel-store parameter a read or an upload could go by, packing side
// first.
constexpr std::array<GLenum, 16> kParameters = {
    GL_PACK_ALIGNMENT,    GL_PACK_ROW_LENGTH,   GL_PACK_SKIP_ROWS,      GL_PACK_SKIP_PIXELS,
    GL_PACK_SWAP_BYTES,   GL_PACK_LSB_FIRST,    GL_PACK_IMAGE_HEIGHT,   GL_PACK_SKIP_IMAGES,
    GL_UNPACK_ALIGNMENT,  GL_UNPACK_ROW_LENGTH, GL_UNPACK_SKIP_ROWS,    GL_UNPACK_SKIP_PIXELS,
    GL_UNPACK_SWAP_BYTES, GL_UNPACK_LSB_FIRST,  GL_UNPACK_IMAGE_HEIGHT, GL_UNPACK_SKIP_IMAGES};
constexpr std::array<GLint, 16> kDefaults = {4, 0, 0, 0, 0, 0, 0, 0, 4, 0, 0, 0, 0, 0, 0, 0};
// Rows longer than the window, skips past its corner, eight-byte rows,
// swapped bytes.
constexpr std::array<GLint, 16> kHostile = {
    8, 2 * OrvTestWindow::kWidth + 3, 7, 5, GL_TRUE, GL_TRUE, 9, 2,
    8, 2 * OrvTestWindow::kWidth + 3, 7, 5, GL_TRUE, GL_TRUE, 9, 2};

// The program's state: its pixel-store values and the pixel buffers it has
// bound (0: none).
struct ProgramState {
    std::array<GLint, 16> values;
    GLint packBuffer;
    GLint unpackBuffer;

    bool operator==(const ProgramState& other) const {
        return values == other.values && packBuffer == other.packBuffer &&
               unpackBuffer == other.unpackBuffer;
    }
};

void setState(const ProgramState& state) {
    for (size_t i = 0; i < kParameters.size(); ++i) {
        glPixelStorei(kParameters[i], state.values[i]);
    }
    glBindBuffer(GL_PIXEL_PACK_BUFFER, static_cast<GLuint>(state.packBuffer));
    glBindBuffer(GL_PIXEL_UNPACK_BUFFER, static_cast<GLuint>(state.unpackBuffer));
}

ProgramState readState() {
    ProgramState state = {};
    for (size_t i = 0; i < kParameters.size(); ++i) {
        glGetIntegerv(kParameters[i], &state.values[i]);
    }
    glGetIntegerv(GL_PIXEL_PACK_BUFFER_BINDING, &state.packBuffer);
    glGetIntegerv(GL_PIXEL_UNPACK_BUFFER_BINDING, &state.unpackBuffer);
    return state;
}

std::vector<uint8_t> pixelsOf(const OrvImage& image) {
    return std::vector<uint8_t>(image.pixels, image.pixels + image.byteCount());
}

// Level 0 of the texture, read under the default pixel store.
std::vector<uint8_t> texels(const OrvTextureData& texture) {
    std::vector<uint8_t> out(static_cast<size_t>(4) * texture.width * texture.height);
    glBindTexture(GL_TEXTURE_2D, texture.glName);
    glGetTexImage(GL_TEXTURE_2D, 0, GL_RGBA, GL_UNSIGNED_BYTE, out.data());
    return out;
}

class PixelStoreTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_EQ(window.open(), "");
        glGenBuffers(2, buffers);
        // Big enough that a read or upload into them succeeds, so that a wrong
        // picture and not a GL error shows where the pixels went.
        const std::vector<uint8_t> junk(4u * OrvTestWindow::kWidth * OrvTestWindow::kHeight, 77);
        for (GLenum target : {GL_PIXEL_PACK_BUFFER, GL_PIXEL_UNPACK_BUFFER}) {
            glBindBuffer(target, target == GL_PIXEL_PACK_BUFFER ? buffers[0] : buffers[1]);
            glBufferData(target, static_cast<GLsizeiptr>(junk.size()), junk.data(), GL_STREAM_COPY);
            glBindBuffer(target, 0);
        }
    }
    void TearDown() override { glDeleteBuffers(2, buffers); }

    // The program's hostile state: every parameter, and with buffers its two
    // pixel buffers bound.
    ProgramState hostile(bool withBuffers) const {
        return {kHostile, withBuffers ? static_cast<GLint>(buffers[0]) : 0,
                withBuffers ? static_cast<GLint>(buffers[1]) : 0};
    }

    OrvGlTestWindow window;
    GLuint buffers[2] = {};
};

const struct {
    const char* label;
    bool withBuffers;
} kProgramStates[] = {{"parameters", false}, {"parameters and pixel buffers", true}};

// Red below, blue above: readBackBuffer gives the top row first.
TEST_F(PixelStoreTest, ReadBackBufferReadsThePictureWhateverTheProgramSet) {
    OrvRendererOpenGL renderer;
    renderer.setContext(&window.context);
    ASSERT_EQ(renderer.initialize(), OrvRenderer::RESULT_OK);
    ASSERT_TRUE(renderer.capabilities().hasPixelBuffers());
    renderer.setViewport(0, 0, OrvTestWindow::kWidth, OrvTestWindow::kHeight);
    glClearColor(0, 0, 1, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    glEnable(GL_SCISSOR_TEST);
    glScissor(0, 0, OrvTestWindow::kWidth, OrvTestWindow::kHeight / 2);
    glClearColor(1, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    glDisable(GL_SCISSOR_TEST);

    OrvImage expected = {};
    ASSERT_EQ(renderer.readBackBuffer(&expected), 0);
    ASSERT_EQ(std::vector<int>(expected.at(3, 3), expected.at(3, 3) + 4),
              (std::vector<int>{0, 0, 255, 255}));
    ASSERT_EQ(std::vector<int>(expected.at(3, expected.height - 3),
                               expected.at(3, expected.height - 3) + 4),
              (std::vector<int>{255, 0, 0, 255}));
    for (const auto& c : kProgramStates) {
        SCOPED_TRACE(c.label);
        const ProgramState program = hostile(c.withBuffers);
        setState(program);
        OrvImage image = {};
        EXPECT_EQ(renderer.readBackBuffer(&image), 0);
        EXPECT_EQ(readState(), program);
        EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
        setState({kDefaults, 0, 0});
        EXPECT_EQ(pixelsOf(image), pixelsOf(expected));
        image.release();
    }
    expected.release();
    renderer.terminate();
}

// Each way the renderer uploads: as it is, scaled by GLU to powers of two,
// with mipmaps made by GLU or by the driver. The texture holds what it holds
// when the program left the pixel store alone.
TEST_F(PixelStoreTest, UploadsTakeThePictureWhateverTheProgramSet) {
    const struct {
        const char* version;
        const char* extensions;
        int mipmaps;
    } drivers[] = {
        {nullptr, nullptr, 1},
        {nullptr, nullptr, 0},
        {"1.2 Mesa", "GL_ARB_vertex_buffer_object GL_ARB_pixel_buffer_object", 1},
        {"1.5 Mesa", "GL_ARB_vertex_buffer_object GL_EXT_pixel_buffer_object", 0},
    };
    OrvImage picture = {};
    ASSERT_TRUE(picture.allocate(6, 3));
    for (int y = 0; y < picture.height; ++y) {
        for (int x = 0; x < picture.width; ++x) {
            const uint8_t rgba[4] = {static_cast<uint8_t>(40 * x), static_cast<uint8_t>(80 * y),
                                     200, 255};
            std::copy(rgba, rgba + 4, picture.at(x, y));
        }
    }
    for (const auto& d : drivers) {
        OrvReplacedStringsRenderer renderer;
        renderer.setContext(&window.context);
        if (d.version != nullptr) {
            renderer.strings[GL_VERSION] = d.version;
            renderer.strings[GL_EXTENSIONS] = d.extensions;
        }
        ASSERT_EQ(renderer.initialize(), OrvRenderer::RESULT_OK);
        ASSERT_TRUE(renderer.capabilities().hasPixelBuffers());
        OrvTextureData texture = {};
        texture.setDefaults();
        texture.mipmaps = d.mipmaps;
        ASSERT_EQ(renderer.createTexture(&texture, &picture), 0);
        const std::vector<uint8_t> expected = texels(texture);
        if (texture.width == picture.width && texture.height == picture.height) {
            EXPECT_EQ(expected, pixelsOf(picture));
        }
        for (const auto& c : kProgramStates) {
            SCOPED_TRACE(std::string(d.version != nullptr ? d.version : "driver's own") + ", " +
                         c.label + (d.mipmaps != 0 ? ", mipmapped" : ""));
            const ProgramState program = hostile(c.withBuffers);
            setState(program);
            EXPECT_EQ(renderer.createTexture(&texture, &picture), 0);
            EXPECT_EQ(readState(), program);
            EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
            setState({kDefaults, 0, 0});
            EXPECT_EQ(texels(texture), expected);
        }
        renderer.destroyTexture(&texture);
        renderer.terminate();
    }
    picture.release();
}

// Glyphs are uploaded too, into display lists: a line drawn with a font made
// under the program's state is the line drawn with one made under GL's
// defaults.
TEST_F(PixelStoreTest, FontsTakeTheirGlyphsWhateverTheProgramSet) {
    OrvRendererOpenGL renderer;
    renderer.setContext(&window.context);
    ASSERT_EQ(renderer.initialize(), OrvRenderer::RESULT_OK);
    renderer.setViewport(0, 0, OrvTestWindow::kWidth, OrvTestWindow::kHeight);
    OrvTextInfo text = {};
    text.fontHeight = 16;
    text.x = 10;
    text.y = 10;
    std::fill(text.color, text.color + 4, 1.0f);
    std::snprintf(text.text, sizeof(text.text), "%s", "Pixel store");
    text.textLength = static_cast<int>(std::strlen(text.text));
    std::vector<std::vector<uint8_t>> lines;
    for (const auto& c : {ProgramState{kDefaults, 0, 0}, hostile(true)}) {
        setState(c);
        ASSERT_EQ(renderer.createFont(&text, &window.info), 0);
        EXPECT_EQ(readState(), c);
        setState({kDefaults, 0, 0});
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT);
        renderer.drawText(&text, &window.info);
        OrvImage line = {};
        ASSERT_EQ(renderer.readBackBuffer(&line), 0);
        lines.push_back(pixelsOf(line));
        line.release();
        renderer.destroyFont(&text, &window.info);
    }
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    EXPECT_EQ(lines[1], lines[0]);
    EXPECT_NE(std::count(lines[0].begin(), lines[0].end(), 255), 0);
    renderer.terminate();
}

}  // namespace
