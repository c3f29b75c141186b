// Building a surveyed-cell layer (the layout of survey_format.h) from the
// layers provinces publish: polygons of surveyed cells, points at their
// centres, or tables of the four corners of each quarter, in any format
// and CRS GDAL reads, named by their parts or by a legal description.
// Cells are reprojected to NAD83 (EPSG:4269) on a reading thread and
// streamed by the calling thread to a temporary GeoPackage beside the
// output in transactions; its spatial index is packed at the end, and the
// file is renamed to the output only when complete: a failed import
// leaves no file behind.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "gis/layer_formats.h"
#include "gis/survey_fields.h"

namespace ostrel::gis::survey {

struct ImportOptions {
  std::vector<std::string> inputs;  // files (or anything GDAL opens)
  std::string output;               // the .gpkg written
  std::string layer;                // the layer of each input; empty: the first

  // How a cell is named: by parts (fields; usePreset: the ATS preset) or
  // by one legal description field.
  bool usePreset = true;
  FieldNames fields;
  std::string labelField;

  // Corner tables: the eight coordinate fields and their CRS.
  bool corners = false;
  CornerFields cornerFields;
  std::string cornerCrs;

  // The CRS of the inputs' geometries, over the one they declare.
  std::string crs;

  // Whether a cell far from the grid's cell of its label is skipped as
  // mislabelled (false: every cell kept wherever it lies).
  bool checkPlace = true;
};

struct ImportSummary {
  std::uint64_t features = 0;           // read from every input
  std::uint64_t imported[4] = {0, 0, 0, 0};  // by CellArea
  std::uint64_t skipped = 0;
  std::uint64_t duplicates = 0;
  std::uint64_t repaired = 0;           // invalid geometries made valid
  std::uint64_t multipart = 0;          // several parts: the largest kept
  std::uint64_t mislabelled = 0;        // skipped: far from the grid's cell of their label
  // The first few skips: "file:fid: reason".
  std::vector<std::string> reasons;
  // The first few mislabelled cells: "LABEL (file:fid, N km away)".
  std::vector<std::string> mislabels;

  std::uint64_t Imported() const { return imported[0] + imported[1] + imported[2] + imported[3]; }
};

// The number of skip reasons (and of mislabelled cells) kept in the summary.
inline constexpr std::size_t kReasonsKept = 5;

// A cell whose surveyed centre (the middle of its outline's box, or its
// point) lies more than this many kilometres from the grid's cell of its
// label (GridCheck::DistanceKm) is mislabelled: surveyed layers differ
// from the grid by tens to hundreds of metres (about 740 m at worst where
// it has been tried), while a cell under another township's or range's
// label lies a township or more away (the centre of a township under its
// neighbour's label 4.8 km outside that one).
inline constexpr double kMislabelledKm = 3.0;

// Imports every input into one layer. progress gets the share of the
// features read (0..1) when the inputs know their counts. Throws Error
// for what stops the whole import: an input GDAL cannot open, a layer
// without the named fields, without a CRS (and no --crs), an output that
// cannot be written. A feature that cannot be used is skipped and counted.
ImportSummary ImportSurvey(const ImportOptions& options,
                           const std::function<void(double)>& progress = {});

}  // namespace ostrel::gis::survey
