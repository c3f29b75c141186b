// The pages of the main window, built one kind at a time: every field with
// its objectName, caption, start text and hint, every choice group with its
// items and start choice. A destination page (destination = true) has the
// names ending in 2 and its result fields marked as outputs.
#pragma once

#include "app/conversion_state.h"

namespace quorvel::ui {

class TabSheet;

void BuildPage(Page kind, TabSheet* page, bool destination);

}  // namespace quorvel::ui
