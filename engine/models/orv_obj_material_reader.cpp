/*
 * Supplies tinyobjloader with the contents of the .mtl files an OBJ names, read from the OBJ's
 * folder under the budget the builder has left, and parses them with the library's own material
 * parser.
 */
#include "models/orv_obj_material_reader.h"

#include <sstream>

#include "models/orv_model_builder.h"
#include "models/orv_model_file.h"

OrvObjMaterialReader::OrvObjMaterialReader(OrvModelBuilder* builder, std::string folder,
                                           bool filesAllowed)
    : builder(builder), folder(std::move(folder)), filesAllowed(filesAllowed) {}

bool OrvObjMaterialReader::operator()(const std::string& name,
                                      std::vector<tinyobj::material_t>* materials,
                                      std::map<std::string, int>* names, std::string* warn,
                                      std::string* err) {
    if (!filesAllowed) {
        builder->warn("material file %s: a model read from memory cannot name files", name.c_str());
        return false;
    }
    std::string bytes;
    const std::string path = folder + name;
    // The read is capped by what the builder has left, and the bytes are then reserved from it, so
    // every .mtl file draws on the same load budget.
    const char* cause = OrvModelFile::read(path.c_str(), builder->memoryLeft(), &bytes);
    if (cause != nullptr) {
        builder->warn("material file %s: %s", name.c_str(), cause);
        return false;
    }
    if (!builder->reserve(bytes.size(), name.c_str())) {
        return false;
    }
    std::istringstream stream(bytes);
    // Parse problems are left in warn and err rather than failing the read.
    tinyobj::LoadMtl(names, materials, &stream, warn, err);
    return true;
}
