#include "grids/geographic_to_township.h"

#include <cmath>

#include "geodesy/conventions.h"
#include "grids/township_clipping.h"
#include "grids/township_march.h"
#include "grids/township_model.h"

namespace ostrel {

namespace {

using namespace township;

// Passes of the search that may still move the meridian, the township or
// the rows, and the number of window shifts of the township march.
constexpr int kPassLimit = 10;
constexpr int kMarchLimit = 60;
constexpr double kLowestLatitude = 48.99;
constexpr double kHighestLatitude = 70.29;

// The correction calls' code: township, range, section-level reference and
// system of the pass.
std::string Probe(const MeridianLabel& label, int township, int range,
                  const std::string& sectionPoint, int system) {
  std::string code = "1";
  code += LabelText(label);
  code += WriteZeroPadded(township, 3);
  code += WriteZeroPadded(range, 2);
  code += "0000";
  code += sectionPoint;
  code += WriteZeroPadded(system, 1);
  code += 'R';
  return code;
}

// The survey system of a position when the template leaves it open.
int ChosenSystem(double lat, double lon, const MeridianLabel& label) {
  if (lon > 95.12 && lon < 104.28 && lat < 51.66)
    return (label.letter == 'W' && label.number == 2) ? 2 : 1;
  if (lon > 104.91 && lon < 106.46 && lat > 52.61 && lat < 53.26) return 1;
  return 3;
}

class TownshipSearch {
 public:
  TownshipSearch(double lat, double lon, int digit, char area) : lat_(lat), lon_(lon), digit_(digit) {
    clip_.area = area;
  }

  // Reference point as given: section-level point and, for area L, the
  // lattice point; nearest = a blank reference.
  void SetReference(const std::string& sectionPoint, const std::string& lsdPoint, int latticeRow,
                    int latticeColumn, bool nearest) {
    sectionPoint_ = sectionPoint;
    lsdPoint_ = lsdPoint;
    latticeRow_ = latticeRow;
    latticeColumn_ = latticeColumn;
    nearest_ = nearest;
  }

  // Runs the search; false on failure (status in Status()).
  bool Run();

  int Status() const { return status_; }
  int Passes() const { return passes_; }
  int WindowShifts() const { return windowShifts_; }
  const std::string& Code() const { return code_; }
  double North() const { return north_; }
  double East() const { return east_; }

 private:
  bool Fail() {
    status_ = FailureStatus(clip_);
    return false;
  }

  double lat_;
  double lon_;
  int digit_;
  std::string sectionPoint_ = "SE";
  std::string lsdPoint_ = "SE";
  int latticeRow_ = 1;
  int latticeColumn_ = 1;
  bool nearest_ = false;

  ClipState clip_;
  int passes_ = 0;
  int windowShifts_ = 0;
  bool automatic_ = true;
  bool kindKnown_ = false;
  int kind_ = 0;
  bool aType_ = false;
  double cornerLat_ = 0.0;
  double cornerLon_ = 0.0;

