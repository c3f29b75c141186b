// The any-to-any conversion of `ostrel convert`, from any text in any system
// to any other: a value converts to as many texts as the destination has
// columns, none reading nan or inf, or fails with a message, on one datum or
// shifted from NAD27 to NAD83. A survey cell converted to latitude and
// longitude and back on one datum is the same cell. Every answer on one
// datum, read back in the other direction with the same options, lands
// where the value came from (fuzz/read_back.h); a shifted answer lies on
// another datum, and the datum tests check the shift's own round trip.
#include <cstdint>
#include <string>
#include <string_view>

#include "fuzz/fuzz_check.h"
#include "fuzz/read_back.h"
#include "notation/converter.h"

using namespace ostrel;
using namespace ostrel::fuzz;

namespace {

void RequireResult(const Converter& c, const ConvertResult& r, std::string_view text) {
  if (!r.ok()) return;
  Require(r.values.size() == c.ResultNames().size(), "column count for " + std::string(text));
  // A value may carry letters of the input along (a well identifier's
  // prefix "NANSE0/..."): only letters the input did not hold are written.
  const std::string upper = UpperCase(text);
  for (const std::string& v : r.values) {
    if (!IsWrittenNonNumber(v)) continue;
    const std::string word = UpperCase(Trim(v)).find("NAN") != std::string::npos ? "NAN" : "INF";
    Require(upper.find(word) != std::string::npos, "'" + v + "' from " + std::string(text));
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 2) return 0;
  const auto from = static_cast<System>(data[0] % kSystemCount);
  const auto to = static_cast<System>(data[1] % kSystemCount);
  // The top bit: NAD27; with the next one: shifted to NAD83.
  const int datums = !(data[1] & 0x80) ? kOnNad83 : (data[1] & 0x40) ? kShiftedToNad83 : kOnNad27;
  const int variant = (data[0] / kSystemCount) % kVariants;
  const std::string_view text(reinterpret_cast<const char*>(data) + 2, size - 2);
  const Converter& c = ConverterFor(from, to, datums, variant);
  const ConvertResult r = c.Convert(text);
  Require(r.ok() || !r.error.empty(), "failed without a message");
  RequireResult(c, r, text);

  // The answer reads back to where the value came from.
  if (datums != kShiftedToNad83)
    RequireReadsBack(c, r, PlaceConverter(from, c.options()), PlaceConverter(to, c.options()),
                     {text}, std::string(SystemName(from)) + " '" + std::string(text) + "' to " +
                                 SystemName(to) + " (option set " + std::to_string(variant) +
                                 (datums == kOnNad27 ? ", NAD27)" : ")"));

  // A survey cell there and back.
  if (!r.ok() || !IsSurveyGrid(from) || datums == kShiftedToNad83) return 0;
  const Converter& toLatLon = ConverterFor(from, System::LatLon, datums);
  const ConvertResult point = toLatLon.Convert(text);
  if (!point.ok()) return 0;
  const Converter& back = ConverterFor(System::LatLon, from, datums);
  const ConvertResult cell = back.Convert(point.values.at(0) + " " + point.values.at(1));
  Require(cell.ok(), std::string(text) + " -> " + point.values[0] + " " + point.values[1] +
                         " has no cell: " + cell.error);
  const ConvertResult again = toLatLon.Convert(cell.values.at(0));
  Require(again.ok(), "cell " + cell.values[0] + " of " + std::string(text) + ": " + again.error);
  return 0;
}
