// The GeoPackage a survey import writes (the layout of survey_format.h):
// its cells and the format row, under a temporary name beside the output
// until Finish(), which packs the spatial index of every cell written
// (their boxes kept until then, beyond 24 MB in a temporary file) and
// renames the file. A writer dropped without Finish() leaves no file
// behind.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <gdal_priv.h>
#include <ogr_feature.h>
#include <ogr_geometry.h>
#include <ogr_spatialref.h>
#include <ogrsf_frmts.h>

#include "gis/deferred_rtree.h"
#include "gis/gdal_support.h"
#include "gis/packed_rtree.h"

namespace ostrel::gis::survey {

class CellWriter {
 public:
  // Creates the temporary file with its info and cell tables and the cell
  // table's spatial index set aside. Throws Error.
  explicit CellWriter(const std::string& output);
  ~CellWriter();
  CellWriter(const CellWriter&) = delete;
  CellWriter& operator=(const CellWriter&) = delete;

  // One cell, its geometry in NAD83; committed every 100 000. Throws Error.
  void Add(const std::string& label, const char* area, const char* kind, const std::string& source,
           std::unique_ptr<OGRGeometry> geometry);

  // Writes the format row, closes the file, packs the index and renames
  // the file to the output. Throws Error.
  void Finish();

 private:
  void CreateInfoTable();
  void CreateCellTable();
  void WriteIndex();
  void Commit();
  [[noreturn]] void Fail(const std::string& what);
  void Discard();

  TemporarySqliteSettings settings_;  // first: outlives the dataset
  OGRSpatialReference srs_;   // before the dataset: outlives it
  GDALDatasetUniquePtr dataset_;
  OGRLayer* cells_ = nullptr;
  OGRLayer* info_ = nullptr;
  OGRFeatureUniquePtr feature_;
  std::string output_;
  std::filesystem::path temporary_;
  std::uint64_t count_ = 0;
  IndexBoxes boxes_;  // of every cell written, for the index
  DeferredRtree index_;  // set aside until Finish()
  bool inTransaction_ = false;
  bool finished_ = false;
};

}  // namespace ostrel::gis::survey
