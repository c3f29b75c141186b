// Prints Calgary's UTM coordinates and a packed angle: proves the installed
// headers and library work together.
#include <iostream>
#include <string>

#include "geodesy/angle_text.h"
#include "geodesy/utm.h"

int main() {
  std::string zone, northing, easting;
  int status = 0;
  ostrel::GeographicToUtm("NEDNAD83", "", "   51.037898", " -114.070597", zone, northing,
                          easting, status);
  std::cout << zone << "|" << northing << "|" << easting << "|" << status << "|"
            << ostrel::DegreesToDms("49.999999") << "\n";
  return status == 0 ? 0 : 1;
}
