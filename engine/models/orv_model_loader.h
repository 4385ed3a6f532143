/// @file
/// OrvModelLoader, the one call that turns a model file into a node subtree.
#pragma once

#include <cstddef>

#include "core/orv_export.h"

class OrvGizmo;

/// Reads a glTF 2.0 file (.gltf with its .bin files and pictures or with data
/// URIs, or binary .glb) or a Wavefront OBJ file with its .mtl files into a
/// subtree of nodes under one gizmo, ready to add to a scene: meshes with their
/// materials and textures, and for glTF the node hierarchy, cameras and lights.
/// The nodes belong to the node manager as any others; the materials to the
/// material manager, the textures to the texture manager.
///
/// A bad file never crashes the program: every fault (a file that is missing,
/// cut short or of the wrong kind, indices out of range, data past its buffer,
/// values that are not finite, a node hierarchy with a cycle, a missing .bin or
/// picture, sizes beyond the memory budget) gets one WARNING line
/// "OrvModelLoader::load(): FILE: CAUSE.". What is sound still loads; when
/// nothing can be, the result is null and every node made on the way is
/// destroyed again.
class ORVANE_API OrvModelLoader {
  public:
    /// The budget unless a caller sets another: 1 GiB.
    static constexpr size_t kDefaultMemoryLimit = static_cast<size_t>(1) << 30;

    /// The root gizmo of the model at @p path, named after the file, or null.
    /// The kind is chosen by the extension (.gltf, .glb, .obj), and for any
    /// other by the content.
    static OrvGizmo* load(const char* path);
    /// The same from a file already in memory; @p name stands for it in log
    /// lines and chooses the kind as a path does. The data cannot refer to
    /// other files: .bin files, pictures and .mtl files it names are missing.
    static OrvGizmo* loadMemory(const void* data, size_t size, const char* name);

    /// The most bytes one load may read from files and hold in mesh records;
    /// a model that needs more is refused, or loads without the meshes that
    /// do not fit. Shared by every later load (unguarded).
    ///@{
    static void setMemoryLimit(size_t bytes);
    static size_t memoryLimit();
    ///@}
};
