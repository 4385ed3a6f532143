/// @file
/// OrvObjReader, Wavefront OBJ files into node subtrees through tinyobjloader.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include <tiny_obj_loader.h>

class OrvGizmo;
class OrvMaterial;
class OrvMesh;
struct OrvMeshData;
class OrvModelBuilder;
class OrvSceneObject;

/// Reads one Wavefront OBJ file and its .mtl files through tinyobjloader. Each
/// group or object becomes a child of the root: one mesh per material it
/// uses, under a gizmo when there are several. Polygons become triangles;
/// points and lines are not drawn. Faces that share a corner (position, normal
/// and texture coordinate alike) share the vertex, so that computed normals
/// are smooth across them.
class OrvObjReader {
  public:
    /// @p folder is where the .mtl files and pictures the file names lie;
    /// with @p filesAllowed false it may name none.
    OrvObjReader(OrvModelBuilder* builder, std::string folder, bool filesAllowed);

    /// The root of the model in @p bytes, or null after a WARNING line; the
    /// bytes are let go once parsed.
    OrvGizmo* read(std::string& bytes, const char* rootName);

  private:
    bool parse(std::string& bytes);
    OrvSceneObject* readShape(tinyobj::shape_t& shape, size_t number);
    bool keepSoundIndices(std::vector<tinyobj::index_t>* indices) const;
    // The faces of one part: the first corner of each, and whether they are
    // every corner of the shape, each with a position.
    struct Faces {
        const std::vector<size_t>& starts;
        bool whole;
    };
    OrvMesh* readPart(const tinyobj::shape_t& shape, const Faces& faces, const char* name,
                      int materialId);
    static const tinyobj::index_t* placedCorners(const tinyobj::shape_t& shape, const Faces& faces,
                                                 std::vector<tinyobj::index_t>* copy,
                                                 size_t* count);
    void fillVertex(const tinyobj::index_t& key, bool colors, bool normals, OrvMeshData* data,
                    size_t v) const;
    // The corners of the faces in shape.mesh.indices: first corner per face.
    std::vector<size_t> faceStarts(const tinyobj::mesh_t& mesh);
    OrvMaterial* material(int index);
    void mapMaterial(const tinyobj::material_t& source, OrvMaterial* target);

    OrvModelBuilder* builder;
    std::string folder;
    bool filesAllowed;
    tinyobj::attrib_t attrib;
    std::vector<tinyobj::shape_t> shapes;
    std::vector<tinyobj::material_t> materialsRead;
    // Per material of the file, what this load made of it, or null.
    std::vector<OrvMaterial*> materials;
};
