#include "models/orv_obj_reader.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <istream>
#include <streambuf>

#include <meshoptimizer.h>

#include "models/orv_model_builder.h"
#include "models/orv_obj_material_reader.h"
#include "render/orv_mesh_data.h"
#include "render/orv_renderer.h"
#include "scene/orv_gizmo.h"
#include "scene/orv_material.h"
#include "scene/orv_mesh.h"
#include "scene/orv_scene_node.h"

namespace {

// The file's bytes as a stream without a second copy of them.
class ByteStream : public std::streambuf {
  public:
    explicit ByteStream(std::string& bytes) {
        char* begin = bytes.empty() ? nullptr : &bytes[0];
        setg(begin, begin, begin + bytes.size());
    }
};

// Whether element @p index of an array of @p size floats in groups of
// @p width exists.
bool hasElement(int index, size_t size, size_t width) {
    return index >= 0 && static_cast<size_t>(index) < size / width;
}

// The 128 of the fixed-function pipeline is as shiny as it gets.
constexpr float kMaxShininess = 128.0f;

}  // namespace

OrvObjReader::OrvObjReader(OrvModelBuilder* builder, std::string folder, bool filesAllowed)
    : builder(builder), folder(std::move(folder)), filesAllowed(filesAllowed) {}

OrvGizmo* OrvObjReader::read(std::string& bytes, const char* rootName) {
    if (!parse(bytes)) {
        return nullptr;
    }
    // The parser holds what it needs: the file's bytes go before the meshes
    // take their memory.
    std::string().swap(bytes);
    materials.assign(materialsRead.size(), nullptr);
    OrvGizmo* root = builder->createGizmo(rootName);
    if (root == nullptr) {
        return nullptr;
    }
    for (size_t s = 0; s < shapes.size(); ++s) {
        OrvSceneObject* child = readShape(shapes[s], s);
        if (child != nullptr) {
            builder->attach(root, child);
        }
    }
    return root;
}

bool OrvObjReader::parse(std::string& bytes) {
    ByteStream buffer(bytes);
    std::istream stream(&buffer);
    OrvObjMaterialReader materialReader(builder, folder, filesAllowed);
    std::string warning;
    std::string error;
    const bool ok = tinyobj::LoadObj(&attrib, &shapes, &materialsRead, &warning, &error, &stream,
                                     &materialReader, true, false);
    builder->warnParser("tinyobjloader", warning);
    if (!ok) {
        builder->warnParser("not an OBJ file that can be read",
                            error.empty() ? "no cause given" : error);
        return false;
    }
    if (attrib.vertices.empty()) {
        builder->warn("the file holds no vertices");
        return false;
    }
    return true;
}

// One mesh per material the shape's faces use, in the order of the materials.
OrvSceneObject* OrvObjReader::readShape(tinyobj::shape_t& shape, size_t number) {
    char name[OrvSceneNode::kNameSize];
    std::snprintf(name, sizeof(name), "%s", shape.name.c_str());
    if (name[0] == '\0') {
        std::snprintf(name, sizeof(name), "shape_%zu", number);
    }
    std::vector<size_t> starts = faceStarts(shape.mesh);
    // The first corner of each face, by the face's material.
    std::map<int, std::vector<size_t>> facesByMaterial;
    for (size_t f = 0; f < starts.size(); ++f) {
        const int id = f < shape.mesh.material_ids.size() ? shape.mesh.material_ids[f] : -1;
        facesByMaterial[id].push_back(starts[f]);
    }
    if (facesByMaterial.empty()) {
        builder->debug("%s holds no faces", name);
        return nullptr;
    }
    // One part holding every corner of the shape, each with a position, as
    // in most files, reads them where the parser put them.
    const bool allPlaced = keepSoundIndices(&shape.mesh.indices);
    const bool whole =
        allPlaced && facesByMaterial.size() == 1 && starts.size() * 3 == shape.mesh.indices.size();
    std::vector<size_t>().swap(starts);
    std::vector<OrvSceneObject*> meshes;
    for (const auto& [materialId, faces] : facesByMaterial) {
        const bool named =
            materialId >= 0 && static_cast<size_t>(materialId) < materialsRead.size();
        char partName[OrvSceneNode::kNameSize];
        std::snprintf(
            partName, sizeof(partName), facesByMaterial.size() == 1 ? "%s" : "%s/%s", name,
            named ? materialsRead[static_cast<size_t>(materialId)].name.c_str() : "default");
        OrvMesh* mesh = readPart(shape, {faces, whole}, partName, materialId);
        if (mesh != nullptr) {
            meshes.push_back(mesh);
        }
    }
    if (meshes.empty()) {
        return nullptr;
    }
    return builder->group(name, meshes);
}

