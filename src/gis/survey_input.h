// The inputs of a survey import, opened and checked before anything is
// written: each one's layer, the fields that name its cells (or hold its
// corners) and the transformation of its coordinates to NAD83.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include <gdal_priv.h>
#include <ogr_spatialref.h>
#include <ogrsf_frmts.h>

#include "gis/survey_import.h"

namespace ostrel::gis::survey {

struct TransformDeleter {
  void operator()(OGRCoordinateTransformation* t) const { OGRCoordinateTransformation::DestroyCT(t); }
};
using TransformPtr = std::unique_ptr<OGRCoordinateTransformation, TransformDeleter>;

// One input, opened and checked before anything is written.
struct ImportInput {
  std::string path;
  std::string source;  // its base name
  GDALDatasetUniquePtr dataset;
  OGRLayer* layer = nullptr;
  std::int64_t count = -1;
  // Field indexes: the parts, or the description.
  int parts[6] = {-1, -1, -1, -1, -1, -1};
  int labelField = -1;
  int corners[8] = {-1, -1, -1, -1, -1, -1, -1, -1};
  OGRSpatialReference srs;
  TransformPtr transform;  // null: already NAD83 geographic
};

// Opens in.path as the options say and fills the rest of `in`. Throws
// Error when it cannot be opened, lacks the layer, the fields, a geometry
// or a CRS, or cannot be reprojected.
void OpenInput(const ImportOptions& options, ImportInput& in);

// The transformation from a CRS given as text or taken from a layer to
// NAD83 geographic; null when they are the same. Throws Error (naming
// `what`) when there is none.
TransformPtr ToNad83(OGRSpatialReference& from, const std::string& what);

}  // namespace ostrel::gis::survey
