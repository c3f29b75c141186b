/*
 * Writes features as KML Placemarks into a temporary file beside the output, and puts that file at
 * the output path only when Finish succeeds. The constructor writes the head with the layer's
 * schema. Each Add call writes one Placemark, whose geometry is carried from the datum's
 * geographic system to WGS 84. Finish writes the tail, flushes, closes and renames. A
 * KmlWriter::State holds the file, the transformation and the count they share; a failed write or
 * rename removes the temporary file, and so does the destructor when Finish has not completed.
 */
#include "gis/kml_writer.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <system_error>

#include <cpl_conv.h>
#include <ogr_geometry.h>
#include <ogr_spatialref.h>

#include "gis/gdal_support.h"

namespace ostrel::gis {

namespace {

// Text as XML character data: the five markup characters escaped, control
// characters XML cannot hold dropped.
std::string Escaped(const std::string& text) {
  std::string out;
  out.reserve(text.size());
  for (const char c : text) {
    switch (c) {
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '"': out += "&quot;"; break;
      case '\'': out += "&apos;"; break;
      default:
        // Bytes below 0x20 other than tab, newline and carriage return are dropped; the unsigned
        // cast lets bytes of 0x80 and above, such as UTF-8 sequences, pass unchanged.
        if (static_cast<unsigned char>(c) >= 0x20 || c == '\t' || c == '\n' || c == '\r')
          out += c;
    }
  }
  return out;
}

}  // namespace

struct KmlWriter::State {
  // The SRS are declared before the transformation that points to them.
  OGRSpatialReference source, wgs84;
  std::unique_ptr<OGRCoordinateTransformation> toWgs84;
  std::string output, temporary, layerName;
  std::vector<std::string> fields;
  // The index of the value that names each Placemark; it stays 0 when no field matches nameField.
  std::size_t nameIndex = 0;
  std::FILE* file = nullptr;
  std::uint64_t count = 0;
  bool finished = false;