std::vector<size_t> OrvObjReader::faceStarts(const tinyobj::mesh_t& mesh) {
    std::vector<size_t> starts;
    size_t corner = 0;
    for (unsigned char count : mesh.num_face_vertices) {
        if (corner + count > mesh.indices.size()) {
            break;
        }
        // The loader makes triangles of every polygon; anything else is left.
        if (count == 3) {
            starts.push_back(corner);
        }
        corner += count;
    }
    return starts;
}

// An index past its array becomes -1, as the parser writes for none, so that
// corners alike in what they name are alike in their bytes. True when every
// corner has a position.
bool OrvObjReader::keepSoundIndices(std::vector<tinyobj::index_t>* indices) const {
    bool allPlaced = true;
    for (tinyobj::index_t& index : *indices) {
        if (!hasElement(index.vertex_index, attrib.vertices.size(), 3)) {
            index.vertex_index = -1;
            allPlaced = false;
        }
        if (!hasElement(index.normal_index, attrib.normals.size(), 3)) {
            index.normal_index = -1;
        }
        if (!hasElement(index.texcoord_index, attrib.texcoords.size(), 2)) {
            index.texcoord_index = -1;
        }
    }
    return allPlaced;
}

// The corners of the part's faces that have a position, in face order.
const tinyobj::index_t* OrvObjReader::placedCorners(const tinyobj::shape_t& shape,
                                                    const Faces& faces,
                                                    std::vector<tinyobj::index_t>* copy,
                                                    size_t* count) {
    const std::vector<tinyobj::index_t>& indices = shape.mesh.indices;
    if (faces.whole) {
        *count = indices.size();
        return indices.data();
    }
    for (size_t start : faces.starts) {
        for (size_t k = 0; k < 3; ++k) {
            if (indices[start + k].vertex_index >= 0) {
                copy->push_back(indices[start + k]);
            }
        }
    }
    *count = copy->size();
    return copy->data();
}

OrvMesh* OrvObjReader::readPart(const tinyobj::shape_t& shape, const Faces& faces, const char* name,
                                int materialId) {
    static_assert(sizeof(tinyobj::index_t) == 3 * sizeof(int), "corners compare as bytes");
    std::vector<tinyobj::index_t> copy;
    size_t keyCount = 0;
    const tinyobj::index_t* keys = placedCorners(shape, faces, &copy, &keyCount);
    // Corners of the same three indices become one vertex, numbered in the
    // order they first appear.
    std::vector<unsigned int> remap(keyCount);
    const size_t vertexCount = meshopt_generateVertexRemap(remap.data(), nullptr, keyCount, keys,
                                                           keyCount, sizeof(tinyobj::index_t));
    std::vector<uint32_t> corners;
    corners.reserve(faces.starts.size() * 3);
    size_t next = 0;
    for (size_t start : faces.starts) {
        for (size_t k = 0; k < 3; ++k) {
            // A corner past every vertex makes the builder leave the triangle out.
            const bool placed = shape.mesh.indices[start + k].vertex_index >= 0;
            corners.push_back(placed ? remap[next++] : UINT32_MAX);
        }
    }
    bool allNormals = true;
    bool texCoords = false;
    for (size_t k = 0; k < keyCount; ++k) {
        allNormals = allNormals && keys[k].normal_index >= 0;
        texCoords = texCoords || keys[k].texcoord_index >= 0;
    }
    OrvMesh* mesh =
        builder->beginMesh(name, vertexCount, texCoords ? 1u << OrvMeshData::TEXCOORDS0 : 0);
    if (mesh == nullptr) {
        return nullptr;
    }
    OrvMeshData* data = mesh->getMeshData();
    const bool colors = !attrib.colors.empty() && attrib.colors.size() == attrib.vertices.size();
    for (size_t k = 0, filled = 0; k < keyCount; ++k) {
        if (remap[k] == filled) {
            fillVertex(keys[k], colors, allNormals, data, filled++);
        }
    }
    // Computed normals replace any that are not finite.
    for (size_t v = 0; allNormals && v < vertexCount; ++v) {
        const OrvFloat4& n = data->attributes[OrvMeshData::NORMALS][v];
        allNormals = std::isfinite(n[0]) && std::isfinite(n[1]) && std::isfinite(n[2]);
    }
    if (!builder->endMesh(mesh, corners, material(materialId), {allNormals, colors})) {
        return nullptr;
    }
    return mesh;
}

