// The rows of a workbook's sheet or of a GIS file's layer, read through
// GDAL (in the GIS module): a sheet's every row as cells, its header
// found by the table reader as a text's is; a layer's fields by name and,
// when asked for, each feature's point in the geographic CRS of a datum.
#pragma once

#include <memory>

#include "gis/sheet_formats.h"

namespace ostrel::gis {

// Opens the sheet or layer the request names. Throws Error when the file
// cannot be read as a workbook or GIS file (damaged, protected by a
// password), when the sheet or layer named is not in it (naming those
// that are), when a file of several layers names none, or when points are
// asked of a layer that holds none or has no CRS.
std::unique_ptr<SheetReader> OpenSheet(const SheetRequest& request);

}  // namespace ostrel::gis
