// The GIS module: the part of src/gis that writes and reads GIS files
// through GDAL, built as a loadable module of its own. GDAL and the hundred
// or so libraries it needs cost a run a tenth of a second to load, so a
// program loads the module only on its first use (a GIS output, a grid
// layer, a survey import, a workbook or GIS table read or a workbook
// written); converting CSV never does.
//
// The module and the programs that load it are built together by the same
// compiler, so the table holds C++ types; kGisModuleAbi changes
// whenever the table does.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "gis/layer_writer.h"
#include "gis/sheet_formats.h"
#include "gis/survey_import.h"

namespace ostrel::gis {

inline constexpr int kGisModuleAbi = 3;

// What the module offers. Every function may throw Error.
struct GisModule {
  int abi = kGisModuleAbi;
  // A LayerWriter: the arguments are those of its constructor.
  std::unique_ptr<FeatureWriter> (*openWriter)(const std::string& path, const std::string& driver,
                                               Datum datum, GeometryKind kind,
                                               const std::vector<std::string>& fieldNames,
                                               const std::string& nameField) = nullptr;
  survey::ImportSummary (*importSurvey)(const survey::ImportOptions& options,
                                        const std::function<void(double)>& progress) = nullptr;
  // The rows of a workbook's sheet or a GIS file's layer (sheet_reader.h).
  std::unique_ptr<SheetReader> (*openSheet)(const SheetRequest& request) = nullptr;
  // A WorkbookWriter (workbook_writer.h).
  std::unique_ptr<FeatureWriter> (*openWorkbook)(const WorkbookRequest& request) = nullptr;
};

// The module's one exported symbol: a function returning its table.
inline constexpr const char kGisModuleEntry[] = "ostrel_gis_module_table";
using GisModuleEntry = const GisModule* (*)();

// The module, loaded on the first call; later calls return the same table.
// Looked for beside the program (or library) that holds this code, as in a
// build tree, then in ../<libdir>/quorvel/ from there and in the installed
// <prefix>/<libdir>/quorvel/. Throws Error naming the paths tried when it
// is found nowhere or cannot be loaded.
const GisModule& LoadGisModule();

// Whether this process has loaded the module (for the tests).
bool GisModuleLoaded();

// The files LoadGisModule tries, in order.
std::vector<std::string> GisModuleCandidates();

}  // namespace ostrel::gis
