// The row converter the table target drives: latitude and longitude columns
// to UTM, through the library's own readers and routines.
#pragma once

#include <string>

#include "cli/table_stream.h"
#include "geodesy/conventions.h"
#include "geodesy/utm.h"

namespace ostrel::fuzz {

using Converter = cli::RowConverter;

inline Converter TableConverter(cli::TableOptions& options) {
  options.defaultColumnCount = 2;
  options.resultNames = {"zone", "northing", "easting"};
  return [](const std::vector<std::string_view>& in, cli::RowResult& result) {
    std::string zone, northing, easting;
    int status = 0;
    GeographicToUtm("NEDNAD83", "", std::string(in.at(0)), std::string(in.at(1)), zone, northing,
                    easting, status);
    if (status >= 9000) {
      result.error = "outside the UTM grid (status " + std::to_string(status) + ")";
      return;
    }
    result.values = {Trim(zone), Trim(northing), Trim(easting)};
  };
}

}  // namespace ostrel::fuzz
