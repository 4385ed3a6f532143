/// @file
/// Models from files in one include: OrvModelLoader reads glTF 2.0 and
/// Wavefront OBJ files into node subtrees. Link Orvane::models.
#pragma once

#include "models/orv_model_loader.h"
