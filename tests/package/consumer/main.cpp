// Prints Calgary's UTM coordinates, a packed angle and a NAD27 point shifted
// to NAD83: proves the installed headers and library work together, PROJ
// (loaded by the library) included.
#include <cstdio>
#include <iostream>
#include <string>

#include "datum/datum_shift.h"
#include "geodesy/angle_text.h"
#include "geodesy/utm.h"

int main() {
  std::string zone, northing, easting;
  int status = 0;
  ostrel::GeographicToUtm("NEDNAD83", "", "   51.037898", " -114.070597", zone, northing,
                          easting, status);
  ostrel::DatumShift shift;
  std::string error;
  double lat = 51.0, lon = -114.0;
  if (!ostrel::DatumShift::Make(ostrel::ShiftDirection::Nad27ToNad83, shift, error) ||
      !shift.Shift(lat, lon)) {
    std::cerr << "no shift: " << error << "\n";
    return 1;
  }
  char shifted[64];
  std::snprintf(shifted, sizeof shifted, "%.6f %.6f", lat, lon);
  std::cout << zone << "|" << northing << "|" << easting << "|" << status << "|"
            << ostrel::DegreesToDms("49.999999") << "|" << shifted << "\n";
  return status == 0 ? 0 : 1;
}
