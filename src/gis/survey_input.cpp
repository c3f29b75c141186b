// Opening the inputs of a survey import: the dataset and its layer, the
// fields that name a cell or hold its corners, and the CRS of its
// coordinates.
#include "gis/survey_input.h"

#include <array>
#include <filesystem>

#include <cpl_error.h>
#include <cpl_string.h>
#include <ogr_feature.h>

#include "gis/gdal_support.h"
#include "gis/survey_format.h"

namespace ostrel::gis::survey {

namespace {

namespace fs = std::filesystem;

// Indexed like ImportInput::parts and the slots of FindPartFields; the first three (meridian,
// range, township) are the required ones.
const char* const kPartNames[6] = {"meridian", "range", "township", "section", "quarter", "lsd"};

// Used only in error messages: the layer's field names joined by commas, or "(none)".
std::string FieldList(OGRLayer* layer) {
  std::string list;
  const OGRFeatureDefn* defn = layer->GetLayerDefn();
  for (int i = 0; i < defn->GetFieldCount(); ++i)
    list += std::string(i ? ", " : "") + defn->GetFieldDefn(i)->GetNameRef();
  return list.empty() ? "(none)" : list;
}

// The extension is lower-cased first, so "DATA.CSV" counts as a CSV.
bool IsCsvLike(const std::string& path) {
  const std::string ext = Lower(fs::path(path).extension().string());
  return ext == ".csv" || ext == ".tsv" || ext == ".txt";
}

// Accepts what GDAL's SetFromUserInput reads (an EPSG code among others); the error names the
// option the text came from.
void ReadCrs(const std::string& text, const std::string& option, OGRSpatialReference& srs) {
  if (srs.SetFromUserInput(text.c_str()) != OGRERR_NONE)
    throw Error(option + " '" + text + "' is not a CRS (give EPSG:NNNN)");
}

// The dataset, a CSV told where its coordinates or geometry may lie.
void OpenDataset(ImportInput& in) {
  // Only CSV-like files get these options, telling GDAL's CSV driver which columns may hold
  // coordinates or a geometry; KEEP_GEOM_COLUMNS NO keeps those columns out of the attribute
  // fields.
  CPLStringList openOptions;
  if (IsCsvLike(in.path)) {
    openOptions.SetNameValue("X_POSSIBLE_NAMES", "X,LON,LONG,LONGITUDE,EASTING");
    openOptions.SetNameValue("Y_POSSIBLE_NAMES", "Y,LAT,LATITUDE,NORTHING");
    openOptions.SetNameValue("GEOM_POSSIBLE_NAMES", "WKT,GEOMETRY");
    openOptions.SetNameValue("KEEP_GEOM_COLUMNS", "NO");
  }
  // Cleared so that the error left after a failed open is this open's, not one from earlier.
  CPLErrorReset();
  in.dataset.reset(GDALDataset::Open(in.path.c_str(), GDAL_OF_VECTOR | GDAL_OF_READONLY, nullptr,
                                     openOptions.List(), nullptr));
  if (!in.dataset) QuietGdalErrors::Raise("cannot open '" + in.path + "' as a GIS layer");
  // The base name, not the path, names the input in skip reasons and in the cells' source.
  in.source = fs::path(in.path).filename().string();
}

// The layer named by --layer, or the first.
void PickLayer(const ImportOptions& options, ImportInput& in) {
  if (!options.layer.empty()) {
    in.layer = in.dataset->GetLayerByName(options.layer.c_str());
    if (in.layer == nullptr) {
      std::string names;
      // Every layer's name is listed so the error shows what --layer could have been.
      for (OGRLayer* l : in.dataset->GetLayers()) names += std::string(names.empty() ? "" : ", ") + l->GetName();
      throw Error("'" + in.path + "' has no layer '" + options.layer + "' (it has: " + names + ")");
    }
  } else {
    if (in.dataset->GetLayerCount() < 1) throw Error("'" + in.path + "' holds no layer");
    in.layer = in.dataset->GetLayer(0);
  }
}

// The fields of a cell's parts: the first of the ATS preset's spellings
// the layer has, or the names --fields gives; meridian, range and township
// required.
void FindPartFields(const ImportOptions& options, ImportInput& in, const std::string& where) {
  OGRFeatureDefn* defn = in.layer->GetLayerDefn();
  if (options.usePreset) {
    const PresetNames& p = AtsPreset();
    const std::array<const char*, 5>* lists[6] = {&p.meridian, &p.range,   &p.township,
                                                  &p.section,  &p.quarter, &p.lsd};
    // The first spelling the layer has wins: once a part has an index, later spellings are not
    // looked up; null entries pad the lists of five.
    for (int i = 0; i < 6; ++i)
      for (const char* name : *lists[i])
        if (name != nullptr && in.parts[i] < 0) in.parts[i] = defn->GetFieldIndex(name);
  } else {
    const std::string* names[6] = {&options.fields.meridian, &options.fields.range,
                                   &options.fields.township, &options.fields.section,
                                   &options.fields.quarter,  &options.fields.lsd};
    for (int i = 0; i < 6; ++i) {
      // A part given no name is not looked for; only the three required parts are checked below.
      if (names[i]->empty()) continue;
      in.parts[i] = defn->GetFieldIndex(names[i]->c_str());
      if (in.parts[i] < 0)
        throw Error(where + " has no field '" + *names[i] + "' for the " + kPartNames[i] +
                    " (it has: " + FieldList(in.layer) + ")");
    }
  }
  // Section, quarter and LSD may be absent; meridian, range and township must be found by either
  // route.
  for (int i = 0; i < 3; ++i)
    if (in.parts[i] < 0)
      throw Error(where + " has no " + kPartNames[i] + " field" +
                  (options.usePreset ? " of the ATS preset (MER, RGE, TWP, SEC, QS, LS)" : "") +
                  " (it has: " + FieldList(in.layer) +
                  "); name the fields with --fields or give --label-field");
}

// The fields that name a cell: its description, or its parts.
void FindNameFields(const ImportOptions& options, ImportInput& in, const std::string& where) {
  // A label field, when given, replaces the part fields entirely.
  if (!options.labelField.empty()) {
    in.labelField = in.layer->GetLayerDefn()->GetFieldIndex(options.labelField.c_str());
    if (in.labelField < 0)
      throw Error(where + " has no field '" + options.labelField + "' (it has: " + FieldList(in.layer) + ")");
  } else {
    FindPartFields(options, in, where);
  }
}

// A corner table: its eight coordinate fields, and their CRS (--corner-crs,
// --crs or the layer's).
void FindCornerFields(const ImportOptions& options, ImportInput& in, const std::string& where) {
  OGRFeatureDefn* defn = in.layer->GetLayerDefn();
  // All eight are required, in the order of cornerFields; Importer::Corners reads them as NE, NW,
  // SW, SE easting and northing pairs.
  for (int i = 0; i < 8; ++i) {
    in.corners[i] = defn->GetFieldIndex(options.cornerFields[i].c_str());
    if (in.corners[i] < 0)
      throw Error(where + " has no corner field '" + options.cornerFields[i] +
                  "' (it has: " + FieldList(in.layer) + ")");
  }
  const OGRSpatialReference* layerSrs = in.layer->GetSpatialRef();
  // --corner-crs comes before --crs, which comes before the CRS the layer declares.
  if (!options.cornerCrs.empty()) ReadCrs(options.cornerCrs, "--corner-crs", in.srs);
  else if (!options.crs.empty()) ReadCrs(options.crs, "--crs", in.srs);
  else if (layerSrs != nullptr) in.srs = *layerSrs;
  else throw Error("the corners of '" + in.path + "' have no CRS: give --corner-crs EPSG:NNNN");
}

// A layer of outlines or centres: its geometry, and its CRS (--crs or the
// layer's).
void CheckGeometryCrs(const ImportOptions& options, ImportInput& in, const std::string& where) {
  // Rejects a layer that declares no geometry type or has no geometry field, as a CSV without
  // coordinate columns.
  if (in.layer->GetGeomType() == wkbNone || in.layer->GetLayerDefn()->GetGeomFieldCount() == 0)
    throw Error(where + " has no geometry (a CSV needs X and Y or lon and lat columns; a corner "
                        "table needs --corners)");
  const OGRSpatialReference* layerSrs = in.layer->GetSpatialRef();
  // --crs overrides the layer's declared CRS, so a wrongly declared layer can be corrected.
  if (!options.crs.empty()) ReadCrs(options.crs, "--crs", in.srs);
  else if (layerSrs != nullptr) in.srs = *layerSrs;
  else throw Error(where + " has no CRS: give --crs EPSG:NNNN");
}

}  // namespace

TransformPtr ToNad83(OGRSpatialReference& from, const std::string& what) {
  // Traditional GIS order on both ends makes x the longitude or easting and y the latitude or
  // northing, which is how Corners passes its arrays.
  from.SetAxisMappingStrategy(OAMS_TRADITIONAL_GIS_ORDER);
  OGRSpatialReference nad83;
  nad83.importFromEPSG(kEpsg);
  nad83.SetAxisMappingStrategy(OAMS_TRADITIONAL_GIS_ORDER);
  // Null when the input is already NAD83: callers test in.transform and skip reprojection.
  if (from.IsSame(&nad83)) return nullptr;
  TransformPtr t(OGRCreateCoordinateTransformation(&from, &nad83));
  if (!t) QuietGdalErrors::Raise("cannot reproject " + what + " to NAD83 (EPSG:4269)");
  return t;
}

void OpenInput(const ImportOptions& options, ImportInput& in) {
  OpenDataset(in);
  PickLayer(options, in);
  const std::string where = "the layer '" + std::string(in.layer->GetName()) + "' of '" + in.path + "'";
  FindNameFields(options, in, where);
  if (options.corners)
    FindCornerFields(options, in, where);
  else
    CheckGeometryCrs(options, in, where);
  // Made here so a CRS that cannot be reprojected stops the import before anything is written;
  // Importer::Run makes it again on the reading thread.
  in.transform = ToNad83(in.srs, "'" + in.path + "'");
  // FALSE lets a driver answer -1 rather than count by reading; OpenInputs adds only positive
  // counts to the total.
  in.count = in.layer->GetFeatureCount(FALSE);
}

}  // namespace ostrel::gis::survey
