/*
 * AnswerLine picks one builder per destination page, and each builder reads the page's controls
 * through the ControlText callback by object name. The township, BC/NTS and Frontier builders
 * assemble the notation text, parse it with the ostrel readers and re-render it, so the line uses
 * the written form rather than the raw fields; SurveyLine then appends the chosen point and both
 * offsets. The projected pages share ProjectedLine, while latitude/longitude and military have
 * their own builders. When a builder fails, line and note are cleared and why names the page.
 */
#include "app/answer_line.h"

#include <cmath>

#include "geodesy/angle_text.h"
#include "geodesy/conventions.h"
#include "notation/angle_notation.h"
#include "notation/frontier_notation.h"
#include "notation/grid_notation.h"
#include "notation/nts_notation.h"
#include "notation/township_notation.h"

namespace quorvel {

namespace {

using ostrel::Trim;

// "location point north east", the survey grids' columns; false when an
// offset is not a number.
bool SurveyLine(const std::string& location, const ControlText& control, const char* point,
                const char* north, const char* east, std::string& line) {
  // Both offsets must read as finite reals before anything is written, so line is left untouched
  // when either fails.
  double n = 0, e = 0;
  if (!ostrel::ReadFiniteReal(Trim(control(north)), n) ||
      !ostrel::ReadFiniteReal(Trim(control(east)), e))
    return false;
  line = location + " " + control(point) + " " + Trim(ostrel::WriteDistance(n)) + " " +
         Trim(ostrel::WriteDistance(e));
  return true;
}

bool TownshipLine(const ControlText& c, std::string& line) {
  // The LSD prefix is added only when the area radio says "LSD"; for example LSD 06, section 12,
  // township 034, range 05 and meridian W5 give "06-12-034-05W5", and ticking A-type gives
  // "06-12-034A-05W5".
  const bool lsd = c("RadioGroupArea2") == "LSD";
  const std::string text = (lsd ? c("EditLSD2") + "-" : std::string()) + c("EditSec2") + "-" +
                           c("EditTwp2") + (c("CheckBoxAType2") == "1" ? "A" : "") + "-" +
                           c("EditRge2") + c("EditMer2");
  ostrel::TownshipLocation l;
  // The reader rejects malformed text before SurveyLine runs, and WriteTownship re-renders the
  // parsed location in the written form.
  return ostrel::ReadCanonicalTownship(text, l) &&
         SurveyLine(ostrel::WriteTownship(l), c, "RadioGroupPt2", "EditYOff2", "EditXOff2", line);
}

bool BcNtsLine(const ControlText& c, std::string& line) {
  const bool quarter = c("RadioGroupBCArea2") == "Qtr";
  const std::string text = (quarter ? c("EditQtr2") + "-" : std::string()) + c("EditUnit2") +
                           "-" + c("EditBC2") + "/" + c("EditPQ2") + "-" + c("EditLQ2") + "-" +
                           c("EditSix2");
  ostrel::NtsLocation l;
  std::string error;
  // A text that ReadNts reads with a nonzero extent is refused, even when it parses.
  return ostrel::ReadNts(text, l, error) && l.extent == 0 &&
         SurveyLine(ostrel::WriteNts(l), c, "RadioGroupBCPt2", "EditYOffBC2", "EditXOffBC2",
                    line);
}

bool FrontierLine(const ControlText& c, std::string& line) {
  const bool unit = c("RadioGroupCLArea2") == "Unit";
  // The code keeps section 100 as 00.
  const std::string section = c("EditSc2") == "00" ? "100" : c("EditSc2");
  const std::string text = (unit ? c("EditUnt2") + "-" : std::string()) + section + " " +
                           c("EditGLat2") + "-" + c("EditGLatM2") + "-" + c("EditGLon2") + "-" +
                           c("EditGLonM2");
  ostrel::FrontierLocation l;
  std::string error;
  return ostrel::ReadFrontier(text, l, error) &&
         SurveyLine(ostrel::WriteFrontier(l), c, "RadioGroupCLPt2", "EditYOffCL2", "EditXOffCL2",
                    line);
}

// Signed decimal degrees, or degrees, minutes and seconds where the page
// shows them packed (the tool's --dms).
bool LatLongLine(const ControlText& c, std::string& line) {
  const bool dms = c("RadioDMS2") == "1";
  double value[2] = {0, 0};
  const char* fields[2] = {"EditALatD2", "EditALonD2"};
  for (int k = 0; k < 2; ++k) {
    std::string text = Trim(c(fields[k]));
    // Each field must first read as a plain real; in DMS mode the left-padded packed text is then
    // converted by DmsToDegrees and reread, overwriting that value.
    if (!ostrel::ReadFiniteReal(text, value[k])) return false;
    if (dms && !ostrel::ReadFiniteReal(Trim(ostrel::DmsToDegrees(ostrel::PadLeft(text))), value[k]))
      return false;
  }
  // Hemisphere signs come from the radio groups, so the fields hold magnitudes; the range test
  // runs after signing, so a latitude of 91 or a longitude of 181 fails.
  if (c("RGNS2") == "S") value[0] = -value[0];
  if (c("RGEW2") == "W") value[1] = -value[1];
  if (std::fabs(value[0]) > 90 || std::fabs(value[1]) > 180) return false;
  using ostrel::AngleKind;
  line = dms ? ostrel::WriteDms(value[0], AngleKind::Latitude) + " " +
                   ostrel::WriteDms(value[1], AngleKind::Longitude)
             : ostrel::WriteDecimalDegrees(value[0]) + " " +
                   ostrel::WriteDecimalDegrees(value[1]);
  return true;
}

// Easting and northing, after the zone for UTM.
bool ProjectedLine(const ControlText& c, const char* zone, const char* east, const char* north,
                   std::string& line) {
  double e = 0, n = 0;
  if (!ostrel::ReadFiniteReal(Trim(c(east)), e) || !ostrel::ReadFiniteReal(Trim(c(north)), n))
    return false;
  // Line is written before the zone is checked; a failure here is cleared by AnswerLine.
  line = ostrel::WriteMetres(e) + " " + ostrel::WriteMetres(n);
  if (zone) {
    // The zone is used only for UTM, where a blank zone fails and the trimmed zone leads, as in
    // "11U 590662.444 6183612.264".
    if (Trim(c(zone)).empty()) return false;
    line = Trim(c(zone)) + " " + line;
  }
  return true;
}

bool MilitaryLine(const ControlText& c, const std::string& datum, std::string& line,
                  std::string& note) {
  // The page shows the zone and band apart from the square and digits.
  std::string reference;
  std::string error;
  // The trimmed zone and band are joined to the code before reading, and the result must also pass
  // HasMilitaryShape.
  if (!ostrel::ReadMilitary(Trim(c("EditMilZn2")) + c("EditMilCode2"), reference, error) ||
      !ostrel::HasMilitaryShape(reference))
    return false;
  line = reference;
  // The other lettering is used only on NAD83, and only when it differs; the note is set just
  // then.
  if (datum == "NAD83") {
    const std::string standard = ostrel::OtherMilitaryLettering(reference);
    if (standard != reference) {
      line = standard;
      note = "in the standard 100 km row lettering; the page shows the old";
    }
  }
  return true;
}

}  // namespace

bool AnswerLine(Page page, const ControlText& control, const std::string& datum,
                std::string& line, std::string& note, std::string& why) {
  // The note is cleared first so a note from an earlier military answer does not survive a
  // different page's answer.
  note.clear();
  bool ok = false;
  // No default case: a page not listed leaves ok false and takes the failure path.
  switch (page) {
    case Page::TwpRge: ok = TownshipLine(control, line); break;
    case Page::BcNts: ok = BcNtsLine(control, line); break;
    case Page::Frontier: ok = FrontierLine(control, line); break;
    case Page::LatLong: ok = LatLongLine(control, line); break;
    case Page::Utm: ok = ProjectedLine(control, "EditUtm2", "EditEast2", "EditNorth2", line); break;
    case Page::Mercator: ok = ProjectedLine(control, nullptr, "EditMEast2", "EditMNorth2", line); break;
    case Page::Lambert:
      ok = ProjectedLine(control, nullptr, "EditLamEast2", "EditLamNorth2", line);
      break;
    case Page::PolyConic:
      ok = ProjectedLine(control, nullptr, "EditPolyEast2", "EditPolyNorth2", line);
      break;
    case Page::Military: ok = MilitaryLine(control, datum, line, note); break;
  }
  // A failed builder may have left partial text, so line and note are cleared together.
  if (!ok) {
    line.clear();
    note.clear();
    why = std::string("the ") + PageCaption(page) + " page shows no answer to copy";
  }
  return ok;
}

}  // namespace quorvel
