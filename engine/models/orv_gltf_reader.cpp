/*
 * Turns the bytes of a glTF 2.0 file into a subtree of engine scene objects built through
 * OrvModelBuilder. read parses with tinygltf, whose image and file callbacks reach back into this
 * reader through a user pointer. It then walks the scene's nodes depth first, making each node a
 * mesh or a gizmo with its placement. Primitives, cameras and KHR_lights_punctual lights are
 * mapped onto fixed-function objects, while materials and pictures are made on first use and
 * cached per glTF index. A value the file gets wrong is replaced by a fallback, or its part is
 * left out, after a warning through the builder.
 */
#include "models/orv_gltf_reader.h"

#include <sys/stat.h>

#include <cmath>
#include <cstdio>
#include <cstring>

// decompose is among glm's extensions, which ask to be named.
#define GLM_ENABLE_EXPERIMENTAL
#include <glm/glm.hpp>
#include <glm/gtc/type_ptr.hpp>
#include <glm/gtx/matrix_decompose.hpp>

#include "core/orv_math.h"
#include "models/orv_gltf_accessor.h"
#include "models/orv_model_builder.h"
#include "models/orv_model_file.h"
#include "render/orv_light_data.h"
#include "render/orv_mesh_data.h"
#include "render/orv_texture_data.h"
#include "scene/orv_camera.h"
#include "scene/orv_gizmo.h"
#include "scene/orv_light.h"
#include "scene/orv_material.h"
#include "scene/orv_mesh.h"
#include "scene/orv_render_state.h"
#include "scene/orv_scene_node.h"
#include "scene/orv_texture.h"
#include "scene/orv_texture_mgr.h"

namespace {

// Deeper node chains than this are left out rather than walked on the stack.
constexpr int kMaxNodeDepth = 1000;

// What a vertex holds before the file says otherwise; colours and texture
// coordinates of (0, 0, 0, 1) are what the mesh record starts with.
constexpr int kTexCoordSets = 2;

// What a camera or light gets where its file's value cannot serve: the
// engine camera's own field of view, a near plane and a far plane this many
// times further, and the glTF default spot cone.
constexpr double kFallbackFovY = 60.0;
// kFallbackAspect also serves a perspective camera whose file gives no aspect ratio at all, as
// well as one whose ratio is not a positive number.
constexpr double kFallbackAspect = 1.333;
constexpr double kFallbackNear = 0.01;
// With the fallback near plane of 0.01 this puts the far plane at 1000; a near plane of 0.5 would
// give 50000.
constexpr float kFarPerNear = 100000.0f;
constexpr double kFallbackSpotCutoff = 45.0;

// The component count glTF allows for an attribute: positions and normals
// three, colours three or four, texture coordinates two.
bool componentsFit(const char* attribute, int components) {
    // Only the attribute names readPrimitive asks for reach here: COLOR_0 takes RGB or RGBA, any
    // TEXCOORD_n takes two, and everything else, NORMAL included, falls through to three.
    if (std::strcmp(attribute, "COLOR_0") == 0) {
        return components == 3 || components == 4;
    }
    if (std::strncmp(attribute, "TEXCOORD_", 9) == 0) {
        return components == 2;
    }
    return components == 3;
}

// Each value must stay finite as the engine's float.
bool finiteFloats(std::initializer_list<double> values) {
    for (double value : values) {
        // The cast comes first, so a double that is finite but beyond the float range, such as
        // 1e39, becomes infinity and fails; NaN fails as well.
        if (!std::isfinite(static_cast<float>(value))) {
            return false;
        }
    }
    return true;
}

// A model-space direction of a node's axis, turned as the node is.
OrvVector4 turned(const glm::dquat& turn, double x, double y, double z) {
    // Rotates the given axis by the accumulated quaternion; w is 0 because the result is a
    // direction, which no translation may move.
    const glm::dvec3 axis = turn * glm::dvec3(x, y, z);
    return {static_cast<float>(axis.x), static_cast<float>(axis.y), static_cast<float>(axis.z),
            0.0f};
}

// A camera's or light's own name, or "NODE/KIND" when the file gives none.
void partName(const std::string& own, const char* nodeName, const char* kind,
              char (&name)[OrvSceneNode::kNameSize]) {
    // snprintf cuts either name to kNameSize - 1 characters; a node "lamp" with an unnamed light
    // gives "lamp/light".
    if (own.empty()) {
        std::snprintf(name, sizeof(name), "%s/%s", nodeName, kind);
    } else {
        std::snprintf(name, sizeof(name), "%s", own.c_str());
    }
}

// Set 0 gives "TEXCOORD_0" and set 1 gives "TEXCOORD_1", the only two sets kTexCoordSets lets the
// reader look for.
std::string texCoordName(int set) {
    return "TEXCOORD_" + std::to_string(set);
}

}  // namespace

OrvGltfReader::OrvGltfReader(OrvModelBuilder* builder, std::string folder, bool filesAllowed)
    : builder(builder), folder(std::move(folder)), filesAllowed(filesAllowed) {}

