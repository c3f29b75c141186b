// What "Clear" gives back, by the names of the window's fields and groups:
// every edit field becomes empty, then these texts and choices are set, the
// conversion state is reset, and the PolyConic origin fields are set last.
#pragma once

namespace quorvel {

struct FieldText {
  const char* field;
  const char* text;
};
struct GroupChoice {
  const char* group;
  int item;  // index of the chosen item
};

// Start texts that "Clear" gives back; every other edit field becomes empty.
inline constexpr FieldText kClearTexts[] = {
    {"EditXoff", "0.0"},       {"EditYoff", "0.0"},       {"EditXOffBC", "0.0"},
    {"EditYOffBC", "0.0"},     {"EditXOffCL", "0.0"},     {"EditYOffCL", "0.0"},
    {"EditBase1", "0.0"},      {"EditOb1", "0.0"},        {"EditScale1", "0.9996"},
    {"EditNOrg1", "0.0"},      {"EditEOrg1", "500000.0"}, {"EditBase2", "0.0"},
    {"EditOb2", "0.0"},        {"EditScale2", "0.9996"},  {"EditNOrg2", "0.0"},
    {"EditEOrg2", "500000.0"}, {"EditLamBase1", "0.0"},   {"EditLamNorg1", "0.0"},
    {"EditLamEOrg1", "0.0"},   {"EditLamNLat1", "77.0"},  {"EditLamSLat1", "49.0"},
    {"EditLamBase2", "0.0"},   {"EditLamNOrg2", "0.0"},   {"EditLamEOrg2", "0.0"},
    {"EditLamNLat2", "77.0"},  {"EditLamSLat2", "49.0"},
};
// Set after the state is reset, as the window has always done.
inline constexpr const char* kClearPolyconicZeros[] = {
    "EditPolyBase1", "EditPolyNOrg1", "EditPolyEOrg1",
    "EditPolyBase2", "EditPolyNOrg2", "EditPolyEOrg2"};

// Choices that "Clear" gives back (item index); the PolyConic E/W and N/S
// choices are kept.
inline constexpr GroupChoice kClearChoices[] = {
    {"RadioGroupArea", 0},    {"RadioGroupPt", 4},      {"RadioGroupBCArea", 0},
    {"RadioGroupBCPt", 4},    {"RadioGroupCLArea", 0},  {"RadioGroupCLPt", 4},
    {"RGNS", 0},              {"RGEW", 1},              {"RadioGroupArea2", 0},
    {"RadioGroupPt2", 4},     {"RadioGroupBCArea2", 0}, {"RadioGroupBCPt2", 4},
    {"RadioGroupCLArea2", 0}, {"RadioGroupCLPt2", 4},   {"RGNS2", 0},
    {"RGEW2", 1},             {"RGNSM1", 0},            {"RGEWM1", 1},
    {"RGNSM2", 0},            {"RGEWM2", 1},            {"RGNSN1", 0},
    {"RGNSS1", 0},            {"RGNSL1", 0},            {"RGEWL1", 1},
    {"RGNSN2", 0},            {"RGNSS2", 0},            {"RGNSL2", 0},
    {"RGEWL2", 1},
};

}  // namespace quorvel
