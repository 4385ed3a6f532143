// Models written by tests and benchmarks: a flat grid of triangles of any
// size as binary glTF and as Wavefront OBJ, with exact, known geometry.
#pragma once

#include <cstdint>
#include <string>

// A grid of cellsX x cellsZ squares in the y = 0 plane, one unit each, from
// the origin along +x and +z, two triangles per square facing up:
// (cellsX + 1) x (cellsZ + 1) vertices, 2 x cellsX x cellsZ triangles.
struct OrvTestGrid {
    uint32_t cellsX;
    uint32_t cellsZ;

    uint64_t vertexCount() const { return uint64_t(cellsX + 1) * (cellsZ + 1); }
    uint64_t triangleCount() const { return 2ull * cellsX * cellsZ; }
    // The bytes of the positions (three floats) and 32-bit indices.
    uint64_t dataBytes() const { return vertexCount() * 12 + triangleCount() * 12; }

    // The whole file's bytes: .glb with positions and 32-bit indices, .obj
    // with positions and faces.
    std::string glb() const;
    std::string obj() const;
};

// Writes bytes to path; false when it cannot.
bool orvWriteFile(const std::string& path, const std::string& bytes);
