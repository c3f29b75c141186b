// The raw survey data behind the township correction tables, as runs along
// the range lines of one base line. Read through LatitudeTableEntry,
// LongitudeTableEntry and NextMeridianTableEntry (township_model.h); exposed
// here so that the data can be checked as data.
#pragma once

#include <span>

namespace ostrel::township {

// Which survey classes a run serves.
enum class ClassSet { kBoth, kFirstSecondOnly, kThirdOnly };

// Range lines firstLine..lastLine of base line baseLine of the label
// (letter, number): constant when firstValue == lastValue or the run is one
// line long, otherwise the straight line from firstValue to lastValue
// rounded to whole tenths of an arc-second.
struct CorrectionRun {
  char letter;
  int number;
  int baseLine;
  ClassSet classes;
  int firstLine;
  int lastLine;
  int firstValue;
  int lastValue;
};

// Next meridian correction for base lines firstBaseLine..lastBaseLine.
struct MeridianRun {
  char letter;
  int number;
  int firstBaseLine;
  int lastBaseLine;
  int value;
};

std::span<const CorrectionRun> LatitudeRuns();   // Lambda
std::span<const CorrectionRun> LongitudeRuns();  // Gamma
std::span<const MeridianRun> NextMeridianRuns(); // Mu

// The value of a run at range line k (within firstLine..lastLine).
int RunValue(const CorrectionRun& run, int line);

}  // namespace ostrel::township
