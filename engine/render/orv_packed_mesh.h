/// @file
/// OrvPackedMesh, triangles whose vertices carry only what their draws read, and
/// OrvPackedDraw, one draw of them.
#pragma once

#include <cstddef>
#include <cstdint>

#include "core/orv_export.h"

/// One indexed draw of an OrvPackedMesh: indexCount indices of indexSize bytes
/// from byte indexOffset of the index array, counted from vertex firstVertex.
struct OrvPackedDraw {
    /// The vertex index 0 stands for: the arrays are pointed there, so that
    /// 16-bit indices reach every part of a large mesh.
    uint32_t firstVertex;
    /// Vertices from firstVertex the indices reach.
    uint32_t vertexCount;
    /// Bytes from the start of the index array, a multiple of indexSize.
    size_t indexOffset;
    /// Indices drawn, three per triangle.
    uint32_t indexCount;
    /// 2 for 16-bit indices, 4 for 32-bit ones.
    int32_t indexSize;
};

/// Triangles whose vertices are interleaved in one array, with only the
/// attributes their draws read: positions and normals as three floats,
/// colours as four, texture coordinates as two (u, v). Owned by whoever
/// fills it (the static batches); the renderer reads it and writes back only
/// the buffer names and change flags. Fill it, set the flags, then draw.
struct ORVANE_API OrvPackedMesh {
    /// Marks an attribute the vertices do not carry.
    static constexpr int32_t kAbsent = -1;
    /// Texture coordinate sets a vertex may carry, one per texture unit.
    static constexpr int kTexCoordSets = 8;
    /// Size of name, the terminating zero included.
    static constexpr int kNameSize = 128;

    /// vertexCount vertices of stride floats each, positions first.
    float* vertices;
    /// Vertices drawn from vertices.
    uint32_t vertexCount;
    /// Floats per vertex.
    int32_t stride;
    /// Floats from a vertex's start to its normal, or kAbsent.
    int32_t normalOffset;
    /// Floats from a vertex's start to its colour, or kAbsent.
    int32_t colorOffset;
    /// Floats from a vertex's start to texture coordinate set n, or kAbsent.
    int32_t texCoordOffsets[kTexCoordSets];
    /// The indices of every draw, of the size each draw names.
    uint8_t* indices;
    /// Bytes in indices.
    size_t indexBytes;
    /// GL buffer of the vertices, 0 = none; written by the renderer.
    uint32_t vertexBufferId;
    /// GL buffer of the indices, 0 = none; written by the renderer.
    uint32_t indexBufferId;
    /// 1 = the vertices changed since their last upload; set by the owner,
    /// cleared by the renderer when it uploads them.
    int32_t verticesDirty;
    /// The same for the indices.
    int32_t indicesDirty;
    /// Zero-terminated; log lines quote it.
    char name[kNameSize];

    /// Every pointer null, every count 0, every attribute but the positions
    /// absent, no buffers.
    void reset();
    /// Bytes in vertices.
    size_t vertexBytes() const { return static_cast<size_t>(vertexCount) * stride * sizeof(float); }
};
