// The layout of a surveyed-cell layer: what `ostrel survey import` writes
// and what `--survey` reads. A GeoPackage in NAD83 geographic coordinates
// (EPSG:4269) holding one table of cells, with its spatial index (R-tree),
// and a small key/value table that marks the file as ours.
//
// One feature per cell, keyed by the cell's canonical label, the same text
// `ostrel grid` writes in its label field:
//   lsd       07-22-050-09W5
//   quarter   SW-22-050-09W5
//   section   22-050-09W5
//   township  050-09W5 (050A-09W5 for an A-type township)
// The kind says what the geometry stands for:
//   outline   the surveyed outline of the cell (a polygon)
//   centre    the surveyed centre of the cell (a point)
//   corners   the four surveyed corners (a polygon of exactly four
//             vertices, counter-clockwise from the south-west corner:
//             SW, SE, NE, NW, then closed)
#pragma once

namespace ostrel::gis::survey {

inline constexpr const char* kCellTable = "survey_cells";
inline constexpr const char* kLabelField = "label";
inline constexpr const char* kAreaField = "area";      // lsd, quarter, section, township
inline constexpr const char* kKindField = "kind";      // outline, centre, corners
inline constexpr const char* kSourceField = "source";  // base name of the file the cell came from

inline constexpr const char* kInfoTable = "survey_info";  // fields key, value (texts)
inline constexpr const char* kInfoKeyField = "key";
inline constexpr const char* kInfoValueField = "value";
// The row that marks a layer of this layout: key "format", this value.
inline constexpr const char* kFormatKey = "format";
inline constexpr const char* kFormatValue = "quorvel-survey-1";

inline constexpr int kEpsg = 4269;

}  // namespace ostrel::gis::survey
