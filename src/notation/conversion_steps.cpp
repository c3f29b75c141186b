/*
 * Routes each System to its own routine in both directions of a conversion, so callers deal with a
 * System value and never with the routines themselves. Each routine writes through the references
 * in StepOutputs straight into the caller's strings and status. The three survey grids share one
 * routine in each direction, and Lat/Long calls no routine. Neither switch has a default, so a
 * value outside the listed cases leaves every output untouched.
 */
#include "notation/conversion_steps.h"

#include "geodesy/lambert.h"
#include "geodesy/military.h"
#include "geodesy/polyconic.h"
#include "geodesy/transverse_mercator.h"
#include "geodesy/utm.h"
#include "grids/location_codes.h"

namespace ostrel {

void SystemToGeographic(System system, const std::string& options, const SourceTexts& in,
                        StepOutputs& out) {
  switch (system) {
    // The three survey grids share one routine, which gets the code text along with the north and
    // east offsets.
    case System::Township:
    case System::BcNts:
    case System::Frontier:
      SurveyToGeographic(options, in.code, in.north, in.east, out.code, out.latitude,
                         out.longitude, out.status);
      return;
    case System::LatLon:
      // No routine is called: the texts are copied as they stand and the status is not touched.
      out.latitude = in.latitude;
      out.longitude = in.longitude;
      return;
    case System::Utm:
      // The zone text given may differ from the zone the routine reports back in out.zone.
      UtmToGeographic(options, in.zone, in.north, in.east, out.zone, out.latitude, out.longitude,
                      out.status);
      return;
    case System::TransverseMercator:
      TransverseMercatorToGeographic(options, in.zone, in.parameters, in.north, in.east, out.zone,
                                     out.latitude, out.longitude, out.status);
      return;
    case System::Lambert:
      // Lambert and polyconic take no zone; the parameters text carries their whole definition.
      LambertToGeographic(options, in.parameters, in.north, in.east, out.latitude, out.longitude,
                          out.status);
      return;
    case System::Polyconic:
      PolyconicToGeographic(options, in.parameters, in.north, in.east, out.latitude,
                            out.longitude, out.status);
      return;
    case System::Military:
      // No map sheet: the zone comes from the reference or the zone text.
      MilitaryToGeographic(options, in.reference, in.zone, "", out.zone, out.latitude,
                           out.longitude, out.status);
      return;
  }
}

void GeographicToSystem(System system, const std::string& options, const DestinationTexts& in,
                        const std::string& latitude, const std::string& longitude,
                        StepOutputs& out) {
  switch (system) {
    case System::Township:
    case System::BcNts:
    case System::Frontier:
      // The template code goes to the routine, which writes the cell code it finds together with
      // its offsets.
      GeographicToSurvey(options, in.templateCode, latitude, longitude, out.code, out.north,
                         out.east, out.status);
      return;
    case System::LatLon:
      // Nothing is written, so the caller's degree texts are the answer.
      return;
    case System::Utm:
      GeographicToUtm(options, in.zone, latitude, longitude, out.zone, out.north, out.east,
                      out.status);
      return;
    case System::TransverseMercator:
      GeographicToTransverseMercator(options, in.zone, in.parameters, latitude, longitude,
                                     out.zone, out.north, out.east, out.status);
      return;
    case System::Lambert:
      GeographicToLambert(options, in.parameters, latitude, longitude, out.north, out.east,
                          out.status);
      return;
    case System::Polyconic:
      GeographicToPolyconic(options, in.parameters, latitude, longitude, out.north, out.east,
                            out.status);
      return;
    case System::Military:
      // The status passed in is the caller's (the source step's).
      GeographicToMilitary(options, in.zone, latitude, longitude, in.precision, out.zone,
                           out.reference, out.status);
      return;
  }
}

}  // namespace ostrel