// The steps run in a fixed order: parse fills model, the bytes are freed, and the per-index caches
// are sized from model before readNode, material or imageTexture index them. Returns null when
// parsing fails, the scene has no nodes or the root gizmo cannot be made; a root whose nodes were
// all left out is still returned, empty.
OrvGizmo* OrvGltfReader::read(std::string& bytes, const char* rootName) {
    if (!parse(bytes)) {
        return nullptr;
    }
    // The parser holds what it needs: the file's bytes go before the meshes
    // take their memory.
    std::string().swap(bytes);
    const std::vector<int> roots = sceneRoots();
    if (roots.empty()) {
        builder->warn("the scene holds no nodes");
        return nullptr;
    }
    // materials and textures hold what material() and imageTexture() make per glTF index, null
    // meaning not made yet; placed marks every node readNode has visited.
    materials.assign(model.materials.size(), nullptr);
    textures.assign(model.images.size(), nullptr);
    placed.assign(model.nodes.size(), 0);
    OrvGizmo* root = builder->createGizmo(rootName);
    if (root == nullptr) {
        return nullptr;
    }
    for (int index : roots) {
        // Roots start from the identity rotation, so each node's accumulated turn is its rotation
        // relative to the model's root.
        OrvSceneObject* child = readNode(index, 0, glm::dquat(1.0, 0.0, 0.0, 0.0));
        if (child != nullptr) {
            builder->attach(root, child);
        }
    }
    return root;
}

bool OrvGltfReader::parse(const std::string& bytes) {
    tinygltf::TinyGLTF parser;
    // The image loader and the file callbacks all get this reader as their user pointer, which is
    // how the static callbacks reach model, builder and filesAllowed.
    parser.SetImageLoader(&OrvGltfReader::keepImage, this);
    parser.SetFsCallbacks({&OrvGltfReader::fileExists, &OrvGltfReader::expandPath,
                           &OrvGltfReader::readFile, &OrvGltfReader::writeFile, this});
    std::string error;
    std::string warning;
    bool ok;
    // tinygltf takes the length as an unsigned int, so anything longer would be cut short by the
    // cast below.
    if (bytes.size() > UINT32_MAX) {
        builder->warn("larger than a glTF file can be");
        return false;
    }
    const unsigned int size = static_cast<unsigned int>(bytes.size());
    // A binary glTF file opens with the magic "glTF"; anything else is tried as JSON text. folder
    // is passed as the base for relative URIs, which then go through the file callbacks.
    if (bytes.compare(0, 4, "glTF") == 0) {
        ok = parser.LoadBinaryFromMemory(&model, &error, &warning,
                                         reinterpret_cast<const unsigned char*>(bytes.data()), size,
                                         folder);
    } else {
        ok = parser.LoadASCIIFromString(&model, &error, &warning, bytes.data(), size, folder);
    }
    builder->warnParser("tinygltf", warning);
    if (!ok) {
        builder->warnParser("not a glTF 2.0 file that can be read",
                            error.empty() ? "no cause given" : error);
        return false;
    }
    return true;
}

std::vector<int> OrvGltfReader::sceneRoots() const {
    // A negative defaultScene means the file names none, and scene 0 is tried; a scene that exists
    // but lists no nodes gives no roots, which read reports.
    const int scene = model.defaultScene >= 0 ? model.defaultScene : 0;
    if (static_cast<size_t>(scene) < model.scenes.size()) {
        return model.scenes[static_cast<size_t>(scene)].nodes;
    }
    // Without scenes every node that is no other node's child is a root.
    std::vector<char> isChild(model.nodes.size(), 0);
    for (const tinygltf::Node& node : model.nodes) {
        for (int child : node.children) {
            if (child >= 0 && static_cast<size_t>(child) < isChild.size()) {
                isChild[static_cast<size_t>(child)] = 1;
            }
        }
    }
    std::vector<int> roots;
    for (size_t i = 0; i < isChild.size(); ++i) {
        if (!isChild[i]) {
            roots.push_back(static_cast<int>(i));
        }
    }
    return roots;
}

// The checks run in this order: missing index, node already placed, then depth. Marking the node
// placed before its children are read is what stops a cycle back to it, or a second parent, at the
// second visit instead of recursing without end.
OrvSceneObject* OrvGltfReader::readNode(int index, int depth, const glm::dquat& parentTurn) {
    if (index < 0 || static_cast<size_t>(index) >= model.nodes.size()) {
        builder->warn("node %d does not exist", index);
        return nullptr;
    }
    if (placed[static_cast<size_t>(index)]) {
        builder->warn(
            "node %d is reached twice (the hierarchy has a cycle or a node with two "
            "parents); its second place is left empty",
            index);
        return nullptr;
    }
    if (depth > kMaxNodeDepth) {
        builder->warn("node %d lies deeper than %d levels and is left out", index, kMaxNodeDepth);
        return nullptr;
    }
    placed[static_cast<size_t>(index)] = 1;
    const tinygltf::Node& node = model.nodes[static_cast<size_t>(index)];
    char name[OrvSceneNode::kNameSize];
    // Longer names are cut to kNameSize - 1 characters; an unnamed node 7 becomes "node_7".
    std::snprintf(name, sizeof(name), "%s", node.name.c_str());
    if (name[0] == '\0') {
        std::snprintf(name, sizeof(name), "node_%d", index);
    }
    Placement placement;
    const bool placed = placementOf(node, name, &placement);
    // The node's rotation is composed under its parent's turn, so lights deeper in the tree aim in
    // the model's space.
    const glm::dquat turn = parentTurn * placement.rotation;
    OrvSceneObject* object = readNodeContent(node, name, turn);
    if (object == nullptr) {
        return nullptr;
    }
    // Only a placement that placementOf accepted is applied; otherwise the object keeps the
    // placement it was made with.
    if (placed) {
        place(placement, object);
    }
    // Children are read depth first, one level deeper and with this node's accumulated turn; a
    // child that is left out leaves only a warning, not a gap.
    for (int child : node.children) {
        OrvSceneObject* childObject = readNode(child, depth + 1, turn);
        if (childObject != nullptr) {
            builder->attach(object, childObject);
        }
    }
    return object;
}

