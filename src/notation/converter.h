// Any system to any other, in the notations people write: a location read
// from its text, carried to latitude and longitude and on to the
// destination by the two conversion steps, and written back as text with a
// note on what the grid says about the place.
//
// Where a survey cell is cut by a line (a meridian, a correction line, an
// irregular township) the reference point asked for may lie beyond the cut,
// and the routines then find no point. A place in a real cell still gets an
// answer here: to latitude and longitude, the matching point of the part of
// the cell that exists, from its corners; from latitude and longitude, the
// cell holding the point, with its offsets from the nearest corner that
// exists. The note says so.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "grids/cell_outline.h"
#include "notation/projection_parameters.h"
#include "notation/surveyed_cells.h"
#include "notation/system.h"

namespace ostrel {

struct ConvertOptions {
  System from = System::LatLon;
  // Each value's own system, detected from its text (dls, nts, frontier,
  // latlon, utm or mgrs) instead of from; the note names it.
  bool detect = false;
  System to = System::LatLon;
  std::string datum = "NAD83";   // "NAD27" or "NAD83": both sides, unless one is named below
  // The datum of the source and of the destination, when they differ: the
  // position is shifted between them through the NAD27/NAD83 grid. Empty:
  // datum.
  std::string fromDatum;
  std::string toDatum;
  // Reference point of a survey result ("CC", "NE", ...; two blanks for the
  // nearest corner); the centre by default.
  std::string point = "CC";
  // Area of a survey result: township 'L' LSD, 'Q' quarter section, 'S'
  // section, 'R' section with road allowance; BC/NTS 'Q' quarter unit, 'U'
  // unit; Frontier 'U' unit, 'S' section. 0: the finest (L, Q, U).
  char area = 0;
  std::string zone;              // UTM or military zone wanted ("11", "11U"); empty: the point's own
  int precision = 5;             // military grid digits per half, 0 to 5
  // The 100 km row lettering of military grid references read and written:
  // "standard" (rows from A at the equator in odd zones, the lettering of
  // today's maps and GPS receivers), "old" (rows from L, the library
  // routines' own), or empty for the datum's: standard on NAD83, old on
  // NAD27.
  std::string mgrsLettering;
  bool dms = false;              // latitude and longitude written in degrees, minutes, seconds
  // The notation of a dls or nts result: empty the location as usual,
  // "uwi" the well identifier 100/07-22-050-09W5/00, "uwi16" the compact
  // 100072205009W500 (an LSD or a quarter unit is needed).
  std::string notation;
  ProjectionParameters projection;  // transverse Mercator, Lambert, polyconic
  // Also give the outline of the survey cell involved: the source cell when
  // reading dls, nts or frontier, else the destination cell at its area.
  bool outline = false;
  // Surveyed cells to answer from where they hold the place (a dls side
  // only, on NAD83): the grid answers elsewhere, and
  // every result says which did (ConvertResult::method).
  std::shared_ptr<const SurveyedCells> survey;
};

struct ConvertResult {
  std::vector<std::string> values;  // the destination's columns (ResultNames), empty on failure
  std::string note;                 // what the grid says about the place, or empty
  std::string error;                // why the value could not be converted, or empty
  // The place as latitude and longitude (degrees north and east) when the
  // source step found it, even if the destination then failed.
  bool hasPoint = false;
  double latitude = 0.0;
  double longitude = 0.0;
  // With ConvertOptions::outline, the survey cell's outline (empty when
  // there is no survey cell or it could not be laid out).
  GeoRing cell;
  // With ConvertOptions::survey: "survey" when every dls side of the
  // conversion answered from the surveyed cells, else "grid" (the note then
  // says the layer had no cell for the place). Also the result's column
  // before the note.
  std::string method;
  bool ok() const { return error.empty(); }
};

// A value as the source step would read it, without converting it: for a
// front end that shows what was read (the window's paste box fills a page
// with it).
struct SourceReading {
  System from = System::LatLon;  // the system given, or the one that reads the value
  // A survey grid's location code as the routine reads it, at the point
  // asked (a quarter's, half's or township's centre is the corner of one of
  // its cells); empty for an NTS block or map sheet (ntsExtent > 0).
  std::string code;
  // The north and east offsets in metres of a survey location ("%12.3f",
  // empty when not given); a UTM northing and easting.
  std::string north, east;
  std::string zone;       // UTM: the zone text the routine reads ("11U ")
  std::string reference;  // military: the reference in the routines' row lettering
  bool otherLettering = false;  // it was read in the standard lettering and turned
  double latitude = 0.0;  // latlon: degrees north and east as the conversion takes them
  double longitude = 0.0;
  int ntsExtent = 0;      // an NTS block (1), 1:50 000 (2) or 1:250 000 (3) map sheet
  std::string note;       // the note's words on the reading ("from dls; centre of ...")
};

class DatumShift;
struct DestinationTexts;
struct SourceTexts;

namespace convert {
struct Conversion;
struct CellSearch;
struct GridAnswer;
struct StepTexts;
}  // namespace convert

class Converter {
 public:
  // Checks the options and prepares what every conversion of the run reads
  // (option texts, templates, projection texts, the datum shift). False
  // with a message, among them a shift grid that cannot be found.
  static bool Make(const ConvertOptions& options, Converter& converter, std::string& error);

