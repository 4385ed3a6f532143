/// @file
/// OrvObjMaterialReader, the .mtl files an OBJ file names.
#pragma once

#include <map>
#include <string>
#include <vector>

#include <tiny_obj_loader.h>

class OrvModelBuilder;

/// Reads the .mtl files an OBJ file names for tinyobjloader, as the models
/// layer reads any file: regular files only, within the load's budget, beside
/// the OBJ file. A file that cannot be read gets a WARNING line, and the faces
/// that use its materials draw with the default one.
class OrvObjMaterialReader : public tinyobj::MaterialReader {
  public:
    /// @p folder leads to the .mtl files; with @p filesAllowed false the
    /// model was read from memory and any .mtl it names is missing.
    OrvObjMaterialReader(OrvModelBuilder* builder, std::string folder, bool filesAllowed);

    /// Adds the materials of the .mtl file @p name to @p materials and
    /// @p names; false, after a WARNING line, when it cannot be read.
    bool operator()(const std::string& name, std::vector<tinyobj::material_t>* materials,
                    std::map<std::string, int>* names, std::string* warn,
                    std::string* err) override;

  private:
    OrvModelBuilder* builder;
    std::string folder;
    bool filesAllowed;
};