// A node with one drawable primitive is that mesh; any other node is a gizmo
// holding its meshes, so that every glTF node is one node of the subtree.
OrvSceneObject* OrvGltfReader::readNodeContent(const tinygltf::Node& node, const char* name,
                                               const glm::dquat& turn) {
    // Primitives, then the camera, then the light are collected in that order; builder->group gets
    // the whole list, an empty one included, and decides whether the node becomes a single mesh or
    // a gizmo holding them.
    std::vector<OrvSceneObject*> meshes;
    if (node.mesh >= 0 && static_cast<size_t>(node.mesh) < model.meshes.size()) {
        const std::vector<tinygltf::Primitive>& primitives =
            model.meshes[static_cast<size_t>(node.mesh)].primitives;
        if (primitives.empty()) {
            builder->warn("node %s: mesh %d has no primitives", name, node.mesh);
        }
        for (size_t p = 0; p < primitives.size(); ++p) {
            char meshName[OrvSceneNode::kNameSize];
            // A single primitive takes the node's name; several are told apart by index, as
            // "wheel/0" and "wheel/1".
            std::snprintf(meshName, sizeof(meshName), primitives.size() == 1 ? "%s" : "%s/%zu",
                          name, p);
            OrvMesh* mesh = readPrimitive(primitives[p], meshName);
            if (mesh != nullptr) {
                meshes.push_back(mesh);
            }
        }
    } else if (node.mesh >= 0) {
        builder->warn("node %s names mesh %d, which does not exist", name, node.mesh);
    }
    // readCamera sees only non-negative indices because of this test; its own check covers only
    // the upper bound.
    if (node.camera >= 0) {
        OrvCamera* camera = readCamera(node.camera, name);
        if (camera != nullptr) {
            meshes.push_back(camera);
        }
    }
    // readLight returns null without a warning for a node that lacks the KHR_lights_punctual
    // extension.
    OrvLight* light = readLight(node, name, turn);
    if (light != nullptr) {
        meshes.push_back(light);
    }
    return builder->group(name, meshes);
}

// The node's translation, rotation and scale, from its matrix when it has
// one; false, after a WARNING line, when they cannot place anything.
bool OrvGltfReader::placementOf(const tinygltf::Node& node, const char* name,
                                Placement* placement) {
    glm::dvec3 translation(0.0);
    glm::dquat rotation(1.0, 0.0, 0.0, 0.0);
    glm::dvec3 scale(1.0);
    // glTF stores the matrix column-major, which is how glm::make_mat4 reads it; a matrix takes
    // precedence over any translation, rotation or scale fields on the same node.
    if (node.matrix.size() == 16) {
        glm::dvec3 skew;
        glm::dvec4 perspective;
        if (!glm::decompose(glm::make_mat4(node.matrix.data()), scale, rotation, translation, skew,
                            perspective)) {
            builder->warn("node %s has a matrix that is no placement; it stays at its parent's",
                          name);
            return false;
        }
    } else {
        if (node.translation.size() == 3) {
            translation = glm::make_vec3(node.translation.data());
        }
        if (node.rotation.size() == 4) {
            // glTF lists the quaternion as x, y, z, w, while the glm constructor takes w first.
            rotation =
                glm::dquat(node.rotation[3], node.rotation[0], node.rotation[1], node.rotation[2]);
        }
        if (node.scale.size() == 3) {
            scale = glm::make_vec3(node.scale.data());
        }
    }
    // Normalising turns a file quaternion of any length into a pure rotation; a NaN component
    // survives normalisation and is caught by finiteFloats below.
    rotation = glm::normalize(rotation);
    if (!finiteFloats({translation.x, translation.y, translation.z, rotation.x, rotation.y,
                       rotation.z, rotation.w, scale.x, scale.y, scale.z})) {
        builder->warn("node %s has a placement that is not finite; it stays at its parent's", name);
        return false;
    }
    *placement = {translation, rotation, scale};
    return true;
}

// Narrows the checked double placement to the engine's floats: the position as a point with w 1,
// the quaternion as x, y, z, w, and the scale with an unused w of 1.
void OrvGltfReader::place(const Placement& placement, OrvSceneObject* object) {
    const OrvVector4 position{static_cast<float>(placement.translation.x),
                              static_cast<float>(placement.translation.y),
                              static_cast<float>(placement.translation.z), 1.0f};
    const OrvVector4 quaternion{
        static_cast<float>(placement.rotation.x), static_cast<float>(placement.rotation.y),
        static_cast<float>(placement.rotation.z), static_cast<float>(placement.rotation.w)};
    const OrvVector4 scales{static_cast<float>(placement.scale.x),
                            static_cast<float>(placement.scale.y),
                            static_cast<float>(placement.scale.z), 1.0f};
    object->setPosition(&position);
    object->setRotation(&quaternion);
    object->setScale(&scales);
}

