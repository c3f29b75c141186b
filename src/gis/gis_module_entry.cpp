// The GIS module's one entry point: its table over the GDAL writers, the
// survey import and the reader of sheets and layers.
#include "gis/gis_module.h"

#include "gis/kml_writer.h"
#include "gis/sheet_reader.h"
#include "gis/workbook_writer.h"

namespace ostrel::gis {
namespace {

// A driver named exactly "KML" gets a KmlWriter, which takes no geometry kind; any other driver
// name goes to LayerWriter with all six arguments.
std::unique_ptr<FeatureWriter> OpenWriter(const std::string& path, const std::string& driver,
                                          Datum datum, GeometryKind kind,
                                          const std::vector<std::string>& fieldNames,
                                          const std::string& nameField) {
  if (driver == "KML") return std::make_unique<KmlWriter>(path, datum, fieldNames, nameField);
  return std::make_unique<LayerWriter>(path, driver, datum, kind, fieldNames, nameField);
}

survey::ImportSummary ImportSurvey(const survey::ImportOptions& options,
                                   const std::function<void(double)>& progress) {
  return survey::ImportSurvey(options, progress);
}

std::unique_ptr<FeatureWriter> OpenWorkbook(const WorkbookRequest& request) {
  return std::make_unique<WorkbookWriter>(request);
}

// Built once when the module is loaded, with all four function pointers set, so the loader's
// null-entry check passes.
const GisModule kTable = [] {
  GisModule t;
  t.openWriter = &OpenWriter;
  t.importSurvey = &ImportSurvey;
  t.openSheet = &OpenSheet;
  t.openWorkbook = &OpenWorkbook;
  return t;
}();

}  // namespace
}  // namespace ostrel::gis

// Declared extern "C" and exported so dlsym finds it, unmangled, under kGisModuleEntry; the table
// it returns lives as long as the module stays loaded.
extern "C" __attribute__((visibility("default"))) const ostrel::gis::GisModule*
ostrel_gis_module_table() {
  return &ostrel::gis::kTable;
}
