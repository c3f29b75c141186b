/*
 * Answers the Twp/Rge pages from a surveyed layer. Each call builds an ostrel::Converter between
 * the township system and latitude and longitude. SurveyedSourcePoint rebuilds a source location
 * code as the location text the converter reads and takes back a point. SurveyedDestinationCode
 * sends a point and rebuilds a window code from the location that comes back. Both refuse codes
 * that are not type 1 or whose area is 'R', and both accept only answers whose method is "survey",
 * so any other result leaves the grid's answer to the caller.
 */
#include "app/surveyed_pages.h"

#include <memory>
#include <string_view>
#include <vector>

#include "geodesy/conventions.h"
#include "gis/survey_layer.h"
#include "grids/township_model.h"
#include "notation/converter.h"
#include "notation/township_notation.h"

namespace quorvel {

namespace {

using ostrel::Cut;
using ostrel::Trim;

// The conversion between the dls side, on the layer's datum, and latitude
// and longitude on the window's.
bool MakeConverter(const ostrel::SurveyedCells& cells, ostrel::System from, ostrel::System to,
                   const std::string& datum, char area, const std::string& point,
                   ostrel::Converter& converter, std::string& why) {
  ostrel::ConvertOptions o;
  o.from = from;
  o.to = to;
  // The township side is given NAD83 whatever the window uses; only the latitude and longitude
  // side takes the window's datum, so any shift between the two falls to the converter.
  o.fromDatum = from == ostrel::System::Township ? "NAD83" : datum;
  o.toDatum = to == ostrel::System::Township ? "NAD83" : datum;
  o.area = area;
  o.point = point;
  // The layer outlives every run: the window holds it.
  o.survey = std::shared_ptr<const ostrel::SurveyedCells>(&cells, [](const auto*) {});
  return ostrel::Converter::Make(o, converter, why);
}

// The converter's note when the layer could not answer, else a plain reason.
std::string NotSurveyed(const ostrel::ConvertResult& r) {
  if (!r.ok()) return r.error;
  // A failed conversion reports its error; a successful one that did not come from the layer
  // reports the converter's note, or the fixed reason when there is no note.
  return r.note.empty() ? std::string("no surveyed cell") : r.note;
}

}  // namespace

bool SurveyedSourcePoint(const ostrel::SurveyedCells& cells, const std::string& code,
                         const std::string& north, const std::string& east,
                         const std::string& datum, std::string& latitude,
                         std::string& longitude, std::string& why) {
  // Only a type 1 code of at least 16 characters has the positions cut below; position 16 (index
  // 15) holds the area.
  if (code.size() < 16 || code[0] != '1') {
    why = "not a township location";
    return false;
  }
  const char area = code[15];
  if (area == 'R') {
    why = "a section with its road allowance is not a surveyed cell";
    return false;
  }
  // 1 W5 024 01 16 00 CC 0 S: the location as its canonical text.
  std::string text;
  // Positions count from 1, as in FillSurveyPage: 11-12 LSD, 9-10 section, 4-6 township, 7-8
  // range, 2-3 meridian. For 1W5024011607CC0L the text is 07-16-024-01W5; with area S the LSD part
  // is left off, and a '3' at position 15 appends A to the township.
  if (area == 'L') text = Cut(code, 11, 2) + "-";
  text += Cut(code, 9, 2) + "-" + Cut(code, 4, 3) + (code[14] == '3' ? "A" : "") + "-" +
          Cut(code, 7, 2) + Cut(code, 2, 2);
  ostrel::Converter converter;
  // Area 0 and point CC go to the converter; the location's own reference point is sent in the
  // fields instead.
  if (!MakeConverter(cells, ostrel::System::Township, ostrel::System::LatLon, datum, 0, "CC",
                     converter, why))
    return false;
  const std::string point = Cut(code, 13, 2);
  // Blank offsets are sent as 0, so the converter always gets four fields.
  const std::string n = Trim(north).empty() ? "0" : Trim(north);
  const std::string e = Trim(east).empty() ? "0" : Trim(east);
  const std::vector<std::string_view> fields{text, point, n, e};
  const ostrel::ConvertResult r = converter.Convert(fields);
  // An answer by any other method, or with fewer than two values, counts as the layer not holding
  // the place.
  if (!r.ok() || r.method != "survey" || r.values.size() < 2) {
    why = NotSurveyed(r);
    return false;
  }
  latitude = ostrel::PadLeft(r.values[0]);
  longitude = ostrel::PadLeft(r.values[1]);
  return true;
}

bool SurveyedDestinationCode(const ostrel::SurveyedCells& cells, const std::string& templateCode,
                             const std::string& latitude, const std::string& longitude,
                             const std::string& datum, std::string& code, std::string& north,
                             std::string& east, bool& aType, std::string& why) {
  if (templateCode.size() < 16 || templateCode[0] != '1') {
    why = "not a township template";
    return false;
  }
  const char area = templateCode[15];
  if (area == 'R') {
    why = "a section with its road allowance is not a surveyed cell";
    return false;
  }
  const std::string point = Cut(templateCode, 13, 2);
  ostrel::Converter converter;
  // Any area other than S is passed on as L, and the same choice is made again when the code is
  // rebuilt.
  if (!MakeConverter(cells, ostrel::System::LatLon, ostrel::System::Township, datum,
                     area == 'S' ? 'S' : 'L', point, converter, why))
    return false;
  const std::string lat = Trim(latitude);
  const std::string lon = Trim(longitude);
  const std::vector<std::string_view> fields{lat, lon};
  const ostrel::ConvertResult r = converter.Convert(fields);
  // Four values are read below: the township text, the reference point, and the north and east
  // offsets.
  if (!r.ok() || r.method != "survey" || r.values.size() < 4) {
    why = NotSurveyed(r);
    return false;
  }
  ostrel::TownshipLocation l;
  if (!ostrel::ReadPlainTownship(r.values[0], l, why)) return false;
  // The point is padded to two characters and cut to two, so it always fills exactly the code's
  // two point positions.
  const std::string raw = ostrel::TownshipCode(
      l, l.lsd, ostrel::PadRight(r.values[1], 2).substr(0, 2), area == 'S' ? 'S' : 'L');
  int status = 0;
  std::string normalized;
  ostrel::NormalizeTownshipCode(raw, normalized, status);
  // A failing status means the layer's cell does not fit the township grid, so the grid's answer
  // stands.
  if (status >= ostrel::kFailure) {
    why = "the surveyed cell " + r.values[0] + " is no township of the grid";
    return false;
  }
  code = normalized;
  // The offsets come back as text; they are read as numbers and written again in the window's
  // distance form.
  north = ostrel::WriteDistance(ostrel::ReadReal(r.values[2]));
  east = ostrel::WriteDistance(ostrel::ReadReal(r.values[3]));
  aType = l.aType;
  return true;
}

std::shared_ptr<const ostrel::SurveyedCells> LoadSurveyedLayer(const std::string& file) {
  return ostrel::gis::LoadSurveyLayer(file);
}

}  // namespace quorvel
