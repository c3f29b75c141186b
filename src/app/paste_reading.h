// A location pasted into the window: read by the readers of the tool's
// --from auto, and turned into the source page that takes it with the texts
// of that page's fields and choices, as the user would type them. The page's
// own rules and code builders then apply to them as to typed texts.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "app/conversion_state.h"

namespace quorvel {

struct PastedPage {
  Page page = Page::LatLong;
  // Field texts by the field's name, in the order to type them.
  std::vector<std::pair<std::string, std::string>> fields;
  // Radio groups and the item to choose in each.
  std::vector<std::pair<std::string, std::string>> choices;
  // Check boxes and radio buttons to set on or off.
  std::vector<std::pair<std::string, bool>> ticks;
  // A survey page's location code, as the page builds it from the fields
  // and choices (empty for the other pages).
  std::string code;
  // What the status line says of the reading: "from dls; centre of the
  // township", ...
  std::string note;

  const std::string* Field(const std::string& name) const;
};

// Reads a pasted text. datum is the window's source datum ("NAD27" or
// "NAD83"), which sets the row lettering a military reference is read in
// (the page is given it in the routines' lettering). False with the reason
// for the status line when the text does not read, or reads as an area no
// page holds (an NTS block or map sheet).
bool ReadPastedLocation(const std::string& text, const std::string& datum, PastedPage& page,
                        std::string& error);

}  // namespace quorvel