// glTF cameras look down their node's -z with +y up; the camera stands at
// the origin of the node's gizmo, which carries the node's placement.
OrvCamera* OrvGltfReader::readCamera(int index, const char* nodeName) {
    if (static_cast<size_t>(index) >= model.cameras.size()) {
        builder->warn("node %s names camera %d, which does not exist", nodeName, index);
        return nullptr;
    }
    const tinygltf::Camera& source = model.cameras[static_cast<size_t>(index)];
    char name[OrvSceneNode::kNameSize];
    partName(source.name, nodeName, "camera", name);
    OrvCamera* camera = builder->createCamera(name);
    if (camera == nullptr) {
        return nullptr;
    }
    // Looking from the origin towards (0, 0, -1) with +y up matches the glTF camera; the gizmo
    // holding the camera supplies the node's placement.
    const OrvVector4 eye{0, 0, 0, 1}, centre{0, 0, -1, 1}, up{0, 1, 0, 0};
    camera->setLookAt(&eye, &centre, &up);
    if (source.type == "orthographic") {
        const tinygltf::OrthographicCamera& box = source.orthographic;
        // xmag and ymag are the half extents of the view box; a value that is not positive falls
        // back to 1.
        const float halfWidth = positiveOr(box.xmag, 1.0, name, "width");
        const float halfHeight = positiveOr(box.ymag, 1.0, name, "height");
        const ClipRange clip = clipRange(box.znear, box.zfar, name);
        camera->setOrthographic(halfWidth, halfHeight, clip.zNear, clip.zFar);
        return camera;
    }
    const tinygltf::PerspectiveCamera& lens = source.perspective;
    // yfov is in radians; 0.8, for example, becomes about 45.8 degrees. The negated test below
    // also sends NaN to the fallback.
    double fovY = lens.yfov * 180.0 / M_PI;
    if (!(fovY > 0.0 && fovY < 180.0)) {
        builder->warn("camera %s: field of view %g is not between 0 and 180 degrees; %g is used",
                      name, fovY, kFallbackFovY);
        fovY = kFallbackFovY;
    }
    // Without an aspect the file leaves it to the window the program sets.
    const float aspect = lens.aspectRatio == 0.0
                             ? kFallbackAspect
                             : positiveOr(lens.aspectRatio, kFallbackAspect, name, "aspect");
    const ClipRange clip = clipRange(lens.znear, lens.zfar, name);
    camera->setPerspective(static_cast<float>(fovY), aspect, clip.zNear, clip.zFar);
    return camera;
}

// value > 0.0 is false for NaN, and finiteFloats rejects values beyond the float range, so a bad
// value yields the fallback, which every caller passes as a positive constant.
float OrvGltfReader::positiveOr(double value, double fallback, const char* name, const char* what) {
    if (value > 0.0 && finiteFloats({value})) {
        return static_cast<float>(value);
    }
    builder->warn("camera %s: %s %g is not a positive number; %g is used", name, what, value,
                  fallback);
    return static_cast<float>(fallback);
}

// The fixed-function depth range must be finite: a camera without a far
// plane gets one kFarPerNear times its near plane away.
OrvGltfReader::ClipRange OrvGltfReader::clipRange(double zNear, double zFar, const char* name) {
    // The near plane always goes through positiveOr. A zFar of 0 stands for a camera without a far
    // plane and gets the derived one without a warning: a near plane of 0.01 gives a far plane of
    // 1000.
    const float nearPlane = positiveOr(zNear, kFallbackNear, name, "near plane");
    if (zFar == 0.0) {
        return {nearPlane, nearPlane * kFarPerNear};
    }
    // zFar is compared with the near plane after that plane became a float; a far plane at or
    // before it, NaN, or one beyond the float range all take the derived far plane.
    if (!(zFar > nearPlane) || !finiteFloats({zFar})) {
        builder->warn("camera %s: far plane %g is not beyond the near plane; %g is used", name,
                      zFar, nearPlane * kFarPerNear);
        return {nearPlane, nearPlane * kFarPerNear};
    }
    return {nearPlane, static_cast<float>(zFar)};
}

// KHR_lights_punctual onto a fixed-function light: the colour times the
// intensity (up to 1, which the fixed-function model cannot exceed) lights
// diffuse and specular, with no ambient; a range makes the light fall to half
// there. Directions are those of the node in the model's space at load.
OrvLight* OrvGltfReader::readLight(const tinygltf::Node& node, const char* nodeName,
                                   const glm::dquat& turn) {
    // The light's index sits under the extension's "light" key; a node without it is simply not a
    // light, so no warning is given.
    const auto extension = node.extensions.find("KHR_lights_punctual");
    if (extension == node.extensions.end() || !extension->second.Has("light")) {
        return nullptr;
    }
    const tinygltf::Value& index = extension->second.Get("light");
    // A value that is not an integer becomes -1 and is then reported as a light that does not
    // exist.
    const int light = index.IsInt() ? index.GetNumberAsInt() : -1;
    if (light < 0 || static_cast<size_t>(light) >= model.lights.size()) {
        builder->warn("node %s names a light that does not exist", nodeName);
        return nullptr;
    }
    const tinygltf::Light& source = model.lights[static_cast<size_t>(light)];
    char name[OrvSceneNode::kNameSize];
    partName(source.name, nodeName, "light", name);
    // An unknown type is turned away before the builder creates anything, so no light object is
    // made for it.
    int type = OrvLightData::POINT;
    if (source.type == "directional") {
        type = OrvLightData::DIRECTIONAL;
    } else if (source.type == "spot") {
        type = OrvLightData::SPOT;
    } else if (source.type != "point") {
        builder->warn("light %s is of type \"%s\", which is not known; it is left out", name,
                      source.type.c_str());
        return nullptr;
    }
    OrvLight* made = builder->createLight(name);
    if (made == nullptr) {
        return nullptr;
    }
    // A new light stands away from its origin; this one stands at its node.
    const OrvVector4 origin{0, 0, 0, 1};
    made->setPosition(&origin);
    made->setLightType(type);
    mapLightColour(source, name, made);
    if (type == OrvLightData::DIRECTIONAL) {
        // A directional light is sent towards where it shines from.
        const OrvVector4 back = turned(turn, 0.0, 0.0, 1.0);
        made->setDirection(back.x, back.y, back.z);
        return made;
    }
    if (type == OrvLightData::SPOT) {
        const OrvVector4 ahead = turned(turn, 0.0, 0.0, -1.0);
        made->setDirection(ahead.x, ahead.y, ahead.z);
        // outerConeAngle is in radians and becomes the cutoff in degrees, so pi/4 gives 45; only
        // the outer cone is read.
        double cutoff = source.spot.outerConeAngle * 180.0 / M_PI;
        if (!(cutoff > 0.0 && cutoff <= 90.0)) {
            builder->warn("light %s: cone angle %g is not above 0 and up to 90 degrees; %g is used",
                          name, cutoff, kFallbackSpotCutoff);
            cutoff = kFallbackSpotCutoff;
        }
        made->setSpotCutoff(static_cast<float>(cutoff));
    }
    // The negated test catches NaN and negative ranges. A range of exactly 0 sets no attenuation
    // and gives no warning.
    if (!(source.range >= 0.0) || !finiteFloats({source.range})) {
        builder->warn("light %s: range %g is not a positive number; the light reaches everywhere",
                      name, source.range);
    } else if (source.range > 0.0) {
        // Constant 1 and quadratic 1/range² give 1 / (1 + d²/range²). For a range of 10 the
        // quadratic term is 0.01, so at 10 units the light is 1 / (1 + 1) = 0.5.
        made->setAttenuation(1.0f, 0.0f, static_cast<float>(1.0 / (source.range * source.range)));
    }
    return made;
}

