/*
 * Builds a second scene that draws a box field with one mesh per material instead of one per box.
 * Lights and every mesh outside the field are the source scene's own nodes, added again. For each
 * material, merge sums its boxes' vertex and face counts and copies each box's positions (offset
 * by part of its matrix), normals and texture coordinates. It then rebases each box's indices by
 * the number of vertices copied before it.
 */
#include "orv_merged_boxes.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "orv_box_field.h"
#include "orvane.h"

namespace {

// The boxes drawn with material: the box field gives each box one material.
std::vector<OrvMesh*> boxesOf(const OrvBoxField& field, const OrvMaterial* material) {
    std::vector<OrvMesh*> boxes;
    for (OrvMesh* box : field.boxes()) {
        // Only the first material range is checked, so a box is matched by the material of that
        // range.
        if (box->getMeshData()->materialRanges[0].materialId == material->getId()) {
            boxes.push_back(box);
        }
    }
    return boxes;
}

// Writes in whichever index width the data uses; in 16-bit mode the value is narrowed by the cast,
// so it has to fit in 16 bits.
void setIndex(OrvMeshData* data, size_t at, uint32_t index) {
    if (data->has32BitIndices()) {
        data->indices32[at] = index;
    } else {
        data->indices16[at] = static_cast<uint16_t>(index);
    }
}

}  // namespace

OrvMergedBoxes::OrvMergedBoxes(OrvScene* source, const OrvBoxField& field)
    : m_scene(ORV_NEW OrvScene()) {
    const float* clear = source->getClearColor();
    m_scene->setClearColor(clear[0], clear[1], clear[2], clear[3]);
    OrvLinkedList* lights = source->getLights();
    // The same light nodes are added, so both scenes list them.
    for (OrvLinkedListNode* n = lights->first(0); n != nullptr; n = lights->next()) {
        m_scene->addObject(static_cast<OrvSceneNode*>(n->data));
    }
    const std::vector<OrvMesh*>& boxes = field.boxes();
    OrvLinkedList* meshes = source->getMeshes();
    for (OrvLinkedListNode* n = meshes->first(0); n != nullptr; n = meshes->next()) {
        OrvMesh* mesh = static_cast<OrvMesh*>(n->data);
        // Field boxes are left out; their merged meshes are added below instead.
        if (std::find(boxes.begin(), boxes.end(), mesh) == boxes.end()) {
            m_scene->addObject(mesh);
        }
    }
    // One merged mesh per material, in the order field.materials() gives them.
    for (OrvMaterial* material : field.materials()) {
        m_meshes.push_back(merge(field, material));
        m_scene->addObject(m_meshes.back());
    }
}

// The scene lists nodes it does not own: it is emptied before it goes, and
// only its root and the merged meshes are destroyed.
OrvMergedBoxes::~OrvMergedBoxes() {
    OrvSceneNodeMgr* nodes = OrvSceneNodeMgr::getInstance();
    OrvSceneNode* root = m_scene->getRoot();
    m_scene->clear();
    nodes->destroyNode(root);
    ORV_DELETE(m_scene);
    for (OrvMesh* mesh : m_meshes) {
        nodes->destroyNode(mesh);
    }
}

OrvMesh* OrvMergedBoxes::merge(const OrvBoxField& field, OrvMaterial* material) {
    const std::vector<OrvMesh*> boxes = boxesOf(field, material);
    // Room for the node name plus the 7 characters of the prefix and the terminator; snprintf
    // truncates any longer result.
    char name[OrvSceneNode::kNameSize + 8];
    std::snprintf(name, sizeof(name), "merged_%s", material->getName());
    OrvMesh* merged =
        static_cast<OrvMesh*>(OrvSceneNodeMgr::getInstance()->createNode(ORV_NODE_MESH, name));
    OrvMeshData* data = merged->getMeshData();
    // Summed as uint32_t, then cast to int32_t for the allocation calls.
    uint32_t vertices = 0;
    uint32_t faces = 0;
    for (OrvMesh* box : boxes) {
        vertices += box->getMeshData()->vertexCount;
        faces += box->getMeshData()->faceCount;
    }
    data->allocVertices(static_cast<int32_t>(vertices));
    data->allocFaces(static_cast<int32_t>(faces));
    uint32_t vertex = 0;
    size_t index = 0;
    for (OrvMesh* box : boxes) {
        const OrvMeshData* own = box->getMeshData();
        // The three floats starting at element 12 of the box's matrix are added to each position;
        // no other part of the matrix is applied.
        const float* move = box->getTransform()->matrix.m + 12;
        for (uint32_t v = 0; v < own->vertexCount; ++v) {
            for (int k = 0; k < 3; ++k) {
                data->attributes[OrvMeshData::POSITIONS][vertex + v][k] =
                    own->attributes[OrvMeshData::POSITIONS][v][k] + move[k];
            }
            std::memcpy(data->attributes[OrvMeshData::NORMALS][vertex + v],
                        own->attributes[OrvMeshData::NORMALS][v], sizeof(OrvFloat4));
            // A textured field's checker needs its coordinates.
            std::memcpy(data->attributes[OrvMeshData::TEXCOORDS0][vertex + v],
                        own->attributes[OrvMeshData::TEXCOORDS0][v], sizeof(OrvFloat4));
        }
        // Each face has three indices, each shifted by vertex, the number of vertices already
        // copied. For example, with two boxes of 24 vertices, index 5 of the second box is written
        // as 29.
        for (size_t at = 0; at < 3 * static_cast<size_t>(own->faceCount); ++at) {
            setIndex(data, index++, vertex + own->indexAt(at));
        }
        vertex += own->vertexCount;
    }
    data->setOption(OrvMeshData::colorArray, 0);
    merged->getRenderState()->clearMaterials();
    merged->setMaterial(material, 0, -1);
    merged->getRenderState()->setState(OrvRenderer::STATE_LIGHTING, 1);
    // The normals are the boxes' own; the update only groups the triangles.
    merged->setFlag(ORV_FLAG_NORMALS_DIRTY, 0);
    merged->update(0.0f);
    return merged;
}