  int status_ = 0;
  std::string code_;
  double north_ = 0.0;
  double east_ = 0.0;
};

bool TownshipSearch::Run() {
  const SearchMeridians table = SearchMeridianTable(digit_);
  const std::array<double, 25>& m = table.m;
  int j = table.lo - 1;
  for (int i = table.lo; i <= table.hi; ++i) {
    if ((i <= 13 && lon_ >= m[i]) || (i > 13 && lon_ > m[i])) j = i;
  }
  automatic_ = digit_ == 0;

  for (;;) {  // a search from the meridian
    const int b = j < 13 ? j + 1 : j;
    if (b <= table.lo || b >= table.hi) return Fail();
    const MeridianLabel label = LabelOfSearchIndex(j);
    const bool east = label.letter == 'E';
    const double meridian = m[b];
    const double nextMeridian = east ? m[b - 1] : m[b + 1];
    if (lat_ < kLowestLatitude || lat_ > kHighestLatitude) return Fail();
    const int system = digit_ != 0 ? digit_ : (automatic_ ? ChosenSystem(lat_, lon_, label) : 3);
    TownshipMarch march(system);

    // The township window: shifted four townships at a time until its
    // seventh latitude lies at or north of the point. The last window also
    // holds townships 243 and 244.
    int n = 1;
    do {
      ++n;
      if (n > windowShifts_) windowShifts_ = n;
    } while (!(lat_ <= march.South(4 * n - 3)) && n < kMarchLimit);
    const int first = n == 2 ? 3 : 1;
    const int last = n == kMarchLimit ? 14 : 12;
    int r = first;
    for (int k = first; k <= last; ++k) {
      if (lat_ > march.South(k - 2 + 4 * (n - 2))) r = k;
    }
    int t = r - 2 + 4 * (n - 2);

    int forcedRow = 0;     // 0: by comparison
    int forcedLsdRow = 0;
    bool restart = false;
    for (;;) {  // one pass in township t
      const int u = BaseLineOf(t);
      const double ownBase = march.BaseLine(u);
      AdjacentSide adjacent = AdjacentBaseLineOf(t);
      double adjacentBase = ownBase;
      if (t == kMaxTownship) {
        adjacent = AdjacentSide::kNorth;
      } else if (adjacent == AdjacentSide::kNorth) {
        adjacentBase = march.BaseLine(u + 1);
      } else if (adjacent == AdjacentSide::kSouth && t > 1) {
        adjacentBase = march.BaseLine(u - 1);
      }
      ++passes_;
      // Flags and kinds start afresh with every pass.
      clip_.sectionFlag = 0;
      clip_.lsdFlag = 0;
      clip_.sectionKind = kind_;
      clip_.lsdKind = kind_;

      // Meridian check on the corrected meridians.
      LongitudeCorrectionFields first1;
      if (!ReadLongitudeCorrectionFields(Probe(label, t, 1, sectionPoint_, system), first1)) return Fail();
      if (passes_ < kPassLimit) {
        const double base = meridian + first1.lineR;
        const double far = nextMeridian + first1.nextMeridian;
        int move = 0;
        if (east) {
          if (lon_ >= base) move = 1;
          else if (lon_ < far) move = -1;
        } else if (label.number == 1) {
          if (lon_ < base) move = -1;
          else if (lon_ > far) move = 1;
        } else {
          if (lon_ <= base) move = -1;
          else if (lon_ > far) move = 1;
        }
        if (move != 0) {
          j += move;
          restart = true;
          break;
        }
      }

      // Section rows from the uncorrected south boundary.
      const double south = march.South(t);
      double y = south;
      int row = 0;
      double rowSouth = 0.0, rowFeet = 0.0, rowHeight = 0.0;
      int rowIndex = 0;
      for (int k = 1; k <= 6; ++k) {
        double feet = 0.0;
        const double h = TownshipMarch::RowHeight(system, k, y, feet);
        const bool pick = forcedRow != 0 ? k == forcedRow : (row == 0 && (y + h >= lat_ || k == 6));
        if (pick) {
          row = k;
          rowSouth = y;
          rowFeet = feet;
          rowHeight = h;
          rowIndex = RowHeightIndexOfRow(system, k);
        }
        y = y + h;
      }
      const double north = y;
      const bool allowances = HasRoadAllowances(system);
      const double ra0 = allowances ? (kSectionExtent[rowIndex] - kSectionProper) / rowFeet : 0.0;
      const double raOther =
          system == 3
              ? (kSectionExtent[OtherRowHeightIndex(system, rowIndex)] - kSectionProper) / rowFeet
              : ra0;

      ReferencePoint sectionRef;
      FindReferencePoint(sectionPoint_, sectionRef);
      double sectionRefLat = rowSouth + ra0;
      if (sectionRef.row == 2) sectionRefLat = rowSouth + ra0 + (rowHeight - ra0) / 2.0;
      if (sectionRef.row == 3) sectionRefLat = rowSouth + ra0 + (rowHeight - ra0);
      if (clip_.area == 'R' && sectionRef.row == 1) sectionRefLat = rowSouth;

      const double lsdHeight = LsdHeightFeet(system) / rowFeet;
      int lsdRow = 0;
      for (int k = 1; k <= 4; ++k) {
        const double lsdSouth = rowSouth + ra0 + (k - 1) * lsdHeight;
        const bool pick =
            forcedLsdRow != 0 ? k == forcedLsdRow : (lsdRow == 0 && (lsdSouth + lsdHeight >= lat_ || k == 4));
        if (pick) lsdRow = k;
      }
      const double lsdSouth = rowSouth + ra0 + (lsdRow - 1) * lsdHeight;
      const double lsdNorth = lsdSouth + lsdHeight;
      const double lsdRefLat = lsdSouth + lsdHeight * (latticeRow_ - 1) / 4.0;
      const double refLat = clip_.area == 'L' ? lsdRefLat : sectionRefLat;

      // Scales at the base lines and, last, at the reference latitude.
      const double ownBaseFeet = FLon(ownBase);
      const double adjacentBaseFeet = FLon(adjacentBase);
      const Scales ref = ScalesAt(refLat);

      // Range estimate and one adjustment.
      const double extent = kSectionExtent[ColumnWidthIndex(system)];
      double w1 = extent / ownBaseFeet;
      const double w6 = 6.0 * w1;
      const double estimate = std::fabs(lon_ - meridian) / w6;
      if (!(estimate < 1000.0)) return Fail();
      const int r0 = static_cast<int>(estimate) + 1;
      LongitudeCorrectionFields estimateLine;
      if (!ReadLongitudeCorrectionFields(Probe(label, t, r0, sectionPoint_, system), estimateLine)) return Fail();
      int range = r0;
      if (!east) {
        const double edgeEast = meridian + (r0 - 1) * w6 + estimateLine.lineR;
        const double edgeWest = edgeEast + w6 + (estimateLine.lineR1 - estimateLine.lineR);
        if (lon_ <= edgeEast) range = r0 > 1 ? r0 - 1 : 1;
        else if (lon_ > edgeWest) range = r0 + 1;
      } else {
        const double edgeWest = meridian - (r0 - 1) * w6 + estimateLine.lineR;
        const double edgeEast = edgeWest - w6 + (estimateLine.lineR1 - estimateLine.lineR);
        if (lon_ >= edgeWest) range = r0 > 1 ? r0 - 1 : 1;
        else if (lon_ < edgeEast) range = r0 + 1;
      }
      const std::string probe = Probe(label, t, range, sectionPoint_, system);
      double own[5];
      double other[5];
      if (!ReadLatitudeCorrectionFields(probe, own, other)) return Fail();
      LongitudeCorrectionFields line;
      if (!ReadLongitudeCorrectionFields(probe, line)) return Fail();

      const double dc = line.lineR1 - line.lineR;
      double rangeEast, rangeWest, kappa;
      if (!east) {
        rangeEast = meridian + (range - 1) * w6 + line.lineR;
        rangeWest = rangeEast + w6 + dc;
        kappa = 1.0 + dc / w6;
      } else {
        rangeEast = meridian - range * w6 + line.lineR1;
        rangeWest = rangeEast + w6 - dc;
        kappa = 1.0 - dc / w6;
      }
      double scale = ownBaseFeet;
      if (system == 1) {
        scale = ref.fLon;
        w1 = extent / scale;
      }
      const double ra = allowances ? (extent - kSectionProper) * kappa / scale : 0.0;

      // Section column and LSD column.
      int column = 6;
      for (int k = 1; k <= 5; ++k) {
        if (lon_ <= rangeEast + k * w1 * kappa) {
          column = k;
          break;
        }
      }
      const double columnEast = rangeEast + (column - 1) * w1 * kappa;
      double columnWest = columnEast + w1 * kappa;
      if (system == 1 && column == 6) columnWest = rangeWest;
      double sectionRefLon = columnEast;
      if (sectionRef.column == 2) sectionRefLon = columnEast + (w1 * kappa - ra) / 2.0;
      if (sectionRef.column == 3) sectionRefLon = clip_.area == 'R' ? columnWest : columnWest - ra;
      const double lsdWidth = LsdWidthFeet(system) * kappa / scale;
      int lsdColumn = 4;
      for (int k = 1; k <= 3; ++k) {
        if (columnEast + k * lsdWidth >= lon_) {
          lsdColumn = k;
          break;
        }
      }
      const double lsdEast = columnEast + (lsdColumn - 1) * lsdWidth;
      const double lsdWest = lsdEast + lsdWidth;
      const double lsdRefLon = lsdEast + lsdWidth * (latticeColumn_ - 1) / 4.0;

      // The working state the clipping trims.
      ClipState& s = clip_;
      s.rowSouth = rowSouth;
      s.rowNorth = rowSouth + rowHeight;
      s.rowAllowance = ra0;
      s.otherRowAllowance = raOther;
      s.rowAllowance99 = kRoadAllowance99 / rowFeet;
      s.columnEast = columnEast;
      s.columnWest = columnWest;
      s.columnAllowance = ra;
      s.columnAllowance99 = kRoadAllowance99 / scale;
      s.lsdSouth = lsdSouth;
      s.lsdNorth = lsdNorth;
      s.lsdEast = lsdEast;
      s.lsdWest = lsdWest;
      s.lsdRow = lsdRow;
      s.lsdColumn = lsdColumn;
      s.pointRow = sectionRef.row;
      s.pointColumn = sectionRef.column;
      s.latticeRow = latticeRow_;
      s.latticeColumn = latticeColumn_;
      s.referenceLatitude = refLat;
      s.referenceLongitude = s.area == 'L' ? lsdRefLon : sectionRefLon;
      s.sectionFlag = 0;
      s.lsdFlag = 0;
      s.sectionKind = kind_;
      s.lsdKind = kind_;
      s.cornerLatitude = cornerLat_;
      s.cornerLongitude = cornerLon_;

      if (system == 1 && column == 6) {
        if (!ClipSixthColumn(s)) return Fail();
        if (s.area == 'R' && s.pointColumn == 3) s.referenceLongitude = s.columnWest;
      }
      const double meridianLine = nextMeridian + line.nextMeridian;
      if (!ClipRangeAtMeridian(label.letter, meridianLine, ra, rangeEast, rangeWest)) return Fail();
      if (!ClipAtMeridian(s, label.letter, meridianLine)) return Fail();

      // Township boundary corrections at the point's longitude.
      const double lambda = lon_;
      RangeFrame frame;
      frame.east = east;
      frame.range = range;
      frame.township = t;
      frame.adjacent = adjacent;
      frame.rangeEast = rangeEast;
      frame.rangeWest = rangeWest;
      frame.w6 = w6;
      frame.w6Adjacent = 6.0 * extent / adjacentBaseFeet;
      frame.labelLetter = label.letter;
      frame.meridianLine = meridianLine;
      frame.columnAllowance = ra;
      const BoundaryCorrections bc = BoundaryCorrectionsAt(frame, lambda, own, other);
      double ownCorrection = bc.own;
      double otherCorrection = bc.other;
      const double sag = (rangeWest - lambda) * kSagFactor * (lambda - rangeEast) * ref.sinPhi *
                         ref.fLon / ref.fLat;
      ownCorrection += sag;
      otherCorrection += sag;

      double townshipSouth = south + ownCorrection;
      double townshipNorth = north + ownCorrection;
      s.rowSouth += ownCorrection;
      s.rowNorth += ownCorrection;
      s.referenceLatitude += ownCorrection;
      s.lsdSouth += ownCorrection;
      s.lsdNorth += ownCorrection;
      if (adjacent == AdjacentSide::kNorth) {
        townshipNorth = townshipNorth - ownCorrection + otherCorrection;
        if (row == 6 && !ClipCorrectionLine(s, Side::kNorth, townshipNorth)) return Fail();
      } else if (adjacent == AdjacentSide::kSouth) {
        townshipSouth = townshipSouth - ownCorrection + otherCorrection;
        if (row == 1 && !ClipCorrectionLine(s, Side::kSouth, townshipSouth)) return Fail();
      }

      // Re-search when a corrected boundary passed the point.
      if (passes_ < kPassLimit) {
        if (lat_ <= townshipSouth && t > 1) {
          --t;
          forcedRow = 0;
          forcedLsdRow = 0;
          continue;
        }
        if (lat_ > townshipNorth && t < kMaxTownship) {
          ++t;
          forcedRow = 0;
          forcedLsdRow = 0;
          continue;
        }
      }

      // The system and the special townships of the cell.
      if (!kindKnown_) {
        std::string normalized;
        int normalStatus = 0;
        NormalizeTownshipCode(probe, normalized, normalStatus);
        if (normalStatus >= kFailure) {
          if (digit_ != 0 || system >= 3) return Fail();
          automatic_ = false;
          if (passes_ >= kPassLimit) return Fail();
          restart = true;
          break;
        }
        if ((normalStatus >= 1 && normalStatus <= 12) || (normalStatus >= 51 && normalStatus <= 62)) {
          kindKnown_ = true;
          aType_ = normalStatus > 50;
          kind_ = aType_ ? normalStatus - 50 : normalStatus;
          clip_.sectionKind = kind_;
          clip_.lsdKind = kind_;
          if (nearest_ || clip_.area == 'L') {
            sectionPoint_ = std::string(SpecialTownshipReference(kind_, label.letter));
            if (nearest_ && clip_.area == 'L') {
              ReferencePoint corner;
              FindReferencePoint(sectionPoint_, corner);
              lsdPoint_ = sectionPoint_;
              latticeRow_ = corner.latticeRow;
              latticeColumn_ = corner.latticeColumn;
            }
          }
          if (passes_ >= kPassLimit) return Fail();
          int cornerTownship = 0;
          int cornerRange = 0;
          if (normalized.size() != 16 || !TryReadWhole(Cut(normalized, 4, 3), cornerTownship) ||
              !TryReadWhole(Cut(normalized, 7, 2), cornerRange))
            return Fail();
          MeridianPair pair;
          pair.meridian = meridian;
          pair.next = nextMeridian;
          pair.hasNext = true;
          if (!SpecialTownshipCornerPass(label, pair, cornerTownship, cornerRange,
                                         Cut(normalized, 13, 2), cornerLat_, cornerLon_))
            return Fail();
          restart = true;
          break;
        }
      }

      // Rows against their corrected edges.
      if (passes_ < kPassLimit) {
        int newRow = row;
        if (lat_ <= s.rowSouth) newRow = row > 1 ? row - 1 : 1;
        else if (lat_ > s.rowNorth) newRow = row < 6 ? row + 1 : 6;
        int newLsdRow = lsdRow;
        if (lat_ <= s.lsdSouth) newLsdRow = lsdRow > 1 ? lsdRow - 1 : 1;
        else if (lat_ > s.lsdNorth) newLsdRow = lsdRow < 4 ? lsdRow + 1 : 4;
        if (newRow != row) {
          forcedRow = newRow;
          forcedLsdRow = 0;
          continue;
        }
        if (newLsdRow != lsdRow) {
          forcedRow = row;
          forcedLsdRow = newLsdRow;
          continue;
        }
      }

      if (kind_ > 0 && !ClipSpecialTownship(s)) return Fail();

      // Nearest corner of a blank reference point.
      std::string point = s.area == 'L' ? lsdPoint_ : sectionPoint_;
      if (nearest_) {
        const bool lattice = s.area == 'L';
        const int largest = lattice ? 5 : 3;
        int& pr = lattice ? s.latticeRow : s.pointRow;
        int& pc = lattice ? s.latticeColumn : s.pointColumn;
        double h, w;
        if (lattice) {
          h = s.lsdNorth - s.lsdSouth;
          w = s.lsdWest - s.lsdEast;
        } else if (s.area == 'S') {
          h = (s.rowNorth - s.rowSouth) - s.rowAllowance;
          w = (s.columnWest - s.columnEast) - s.columnAllowance;
        } else {
          h = s.rowNorth - s.rowSouth;
          w = s.columnWest - s.columnEast;
        }
        double& rl = s.referenceLatitude;
        double& rn = s.referenceLongitude;
        if (pr == 1 && std::fabs(lat_ - (rl + h)) < std::fabs(lat_ - rl)) {
          rl = rl + h;
          pr = largest;
        } else if (pr == largest && std::fabs(lat_ - (rl - h)) < std::fabs(lat_ - rl)) {
          rl = rl - h;
          pr = 1;
        }
        if (pc == 1 && std::fabs(lon_ - (rn + w)) < std::fabs(lon_ - rn)) {
          rn = rn + w;
          pc = largest;
        } else if (pc == largest && std::fabs(lon_ - (rn - w)) < std::fabs(lon_ - rn)) {
          rn = rn - w;
          pc = 1;
        }
        point = lattice ? ReferencePointCode((pr + 1) / 2, (pc + 1) / 2) : ReferencePointCode(pr, pc);
        MoveToNotchCorner(s);
      }

      // Offsets from the reference point and the completed code.
      const double northFeet = (lat_ - s.referenceLatitude) * ref.fLat;
      const double eastFeet = -(lon_ - s.referenceLongitude) * ref.fLon / kappa;
      north_ = northFeet / kFeetPerMetre;
      east_ = eastFeet / kFeetPerMetre;
      if (!std::isfinite(north_) || !std::isfinite(east_)) return Fail();
      const int digitOut = digit_ != 0 ? digit_ : system;
      code_.assign(1, '1');
      code_ += LabelText(label);
      code_ += WriteZeroPadded(t, 3);
      code_ += WriteZeroPadded(range, 2);
      code_ += WriteZeroPadded(SectionNumber(row, column), 2);
      code_ += WriteZeroPadded(LsdNumber(s.lsdRow, s.lsdColumn), 2);
      code_ += point;
      code_ += WriteZeroPadded(digitOut, 1);
      code_ += s.area;
      status_ = SuccessStatus(s, aType_, lat_, lon_);
      return true;
    }
    if (!restart) return Fail();
  }
}

}  // namespace

void GeographicToTownship(const std::string& options, const std::string& templateCode,
                          const std::string& latitude, const std::string& longitude,
                          std::string& resultCode, std::string& northOffset,
                          std::string& eastOffset, int& status) {
  township::SearchTrace trace;
  township::GeographicToTownshipTraced(options, templateCode, latitude, longitude, resultCode,
                                       northOffset, eastOffset, status, trace);
}

void township::GeographicToTownshipTraced(const std::string& options,
                                          const std::string& templateCode,
                                          const std::string& latitude,
                                          const std::string& longitude, std::string& resultCode,
                                          std::string& northOffset, std::string& eastOffset,
                                          int& status, SearchTrace& trace) {
  trace = SearchTrace{};
  status = 0;
  northOffset = kInitialDistanceText;
  eastOffset = kInitialDistanceText;
  resultCode.clear();
  if (options.size() < 3 || templateCode.empty() || latitude.empty() || longitude.empty()) {
    status = kFailure;
    return;
  }
  resultCode = UpperCase(templateCode);
  if (resultCode.size() < 16) resultCode.resize(16, ' ');
  AngleSense sense;
  if (!CheckSurveyOptions(options, sense)) {
    status = kFailure;
    return;
  }
  const double lat = ReadAngle(latitude, sense.latSign, sense.packedDms);
  const double lon = -ReadAngle(longitude, sense.lonSign, sense.packedDms);  // west positive
  const char digitChar = resultCode[14];
  if (resultCode[0] != '1' || digitChar < '0' || digitChar > '5') {
    status = kFailure;
    return;
  }
  char area = resultCode[15];
  if (area != 'R' && area != 'S' && area != 'L') {
    area = 'L';
    resultCode[15] = 'L';
  }

  TownshipSearch search(lat, lon, digitChar - '0', area);
  const std::string raw = resultCode.substr(12, 2);
  ReferencePoint nine;
  if (raw == "  ") {
    search.SetReference("SE", "SE", 1, 1, true);
  } else if (FindReferencePoint(raw, nine)) {
    search.SetReference(area == 'L' ? "SE" : raw, raw, nine.latticeRow, nine.latticeColumn, false);
  } else if (area != 'L') {
    status = kFailure;
    return;
  } else {
    const LatticePoint point = ResolveLatticePoint(raw);
    resultCode.replace(12, 2, point.writtenBack);
    search.SetReference("SE", point.writtenBack, point.row, point.column, false);
  }

  const bool found = search.Run();
  trace.passes = search.Passes();
  trace.windowShifts = search.WindowShifts();
  if (!found) {
    status = search.Status();
    return;
  }
  resultCode = search.Code();
  northOffset = WriteDistance(search.North());
  eastOffset = WriteDistance(search.East());
  status = search.Status();
}

}  // namespace ostrel
