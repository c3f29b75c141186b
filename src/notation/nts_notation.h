// BC/NTS locations as people write them: quarter unit, unit and block on
// the NTS map sheet "a-012-B/092-P-03" (quarter, unit, block / primary
// quadrangle, lettered quadrangle, sixteenth), with or without the quarter
// unit and the leading zeros, in either case. Also read: the well identifier
// around a cell ("200/b-045-C/094-B-16/00", "00/...", compact
// "200B045C094B1600"), a comma or blanks for the slash and dashes
// ("b-45-C,94-B-16", "b 45 C 94 B 16"), and areas larger than a unit: a
// block alone "C/094-B-16", a 1:50 000 map sheet "094B16", "094-B-16",
// "94B/16" and a 1:250 000 sheet "094B". Words around the location are
// passed over; two different locations in one text are an error.
#pragma once

#include <string>
#include <string_view>

namespace ostrel {

struct NtsLocation {
  char quarter = 0;       // 'A' to 'D', 0 when not given
  int unit = 0;           // 1-100
  char block = 'A';       // 'A' to 'L'
  int primary = 0;        // primary quadrangle, 0-120 (or 340, 560, 780, 910)
  char lettered = 'A';    // lettered quadrangle 'A' to 'P'
  int sixteenth = 0;      // 1-16
  // How much the text names: 0 a unit (or its quarter), 1 a block, 2 a
  // 1:50 000 map sheet, 3 a 1:250 000 map sheet (sixteenth 0).
  int extent = 0;
  // A well identifier's survey digit and location exception ("200") and
  // event sequence ("00"), empty when the text was none.
  std::string wellPrefix;
  std::string wellEvent;
  // Words around the location passed over ("well", a name), as written
  // (folded); empty when none.
  std::string ignored;
};

// False with a message ("not a BC/NTS location: ...") when the text is none.
bool ReadNts(std::string_view text, NtsLocation& location, std::string& error);

// "a-012-B/092-P-03", or "012-B/092-P-03" without a quarter unit. The
// quarter unit is written in lower case, as BC well locations write it.
std::string WriteNts(const NtsLocation& location);

// The well identifier of a quarter unit: "200/b-045-C/094-B-16/00" or,
// compact, "200B045C094B1600"; the location's own exception and event
// when it has them, else 200 and 00.
std::string WriteNtsWell(const NtsLocation& location, bool compact);

// The area a location of a larger extent names, in words: "block C of
// 094-B-16", "map sheet 094-B-16", "map sheet 094-B".
std::string NtsAreaName(const NtsLocation& location);

}  // namespace ostrel
