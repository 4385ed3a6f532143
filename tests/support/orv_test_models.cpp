/*
 * Builds the grid's file bytes in memory, with vertices numbered row by row along x and then z, so
 * the vertex at (x, z) has index z * (cellsX + 1) + x in both formats. glb() puts all positions
 * and then all triangle indices in one binary buffer, describes their two ranges in a JSON header,
 * and wraps both in chunks after a twelve-byte file header. obj() writes the same vertices and
 * faces as text, and orvWriteFile stores either result.
 */
#include "orv_test_models.h"

#include <cstdio>
#include <fstream>
#include <vector>

namespace {

void append32(std::string* out, uint32_t value) {
    // Copies the value's four bytes in the host's byte order, which matches GLB's little-endian
    // fields on a little-endian host.
    out->append(reinterpret_cast<const char*>(&value), 4);
}

// A GLB chunk: its length, its type and its bytes padded to four with pad.
void appendChunk(std::string* out, const char* type, std::string bytes, char pad) {
    // Rounds the size up to a multiple of four, so 5 bytes become 8; the JSON chunk is padded with
    // spaces and the BIN chunk with zeros.
    bytes.resize((bytes.size() + 3) / 4 * 4, pad);
    append32(out, static_cast<uint32_t>(bytes.size()));
    out->append(type, 4);
    out->append(bytes);
}

}  // namespace

std::string OrvTestGrid::glb() const {
    std::string bin;
    bin.reserve(dataBytes());
    for (uint32_t z = 0; z <= cellsZ; ++z) {
        for (uint32_t x = 0; x <= cellsX; ++x) {
            const float p[3] = {float(x), 0.0f, float(z)};
            bin.append(reinterpret_cast<const char*>(p), sizeof(p));
        }
    }
    // The index data starts right after the positions, so this size is both the first view's
    // length and the second view's offset.
    const uint64_t positionBytes = bin.size();
    const uint32_t row = cellsX + 1;
    for (uint32_t z = 0; z < cellsZ; ++z) {
        for (uint32_t x = 0; x < cellsX; ++x) {
            const uint32_t a = z * row + x;
            // For cellsX = 2 and the square at x = 0, z = 0: a = 0 and row = 3, giving triangles
            // (0, 3, 1) and (1, 3, 4), counter-clockwise seen from +y, so both face up.
            const uint32_t corners[6] = {a, a + row, a + 1, a + 1, a + row, a + row + 1};
            bin.append(reinterpret_cast<const char*>(corners), sizeof(corners));
        }
    }
    const std::string json =
        "{\"asset\":{\"version\":\"2.0\"},\"scene\":0,\"scenes\":[{\"nodes\":[0]}],"
        "\"nodes\":[{\"name\":\"grid\",\"mesh\":0}],"
        "\"meshes\":[{\"primitives\":[{\"attributes\":{\"POSITION\":0},\"indices\":1}]}],"
        "\"buffers\":[{\"byteLength\":" +
        std::to_string(bin.size()) +
        "}],"
        "\"bufferViews\":[{\"buffer\":0,\"byteLength\":" +
        std::to_string(positionBytes) +
        "},{\"buffer\":0,\"byteOffset\":" + std::to_string(positionBytes) +
        ",\"byteLength\":" + std::to_string(bin.size() - positionBytes) +
        "}],"
        "\"accessors\":[{\"bufferView\":0,\"componentType\":5126,\"count\":" +
        std::to_string(vertexCount()) + ",\"type\":\"VEC3\",\"min\":[0,0,0],\"max\":[" +
        std::to_string(cellsX) + ",0," + std::to_string(cellsZ) +
        "]},{\"bufferView\":1,\"componentType\":5125,\"count\":" +
        std::to_string(triangleCount() * 3) + ",\"type\":\"SCALAR\"}]}";
    std::string chunks;
    appendChunk(&chunks, "JSON", json, ' ');
    // The type is four bytes with an explicit NUL, which appendChunk copies as given.
    appendChunk(&chunks, "BIN\0", bin, '\0');
    std::string file = "glTF";
    append32(&file, 2);
    // The header's length counts its own 12 bytes (magic, version, length) plus both chunks.
    append32(&file, static_cast<uint32_t>(12 + chunks.size()));
    return file + chunks;
}

std::string OrvTestGrid::obj() const {
    std::string text = "o grid\n";
    char line[96];
    for (uint32_t z = 0; z <= cellsZ; ++z) {
        for (uint32_t x = 0; x <= cellsX; ++x) {
            // snprintf's return value gives the length of the formatted text to append.
            text.append(line, std::snprintf(line, sizeof(line), "v %u 0 %u\n", x, z));
        }
    }
    const uint32_t row = cellsX + 1;
    for (uint32_t z = 0; z < cellsZ; ++z) {
        for (uint32_t x = 0; x < cellsX; ++x) {
            // OBJ counts vertices from 1.
            const uint32_t a = z * row + x + 1;
            text.append(line, std::snprintf(line, sizeof(line), "f %u %u %u\nf %u %u %u\n", a,
                                            a + row, a + 1, a + 1, a + row, a + row + 1));
        }
    }
    return text;
}

bool orvWriteFile(const std::string& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    // False when the file could not be opened or the write failed.
    return static_cast<bool>(out);
}
