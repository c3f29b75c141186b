// The destination page's answer as one line in the notation the tool writes
// for it (the columns of `ostrel convert`, blanks between), read from what
// the page shows: "06-12-034-05W5 CC 0.000 0.000", "51.902534 -114.583525",
// "11U 590662.444 6183612.264", ... The tool's readers read it back.
#pragma once

#include <functional>
#include <string>

#include "app/conversion_state.h"

namespace quorvel {

// A destination control's text by its objectName: a field's text, a radio
// group's chosen item, "1" for a ticked check box or a chosen radio button
// and "" for one not ticked or chosen.
using ControlText = std::function<std::string(const char* name)>;

// The answer of the destination page. datum is the destination's datum: on
// NAD83 the tool writes a military reference in the standard row lettering,
// where the page shows the routines' old one (note then says so). False
// with why when the page shows no answer.
bool AnswerLine(Page page, const ControlText& control, const std::string& datum,
                std::string& line, std::string& note, std::string& why);

}  // namespace quorvel