  // Names of the destination's columns: "dls", "north_offset_m", ...
  std::vector<std::string> ResultNames() const;
  // How many input fields a value usually spans: 2 for latlon and the
  // projections (latitude and longitude, easting and northing), 3 for utm
  // (zone, easting, northing), 1 otherwise.
  std::size_t InputFieldCount() const;

  // Converts one value given as one text or as its fields. Safe to call
  // from several threads at once.
  ConvertResult Convert(const std::vector<std::string_view>& fields) const;
  ConvertResult Convert(std::string_view text) const;
  // The same into a result the caller keeps from one value to the next (its
  // lists keep their room): every field of it is set anew.
  void Convert(const std::vector<std::string_view>& fields, ConvertResult& result) const;

  // Reads one value as Convert does, with the run's options, and stops
  // before the source step. False with the reason when it does not read (or
  // names an A-type township the grid does not have).
  bool ReadOnly(std::string_view text, SourceReading& reading, std::string& error) const;

  const ConvertOptions& options() const { return options_; }

 private:
  // The steps of Convert that read the run's settings, in the order it
  // takes them; what one value carries from step to step is a
  // convert::Conversion (converter_steps.h).
  bool ReadValue(const std::vector<std::string_view>& fields, convert::Conversion& c,
                 ConvertResult& result) const;
  bool SourceStep(convert::Conversion& c, ConvertResult& result) const;
  bool ShiftDatum(convert::Conversion& c, ConvertResult& result) const;
  void KeepSourcePlace(convert::Conversion& c, ConvertResult& result) const;
  bool ZoneNearPoint(const convert::Conversion& c, ConvertResult& result) const;
  bool DestinationStep(convert::Conversion& c, ConvertResult& result) const;
  void FinishValues(convert::Conversion& c, ConvertResult& result) const;

  // Parts of the source step (convert_source.cpp).
  bool DetectSource(const std::vector<std::string_view>& fields, convert::Conversion& c,
                    ConvertResult& result) const;
  bool TownshipSource(convert::Conversion& c, ConvertResult& result) const;
  // Parts of the destination step (convert_destination.cpp).
  bool SurveyGridValues(convert::Conversion& c, DestinationTexts& in, convert::StepTexts& t,
                        ConvertResult& result) const;
  bool ProjectedValues(const convert::Conversion& c, const DestinationTexts& in,
                       convert::StepTexts& t, ConvertResult& result) const;
  bool MilitaryValues(const convert::Conversion& c, const DestinationTexts& in,
                      convert::StepTexts& t, ConvertResult& result) const;
  bool MilitarySource(const SourceTexts& texts, convert::StepTexts& t,
                      ConvertResult& result) const;
  // The township destination (township_destination.cpp).
  void SearchTownship(const convert::Conversion& c, convert::StepTexts& t,
                      convert::CellSearch& search) const;
  void RetryFromNearestCorner(convert::Conversion& c, DestinationTexts& in,
                              convert::StepTexts& t) const;
  void NudgeToNearestCell(const convert::Conversion& c, DestinationTexts& in,
                          convert::StepTexts& t, convert::CellSearch& search) const;
  bool TownshipValues(convert::Conversion& c, const convert::StepTexts& t,
                      convert::CellSearch& search, convert::GridAnswer& answer,
                      ConvertResult& result) const;

  ConvertOptions options_;
  std::string sourceOptionText_;    // "NEDNAD27": the source's datum
  std::string optionText_;          // "NEDNAD83": the destination's datum
  std::shared_ptr<const DatumShift> shift_;  // between them, when they differ
  std::string sourceZone_, sourceParameters_;
  std::string destinationZone_, destinationParameters_;
  std::string destinationTemplate_;
  char area_ = 0;                   // the destination's area letter in its code
  // The standard row lettering of military references, on the source's
  // and on the destination's side (the routines write and read the old).
  bool standardRowsFrom_ = false;
  bool standardRowsTo_ = false;
};

}  // namespace ostrel
