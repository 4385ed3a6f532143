/*
 * Builds image bytes for loader tests: checker pixels, PNG and JPEG files encoded in memory with
 * libpng and libjpeg, and byte-level edits of those files that repeat a JPEG scan or overwrite the
 * declared size, plus writing bytes to disk.
 */
#include "orv_test_images.h"

#include <png.h>

#include <cstdio>
#include <fstream>

#include <jpeglib.h>

namespace {

// libpng's write callback appends each piece of output to the OrvBytes passed as the io pointer.
void appendBytes(png_structp png, png_bytep data, png_size_t length) {
    OrvBytes* out = static_cast<OrvBytes*>(png_get_io_ptr(png));
    out->insert(out->end(), data, data + length);
}

void flushNothing(png_structp) {}

// Samples per pixel for a colour type; a palette pixel is one index, and any type not listed, RGB
// with alpha among them, counts four.
int channelsOf(int colorType) {
    switch (colorType) {
        case PNG_COLOR_TYPE_GRAY:
        case PNG_COLOR_TYPE_PALETTE:
            return 1;
        case PNG_COLOR_TYPE_GRAY_ALPHA:
            return 2;
        case PNG_COLOR_TYPE_RGB:
            return 3;
        default:
            return 4;
    }
}

}  // namespace

OrvBytes orvCheckerPixels(int width, int height, int cell, const uint8_t first[4],
                          const uint8_t second[4]) {
    OrvBytes pixels;
    pixels.reserve(static_cast<size_t>(4) * width * height);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            // Cells alternate along both axes: with cell 2, pixel (3, 1) gives 1 + 0 = 1, odd, so
            // it takes second.
            const uint8_t* colour = ((x / cell + y / cell) % 2 == 0) ? first : second;
            pixels.insert(pixels.end(), colour, colour + 4);
        }
    }
    return pixels;
}

OrvBytes orvEncodePng(int width, int height, int colorType, int bitDepth, const OrvBytes& samples,
                      const std::vector<uint16_t>& key) {
    OrvBytes out;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    // libpng reports errors by jumping back here; the structs are freed and empty bytes are
    // returned.
    if (setjmp(png_jmpbuf(png)) != 0) {
        png_destroy_write_struct(&png, &info);
        return {};
    }
    png_set_write_fn(png, &out, appendBytes, flushNothing);
    png_set_IHDR(png, info, width, height, bitDepth, colorType, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    if (colorType == PNG_COLOR_TYPE_PALETTE) {
        png_color palette[2] = {{255, 0, 0}, {0, 0, 255}};
        png_set_PLTE(png, info, palette, 2);
    }
    // One key value serves a grey image and three an RGB one; a missing green or blue becomes 0.
    if (!key.empty()) {
        png_color_16 colour = {};
        colour.gray = key[0];
        colour.red = key[0];
        colour.green = key.size() > 1 ? key[1] : 0;
        colour.blue = key.size() > 2 ? key[2] : 0;
        png_set_tRNS(png, info, nullptr, 0, &colour);
    }
    png_write_info(png, info);
    // Rows are packed to whole bytes: a 3-pixel grey row at 1 bit is (3 + 7) / 8 = 1 byte, a
    // 2-pixel 8-bit RGB row 6.
    const size_t rowBytes = (static_cast<size_t>(width) * channelsOf(colorType) * bitDepth + 7) / 8;
    for (int y = 0; y < height; ++y) {
        png_write_row(png, samples.data() + y * rowBytes);
    }
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return out;
}

OrvBytes orvEncodePngRgba(int width, int height, const OrvBytes& rgba) {
    return orvEncodePng(width, height, PNG_COLOR_TYPE_RGB_ALPHA, 8, rgba);
}

OrvBytes orvEncodeJpeg(int width, int height, int components, const OrvBytes& samples,
                       const OrvJpegOptions& options) {
    jpeg_compress_struct info = {};
    jpeg_error_mgr errors = {};
    info.err = jpeg_std_error(&errors);
    jpeg_create_compress(&info);
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    jpeg_mem_dest(&info, &buffer, &size);
    info.image_width = width;
    info.image_height = height;
    info.input_components = components;
    info.in_color_space = components == 1 ? JCS_GRAYSCALE : (components == 3 ? JCS_RGB : JCS_CMYK);
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, 95, TRUE);
    // Setting the first component's sampling to 1x1 keeps colour at full resolution instead of the
    // defaults' subsampled chroma.
    if (options.fullChroma) {
        info.comp_info[0].h_samp_factor = 1;
        info.comp_info[0].v_samp_factor = 1;
    }
    if (options.progressive) {
        jpeg_simple_progression(&info);
    }
    jpeg_start_compress(&info, TRUE);
    while (info.next_scanline < info.image_height) {
        JSAMPROW row =
            const_cast<JSAMPROW>(samples.data() + info.next_scanline * width * components);
        jpeg_write_scanlines(&info, &row, 1);
    }
    jpeg_finish_compress(&info);
    // jpeg_mem_dest allocated the buffer, so the bytes are copied out before it is freed.
    OrvBytes out(buffer, buffer + size);
    jpeg_destroy_compress(&info);
    free(buffer);
    return out;
}

