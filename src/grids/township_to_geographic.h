// From a township description to latitude and longitude: the reference point
// of an LSD, a section, or a section with its road allowances, moved by east
// and north offsets in metres.
#pragma once

#include <memory>
#include <string>

namespace ostrel {

// Lays the township fabric out afresh from the 49th parallel for the code's
// township and range (with the correction tables, the bow of the township
// boundaries and the cuts at meridians, correction lines and special
// townships) and returns the offset point in the sense and notation of the
// options. Status: 0, or notes below 9000 (900 meridian cut, 50 A-type
// township, the special kind, 1000/2000/3000 on a road allowance, 4000
// outside the reference area, 7000 area cut off); 9000 and above a failure
// (plus 900 and the kind when they were known). The result code is the code
// upper-cased with the survey system, reference point and area letter as
// used; empty when the code is not 16 characters long. An offset text that
// is not a number raises ParseError; an empty offset counts as 0.
void TownshipToGeographic(const std::string& options, const std::string& code,
                          const std::string& northOffset, const std::string& eastOffset,
                          std::string& resultCode, std::string& latitude, std::string& longitude,
                          int& status);

// One township code checked and laid out once, then its reference point
// moved by any number of offsets: what TownshipToGeographic does, without
// the texts, for a caller that tries several offsets on the same cell.
// Locate gives the numbers TownshipToGeographic writes (before their
// rounding to the printed decimals) and the same status.
class TownshipPointLayout {
 public:
  TownshipPointLayout();
  ~TownshipPointLayout();
  TownshipPointLayout(const TownshipPointLayout&) = delete;
  TownshipPointLayout& operator=(const TownshipPointLayout&) = delete;

  // Checks the code under the options and lays out all that does not
  // depend on the offsets. Answers the status of the failure found so far
  // (kFailure and above), or 0 when the code is laid out; a failed code
  // fails every Locate with the same status.
  int Prepare(const std::string& options, const std::string& code);
  // The reference point moved by offsets in metres north and east, as
  // signed degrees in the options' sense (latitude times its sign,
  // longitude east positive times its sign). Answers the status.
  int Locate(double northMetres, double eastMetres, double& latitude, double& longitude) const;
  // True when the options write packed degrees, minutes and seconds.
  bool PackedDms() const;

  struct State;  // defined where the layout is made

 private:
  std::unique_ptr<State> state_;
};

}  // namespace ostrel
