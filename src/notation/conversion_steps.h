// The two halves of every conversion: a system's texts to latitude and
// longitude, and latitude and longitude to a system's texts. The window's
// Find operation and the notation layer's any-to-any path both go through
// these two steps; nothing else calls the routines of a system on their
// behalf.
#pragma once

#include <string>

#include "notation/system.h"

namespace ostrel {

// What a system's routine reads on its way to latitude and longitude. Only
// the texts of the system at hand are read.
struct SourceTexts {
  std::string code;        // survey grids: the location code
  std::string north;       // survey grids: north offset; projections: northing
  std::string east;        // survey grids: east offset; projections: easting
  std::string zone;        // UTM or military zone text; transverse Mercator: zone meridian text
  std::string parameters;  // transverse Mercator, Lambert, polyconic parameter text
  std::string reference;   // military grid reference
  std::string latitude;    // Lat/Long: taken as they stand, no routine called
  std::string longitude;
};

// What a system's routine reads besides the point on the way back.
struct DestinationTexts {
  std::string templateCode;  // survey grids
  std::string zone;          // UTM or military zone wanted; transverse Mercator: zone meridian text
  std::string parameters;    // transverse Mercator, Lambert, polyconic parameter text
  int precision = 5;         // military grid digits per half
};

// The caller's texts a step writes into, each exactly as the routine writes
// it (a routine that does not write an output leaves it as it was).
struct StepOutputs {
  std::string& code;       // result code of a survey grid
  std::string& zone;       // zone text used (UTM, transverse Mercator, military)
  std::string& latitude;
  std::string& longitude;
  std::string& north;      // northing, or north offset of a survey grid
  std::string& east;       // easting, or east offset
  std::string& reference;  // military grid reference
  int& status;             // in and out: the military destination reads it
};

// The source step: the system's routine to latitude and longitude in the
// sense and notation of the options. Lat/Long copies the texts. A text that
// is not a number raises ParseError from the routine.
void SystemToGeographic(System system, const std::string& options, const SourceTexts& in,
                        StepOutputs& out);

// The destination step: latitude and longitude to the system's texts.
// Lat/Long calls nothing and leaves every output as it was.
void GeographicToSystem(System system, const std::string& options, const DestinationTexts& in,
                        const std::string& latitude, const std::string& longitude,
                        StepOutputs& out);

}  // namespace ostrel
