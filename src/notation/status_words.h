// The statuses of the conversion routines in words a user understands: the
// notes of a township result, and the reason a conversion failed.
#pragma once

#include <string>

#include "notation/system.h"

namespace ostrel {

// The notes of a township status below 9000, joined by "; ": "cut by a
// meridian", "A-type township", "irregular township (south boundary
// moved)", "on the west road allowance", ... Empty for 0.
std::string TownshipNotes(int status);

// Why a routine of the system failed with this status (9000 or more), when
// converting to latitude and longitude (toGeographic) or from them.
std::string FailureWords(System system, bool toGeographic, int status);

}  // namespace ostrel
