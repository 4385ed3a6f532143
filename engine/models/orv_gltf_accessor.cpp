/*
 * Reads one glTF accessor from a tinygltf model. open checks its index, type, element count and
 * byte range, then either keeps a pointer into the buffer with a stride or, for an accessor
 * without a buffer view or with sparse entries, builds a resolved array of doubles. value and
 * index read one component from that array or by decoding the raw bytes, and copyValues and
 * copyIndices fill caller arrays in bulk. open must succeed before any read; each checking step
 * returns null on success or a text naming the problem.
 */
#include "models/orv_gltf_accessor.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include <tiny_gltf.h>

namespace {

// Components of the matrix types count too: they are only ever refused by
// callers, but their size must be right for the bounds check.
int componentsOf(int type) {
    // A non-positive count from an unrecognised type becomes 0, which open refuses.
    const int32_t n = tinygltf::GetNumComponentsInType(static_cast<uint32_t>(type));
    return n > 0 ? n : 0;
}

// Bytes per component; 0 for any other component type, which open and the sparse index check
// refuse.
int sizeOf(int componentType) {
    switch (componentType) {
        case TINYGLTF_COMPONENT_TYPE_BYTE:
        case TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE:
            return 1;
        case TINYGLTF_COMPONENT_TYPE_SHORT:
        case TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT:
            return 2;
        case TINYGLTF_COMPONENT_TYPE_UNSIGNED_INT:
        case TINYGLTF_COMPONENT_TYPE_FLOAT:
            return 4;
        default:
            return 0;
    }
}

template <typename T>
T readAs(const uint8_t* at) {
    // memcpy reads from any address, since buffer offsets and strides need not be multiples of the
    // type's size, and it avoids breaking aliasing rules.
    T value;
    std::memcpy(&value, at, sizeof(T));
    return value;
}

}  // namespace

const char* OrvGltfAccessor::open(const tinygltf::Model& model, int index, uint64_t memoryLeft) {
    if (index < 0 || static_cast<size_t>(index) >= model.accessors.size()) {
        return "an accessor that does not exist";
    }
    const tinygltf::Accessor& accessor = model.accessors[static_cast<size_t>(index)];
    componentType = accessor.componentType;
    componentSize = sizeOf(componentType);
    componentCount = componentsOf(accessor.type);
    normalized = accessor.normalized;
    if (componentSize == 0 || componentCount == 0) {
        return "an accessor of an unknown type";
    }
    // Element numbers are uint32_t, so a larger count is refused before the narrowing cast below.
    if (accessor.count > UINT32_MAX) {
        return "an accessor with more elements than a mesh holds";
    }
    elementCount = static_cast<uint32_t>(accessor.count);
    // For example, a FLOAT VEC3 gives 4 * 3 = 12 bytes.
    const uint64_t elementSize = static_cast<uint64_t>(componentSize) * componentCount;
    if (accessor.bufferView >= 0) {
        const char* cause = locate(model, accessor.bufferView, accessor.byteOffset, elementCount,
                                   elementSize, &base, &byteStride);
        if (cause != nullptr) {
            return cause;
        }
    }
    // Sparse accessors, and those without a view, are decoded into resolved; the others are read
    // in place.
    if (accessor.bufferView < 0 || accessor.sparse.isSparse) {
        return resolveSparse(model, accessor, memoryLeft);
    }
    return nullptr;
}

// Finds where count elements of elementSize bytes start at offset inside a buffer view, and checks
// the view against its buffer and the elements against the view. It sets *data and *stride only
// when the stride check is reached. A byteStride of 0 means packed, so the stride becomes
// elementSize.
const char* OrvGltfAccessor::locate(const tinygltf::Model& model, int view, uint64_t offset,
                                    uint64_t count, uint64_t elementSize, const uint8_t** data,
                                    uint64_t* stride) {
    if (view < 0 || static_cast<size_t>(view) >= model.bufferViews.size()) {
        return "a buffer view that does not exist";
    }
    const tinygltf::BufferView& bufferView = model.bufferViews[static_cast<size_t>(view)];
    if (bufferView.buffer < 0 || static_cast<size_t>(bufferView.buffer) >= model.buffers.size()) {
        return "a buffer that does not exist";
    }
    const std::vector<unsigned char>& bytes =
        model.buffers[static_cast<size_t>(bufferView.buffer)].data;
    // The second test subtracts instead of adding, so byteOffset + byteLength cannot overflow.
    if (bufferView.byteOffset > bytes.size() ||
        bufferView.byteLength > bytes.size() - bufferView.byteOffset) {
        return "a buffer view past the end of its buffer";
    }
    *stride = bufferView.byteStride != 0 ? bufferView.byteStride : elementSize;
    // The stride must cover one element. Then the last element, which starts at (count - 1) *
    // stride, must end inside the view: count 10, stride 16, elementSize 12 and offset 0 need 9 *
    // 16 + 12 = 156 bytes.
    if (*stride < elementSize) {
        return "a buffer view whose stride is shorter than its elements";
    }
    // 64-bit sums of values below 2^32 times 256 cannot wrap.
    if (count != 0 && (offset > bufferView.byteLength ||
                       (count - 1) * *stride + elementSize > bufferView.byteLength - offset)) {
        return "an accessor past the end of its buffer view";
    }
    *data = bytes.data() + bufferView.byteOffset + offset;
    return nullptr;
}

