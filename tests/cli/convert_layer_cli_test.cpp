// ostrel convert reading a GIS file's attribute table: its fields as the
// columns, the layer named where there are several, and with --from
// geometry each feature's point (in its layer's CRS) as the source.
#include <gtest/gtest.h>

#include <gdal_priv.h>
#include <ogr_feature.h>
#include <ogr_geometry.h>
#include <ogr_spatialref.h>
#include <ogrsf_frmts.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "cli/tool_run.h"
#include "scratch_dir.h"

namespace ostrel::cli {
namespace {

namespace fs = std::filesystem;

struct Scratch : testing::ScratchDir {
  Scratch() : ScratchDir("ostrel_layer_") {}
};

struct Well {
  const char* name;
  std::optional<std::pair<double, double>> latLon;  // none: a feature without geometry
};

// A GeoPackage of point layers in the CRS of epsg, each point projected by
// GDAL from its latitude and longitude on NAD83.
void MakePoints(const std::string& path, int epsg, const std::vector<std::string>& layers,
                const std::vector<Well>& wells) {
  GDALAllRegister();
  GDALDatasetUniquePtr ds(GetGDALDriverManager()->GetDriverByName("GPKG")->Create(
      path.c_str(), 0, 0, 0, GDT_Unknown, nullptr));
  ASSERT_TRUE(ds);
  OGRSpatialReference nad83, crs;
  nad83.importFromEPSG(4269);
  crs.importFromEPSG(epsg);
  nad83.SetAxisMappingStrategy(OAMS_TRADITIONAL_GIS_ORDER);
  crs.SetAxisMappingStrategy(OAMS_TRADITIONAL_GIS_ORDER);
  std::unique_ptr<OGRCoordinateTransformation> project(OGRCreateCoordinateTransformation(&nad83, &crs));
  ASSERT_TRUE(project);
  for (const std::string& name : layers) {
    OGRLayer* layer = ds->CreateLayer(name.c_str(), &crs, wkbPoint, nullptr);
    OGRFieldDefn field("name", OFTString);
    ASSERT_EQ(layer->CreateField(&field), OGRERR_NONE);
    for (const Well& w : wells) {
      OGRFeatureUniquePtr f(OGRFeature::CreateFeature(layer->GetLayerDefn()));
      f->SetField(0, w.name);
      if (w.latLon) {
        double x = w.latLon->second, y = w.latLon->first;
        ASSERT_TRUE(project->Transform(1, &x, &y));
        f->SetGeometry(std::make_unique<OGRPoint>(x, y).get());
      }
      ASSERT_EQ(layer->CreateFeature(f.get()), OGRERR_NONE);
    }
  }
}

const std::vector<Well> kWells = {{"first", std::pair{51.902534, -114.583525}},
                                  {"no point", std::nullopt},
                                  {"third", std::pair{53.5, -113.5}}};

// Points in Alberta's 10TM projection (EPSG:3400) get their land
// description: the same as their latitude and longitude get, and the
// latitude and longitude GDAL placed them at, as two columns.
TEST(ConvertLayer, APointLayersOwnPointsAreTheSource) {
  Scratch s;
  const std::string in = s.File("wells.gpkg"), out = s.File("wells_dls.gpkg");
  MakePoints(in, 3400, {"wells"}, kWells);
  const ToolRun run = RunTool({"convert", "--from", "geometry", "--to", "dls", "--input", in.c_str(),
                               "--output", out.c_str()});
  EXPECT_EQ(run.code, 1) << run.err;
  EXPECT_EQ(run.err, "ostrel: 2 rows converted, 1 failed\n");
  GDALDatasetUniquePtr ds(GDALDataset::Open(out.c_str(), GDAL_OF_VECTOR));
  ASSERT_TRUE(ds);
  OGRLayer* layer = ds->GetLayer(0);
  std::vector<std::string> names;
  for (int i = 0; i < layer->GetLayerDefn()->GetFieldCount(); ++i)
    names.emplace_back(layer->GetLayerDefn()->GetFieldDefn(i)->GetNameRef());
  EXPECT_EQ(names, (std::vector<std::string>{"name", "latitude", "longitude", "dls", "ref_point",
                                             "north_m", "east_m", "note", "error"}));
  std::size_t i = 0;
  for (auto& f : *layer) {
    ASSERT_LT(i, kWells.size());
    const Well& w = kWells[i++];
    EXPECT_STREQ(f->GetFieldAsString("name"), w.name);
    if (!w.latLon) {
      EXPECT_STREQ(f->GetFieldAsString("error"), "the feature has no point (no geometry, or not a point)");
      EXPECT_EQ(f->GetGeometryRef(), nullptr);
      continue;
    }
    EXPECT_NEAR(f->GetFieldAsDouble("latitude"), w.latLon->first, 1e-8);
    EXPECT_NEAR(f->GetFieldAsDouble("longitude"), w.latLon->second, 1e-8);
    const std::string text = std::to_string(w.latLon->first) + " " + std::to_string(w.latLon->second);
    const ToolRun direct = RunTool({"convert", "--from", "latlon", "--to", "dls", text.c_str()});
    EXPECT_EQ(direct.out.substr(0, direct.out.find('\t')), f->GetFieldAsString("dls"));
  }
  EXPECT_EQ(i, kWells.size());
}

TEST(ConvertLayer, AFileOfSeveralLayersNamesOne) {
  Scratch s;
  const std::string in = s.File("two.gpkg");
  MakePoints(in, 4269, {"wells", "batteries"}, kWells);
  const ToolRun none = RunTool({"convert", "--from", "geometry", "--to", "dls", "--input", in.c_str()});
  EXPECT_EQ(none.code, 2);
  EXPECT_EQ(none.err, "ostrel convert: '" + in +
                          "' holds 2 layers: name one with --layer (layers: 'wells', 'batteries')\n");
  const ToolRun named = RunTool({"convert", "--from", "geometry", "--to", "dls", "--input",
                                 in.c_str(), "--layer", "batteries"});
  EXPECT_EQ(named.code, 1) << named.err;
  EXPECT_EQ(named.out.substr(0, named.out.find('\n')),
            "name,latitude,longitude,dls,ref_point,north_m,east_m,note,error");
  // Its attributes alone, by a column.
  const ToolRun fields = RunTool({"convert", "--from", "dls", "--to", "latlon", "--input",
                                  in.c_str(), "--layer", "wells", "--column", "name"});
  EXPECT_EQ(fields.out.substr(0, fields.out.find('\n')), "name,latitude,longitude,note,error");
}

// The shift between NAD27 and NAD83 is the run's, through the national
// grid: a layer on the other datum is refused with the options that shift
// it; points are read from GIS layers only.
TEST(ConvertLayer, PointsOnAnotherDatumOrWithoutALayerAreRefused) {
  Scratch s;
  const std::string nad27 = s.File("nad27.gpkg");
  MakePoints(nad27, 26711, {"wells"}, kWells);
  const ToolRun run = RunTool({"convert", "--from", "geometry", "--to", "dls", "--input", nad27.c_str()});
  EXPECT_EQ(run.code, 2);
  EXPECT_NE(run.err.find("lies on NAD27: give --from-datum NAD27"), std::string::npos) << run.err;
  const ToolRun shifted = RunTool({"convert", "--from", "geometry", "--to", "dls", "--from-datum",
                                   "NAD27", "--to-datum", "NAD83", "--input", nad27.c_str()});
  EXPECT_EQ(shifted.code, 1) << shifted.err;
  EXPECT_NE(shifted.out.find("shifted NAD27 -> NAD83"), std::string::npos) << shifted.out;

  const std::string csv = s.File("points.csv");
  std::ofstream(csv) << "lat,lon\n52,-113\n";
  const ToolRun text = RunTool({"convert", "--from", "geometry", "--to", "dls", "--input", csv.c_str()});
  EXPECT_EQ(text.code, 2);
  EXPECT_NE(text.err.find("--from geometry reads the points of a GIS layer"), std::string::npos);
}

}  // namespace
}  // namespace ostrel::cli
