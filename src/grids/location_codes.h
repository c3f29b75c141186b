// Survey-grid locations: the 16-character location code whose first
// character (the grid type digit) names the grid, and the two dispatchers
// that send a code to the routines of its grid. The nine reference points
// of the grids are those of the township model (township_model.h).
#pragma once

#include <string>

namespace ostrel {

// Sends a location code and its offsets to the routine of its grid type
// ("1" township, "2" BC/NTS, "3" Frontier, "4" thousandth-degree grid).
// An empty code or another first character gives status 9000 and leaves
// every other output as it was.
void SurveyToGeographic(const std::string& options, const std::string& code,
                        const std::string& northOffset, const std::string& eastOffset,
                        std::string& resultCode, std::string& latitude, std::string& longitude,
                        int& status);

// Sends a template code and a point to the routine of the template's grid
// type; failures of its own as for SurveyToGeographic.
void GeographicToSurvey(const std::string& options, const std::string& templateCode,
                        const std::string& latitude, const std::string& longitude,
                        std::string& resultCode, std::string& northOffset, std::string& eastOffset,
                        int& status);

}  // namespace ostrel