// Fills resolved with every component as a double, then overwrites the elements named by the
// sparse indices with the sparse values. memoryLeft caps the array: 1000 VEC3 elements need 3000 *
// 8 = 24000 bytes.
const char* OrvGltfAccessor::resolveSparse(const tinygltf::Model& model,
                                           const tinygltf::Accessor& accessor,
                                           uint64_t memoryLeft) {
    const uint64_t values = static_cast<uint64_t>(elementCount) * componentCount;
    if (values * sizeof(double) > memoryLeft) {
        return "an accessor that needs more than the memory limit";
    }
    resolved.assign(values, 0.0);
    // With base null the values stay zero. isResolved is still false here, so value reads the raw
    // buffer rather than the array being filled.
    for (uint64_t i = 0; base != nullptr && i < values; ++i) {
        resolved[i] =
            value(static_cast<uint32_t>(i / componentCount), static_cast<int>(i % componentCount));
    }
    isResolved = true;
    if (!accessor.sparse.isSparse) {
        return nullptr;
    }
    const int count = accessor.sparse.count;
    if (count < 0 || static_cast<uint64_t>(count) > elementCount) {
        return "a sparse accessor with more entries than elements";
    }
    const int indexSize = sizeOf(accessor.sparse.indices.componentType);
    // Sparse indices must be UNSIGNED_BYTE, UNSIGNED_SHORT or UNSIGNED_INT; signed, float and
    // unknown types are refused.
    if (indexSize == 0 || accessor.sparse.indices.componentType == TINYGLTF_COMPONENT_TYPE_BYTE ||
        accessor.sparse.indices.componentType == TINYGLTF_COMPONENT_TYPE_SHORT ||
        accessor.sparse.indices.componentType == TINYGLTF_COMPONENT_TYPE_FLOAT) {
        return "sparse indices of a type that is not unsigned";
    }
    if (accessor.sparse.indices.byteOffset < 0 || accessor.sparse.values.byteOffset < 0) {
        return "a sparse accessor at a negative offset";
    }
    const uint64_t elementSize = static_cast<uint64_t>(componentSize) * componentCount;
    const uint8_t* indices = nullptr;
    const uint8_t* sparseValues = nullptr;
    uint64_t indexStride = 0;
    uint64_t valueStride = 0;
    // locate checks that count indices and count values fit their views with a stride at least
    // their size, so the packed reads below stay in range.
    const char* cause = locate(model, accessor.sparse.indices.bufferView,
                               static_cast<uint64_t>(accessor.sparse.indices.byteOffset),
                               static_cast<uint64_t>(count), static_cast<uint64_t>(indexSize),
                               &indices, &indexStride);
    if (cause == nullptr) {
        cause = locate(model, accessor.sparse.values.bufferView,
                       static_cast<uint64_t>(accessor.sparse.values.byteOffset),
                       static_cast<uint64_t>(count), elementSize, &sparseValues, &valueStride);
    }
    if (cause != nullptr) {
        return cause;
    }
    for (int i = 0; i < count; ++i) {
        // Sparse data is tightly packed whatever its buffer views say.
        const uint8_t* at = indices + static_cast<uint64_t>(i) * indexSize;
        // The index is widened to uint32_t whatever its width.
        const uint32_t target = indexSize == 1   ? *at
                                : indexSize == 2 ? readAs<uint16_t>(at)
                                                 : readAs<uint32_t>(at);
        if (target >= elementCount) {
            return "a sparse index past the accessor's elements";
        }
        // A repeated index leaves the values of its last entry.
        for (int c = 0; c < componentCount; ++c) {
            resolved[static_cast<uint64_t>(target) * componentCount + c] =
                raw(sparseValues + static_cast<uint64_t>(i) * elementSize, c);
        }
    }
    return nullptr;
}

