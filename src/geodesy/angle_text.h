// The two angle notations: decimal degrees and packed DDDMMSS.SS
// (degrees x 10000 + minutes x 100 + seconds).
#pragma once

#include <string>

namespace ostrel {

// Decimal degrees to DDDMMSS.SS, "%12.2f". Seconds of 59.995 and more roll
// into the next minute, 60 minutes into the next degree. Empty gives empty.
void DegreesToDms(const std::string& degrees, std::string& dms);
// DDDMMSS.SS to decimal degrees, "%12.6f". Fields are taken at face value.
void DmsToDegrees(const std::string& dms, std::string& degrees);

std::string DegreesToDms(const std::string& degrees);
std::string DmsToDegrees(const std::string& dms);

}  // namespace ostrel
