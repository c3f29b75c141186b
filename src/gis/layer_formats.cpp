// The formats a layer is written in, and its field names: no GDAL here, so
// the tool checks its arguments without loading the GIS module.
#include "gis/layer_formats.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include <cctype>
#include <filesystem>
#include <set>

namespace ostrel::gis {

// The cast through unsigned char keeps bytes above 127 from reaching tolower as negative values,
// which it does not accept.
std::string Lower(std::string s) {
  for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

namespace {

// Extensions are stored without the dot, and nullptr fills the second slot of a format that has
// only one.
struct DriverEntry {
  const char* name;
  const char* extensions[2];
};
// The one table of formats: OGR has more than one driver for some
// extensions (LIBKML also claims .kml), so the choice is ours.
constexpr DriverEntry kDrivers[] = {
    {"GPKG", {"gpkg", nullptr}},
    {"ESRI Shapefile", {"shp", nullptr}},
    {"GeoJSON", {"geojson", "json"}},
    {"KML", {"kml", nullptr}},
    {"CSV", {"csv", nullptr}},
};

}  // namespace

std::string FreeName(const std::string& name, const std::vector<std::string>& taken) {
  std::set<std::string> lower;
  for (const std::string& t : taken) lower.insert(Lower(t));
  std::string candidate = name;
  // The suffix always goes on the original name, not on the last candidate, so "ID" with "id" and
  // "id_2" taken gives "ID_3".
  for (int n = 2; lower.count(Lower(candidate)) != 0; ++n) candidate = name + "_" + std::to_string(n);
  return candidate;
}

std::vector<std::string> NamesBeside(const std::vector<std::string>& inputs,
                                     const std::vector<std::string>& added) {
  std::vector<std::string> taken = inputs;
  std::vector<std::string> out;
  // Each name handed out joins taken, so inputs {"note"} with added {"note", "note"} give note_2
  // and then note_3.
  for (const std::string& name : added) {
    out.push_back(FreeName(name, taken));
    taken.push_back(out.back());
  }
  return out;
}

std::string MissingFolder(const std::string& path) {
  const std::filesystem::path folder = std::filesystem::path(path).parent_path();
  // A bare file name has no folder part, so there is nothing to check.
  if (folder.empty()) return "";
  struct stat s {};
  if (stat(folder.c_str(), &s) != 0) {
    // errno is saved at once, before building the message can overwrite it.
    const int e = errno;
    return "cannot write '" + path + "': no such folder '" + folder.string() + "' (" +
           std::strerror(e) + ")";
  }
  if (!S_ISDIR(s.st_mode))
    return "cannot write '" + path + "': '" + folder.string() + "' is not a folder";
  return "";
}

std::string TemporaryPath(const std::string& path) {
  const std::filesystem::path p(path);
  // For example, "out/a.gpkg" under pid 42 becomes "out/a.tmp-42.gpkg", and the extension is kept.
  return (p.parent_path() /
          (p.stem().string() + ".tmp-" + std::to_string(getpid()) + p.extension().string()))
      .string();
}

// Every datum other than kNad27 maps to 4269.
int GeographicEpsg(Datum datum) { return datum == Datum::kNad27 ? 4267 : 4269; }

std::string DriverForPath(const std::string& path) {
  const std::string ext = Lower(std::filesystem::path(path).extension().string());
  // The extension includes its dot, so a size below 2 means there is no extension or only a bare
  // dot.
  if (ext.size() < 2) return "";
  for (const DriverEntry& d : kDrivers)
    for (const char* e : d.extensions)
      if (e != nullptr && ext.substr(1) == e) return d.name;
  return "";
}

std::string DriverForFormatName(const std::string& name) {
  for (const DriverEntry& d : kDrivers)
    if (Lower(name) == Lower(d.name)) return d.name;
  if (Lower(name) == "shapefile" || Lower(name) == "shp") return "ESRI Shapefile";
  return "";
}

std::vector<std::string> LaunderFieldNames(const std::vector<std::string>& names,
                                           const std::string& driver) {
  const bool shapefile = driver == "ESRI Shapefile";
  std::vector<std::string> out;
  std::set<std::string> taken;
  for (std::size_t i = 0; i < names.size(); ++i) {
    // The number is the column's 1-based place, so a third column with an empty name becomes
    // field_3.
    std::string name = names[i].empty() ? "field_" + std::to_string(i + 1) : names[i];
    if (shapefile && name.size() > 10) name.resize(10);
    // Unique without regard to case (the dBASE header is not).
    std::string candidate = name;
    for (int n = 1; taken.count(Lower(candidate)) != 0; ++n) {
      const std::string suffix = "_" + std::to_string(n);
      candidate = name;
      // The suffix replaces the tail rather than growing the name: if "population" is taken, the
      // next one becomes "populati_1", which is 10 characters.
      if (shapefile && candidate.size() + suffix.size() > 10) candidate.resize(10 - suffix.size());
      candidate += suffix;
    }
    // The lower-case form is stored so that later names clash regardless of case.
    taken.insert(Lower(candidate));
    out.push_back(candidate);
  }
  return out;
}

}  // namespace ostrel::gis
