// Synthetic surveyed layers for the tests: the grid's own cells of a
// township moved by a known distance, written in the surveyed-layer layout
// as outlines, as four corners or as centre points.
#pragma once

#include <array>
#include <cmath>
#include <stdexcept>
#include <string>
#include <vector>

#include <gdal_priv.h>
#include <ogr_feature.h>
#include <ogr_geometry.h>
#include <ogr_spatialref.h>
#include <ogrsf_frmts.h>

#include "gis/survey_format.h"
#include "grids/cell_outline.h"
#include "grids/township_model.h"
#include "notation/converter.h"
#include "notation/surveyed_cells.h"
#include "notation/township_notation.h"

namespace ostrel::testing {

namespace survey = ostrel::gis::survey;

struct FixtureCell {
  std::string label;
  std::string area;  // lsd, quarter, section, township
  std::string kind;  // outline, centre, corners
  GeoRing ring;      // outline or corners
  GeoVertex centre;  // kind centre
};

// Degrees north and east of a move of (north, east) metres at a latitude,
// on the grid's figure.
inline GeoVertex MoveInDegrees(double latitude, double north, double east) {
  return {north * township::kFeetPerMetre / township::FLat(latitude),
          east * township::kFeetPerMetre / township::FLon(latitude)};
}

// The grid's own centre (CC) of a cell, by the grid-only conversion.
inline GeoVertex GridCentre(const std::string& label) {
  ConvertOptions o;
  o.from = System::Township;
  o.to = System::LatLon;
  Converter c;
  std::string error;
  if (!Converter::Make(o, c, error)) throw std::runtime_error(error);
  const ConvertResult r = c.Convert(label);
  if (!r.ok()) throw std::runtime_error(label + ": " + r.error);
  return {r.latitude, r.longitude};
}

// Every cell of a township at an area, moved by a fixed shift in degrees.
inline std::vector<FixtureCell> MovedTownship(const std::string& meridian, int township,
                                              int range, TownshipArea area, const GeoVertex& shift,
                                              const std::string& kind) {
  std::vector<TownshipCell> cells;
  if (!TownshipCells(meridian, township, range, area, cells))
    throw std::runtime_error("no such township");
  std::vector<FixtureCell> out;
  for (TownshipCell& c : cells) {
    if (c.road) continue;
    TownshipLocation l;
    l.meridianSide = meridian[0];
    l.meridian = meridian[1] - '0';
    l.township = township;
    l.range = range;
    l.section = c.section;
    l.lsd = c.lsd;
    l.quarter = c.quarter;
    FixtureCell f;
    f.label = WriteTownship(l);
    f.area = area == TownshipArea::kLsd       ? "lsd"
             : area == TownshipArea::kQuarter ? "quarter"
             : area == TownshipArea::kSection ? "section"
                                              : "township";
    f.kind = kind;
    auto moved = [&shift](GeoVertex v) {
      return GeoVertex{v.latitude + shift.latitude, v.longitude + shift.longitude};
    };
    if (kind == "centre") {
      f.centre = moved(GridCentre(f.label));
    } else if (kind == "corners") {
      std::array<GeoVertex, 4> corner;
      RingCorners(c.ring, corner);
      for (const GeoVertex& v : corner) f.ring.push_back(moved(v));
    } else {
      for (const GeoVertex& v : c.ring) f.ring.push_back(moved(v));
    }
    out.push_back(std::move(f));
  }
  return out;
}

// Writes a layer in the surveyed-layer layout; format is the value of the
// format row of its info table (empty: no info table at all).
inline void WriteSurveyLayer(const std::string& path, const std::vector<FixtureCell>& cells,
                             const std::string& format = survey::kFormatValue) {
  GDALAllRegister();
  OGRSpatialReference srs;
  srs.importFromEPSG(survey::kEpsg);
  srs.SetAxisMappingStrategy(OAMS_TRADITIONAL_GIS_ORDER);
  GDALDriver* driver = GetGDALDriverManager()->GetDriverByName("GPKG");
  GDALDatasetUniquePtr ds(driver->Create(path.c_str(), 0, 0, 0, GDT_Unknown, nullptr));
  if (!ds) throw std::runtime_error("cannot create " + path);
  OGRLayer* layer = ds->CreateLayer(survey::kCellTable, &srs, wkbUnknown, nullptr);
  for (const char* name : {survey::kLabelField, survey::kAreaField, survey::kKindField,
                           survey::kSourceField}) {
    OGRFieldDefn field(name, OFTString);
    layer->CreateField(&field);
  }
  ds->StartTransaction();
  for (const FixtureCell& c : cells) {
    OGRFeature f(layer->GetLayerDefn());
    f.SetField(survey::kLabelField, c.label.c_str());
    f.SetField(survey::kAreaField, c.area.c_str());
    f.SetField(survey::kKindField, c.kind.c_str());
    f.SetField(survey::kSourceField, "fixture");
    if (c.kind == "centre") {
      f.SetGeometry(std::make_unique<OGRPoint>(c.centre.longitude, c.centre.latitude).get());
    } else {
      auto ring = std::make_unique<OGRLinearRing>();
      for (const GeoVertex& v : c.ring) ring->addPoint(v.longitude, v.latitude);
      ring->closeRings();
      OGRPolygon polygon;
      polygon.addRingDirectly(ring.release());
      f.SetGeometry(&polygon);
    }
    if (layer->CreateFeature(&f) != OGRERR_NONE) throw std::runtime_error("cannot write " + c.label);
  }
  ds->CommitTransaction();
  if (!format.empty()) {
    OGRLayer* info = ds->CreateLayer(survey::kInfoTable, nullptr, wkbNone, nullptr);
    for (const char* name : {survey::kInfoKeyField, survey::kInfoValueField}) {
      OGRFieldDefn field(name, OFTString);
      info->CreateField(&field);
    }
    OGRFeature f(info->GetLayerDefn());
    f.SetField(survey::kInfoKeyField, survey::kFormatKey);
    f.SetField(survey::kInfoValueField, format.c_str());
    if (info->CreateFeature(&f) != OGRERR_NONE) throw std::runtime_error("cannot write the format");
  }
}

}  // namespace ostrel::testing
