/*
 * Builds a field of lit boxes over a square of side m_extent, creating the materials first and
 * then the boxes. Each box is placed in a lattice of perRow cells a side, and box i takes material
 * i modulo the material count. addTexture encodes a cream and brick checker as PNG in memory,
 * loads it through the texture manager under kTextureName and sets it on unit 0 of each material.
 * removeTexture clears that unit again. selectPath sets each box's mesh data options so that only
 * the chosen path's option is on, with vertexArrays also on for bufferObjects.
 */
#include "orv_box_field.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>

#include "orv_test_images.h"
#include "orvane.h"

namespace {
// Upper bound, in scene units, on a box's side, however large the lattice cell is.
constexpr float kLargestBox = 4.0f;
// A box takes this share of its lattice cell, so neighbours never touch.
constexpr float kBoxShare = 0.6f;
// A checker of cream and brick squares; small beside the texture, the boxes
// sample its smaller mipmap levels.
constexpr int kCheckerSide = 64;
constexpr int kCheckerCell = 8;
constexpr uint8_t kCream[4] = {240, 230, 200, 255};
constexpr uint8_t kBrick[4] = {170, 70, 40, 255};
}  // namespace

OrvBoxField::OrvBoxField(OrvScene* scene, int count, int materialCount, float extent)
    : m_extent(extent) {
    // There is always at least one material, so index % m_materials.size() in makeBox never
    // divides by zero.
    makeMaterials(std::max(1, materialCount));
    // perRow is the square root of count rounded up. For example, count 10 gives 4 per row,
    // filling rows of 4, 4 and 2.
    const int perRow = static_cast<int>(std::ceil(std::sqrt(static_cast<double>(count))));
    for (int i = 0; i < count; ++i) {
        OrvMesh* box = makeBox(i, perRow);
        scene->addObject(box);
        m_boxes.push_back(box);
    }
}

void OrvBoxField::makeMaterials(int count) {
    OrvMaterialMgr* manager = OrvMaterialMgr::getInstance();
    for (int m = 0; m < count; ++m) {
        char name[32];
        std::snprintf(name, sizeof(name), "box_material_%d", m);
        OrvMaterial* material = manager->getMaterial(name);
        // Hues around the colour circle, so that neighbouring boxes differ.
        const float hue = 6.2831853f * static_cast<float>(m) / static_cast<float>(count);
        const float diffuse[4] = {0.5f + 0.5f * std::cos(hue), 0.5f + 0.5f * std::cos(hue + 2.1f),
                                  0.5f + 0.5f * std::cos(hue + 4.2f), 1.0f};
        material->setDiffuse(diffuse);
        m_materials.push_back(material);
    }
}

OrvMesh* OrvBoxField::makeBox(int index, int perRow) {
    OrvMesh* box =
        static_cast<OrvMesh*>(OrvSceneNodeMgr::getInstance()->createNode(ORV_NODE_MESH, nullptr));
    // With extent 200 and perRow 4, the cell is 50 and the side is min(4, 30) = 4. With perRow
    // 100, the cell is 2 and the side is 1.2.
    const float cell = m_extent / static_cast<float>(perRow);
    const float size = std::min(kLargestBox, kBoxShare * cell);
    box->createBox(size, size, size, 2, 2, 2);
    // Lit, the boxes show their materials, never their vertex colours.
    box->getMeshData()->setOption(OrvMeshData::colorArray, 0);
    OrvRenderState* state = box->getRenderState();
    state->clearMaterials();
    box->setMaterial(m_materials[index % m_materials.size()], 0, -1);
    state->setState(OrvRenderer::STATE_LIGHTING, 1);
    // x comes from the column (index % perRow) and z from the row (index / perRow), each at the
    // centre of its cell. For index 5, perRow 4 and cell 50, that gives x = -25 and z = -25; y is
    // raised by half the side.
    const OrvVector4 position{
        -0.5f * m_extent + cell * (0.5f + static_cast<float>(index % perRow)), 0.5f * size,
        -0.5f * m_extent + cell * (0.5f + static_cast<float>(index / perRow)), 1.0f};
    box->setPosition(&position);
    return box;
}

OrvTexture* OrvBoxField::addTexture() {
    const OrvBytes png = orvEncodePngRgba(
        kCheckerSide, kCheckerSide,
        orvCheckerPixels(kCheckerSide, kCheckerSide, kCheckerCell, kCream, kBrick));
    OrvTexture* texture = OrvTextureMgr::getInstance()->createTexture(kTextureName);
    if (texture == nullptr) {
        return nullptr;
    }
    // On a failed load the new node is destroyed before any material sees it, so the manager keeps
    // no empty checker under kTextureName.
    if (texture->loadFromMemory(png.data(), png.size()) != 0) {
        OrvSceneNodeMgr::getInstance()->destroyNode(texture);
        return nullptr;
    }
    for (OrvMaterial* material : m_materials) {
        material->setTexture(0, texture);
    }
    return texture;
}

void OrvBoxField::selectPath(int path) const {
    // Buffer objects are drawn as vertex arrays.
    const bool arrays = path == OrvMeshData::vertexArrays || path == OrvMeshData::bufferObjects;
    for (OrvMesh* box : m_boxes) {
        OrvMeshData* data = box->getMeshData();
        data->setOption(OrvMeshData::vertexArrays, arrays);
        data->setOption(OrvMeshData::bufferObjects, path == OrvMeshData::bufferObjects);
        data->setOption(OrvMeshData::displayList, path == OrvMeshData::displayList);
        data->setOption(OrvMeshData::immediateMode, path == OrvMeshData::immediateMode);
    }
}

void OrvBoxField::removeTexture() {
    for (OrvMaterial* material : m_materials) {
        // The texture node's destruction is left to the manager's user count, which drops as each
        // material lets go.
        material->setTexture(0, static_cast<OrvTexture*>(nullptr));
    }
}