void OrvGltfReader::mapLightColour(const tinygltf::Light& source, const char* name,
                                   OrvLight* target) {
    double intensity = source.intensity;
    // NaN, negative values and values beyond the float range fall back to an intensity of 1.
    if (!(intensity >= 0.0) || !finiteFloats({intensity})) {
        builder->warn("light %s: intensity %g is not a number of 0 or more; 1 is used", name,
                      intensity);
        intensity = 1.0;
    }
    float colour[4] = {1.0f, 1.0f, 1.0f, 1.0f};
    // The colour is read only when it has exactly three components; any other size keeps white, a
    // single non-finite component becomes 1, and alpha stays 1.
    for (size_t c = 0; c < 3 && source.color.size() == 3; ++c) {
        colour[c] = finiteFloats({source.color[c]}) ? static_cast<float>(source.color[c]) : 1.0f;
    }
    // Intensity only scales down, since anything above 1 counts as 1: colour (1, 0.5, 0) at
    // intensity 3 stays as it is, and at intensity 0.5 it becomes (0.5, 0.25, 0).
    for (size_t c = 0; c < 3; ++c) {
        colour[c] *= static_cast<float>(std::fmin(intensity, 1.0));
    }
    const float none[4] = {0.0f, 0.0f, 0.0f, 1.0f};
    target->setDiffuse(colour);
    target->setSpecular(colour);
    target->setAmbient(none);
}

OrvMesh* OrvGltfReader::readPrimitive(const tinygltf::Primitive& primitive, const char* name) {
    // Only triangle modes make a mesh; points and lines are reported at debug level rather than as
    // a warning.
    if (primitive.mode != TINYGLTF_MODE_TRIANGLES &&
        primitive.mode != TINYGLTF_MODE_TRIANGLE_STRIP &&
        primitive.mode != TINYGLTF_MODE_TRIANGLE_FAN) {
        builder->debug("mesh %s: points and lines (mode %d) are not drawn", name, primitive.mode);
        return nullptr;
    }
    const auto position = primitive.attributes.find("POSITION");
    if (position == primitive.attributes.end()) {
        builder->warn("mesh %s has no positions", name);
        return nullptr;
    }
    OrvGltfAccessor positions;
    // open checks the accessor against its buffer view and buffer before any value is read, and a
    // sparse copy counts against the builder's remaining memory.
    const char* cause = positions.open(model, position->second, builder->memoryLeft());
    if (cause == nullptr && positions.components() != 3) {
        cause = "positions that are not three numbers";
    }
    if (cause != nullptr) {
        builder->warn("mesh %s: %s", name, cause);
        return nullptr;
    }
    uint32_t texCoordSets = 0;
    // Each set the primitive has sets bit TEXCOORDS0 + set, so beginMesh can reserve those arrays
    // before readAttribute fills them; TEXCOORD_1 alone sets only bit TEXCOORDS0 + 1.
    for (int set = 0; set < kTexCoordSets; ++set) {
        if (primitive.attributes.count(texCoordName(set)) != 0) {
            texCoordSets |= 1u << (OrvMeshData::TEXCOORDS0 + set);
        }
    }
    // beginMesh sizes every vertex array by the position count, which readAttribute later demands
    // of every other attribute.
    OrvMesh* mesh = builder->beginMesh(name, positions.count(), texCoordSets);
    if (mesh == nullptr) {
        return nullptr;
    }
    // Positions that are not finite are left to the builder, which drops
    // only the triangles on them.
    positions.copyValues(mesh->getMeshData()->attributes[OrvMeshData::POSITIONS]);
    std::vector<uint32_t> corners;
    // Corners are read before the other attributes, so bad indices hand the mesh back to the
    // builder through abandon before more work is done.
    if (!readCorners(primitive, mesh, &corners)) {
        builder->abandon(mesh);
        return nullptr;
    }
    // Only normals and colours are recorded in content; texture coordinate sets were already given
    // through texCoordSets, and a set that fails to read keeps its starting values.
    OrvModelBuilder::VertexContent content;
    content.normals = readAttribute(primitive, "NORMAL", mesh, OrvMeshData::NORMALS);
    content.colors = readAttribute(primitive, "COLOR_0", mesh, OrvMeshData::COLORS);
    for (int set = 0; set < kTexCoordSets; ++set) {
        readAttribute(primitive, texCoordName(set).c_str(), mesh, OrvMeshData::TEXCOORDS0 + set);
    }
    // The material comes from the per-index cache; when endMesh fails the mesh is not returned.
    if (!builder->endMesh(mesh, corners, material(primitive.material), content)) {
        return nullptr;
    }
    // Face culling is turned off only once endMesh has succeeded, and only for a valid material
    // index that is double sided and a mesh that has a render state.
    const bool doubleSided = primitive.material >= 0 &&
                             static_cast<size_t>(primitive.material) < model.materials.size() &&
                             model.materials[static_cast<size_t>(primitive.material)].doubleSided;
    if (doubleSided && mesh->getRenderState() != nullptr) {
        mesh->getRenderState()->setState(OrvRenderer::STATE_FACE_CULLING, 0);
    }
    return mesh;
}

