// Workbooks and GIS layers as tables, without GDAL: what a file is by its
// extension, and the types of a workbook's cells.
#include "gis/sheet_formats.h"

#include <filesystem>

namespace ostrel::gis {

namespace {

std::string Extension(const std::string& path) {
  const std::string ext = Lower(std::filesystem::path(path).extension().string());
  return ext.size() > 1 ? ext.substr(1) : std::string();
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Digits from at; returns where they stop.
std::size_t SkipDigits(std::string_view s, std::size_t at) {
  while (at < s.size() && IsDigit(s[at])) ++at;
  return at;
}

}  // namespace

SheetKind SheetKindForPath(const std::string& path) {
  const std::string ext = Extension(path);
  for (const char* e : {"xlsx", "xlsm", "xls", "ods"})
    if (ext == e) return SheetKind::kWorkbook;
  for (const char* e : {"gpkg", "shp", "dbf", "fgb", "geojson", "json", "kml"})
    if (ext == e) return SheetKind::kLayer;
  return SheetKind::kText;
}

std::string WorkbookDriverForPath(const std::string& path) {
  const std::string ext = Extension(path);
  if (ext == "xlsx") return "XLSX";
  if (ext == "ods") return "ODS";
  return "";
}

std::string WorkbookDriverForFormatName(const std::string& name) {
  const std::string lower = Lower(name);
  if (lower == "xlsx") return "XLSX";
  if (lower == "ods") return "ODS";
  return "";
}

CellKind KindOfCell(std::string_view text, bool decimalComma) {
  if (text.empty()) return CellKind::kEmpty;
  std::size_t at = text[0] == '-' ? 1 : 0;
  const std::size_t digits = SkipDigits(text, at);
  // No leading zero ("007" is a code, not seven), at most 15 digits before
  // the point (a longer number does not survive a double).
  if (digits == at || (text[at] == '0' && digits > at + 1) || digits - at > 15)
    return CellKind::kText;
  at = digits;
  if (at == text.size()) return CellKind::kInteger;
  if (text[at] == (decimalComma ? ',' : '.')) {
    const std::size_t fraction = SkipDigits(text, at + 1);
    if (fraction == at + 1) return CellKind::kText;
    at = fraction;
  }
  if (at < text.size() && (text[at] == 'e' || text[at] == 'E')) {
    ++at;
    if (at < text.size() && (text[at] == '-' || text[at] == '+')) ++at;
    const std::size_t exponent = SkipDigits(text, at);
    if (exponent == at || exponent - at > 3) return CellKind::kText;
    at = exponent;
  }
  return at == text.size() ? CellKind::kReal : CellKind::kText;
}

CellKind JoinKinds(CellKind a, CellKind b) {
  if (a == CellKind::kEmpty) return b;
  if (b == CellKind::kEmpty) return a;
  if (a == CellKind::kText || b == CellKind::kText) return CellKind::kText;
  return a == b ? a : CellKind::kReal;
}

}  // namespace ostrel::gis
