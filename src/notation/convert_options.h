// The options of a conversion read from text by their names, as every front
// end takes them: the ostrel tool as --name VALUE, the Python module as
// keyword arguments. One reader, so the names, the accepted values and the
// messages are the same everywhere.
#pragma once

#include <string>
#include <string_view>

#include "notation/converter.h"

namespace ostrel {

enum class OptionRead {
  kSet,      // the option was read into the options
  kUnknown,  // no option has this name (nothing changed, no message)
  kBad,      // the value does not fit the option (message in error)
};

// Reads one valued option: from (a system or auto), to, notation, datum,
// from_datum, to_datum, point, area, zone, precision, mgrs_lettering,
// and the projection parameters lat_0, lon_0, lat_1, lat_2, k (or k_0), x_0,
// y_0, alpha. prefix is written before an option's name in a message ("--"
// for the tool). The flag dms has no value and is each front end's own.
OptionRead ReadConvertOption(std::string_view name, const std::string& value,
                             std::string_view prefix, ConvertOptions& options,
                             std::string& error);

}  // namespace ostrel