bool OrvGltfReader::readCorners(const tinygltf::Primitive& primitive, OrvMesh* mesh,
                                std::vector<uint32_t>* corners) {
    const uint32_t vertexCount = mesh->getMeshData()->vertexCount;
    std::vector<uint32_t> list;
    // Without an index accessor the vertices are used in order: 4 vertices give the list 0, 1, 2,
    // 3.
    if (primitive.indices < 0) {
        list.resize(vertexCount);
        for (uint32_t v = 0; v < vertexCount; ++v) {
            list[v] = v;
        }
    } else {
        OrvGltfAccessor indices;
        const char* cause = indices.open(model, primitive.indices, builder->memoryLeft());
        // Indices must be scalars of an unsigned integer type; signed or float components are
        // refused.
        if (cause == nullptr && (indices.components() != 1 || !indices.isUnsignedInteger())) {
            cause = "indices that are not unsigned integers";
        }
        if (cause != nullptr) {
            builder->warn("mesh %s: indices: %s", mesh->getName(), cause);
            return false;
        }
        list.resize(indices.count());
        indices.copyIndices(list.data());
    }
    if (primitive.mode == TINYGLTF_MODE_TRIANGLES) {
        // Example: 8 indices keep 6, two triangles, and the warning reports the 2 left out.
        if (list.size() % 3 != 0) {
            builder->warn("mesh %s: %zu indices past the last whole triangle left out",
                          mesh->getName(), list.size() % 3);
        }
        list.resize(list.size() - list.size() % 3);
        *corners = std::move(list);
        return true;
    }
    // Strips alternate their winding so that every triangle faces the same way;
    // fans turn about their first vertex.
    for (size_t i = 2; i < list.size(); ++i) {
        const bool strip = primitive.mode == TINYGLTF_MODE_TRIANGLE_STRIP;
        const uint32_t first = strip ? list[i - 2] : list[0];
        const bool odd = strip && (i % 2) == 1;
        corners->push_back(odd ? list[i - 1] : first);
        corners->push_back(odd ? first : list[i - 1]);
        corners->push_back(list[i]);
    }
    return true;
}

// Copies one attribute into the mesh's array @p slot; false when the
// primitive has none or it cannot be used, after a WARNING line for the latter.
bool OrvGltfReader::readAttribute(const tinygltf::Primitive& primitive, const char* attribute,
                                  OrvMesh* mesh, int slot) {
    const auto found = primitive.attributes.find(attribute);
    if (found == primitive.attributes.end()) {
        return false;
    }
    OrvMeshData* data = mesh->getMeshData();
    OrvGltfAccessor values;
    const char* cause = values.open(model, found->second, builder->memoryLeft());
    // Each attribute must have one value per position, since the mesh arrays were sized by
    // positions.count().
    if (cause == nullptr && values.count() != data->vertexCount) {
        cause = "a count unlike the positions'";
    }
    if (cause == nullptr && !componentsFit(attribute, values.components())) {
        cause = "the wrong number of components";
    }
    OrvFloat4* target = data->attributes[slot];
    // copyValues may stop part way with some elements written, so on failure every vertex is reset
    // to (0, 0, 0, 1).
    if (cause == nullptr && !values.copyValues(target)) {
        // The array goes back to what it started as: the mesh draws as if
        // the file had none.
        for (uint32_t v = 0; v < data->vertexCount; ++v) {
            target[v][0] = target[v][1] = target[v][2] = 0.0f;
            target[v][3] = 1.0f;
        }
        cause = "values that are not finite";
    }
    if (cause != nullptr) {
        builder->warn("mesh %s: %s has %s; it is left out", mesh->getName(), attribute, cause);
        return false;
    }
    return true;
}

OrvMaterial* OrvGltfReader::material(int index) {
    // An index of -1, a primitive without a material, and any index past the end all share the
    // builder's default material.
    if (index < 0 || static_cast<size_t>(index) >= materials.size()) {
        return builder->defaultMaterial();
    }
    // The reference into the cache stores the new material as it is made; a null from
    // createMaterial is stored as well, so the next primitive that names this index tries again.
    OrvMaterial*& made = materials[static_cast<size_t>(index)];
    if (made == nullptr) {
        const tinygltf::Material& source = model.materials[static_cast<size_t>(index)];
        char name[OrvSceneNode::kNameSize];
        std::snprintf(name, sizeof(name), "%s", source.name.c_str());
        if (name[0] == '\0') {
            std::snprintf(name, sizeof(name), "material_%d", index);
        }
        made = builder->createMaterial(name);
        if (made != nullptr) {
            mapMaterial(source, made);
        }
    }
    return made;
}

