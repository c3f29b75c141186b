// The Find operation: the active source page to latitude and longitude, and
// from there to the active destination page.
#pragma once

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "app/conversion_state.h"
#include "notation/surveyed_cells.h"

namespace ostrel {
class DatumShift;
}

namespace quorvel {

// What the window supplies at the time of a run.
struct WindowValues {
  Page sourcePage = Page::TwpRge;
  Page destPage = Page::TwpRge;
  // Source offsets.
  std::string EditXoff, EditYoff, EditXOffBC, EditYOffBC, EditXOffCL, EditYOffCL;
  // Source UTM.
  std::string EditUtm, EditNorth, EditEast;
  // Source Mercator: central meridian, its E/W choice, projected values.
  std::string EditCMer1;
  bool RGEWM1West = true;
  std::string EditMNorth, EditMEast;
  // Source Lambert and PolyConic projected values.
  std::string EditLamNorth1, EditLamEast1, EditPolyNorth1, EditPolyEast1;
  // Source Military.
  std::string EditMilZn, EditMilCode;
  // Destination Lat/Long choices.
  bool RGNS2South = false;
  bool RGEW2West = true;
  bool RadioDMS2 = false;
  // Destination UTM zone wanted.
  std::string EditUtm2;
  // Destination Mercator central meridian.
  std::string EditCMer2;
  bool RGEWM2West = true;
  // Destination Military.
  std::string ComboBoxPrec2, EditMilZn2;
  // The surveyed layer the Twp/Rge pages answer from where it holds the
  // place (the [SURVEY] section of the settings file), or none.
  const ostrel::SurveyedCells* survey = nullptr;
  // The destination's datum ("NAD27" or "NAD83") where it differs from the
  // source's, and the shift between the two through the national grid;
  // empty and none when both sides share the datum.
  std::string destinationDatum;
  const ostrel::DatumShift* shift = nullptr;
};

inline constexpr const char* kStatusOk = "Conversion OK";
inline constexpr const char* kStatusAborted = "Conversion aborted";
inline constexpr const char* kStatusNoSource = "No Source coordinates";
inline constexpr const char* kSourceError = "Source Conversion Error: Invalid Parameter";
inline constexpr const char* kDestinationError = "Destination Conversion Error: Invalid Parameter";
inline constexpr const char* kShiftError = "Datum Shift Error: ";

// A place in degrees north and east.
struct Place {
  double latitude = 0.0;
  double longitude = 0.0;
};

// What the window must show after a run.
struct RunOutcome {
  // New field texts, by the field's name, in the order written.
  std::vector<std::pair<std::string, std::string>> fields;
  // A reference-point group and the item to choose in it.
  std::optional<std::pair<std::string, std::string>> pointChoice;
  // New state of CheckBoxAType2.
  std::optional<bool> aTypeTick;
  // A message for a modal error box, or empty.
  std::string message;
  // New status line text; unset keeps the old one.
  std::optional<std::string> statusLine;
  // The place the source step found, on the source's datum, and the place
  // the destination step read, on the destination's (shifted when the
  // datums differ); unset when the run found none.
  std::optional<Place> sourcePlace;
  std::optional<Place> destinationPlace;

  const std::string* Field(const std::string& name) const;
};

// Runs the conversion. A text that is not a number raises ostrel::ParseError
// part way; the outcome then holds only what was written before it.
void RunConversion(ConversionState& state, const WindowValues& values, RunOutcome& outcome);

// The items of the reference-point groups, in their order.
inline constexpr const char* kReferencePointItems[] = {"NW", "WC", "SW", "NC", "CC",
                                                       "SC", "NE", "EC", "SE"};

// Fills a survey destination page (Twp/Rge, BC/NTS or Frontier) after a
// successful GeographicToSurvey: the fields cut from ResultCode, the
// reference-point group's choice, the offsets and, for Twp/Rge, the A-type
// tick from ResultStatus.
void FillSurveyPage(Page page, const ConversionState& state, RunOutcome& outcome);

// "00  " + the central meridian, east positive, for the Mercator routines.
std::string CentralMeridianZoneText(const std::string& meridianField, bool west);

}  // namespace quorvel
