/// @file
/// OrvGltfAccessor, the checked way to a glTF accessor's values.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace tinygltf {
class Model;
struct Accessor;
}  // namespace tinygltf

/// One glTF accessor, checked against its buffer view and buffer before any
/// value is read: every element it names lies inside the buffer, so reading
/// never goes past it. Sparse accessors are resolved into a copy of their
/// values at open. The model must outlive the accessor.
class OrvGltfAccessor {
  public:
    /// Opens accessor @p index of @p model. Null on success; otherwise why the
    /// accessor cannot be read, in words for a log line. A copy for sparse
    /// values counts against @p memoryLeft.
    const char* open(const tinygltf::Model& model, int index, uint64_t memoryLeft);

    /// The number of elements.
    uint32_t count() const { return elementCount; }
    /// Components per element: 1 for SCALAR to 4 for VEC4 (16 for MAT4).
    int components() const { return componentCount; }
    /// True for unsigned integer components, the only ones indices take.
    bool isUnsignedInteger() const;
    /// Component @p component of element @p element as a float: floats as
    /// they are, normalised integers scaled to 0..1 or -1..1, other integers
    /// as their value. Both must be below count() and components().
    float value(uint32_t element, int component) const;
    /// The same as an unsigned integer, for index accessors.
    uint32_t index(uint32_t element) const;
    /// Every element as value() gives it into the first components() floats
    /// of @p target's elements, which must be count() long (components()
    /// must be at most 4). False when some
    /// value is not finite; @p target is then written only in part.
    bool copyValues(float (*target)[4]) const;
    /// Every element as index() gives it into @p target, which must be
    /// count() long.
    void copyIndices(uint32_t* target) const;

  private:
    // Checks a buffer view and the bytes an array of count elements of
    // elementSize at offset with stride needs; points data at the first.
    const char* locate(const tinygltf::Model& model, int view, uint64_t offset, uint64_t count,
                       uint64_t elementSize, const uint8_t** data, uint64_t* stride);
    const char* resolveSparse(const tinygltf::Model& model, const tinygltf::Accessor& accessor,
                              uint64_t memoryLeft);
    double raw(const uint8_t* element, int component) const;
    template <typename T>
    void copyIndicesAs(uint32_t* target) const;

    const uint8_t* base = nullptr;
    uint64_t byteStride = 0;
    int componentType = 0;
    int componentSize = 0;
    int componentCount = 0;
    bool normalized = false;
    uint32_t elementCount = 0;
    // Sparse accessors, and accessors without a buffer view: every value.
    std::vector<double> resolved;
    bool isResolved = false;
};