// The metallic-roughness model onto the fixed-function one: the base colour is
// the diffuse and ambient colour, a smooth surface gets a tight highlight.
void OrvGltfReader::mapMaterial(const tinygltf::Material& source, OrvMaterial* target) {
    float color[4] = {1.0f, 1.0f, 1.0f, 1.0f};
    const std::vector<double>& factor = source.pbrMetallicRoughness.baseColorFactor;
    // The factor is read only when it has exactly four components; otherwise, and for each
    // non-finite component, white with alpha 1 is kept.
    for (size_t c = 0; c < 4 && factor.size() == 4; ++c) {
        color[c] = std::isfinite(factor[c]) ? static_cast<float>(factor[c]) : 1.0f;
    }
    target->setDiffuse(color);
    target->setAmbient(color);
    const double roughness = source.pbrMetallicRoughness.roughnessFactor;
    // smooth is 1 minus the roughness clamped to 0..1; a NaN or infinite roughness counts as fully
    // rough.
    const double smooth =
        std::isfinite(roughness) ? 1.0 - std::fmin(std::fmax(roughness, 0.0), 1.0) : 0.0;
    const float specular[4] = {static_cast<float>(0.5 * smooth), static_cast<float>(0.5 * smooth),
                               static_cast<float>(0.5 * smooth), 1.0f};
    target->setSpecular(specular);
    // Shininess grows with the square of smoothness: roughness 0 gives 128, 0.5 gives 32.75 and 1
    // gives 1, while the grey specular above goes from 0.5 down to 0.
    target->setShininess(static_cast<float>(1.0 + 127.0 * smooth * smooth));
    float emission[4] = {0.0f, 0.0f, 0.0f, 1.0f};
    for (size_t c = 0; c < 3 && source.emissiveFactor.size() == 3; ++c) {
        emission[c] = finiteFloats({source.emissiveFactor[c]})
                          ? static_cast<float>(source.emissiveFactor[c])
                          : 0.0f;
    }
    target->setEmission(emission);
    mapAlphaMode(source, target);
    // Of the material's textures, only the base colour texture is read.
    const tinygltf::TextureInfo& base = source.pbrMetallicRoughness.baseColorTexture;
    if (base.index < 0) {
        return;
    }
    // The set must be 0 or 1, the sets readPrimitive copies; the set number is passed to
    // setTexture together with the texture.
    if (base.texCoord < 0 || base.texCoord >= kTexCoordSets) {
        builder->warn(
            "material %s: texture coordinate set %d is not read; its texture is left "
            "out",
            source.name.c_str(), base.texCoord);
        return;
    }
    OrvTexture* picture = texture(base.index);
    if (picture != nullptr) {
        target->setTexture(base.texCoord, picture);
    }
}

// The base colour's alpha reaches the lit colour through the diffuse
// colour and the texture's alpha through modulation; the mode says what the
// alpha does.
void OrvGltfReader::mapAlphaMode(const tinygltf::Material& source, OrvMaterial* target) {
    // BLEND needs no cutoff; OPAQUE and any unknown mode leave the material's alpha mode as it was
    // made.
    if (source.alphaMode == "BLEND") {
        target->setAlphaMode(OrvRenderer::ALPHA_BLEND);
        return;
    }
    if (source.alphaMode != "MASK") {
        if (source.alphaMode != "OPAQUE") {
            builder->warn("material %s: alpha mode %s is not known; it is drawn opaque",
                          source.name.c_str(), source.alphaMode.c_str());
        }
        return;
    }
    double cutoff = source.alphaCutoff;
    // The negated test also sends NaN to the fallback; both ends, 0 and 1, are accepted.
    if (!(cutoff >= 0.0 && cutoff <= 1.0)) {
        builder->warn("material %s: alpha cutoff %g is not a number from 0 to 1; 0.5 is used",
                      source.name.c_str(), cutoff);
        cutoff = OrvMaterial::kDefaultAlphaCutoff;
    }
    target->setAlphaMode(OrvRenderer::ALPHA_MASK, static_cast<float>(cutoff));
}

OrvTexture* OrvGltfReader::texture(int index) {
    if (index < 0 || static_cast<size_t>(index) >= model.textures.size()) {
        builder->warn("texture %d does not exist", index);
        return nullptr;
    }
    const tinygltf::Texture& source = model.textures[static_cast<size_t>(index)];
    OrvTexture* made = imageTexture(source.source);
    // Without a texture, or without a valid sampler, the texture keeps the wrap and filter
    // settings it already has.
    if (made == nullptr || source.sampler < 0 ||
        static_cast<size_t>(source.sampler) >= model.samplers.size()) {
        return made;
    }
    const tinygltf::Sampler& sampler = model.samplers[static_cast<size_t>(source.sampler)];
    // Only CLAMP_TO_EDGE clamps, so MIRRORED_REPEAT is drawn as REPEAT. A nearest mag filter sets
    // both filters to nearest; the min filter alone is not read.
    const bool clampS = sampler.wrapS == TINYGLTF_TEXTURE_WRAP_CLAMP_TO_EDGE;
    const bool clampT = sampler.wrapT == TINYGLTF_TEXTURE_WRAP_CLAMP_TO_EDGE;
    made->setWrap(clampS ? OrvTextureData::WRAP_CLAMP : OrvTextureData::WRAP_REPEAT,
                  clampT ? OrvTextureData::WRAP_CLAMP : OrvTextureData::WRAP_REPEAT);
    if (sampler.magFilter == TINYGLTF_TEXTURE_FILTER_NEAREST) {
        made->setFilters(OrvTextureData::FILTER_NEAREST, OrvTextureData::FILTER_NEAREST);
    }
    return made;
}