  void Put(const std::string& text) {
    if (std::fputs(text.c_str(), file) == EOF) Fail(errno);
  }
  // The reason is taken from errno before Discard, whose fclose and remove may change it.
  [[noreturn]] void Fail(int error) {
    const std::string why = error != 0 ? std::strerror(error) : "a write failed";
    // The temporary file is closed and removed, so a failed write leaves nothing at the output
    // path.
    Discard();
    throw Error("cannot write '" + output + "': " + why);
  }
  void Discard() {
    if (file != nullptr) std::fclose(file);
    file = nullptr;
    std::error_code ec;
    std::filesystem::remove(temporary, ec);
  }
  void Start();
  void Write(const std::vector<std::string>& values, OGRGeometry* geometry, bool polygon);
};

// The document's head: the schema of the fields, the folder of the layer.
void KmlWriter::State::Start() {
  std::string head =
      "<?xml version=\"1.0\" encoding=\"utf-8\" ?>\n"
      "<kml xmlns=\"http://www.opengis.net/kml/2.2\">\n<Document id=\"root_doc\">\n";
  head += "<Schema name=\"" + Escaped(layerName) + "\" id=\"" + Escaped(layerName) + "\">\n";
  for (const std::string& f : fields)
    head += "\t<SimpleField name=\"" + Escaped(f) + "\" type=\"string\"></SimpleField>\n";
  head += "</Schema>\n<Folder><name>" + Escaped(layerName) + "</name>\n";
  Put(head);
}

void KmlWriter::State::Write(const std::vector<std::string>& values, OGRGeometry* geometry,
                             bool polygon) {
  std::string text = "  <Placemark>\n\t<name>";
  // With fewer values than fields, the name or the field is left empty.
  if (nameIndex < values.size()) text += Escaped(values[nameIndex]);
  text += "</name>\n";
  if (polygon)
    text +=
        "\t<Style><LineStyle><color>ff0000ff</color></LineStyle><PolyStyle><fill>0</fill>"
        "</PolyStyle></Style>\n";
  text += "\t<ExtendedData><SchemaData schemaUrl=\"#" + Escaped(layerName) + "\">\n";
  for (std::size_t i = 0; i < fields.size(); ++i) {
    text += "\t\t<SimpleData name=\"" + Escaped(fields[i]) + "\">";
    if (i < values.size()) text += Escaped(values[i]);
    text += "</SimpleData>\n";
  }
  text += "\t</SchemaData></ExtendedData>\n";
  if (geometry != nullptr) {
    // The geometry is transformed in place; count + 1 is the 1-based number of the feature being
    // written.
    if (toWgs84 && geometry->transform(toWgs84.get()) != OGRERR_NONE)
      throw Error("cannot carry feature " + std::to_string(count + 1) + " to WGS 84");
    // exportToKML returns a string GDAL allocated, freed with CPLFree.
    char* kml = geometry->exportToKML();
    if (kml != nullptr) text += std::string("      ") + kml + "\n";
    CPLFree(kml);
  }
  text += "  </Placemark>\n";
  Put(text);
  // A feature is counted only once its text has been written.
  ++count;
}

KmlWriter::KmlWriter(const std::string& path, Datum datum,
                     const std::vector<std::string>& fieldNames, const std::string& nameField)
    : state_(std::make_unique<State>()) {
  // A missing folder is reported before any file is opened.
  if (const std::string missing = MissingFolder(path); !missing.empty()) throw Error(missing);
  State& s = *state_;
  s.output = path;
  s.temporary = TemporaryPath(path);
  s.layerName = std::filesystem::path(path).stem().string();
  // nameField is matched against the laundered names, so a field renamed by laundering no longer
  // matches its old name.
  s.fields = LaunderFieldNames(fieldNames, "KML");
  for (std::size_t i = 0; i < s.fields.size(); ++i)
    if (s.fields[i] == nameField) {
      s.nameIndex = i;
      break;
    }
  s.source.importFromEPSG(GeographicEpsg(datum));
  // Traditional GIS order makes x longitude and y latitude, the order AddPoint and AddPolygon give
  // them in.
  s.source.SetAxisMappingStrategy(OAMS_TRADITIONAL_GIS_ORDER);
  s.wgs84.importFromEPSG(4326);
  s.wgs84.SetAxisMappingStrategy(OAMS_TRADITIONAL_GIS_ORDER);
  {
    QuietGdalErrors guard;
    s.toWgs84.reset(OGRCreateCoordinateTransformation(&s.source, &s.wgs84));
    if (!s.toWgs84) QuietGdalErrors::Raise("cannot carry the datum to WGS 84 for KML");
  }
  // errno is cleared so that a failed fopen which sets none gives a message without a reason.
  errno = 0;
  s.file = std::fopen(s.temporary.c_str(), "wb");
  if (s.file == nullptr) {
    const int e = errno;
    throw Error("cannot write '" + path + "'" + (e != 0 ? ": " + std::string(std::strerror(e)) : ""));
  }
  s.Start();
}

KmlWriter::~KmlWriter() {
  // Without a completed Finish, the partial temporary file is removed.
  if (state_ && !state_->finished) state_->Discard();
}

void KmlWriter::AddPoint(const std::vector<std::string>& values, double latitude,
                         double longitude) {
  OGRPoint point(longitude, latitude);
  state_->Write(values, &point, false);
}

void KmlWriter::AddPolygon(const std::vector<std::string>& values, const GeoRing& ring) {
  // A ring of fewer than three vertices becomes a Placemark without geometry.
  if (ring.size() < 3) {
    AddEmpty(values);
    return;
  }
  OGRLinearRing* linear = new OGRLinearRing;
  // The ring is closed by repeating its first vertex: four corners make five points.
  linear->setNumPoints(static_cast<int>(ring.size() + 1));
  for (std::size_t i = 0; i < ring.size(); ++i)
    linear->setPoint(static_cast<int>(i), ring[i].longitude, ring[i].latitude);
  linear->setPoint(static_cast<int>(ring.size()), ring[0].longitude, ring[0].latitude);
  OGRPolygon polygon;
  // The polygon takes ownership of the ring.
  polygon.addRingDirectly(linear);
  state_->Write(values, &polygon, true);
}

void KmlWriter::AddEmpty(const std::vector<std::string>& values) {
  state_->Write(values, nullptr, false);
}

void KmlWriter::Finish() {
  State& s = *state_;
  s.Put("</Folder>\n</Document></kml>\n");
  errno = 0;
  if (std::fflush(s.file) != 0) s.Fail(errno);
  const int closed = std::fclose(s.file);
  // errno is read right after fclose, before anything else can change it.
  const int e = errno;
  s.file = nullptr;
  if (closed != 0) s.Fail(e);
  std::error_code ec;
  std::filesystem::rename(s.temporary, s.output, ec);
  if (ec) {
    s.Discard();
    throw Error("cannot rename to '" + s.output + "': " + ec.message());
  }
  // This is set last, so the destructor removes the temporary file after any failure above.
  s.finished = true;
}

const std::vector<std::string>& KmlWriter::FieldNames() const { return state_->fields; }

std::uint64_t KmlWriter::Count() const { return state_->count; }

}  // namespace ostrel::gis
