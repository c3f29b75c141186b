// Reads a surveyed-cell layer (the layout of survey_format.h) into memory
// once per run, for the conversions to look up in.
#pragma once

#include <cstddef>
#include <memory>
#include <string>

#include "notation/surveyed_cells.h"

namespace ostrel::gis {

struct SurveyLayerSummary {
  std::size_t cells = 0;    // cells loaded
  std::size_t skipped = 0;  // features that are no cell (bad label, area, kind or geometry)
  std::string firstSkip;    // why the first of them was skipped
};

// Opens LAYER.gpkg, checks that it is a surveyed layer (its survey_info
// table names the format quorvel-survey-1) and loads every cell with its
// indexes. Throws gis::Error with a message for the user when the file
// cannot be opened, is damaged or is no surveyed layer.
std::shared_ptr<const SurveyedCellTable> LoadSurveyLayer(const std::string& path,
                                                         SurveyLayerSummary* summary = nullptr);

}  // namespace ostrel::gis