// A picture file goes through the texture manager, which shares it with every
// other user of the file; an embedded picture becomes a texture of this model.
OrvTexture* OrvGltfReader::imageTexture(int image) {
    if (image < 0 || static_cast<size_t>(image) >= model.images.size()) {
        builder->warn("picture %d does not exist", image);
        return nullptr;
    }
    // Cached by image index, so textures that share a picture get one OrvTexture. A file that
    // cannot be read stores null, so the next use tries again and warns again.
    OrvTexture*& made = textures[static_cast<size_t>(image)];
    if (made != nullptr) {
        return made;
    }
    const tinygltf::Image& source = model.images[static_cast<size_t>(image)];
    OrvTextureMgr* manager = OrvTextureMgr::getInstance();
    if (!source.uri.empty()) {
        // A model read from memory has no folder its relative URIs could refer to, so every
        // picture file is refused.
        if (!filesAllowed) {
            builder->warn("picture %s is a file, which a model read from memory cannot name",
                          source.uri.c_str());
            return nullptr;
        }
        made = manager->getTexture((folder + source.uri).c_str());
        if (made == nullptr) {
            builder->warn("picture %s cannot be read; the material draws without it",
                          source.uri.c_str());
        }
        return made;
    }
    // Each load of a file has textures of its own, as it has materials.
    char name[OrvSceneNode::kNameSize];
    // The name is made unique among the manager's textures: when "model.gltf#picture0" exists,
    // "model.gltf#picture0#2" is tried, then #3, until one is free.
    std::snprintf(name, sizeof(name), "%s#picture%d", builder->getFileName(), image);
    for (int copy = 2; manager->findByName(name) != nullptr; ++copy) {
        std::snprintf(name, sizeof(name), "%s#picture%d#%d", builder->getFileName(), image, copy);
    }
    made = manager->createTexture(name);
    if (made == nullptr) {
        builder->warn("no texture for picture %d", image);
        return nullptr;
    }
    // keepTexture runs before decoding, so the texture stays with the model even when its picture
    // fails to decode.
    builder->keepTexture(made);
    const std::vector<unsigned char>* bytes = &source.image;
    std::vector<unsigned char> view;
    // keepImage checked the view's bounds during parsing, so this copy stays inside the buffer.
    if (source.bufferView >= 0) {
        const tinygltf::BufferView& bufferView =
            model.bufferViews[static_cast<size_t>(source.bufferView)];
        const std::vector<unsigned char>& buffer =
            model.buffers[static_cast<size_t>(bufferView.buffer)].data;
        view.assign(buffer.begin() + static_cast<std::ptrdiff_t>(bufferView.byteOffset),
                    buffer.begin() +
                        static_cast<std::ptrdiff_t>(bufferView.byteOffset + bufferView.byteLength));
        bytes = &view;
    }
    // A nonzero result means the picture failed to decode; the texture is still returned, without
    // a picture.
    if (made->loadFromMemory(bytes->data(), bytes->size()) != 0) {
        builder->warn("picture %d cannot be decoded; the material draws without it", image);
    }
    return made;
}

// tinygltf hands over every picture's bytes as it parses. Embedded ones are
// kept for the engine's image loader; the bytes of a picture in a buffer view
// are read from the buffer later, after keepImage made sure the view lies
// inside it (tinygltf does not check); picture files are read by the texture
// manager.
bool OrvGltfReader::keepImage(tinygltf::Image* image, const int, std::string* err, std::string*,
                              int, int, const unsigned char* bytes, int size, void* user) {
    // user is the reader passed to SetImageLoader; the unused parameters are the image index, the
    // warning string, and the requested width and height.
    OrvGltfReader* reader = static_cast<OrvGltfReader*>(user);
    if (image->bufferView >= 0) {
        const tinygltf::Model& model = reader->model;
        const tinygltf::BufferView& view =
            model.bufferViews[static_cast<size_t>(image->bufferView)];
        const std::vector<unsigned char>& buffer =
            model.buffers[static_cast<size_t>(view.buffer)].data;
        // Testing the offset first keeps buffer.size() - byteOffset from wrapping: with a 100-byte
        // buffer, an offset of 90 and a length of 20 fail, because 20 exceeds the 10 bytes left.
        if (view.byteOffset > buffer.size() || view.byteLength > buffer.size() - view.byteOffset) {
            *err += "a picture's buffer view lies past the end of its buffer\n";
            // Returning false with err filled tells tinygltf that the picture cannot be loaded.
            return false;
        }
        return true;
    }
    // Only embedded pictures with bytes are copied; a picture named by URI keeps no bytes here,
    // because the texture manager reads its file.
    if (image->uri.empty() && bytes != nullptr && size > 0) {
        image->image.assign(bytes, bytes + size);
    }
    return true;
}

bool OrvGltfReader::fileExists(const std::string& path, void* user) {
    OrvGltfReader* reader = static_cast<OrvGltfReader*>(user);
    struct stat info = {};
    // While files are not allowed every path is reported missing, so tinygltf finds no file beside
    // the model.
    return reader->filesAllowed && stat(path.c_str(), &info) == 0;
}

// Paths are used unchanged, with nothing expanded.
std::string OrvGltfReader::expandPath(const std::string& path, void*) {
    return path;
}

bool OrvGltfReader::readFile(std::vector<unsigned char>* out, std::string* err,
                             const std::string& path, void* user) {
    OrvGltfReader* reader = static_cast<OrvGltfReader*>(user);
    if (!reader->filesAllowed) {
        *err += "a model read from memory cannot name files\n";
        return false;
    }
    std::string bytes;
    // Each file read counts against the builder's memory: OrvModelFile::read is capped by what is
    // left, and reserve then books the bytes. Either failure appends a line to err and returns
    // false.
    const char* cause = OrvModelFile::read(path.c_str(), reader->builder->memoryLeft(), &bytes);
    if (cause != nullptr || !reader->builder->reserve(bytes.size(), path.c_str())) {
        *err += path + ": " + (cause != nullptr ? cause : "past the memory limit") + "\n";
        return false;
    }
    out->assign(bytes.begin(), bytes.end());
    return true;
}

// Writing is always refused, since the reader only loads.
bool OrvGltfReader::writeFile(std::string* err, const std::string&,
                              const std::vector<unsigned char>&, void*) {
    *err += "models are only read\n";
    return false;
}