void OrvObjReader::fillVertex(const tinyobj::index_t& key, bool colors, bool normals,
                              OrvMeshData* data, size_t v) const {
    for (int c = 0; c < 3; ++c) {
        data->attributes[OrvMeshData::POSITIONS][v][c] = attrib.vertices[3 * key.vertex_index + c];
        if (colors) {
            data->attributes[OrvMeshData::COLORS][v][c] = attrib.colors[3 * key.vertex_index + c];
        }
        if (normals) {
            data->attributes[OrvMeshData::NORMALS][v][c] = attrib.normals[3 * key.normal_index + c];
        }
    }
    // OBJ counts v from the picture's bottom, the engine's textures (as
    // glTF does) from its top.
    if (key.texcoord_index >= 0) {
        data->attributes[OrvMeshData::TEXCOORDS0][v][0] = attrib.texcoords[2 * key.texcoord_index];
        data->attributes[OrvMeshData::TEXCOORDS0][v][1] =
            1.0f - attrib.texcoords[2 * key.texcoord_index + 1];
    }
}

OrvMaterial* OrvObjReader::material(int index) {
    if (index < 0 || static_cast<size_t>(index) >= materials.size()) {
        return builder->defaultMaterial();
    }
    OrvMaterial*& made = materials[static_cast<size_t>(index)];
    if (made == nullptr) {
        const tinyobj::material_t& source = materialsRead[static_cast<size_t>(index)];
        made = builder->createMaterial(source.name.c_str());
        if (made != nullptr) {
            mapMaterial(source, made);
        }
    }
    return made;
}

void OrvObjReader::mapMaterial(const tinyobj::material_t& source, OrvMaterial* target) {
    const float alpha = std::isfinite(source.dissolve) ? source.dissolve : 1.0f;
    const float ambient[4] = {source.ambient[0], source.ambient[1], source.ambient[2], alpha};
    const float diffuse[4] = {source.diffuse[0], source.diffuse[1], source.diffuse[2], alpha};
    const float specular[4] = {source.specular[0], source.specular[1], source.specular[2], alpha};
    target->setAmbient(ambient);
    target->setDiffuse(diffuse);
    target->setSpecular(specular);
    const float shininess = std::isfinite(source.shininess) ? source.shininess : 0.0f;
    target->setShininess(std::min(std::max(shininess, 0.0f), kMaxShininess));
    // A see-through material (d below 1, or Tr above 0, which the parser
    // turns into d) blends as glTF's BLEND does.
    if (alpha < 1.0f) {
        target->setAlphaMode(OrvRenderer::ALPHA_BLEND);
    }
    if (source.diffuse_texname.empty()) {
        return;
    }
    if (!filesAllowed) {
        builder->warn("picture %s: a model read from memory cannot name files",
                      source.diffuse_texname.c_str());
        return;
    }
    // Files written on Windows name their pictures with backslashes.
    std::string picture = source.diffuse_texname;
    std::replace(picture.begin(), picture.end(), '\\', '/');
    if (target->setTexture(0, (folder + picture).c_str()) != 0) {
        builder->warn("picture %s cannot be read; material %s draws without it",
                      source.diffuse_texname.c_str(), source.name.c_str());
    }
}
