/// @file
/// OrvModelBuilder, what the model readers share: nodes, meshes, materials and
/// the log lines of one load.
#pragma once

#include <cstdarg>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

class OrvCamera;
class OrvGizmo;
class OrvLight;
class OrvMaterial;
class OrvMesh;
class OrvSceneNode;
class OrvSceneObject;
class OrvTexture;

/// The part of a model load that knows the engine: it makes the nodes of one
/// model, fills and checks their meshes, keeps the load within its memory
/// budget and writes its log lines naming the file. It remembers every node it
/// made, so that a load that fails leaves nothing behind (discard). The nodes,
/// once the load is kept, belong to the node manager; the builder owns nothing.
class OrvModelBuilder {
  public:
    /// What a reader found in its file besides positions and triangles.
    struct VertexContent {
        bool normals;  ///< Every vertex has a finite normal from the file.
        bool colors;   ///< Every vertex has a colour from the file.
    };

    /// @p fileName names the file in log lines; @p memoryLimit is the load's
    /// budget in bytes.
    OrvModelBuilder(const char* fileName, size_t memoryLimit);

    OrvModelBuilder(const OrvModelBuilder&) = delete;
    OrvModelBuilder& operator=(const OrvModelBuilder&) = delete;

    /// "OrvModelLoader::load(): FILE: CAUSE." at WARNING and DEBUG level.
    ///@{
    void warn(const char* format, ...) __attribute__((format(printf, 2, 3)));
    void debug(const char* format, ...) __attribute__((format(printf, 2, 3)));
    ///@}
    /// A parser's own warnings about the file, one WARNING line: the first
    /// of @p text's lines and how many more there are. Nothing for no text.
    void warnParser(const char* parser, const std::string& text);
    /// The file as log lines name it.
    const char* getFileName() const { return fileName; }

    /// Counts @p bytes against the budget; false, with a WARNING line naming
    /// @p what, when they do not fit.
    bool reserve(uint64_t bytes, const char* what);
    /// The bytes the budget has left.
    uint64_t memoryLeft() const { return memoryLimit - memoryUsed; }

    /// A gizmo, camera or light of that name, null when no node can be made.
    ///@{
    OrvGizmo* createGizmo(const char* name);
    OrvCamera* createCamera(const char* name);
    OrvLight* createLight(const char* name);
    ///@}
    /// A mesh of that name with @p vertexCount vertices of (0, 0, 0, 1), ready
    /// for the reader to write positions, normals, colours and the texture
    /// coordinate sets whose bits (1 << (TEXCOORDS0 + set)) @p texCoordSets
    /// sets; the other sets are not allocated. Null (after a WARNING line)
    /// when they do not fit the budget or the mesh record.
    OrvMesh* beginMesh(const char* name, uint64_t vertexCount, uint32_t texCoordSets);
    /// Gives the mesh the triangles of @p corners (three vertex indices each)
    /// drawn with @p material, dropping with a WARNING line every triangle
    /// with an index past the vertices or a position that is not finite.
    /// Vertex normals the file did not give are computed at the next update,
    /// colours it did not give are white. False, with the mesh destroyed, when
    /// no triangle is left.
    bool endMesh(OrvMesh* mesh, const std::vector<uint32_t>& corners, OrvMaterial* material,
                 VertexContent content);
    /// Destroys a mesh the reader gave up on before endMesh.
    void abandon(OrvMesh* mesh);
    /// One node for the parts of one file node (meshes, a camera, a light):
    /// the mesh itself when it is the only part, else a gizmo named @p name
    /// that holds them all. A camera or light always gets the gizmo, since
    /// the file node's turn and scale place it and neither node keeps them.
    OrvSceneObject* group(const char* name, const std::vector<OrvSceneObject*>& parts);
    /// A material of the material manager named "MODEL:NAME", made for this
    /// load: a name some earlier model already took gets a number after it.
    OrvMaterial* createMaterial(const char* name);
    /// The material of faces the file gives none: white, made once a load.
    OrvMaterial* defaultMaterial();
    /// Remembers a texture node this load made, so that discard destroys it.
    void keepTexture(OrvTexture* texture);

    /// Places @p child under @p parent.
    void attach(OrvSceneObject* parent, OrvSceneObject* child);
    /// Destroys every node and material this load made.
    void discard();

  private:
    void write(int level, const char* format, va_list args);
    bool trianglesFit(OrvMesh* mesh, uint64_t corners);
    // The corners of the triangles worth drawing, after a WARNING line for
    // each kind left out.
    std::vector<uint32_t> soundCorners(OrvMesh* mesh, const std::vector<uint32_t>& corners);
    void destroy(OrvSceneNode* node);
    // Remembers a node just made, or says that none could be.
    OrvSceneNode* keep(OrvSceneNode* node, const char* name);

    const char* fileName;
    size_t memoryLimit;
    uint64_t memoryUsed;
    std::vector<OrvSceneNode*> made;
    OrvMaterial* whiteMaterial;
};