bool OrvGltfAccessor::isUnsignedInteger() const {
    return componentType == TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE ||
           componentType == TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT ||
           componentType == TINYGLTF_COMPONENT_TYPE_UNSIGNED_INT;
}

// Decodes one component of the element by componentType. Normalized signed values are clamped at
// -1, so BYTE -128 gives max(-1.0079, -1) = -1. UNSIGNED_INT and FLOAT ignore normalized.
double OrvGltfAccessor::raw(const uint8_t* element, int component) const {
    const uint8_t* at = element + static_cast<size_t>(component) * componentSize;
    switch (componentType) {
        case TINYGLTF_COMPONENT_TYPE_BYTE: {
            const int8_t v = readAs<int8_t>(at);
            return normalized ? std::max(v / 127.0, -1.0) : v;
        }
        case TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE:
            return normalized ? *at / 255.0 : *at;
        case TINYGLTF_COMPONENT_TYPE_SHORT: {
            const int16_t v = readAs<int16_t>(at);
            return normalized ? std::max(v / 32767.0, -1.0) : v;
        }
        case TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT: {
            const uint16_t v = readAs<uint16_t>(at);
            return normalized ? v / 65535.0 : v;
        }
        case TINYGLTF_COMPONENT_TYPE_UNSIGNED_INT:
            return readAs<uint32_t>(at);
        default:
            // Only FLOAT reaches here, because open refuses every type whose size is 0.
            return readAs<float>(at);
    }
}

// Reads from resolved once it is built, otherwise from base + element * byteStride. The caller
// keeps element below elementCount and component below componentCount, since neither is checked
// here.
float OrvGltfAccessor::value(uint32_t element, int component) const {
    if (isResolved) {
        return static_cast<float>(
            resolved[static_cast<uint64_t>(element) * componentCount + component]);
    }
    return static_cast<float>(raw(base + element * byteStride, component));
}

// Reads component 0 only. resolved[element] is that component only when componentCount is 1.
uint32_t OrvGltfAccessor::index(uint32_t element) const {
    if (isResolved) {
        return static_cast<uint32_t>(resolved[element]);
    }
    return static_cast<uint32_t>(raw(base + element * byteStride, 0));
}

// Float arrays, nearly every file's positions, normals and texture
// coordinates, go element by element without the per-value type switch; the
// finite check rides along, so each source byte is read once.
bool OrvGltfAccessor::copyValues(float (*target)[4]) const {
    bool finite = true;
    // Resolved or non-float data goes through value, which converts each component.
    if (isResolved || componentType != TINYGLTF_COMPONENT_TYPE_FLOAT) {
        for (uint32_t v = 0; v < elementCount; ++v) {
            for (int c = 0; c < componentCount; ++c) {
                target[v][c] = value(v, c);
                finite = finite && std::isfinite(target[v][c]);
            }
        }
        return finite;
    }
    // Only componentCount floats per row are written, so entries of target past them keep what
    // they held.
    const size_t bytes = static_cast<size_t>(componentCount) * sizeof(float);
    for (uint32_t v = 0; v < elementCount; ++v) {
        std::memcpy(target[v], base + v * byteStride, bytes);
        for (int c = 0; c < componentCount; ++c) {
            finite &= std::isfinite(target[v][c]);
        }
    }
    return finite;
}

// Tightly packed 32-bit indices, the common case for large meshes, are one
// copy.
template <typename T>
void OrvGltfAccessor::copyIndicesAs(uint32_t* target) const {
    // Only uint32_t at stride 4 is copied whole; uint16_t indices at stride 2, for example, are
    // still widened one by one.
    if (byteStride == sizeof(T) && sizeof(T) == sizeof(uint32_t)) {
        std::memcpy(target, base, static_cast<size_t>(elementCount) * sizeof(T));
        return;
    }
    for (uint32_t i = 0; i < elementCount; ++i) {
        target[i] = readAs<T>(base + i * byteStride);
    }
}

// Resolved data goes through index. Otherwise the component type picks the width, and any type but
// the two narrower ones is read as 32-bit.
void OrvGltfAccessor::copyIndices(uint32_t* target) const {
    if (isResolved) {
        for (uint32_t i = 0; i < elementCount; ++i) {
            target[i] = index(i);
        }
        return;
    }
    switch (componentType) {
        case TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE:
            copyIndicesAs<uint8_t>(target);
            return;
        case TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT:
            copyIndicesAs<uint16_t>(target);
            return;
        default:
            copyIndicesAs<uint32_t>(target);
    }
}
