/// @file
/// OrvGltfReader, glTF 2.0 files into node subtrees through tinygltf.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <tiny_gltf.h>

class OrvCamera;
class OrvGizmo;
class OrvLight;
class OrvMaterial;
class OrvMesh;
class OrvModelBuilder;
class OrvSceneObject;
class OrvTexture;

/// Reads one glTF 2.0 file, text or binary, through tinygltf and builds its
/// default scene with the builder. tinygltf decodes no picture here: it hands
/// over the bytes of embedded pictures, which go to the engine's image loader,
/// and the names of picture files, which go to the texture manager. The files
/// it reads are read as the models layer reads any (regular files, within the
/// budget), and their names are taken as they are: nothing in them is expanded.
class OrvGltfReader {
  public:
    /// @p folder is where the file's relative references lead; with
    /// @p filesAllowed false it may refer to no file at all.
    OrvGltfReader(OrvModelBuilder* builder, std::string folder, bool filesAllowed);

    /// The root of the scene in @p bytes, or null after a WARNING line; the
    /// bytes are let go once parsed.
    OrvGizmo* read(std::string& bytes, const char* rootName);

  private:
    bool parse(const std::string& bytes);
    std::vector<int> sceneRoots() const;
    // A node's place under its parent.
    struct Placement {
        glm::dvec3 translation{0.0};
        glm::dquat rotation{1.0, 0.0, 0.0, 0.0};
        glm::dvec3 scale{1.0};
    };
    // A camera's near and far planes.
    struct ClipRange {
        float zNear;
        float zFar;
    };

    // parentTurn and turn: the rotation of the node's parent, and of the
    // node, in the model's space.
    OrvSceneObject* readNode(int index, int depth, const glm::dquat& parentTurn);
    OrvSceneObject* readNodeContent(const tinygltf::Node& node, const char* name,
                                    const glm::dquat& turn);
    bool placementOf(const tinygltf::Node& node, const char* name, Placement* placement);
    void place(const Placement& placement, OrvSceneObject* object);
    OrvCamera* readCamera(int index, const char* nodeName);
    float positiveOr(double value, double fallback, const char* name, const char* what);
    ClipRange clipRange(double zNear, double zFar, const char* name);
    OrvLight* readLight(const tinygltf::Node& node, const char* nodeName, const glm::dquat& turn);
    void mapLightColour(const tinygltf::Light& source, const char* name, OrvLight* target);
    OrvMesh* readPrimitive(const tinygltf::Primitive& primitive, const char* name);
    bool readCorners(const tinygltf::Primitive& primitive, OrvMesh* mesh,
                     std::vector<uint32_t>* corners);
    bool readAttribute(const tinygltf::Primitive& primitive, const char* attribute, OrvMesh* mesh,
                       int slot);
    OrvMaterial* material(int index);
    void mapMaterial(const tinygltf::Material& source, OrvMaterial* target);
    void mapAlphaMode(const tinygltf::Material& source, OrvMaterial* target);
    OrvTexture* texture(int index);
    OrvTexture* imageTexture(int image);

    // tinygltf's callbacks: pictures and files.
    static bool keepImage(tinygltf::Image* image, const int index, std::string* err,
                          std::string* warn, int width, int height, const unsigned char* bytes,
                          int size, void* reader);
    static bool fileExists(const std::string& path, void* reader);
    static std::string expandPath(const std::string& path, void* reader);
    static bool readFile(std::vector<unsigned char>* out, std::string* err, const std::string& path,
                         void* reader);
    static bool writeFile(std::string* err, const std::string& path,
                          const std::vector<unsigned char>& contents, void* reader);

    OrvModelBuilder* builder;
    std::string folder;
    bool filesAllowed;
    tinygltf::Model model;
    // Per glTF material and image, what this load made of it, or null.
    std::vector<OrvMaterial*> materials;
    std::vector<OrvTexture*> textures;
    // Per glTF node: 1 once it has a place in the tree.
    std::vector<char> placed;
};
