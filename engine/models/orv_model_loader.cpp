/*
 * Turns a path or an in-memory buffer into a node subtree. load first reads the file under the
 * shared memory limit; both entries then go through build, which reserves the bytes with a
 * builder, picks glTF or OBJ and hands the bytes to the matching reader. The kind comes from a
 * "glTF" header, then the extension, then a leading brace. The limit lives in one namespace-scope
 * variable that every load reads and setMemoryLimit changes without a lock. A null root makes the
 * builder discard what it made so far.
 */
#include "models/orv_model_loader.h"

#include <strings.h>

#include <cstring>
#include <string>

#include "core/orv_log.h"
#include "models/orv_gltf_reader.h"
#include "models/orv_model_builder.h"
#include "models/orv_model_file.h"
#include "models/orv_obj_reader.h"
#include "scene/orv_gizmo.h"
#include "scene/orv_scene_node.h"

namespace {

size_t gMemoryLimit = OrvModelLoader::kDefaultMemoryLimit;

enum class Kind { GLTF, OBJ, UNKNOWN };

bool hasExtension(const char* name, const char* extension) {
    const char* dot = std::strrchr(name, '.');
    return dot != nullptr && strcasecmp(dot, extension) == 0;
}

// Binary glTF says so in its first bytes whatever its name; text glTF is a
// JSON object.
Kind kindOf(const char* name, const std::string& bytes) {
    // The "glTF" magic is tested before any extension, so a file named .obj that starts with it is
    // read as glTF; with fewer than 4 bytes the compare is simply unequal.
    if (bytes.compare(0, 4, "glTF") == 0 || hasExtension(name, ".gltf") ||
        hasExtension(name, ".glb")) {
        return Kind::GLTF;
    }
    if (hasExtension(name, ".obj")) {
        return Kind::OBJ;
    }
    // Reached only when no extension matches: a file whose first non-blank byte is '{' is taken as
    // text glTF, and an empty or all-blank file is UNKNOWN.
    const size_t first = bytes.find_first_not_of(" \t\r\n");
    if (first != std::string::npos && bytes[first] == '{') {
        return Kind::GLTF;
    }
    return Kind::UNKNOWN;
}

// The root's name: the file's name without its folders.
std::string rootNameOf(const char* name) {
    const char* slash = std::strrchr(name, '/');
    std::string root = slash == nullptr ? name : slash + 1;
    // Cut to kNameSize - 1 characters to leave room for the terminator; if kNameSize were 64, 63
    // characters would be kept.
    root.resize(std::min(root.size(), static_cast<size_t>(OrvSceneNode::kNameSize - 1)));
    return root;
}

OrvGizmo* build(std::string& bytes, const char* name, bool filesAllowed) {
    OrvModelBuilder builder(name, gMemoryLimit);
    // The file's own bytes count against the budget first; if they are refused, no reader runs.
    if (!builder.reserve(bytes.size(), "the file")) {
        return nullptr;
    }
    // From memory there is no folder, and the readers refuse any file the model names.
    const std::string folder = filesAllowed ? OrvModelFile::folderOf(name) : std::string();
    const std::string rootName = rootNameOf(name);
    OrvGizmo* root = nullptr;
    switch (kindOf(name, bytes)) {
        case Kind::GLTF:
            root = OrvGltfReader(&builder, folder, filesAllowed).read(bytes, rootName.c_str());
            break;
        case Kind::OBJ:
            root = OrvObjReader(&builder, folder, filesAllowed).read(bytes, rootName.c_str());
            break;
        case Kind::UNKNOWN:
            builder.warn("neither a glTF nor an OBJ file");
            return nullptr;
    }
    if (root == nullptr) {
        builder.discard();
    }
    return root;
}

}  // namespace

OrvGizmo* OrvModelLoader::load(const char* path) {
    if (path == nullptr) {
        OrvLog::getInstance()->write(OrvLog::WARNING, "OrvModelLoader::load(): no file named.");
        return nullptr;
    }
    std::string bytes;
    const char* cause = OrvModelFile::read(path, gMemoryLimit, &bytes);
    if (cause != nullptr) {
        OrvLog::getInstance()->write(OrvLog::WARNING, "OrvModelLoader::load(): %s: %s.", path,
                                     cause);
        return nullptr;
    }
    return build(bytes, path, true);
}

OrvGizmo* OrvModelLoader::loadMemory(const void* data, size_t size, const char* name) {
    const char* shown = name != nullptr ? name : "(unnamed)";
    if (data == nullptr || size == 0) {
        OrvLog::getInstance()->write(OrvLog::WARNING, "OrvModelLoader::load(): %s: no data.",
                                     shown);
        return nullptr;
    }
    std::string bytes(static_cast<const char*>(data), size);
    return build(bytes, shown, false);
}

void OrvModelLoader::setMemoryLimit(size_t bytes) {
    gMemoryLimit = bytes;
}

size_t OrvModelLoader::memoryLimit() {
    return gMemoryLimit;
}
