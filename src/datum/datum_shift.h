// NAD27 <-> NAD83 latitude and longitude through the national shift grid
// (NTv1, ca_nrc_ntv1_can.tif), with PROJ's grid interpolation. The grid is
// the one operation used: a point the grid does not cover has no shifted
// position, never an unshifted or approximate one.
//
// One DatumShift is made per run; Shift may then be called from any number
// of threads at once (each thread works through its own PROJ context).
// PROJ itself is loaded when the first shift is made, so a program that
// never shifts never loads it.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace ostrel {

enum class ShiftDirection {
  Nad27ToNad83,
  Nad83ToNad27,
};

class DatumShift {
 public:
  static constexpr const char* kGridName = "ca_nrc_ntv1_can.tif";

  // The folders searched for the grid, in order: OSTREL_DATA_DIR alone when
  // that variable is set; otherwise the folder of the program (or module)
  // holding this code, its ../share/quorvel, the installed data folders and
  // the source tree's data folder.
  static std::vector<std::string> GridFolders();

  // Finds the grid in the first of the folders holding it and checks that
  // it opens. False with a message naming every folder looked in.
  static bool Make(ShiftDirection direction, DatumShift& shift, std::string& error);
  static bool Make(ShiftDirection direction, const std::vector<std::string>& folders,
                   DatumShift& shift, std::string& error);

  // Shifts one point (degrees north and east) in place. False, leaving the
  // point as it was, when it lies outside the grid.
  bool Shift(double& latitude, double& longitude) const;

  // Shifts count points in place; ok[i] is 1 for a shifted point and 0 for
  // one outside the grid (left as it was). Returns the number shifted.
  std::size_t Shift(double* latitude, double* longitude, unsigned char* ok,
                    std::size_t count) const;

  ShiftDirection direction() const { return direction_; }
  const std::string& folder() const { return folder_; }
  // "shifted NAD27 -> NAD83 (NTv1 grid)"
  const std::string& note() const { return note_; }

 private:
  ShiftDirection direction_ = ShiftDirection::Nad27ToNad83;
  std::string folder_;  // where the grid was found
  std::string note_;
};

// The message of a point outside the grid.
inline constexpr const char* kOutsideShiftGrid = "outside the NAD27/NAD83 shift grid";

}  // namespace ostrel
