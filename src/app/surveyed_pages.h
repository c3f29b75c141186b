// The Twp/Rge pages answered from a surveyed layer: a source location at the
// reference point of its surveyed cell, a destination point in the surveyed
// cell that holds it. The layer is on NAD83; on NAD27 the answer is shifted
// through the datum grid. Where the layer has no cell for the place, or the
// area is a section with its road allowance (no surveyed layer has those),
// the grid's answer stands and the reason is given.
#pragma once

#include <memory>
#include <string>

#include "notation/surveyed_cells.h"

namespace quorvel {

// The window's surveyed layer, read from its GeoPackage once (through
// SQLite: no GDAL). Throws, with a message for the user, when the file
// cannot be opened, is damaged or is no surveyed layer.
std::shared_ptr<const ostrel::SurveyedCells> LoadSurveyedLayer(const std::string& file);

// The source location code (type 1) with its north and east offsets in
// metres (empty reads as 0): true with the latitude and longitude texts
// ("%12.6f", east positive) on the window's datum ("NAD27" or "NAD83")
// when the layer answers; false with why otherwise.
bool SurveyedSourcePoint(const ostrel::SurveyedCells& cells, const std::string& code,
                         const std::string& north, const std::string& east,
                         const std::string& datum, std::string& latitude,
                         std::string& longitude, std::string& why);

// A point (the texts the source step wrote, on the window's datum) on the
// destination template (type 1): true with the result code (template's
// point and area, the survey system digit filled in), the north and east
// offsets ("%12.3f") and whether the township is A-type when the layer
// answers; false with why otherwise.
bool SurveyedDestinationCode(const ostrel::SurveyedCells& cells, const std::string& templateCode,
                             const std::string& latitude, const std::string& longitude,
                             const std::string& datum, std::string& code, std::string& north,
                             std::string& east, bool& aType, std::string& why);

}  // namespace quorvel