OrvBytes orvWithRepeatedScan(const OrvBytes& jpeg, int count) {
    size_t start = 2;
    while (start + 4 < jpeg.size() && !(jpeg[start] == 0xff && jpeg[start + 1] == 0xda)) {
        ++start;
    }
    // The scan's data runs to the next marker that is neither a stuffed zero
    // nor a restart.
    size_t end = start + 2 + ((jpeg[start + 2] << 8) | jpeg[start + 3]);
    while (end + 1 < jpeg.size() &&
           !(jpeg[end] == 0xff && jpeg[end + 1] != 0 && (jpeg[end + 1] & 0xf8) != 0xd0)) {
        ++end;
    }
    // The result keeps everything through the first scan, adds count - 1 more copies of its header
    // and data, then the rest: count 3 gives three identical scans in a row, count 1 or less a
    // plain copy.
    OrvBytes out(jpeg.begin(), jpeg.begin() + end);
    for (int i = 1; i < count; ++i) {
        out.insert(out.end(), jpeg.begin() + start, jpeg.begin() + end);
    }
    out.insert(out.end(), jpeg.begin() + end, jpeg.end());
    return out;
}

OrvBytes orvWithPngSize(OrvBytes png, uint32_t width, uint32_t height) {
    const uint32_t values[2] = {width, height};
    for (int i = 0; i < 2; ++i) {
        for (int b = 0; b < 4; ++b) {
            // Width and height sit big-endian at bytes 16 to 23, in the IHDR chunk after the
            // signature and chunk header: width 640 becomes 0, 0, 2, 128.
            png[16 + 4 * i + b] = static_cast<uint8_t>(values[i] >> (24 - 8 * b));
        }
    }
    return png;
}

OrvBytes orvWithJpegSize(OrvBytes jpeg, uint16_t width, uint16_t height) {
    for (size_t i = 2; i + 9 < jpeg.size(); ++i) {
        // Only the first baseline or progressive frame header is patched; height and width follow
        // its length and precision bytes, high byte first, and without such a header the bytes
        // come back unchanged.
        if (jpeg[i] == 0xff && (jpeg[i + 1] == 0xc0 || jpeg[i + 1] == 0xc2)) {
            jpeg[i + 5] = static_cast<uint8_t>(height >> 8);
            jpeg[i + 6] = static_cast<uint8_t>(height);
            jpeg[i + 7] = static_cast<uint8_t>(width >> 8);
            jpeg[i + 8] = static_cast<uint8_t>(width);
            break;
        }
    }
    return jpeg;
}

bool orvWriteFile(const std::string& path, const OrvBytes& bytes) {
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
    // False when the file could not be opened or the write failed.
    return static_cast<bool>(out);
}
