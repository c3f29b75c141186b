#include "gis/workbook_writer.h"

#include <charconv>
#include <filesystem>
#include <fstream>
#include <system_error>

#include <cpl_conv.h>
#include <cpl_error.h>
#include <gdal_priv.h>
#include <ogr_feature.h>
#include <ogrsf_frmts.h>

#include "gis/gdal_support.h"

namespace ostrel::gis {

namespace {

namespace fs = std::filesystem;

// Rows are held in chunks of texts laid end to end, each chunk freed once
// it is written.
constexpr std::size_t kChunkRows = 1 << 16;
// A sheet's rows, its header's included, as Excel and LibreOffice open
// them: a workbook of more would open cut.
constexpr std::uint64_t kSheetRows = 1048576;

struct Chunk {
  std::string text;
  std::vector<std::uint32_t> ends;  // of every cell, fieldCount a row
};

// A sheet's name as workbooks take one: at most 31 characters, none of
// : \ / ? * [ ] (each becomes '_'), never empty.
std::string SheetName(std::string name) {
  for (char& c : name)
    if (std::string_view(":\\/?*[]").find(c) != std::string_view::npos) c = '_';
  if (name.size() > 31) {
    std::size_t cut = 31;
    while (cut > 0 && (static_cast<unsigned char>(name[cut]) & 0xC0) == 0x80) --cut;  // whole characters
    name.resize(cut);
  }
  return name.empty() ? "Sheet1" : name;
}

OGRFieldType FieldType(CellKind kind) {
  switch (kind) {
    case CellKind::kInteger: return OFTInteger64;
    case CellKind::kReal: return OFTReal;
    default: return OFTString;
  }
}

// Whether the file ends as a whole zip archive does, with the record that
// closes its central directory (a full disk leaves a cut file that GDAL
// does not report).
bool EndsAsZip(const fs::path& path) {
  std::ifstream in(path, std::ios::binary | std::ios::ate);
  const std::streamoff size = in ? static_cast<std::streamoff>(in.tellg()) : 0;
  const std::streamoff tail = std::min<std::streamoff>(size, 22 + 65535);
  if (tail < 22) return false;
  std::string bytes(static_cast<std::size_t>(tail), '\0');
  in.seekg(size - tail);
  in.read(bytes.data(), tail);
  if (!in) return false;
  const std::size_t at = bytes.rfind("PK\x05\x06");
  return at != std::string::npos && at + 22 <= bytes.size();
}

}  // namespace

struct WorkbookWriter::State {
  WorkbookRequest request;
  fs::path temporary;
  std::vector<CellKind> kinds;
  std::vector<Chunk> chunks;
  std::uint64_t count = 0;
  bool finished = false;

  void Discard() {
    std::error_code ec;
    fs::remove(temporary, ec);
  }

  // Sets field i of the feature from its text, in the column's type.
  void SetCell(OGRFeature& feature, int i, std::string_view text) const {
    const CellKind kind = kinds[static_cast<std::size_t>(i)];
    if (text.empty()) {
      feature.SetFieldNull(i);
    } else if (kind == CellKind::kInteger) {
      std::int64_t value = 0;
      std::from_chars(text.data(), text.data() + text.size(), value);
      feature.SetField(i, static_cast<GIntBig>(value));
    } else if (kind == CellKind::kReal) {
      std::string number(text);
      if (request.decimalComma)
        for (char& c : number)
          if (c == ',') c = '.';
      double value = 0;
      std::from_chars(number.data(), number.data() + number.size(), value);
      feature.SetField(i, value);
    } else {
      feature.SetField(i, std::string(text).c_str());
    }
  }

  OGRLayer* CreateSheet(GDALDataset& dataset);
  void WriteRows(OGRLayer& layer);
  void Close(GDALDatasetUniquePtr& dataset);
};

// The sheet and its typed columns.
OGRLayer* WorkbookWriter::State::CreateSheet(GDALDataset& dataset) {
  OGRLayer* layer = dataset.CreateLayer(SheetName(request.sheet).c_str(), nullptr, wkbNone, nullptr);
  if (layer == nullptr) QuietGdalErrors::Raise("cannot write '" + request.path + "'");
  for (std::size_t i = 0; i < request.fieldNames.size(); ++i) {
    OGRFieldDefn field(request.fieldNames[i].c_str(), FieldType(kinds[i]));
    if (layer->CreateField(&field, /*bApproxOK=*/FALSE) != OGRERR_NONE)
      QuietGdalErrors::Raise("cannot create the column '" + request.fieldNames[i] + "' in '" +
                             request.path + "'");
  }
  return layer;
}

// Every row held, in order, each chunk freed once written.
void WorkbookWriter::State::WriteRows(OGRLayer& layer) {
  const std::size_t width = request.fieldNames.size();
  OGRFeatureUniquePtr feature(OGRFeature::CreateFeature(layer.GetLayerDefn()));
  std::uint64_t written = 0;
  for (Chunk& chunk : chunks) {
    const std::size_t rows = width == 0 ? 0 : chunk.ends.size() / width;
    std::uint32_t start = 0;
    for (std::size_t r = 0; r < rows; ++r) {
      feature->SetFID(OGRNullFID);
      for (std::size_t i = 0; i < width; ++i) {
        const std::uint32_t end = chunk.ends[r * width + i];
        SetCell(*feature, static_cast<int>(i), std::string_view(chunk.text).substr(start, end - start));
        start = end;
      }
      if (layer.CreateFeature(feature.get()) != OGRERR_NONE)
        QuietGdalErrors::Raise("cannot write row " + std::to_string(written + 1) + " of '" +
                               request.path + "'");
      ++written;
    }
    chunk = Chunk();
  }
}

// Closing writes the workbook; GDAL 3.6 reports a failure then only
// through its error state, and a cut file not at all.
void WorkbookWriter::State::Close(GDALDatasetUniquePtr& dataset) {
  CPLErrorReset();
  dataset.reset();
  if (GdalFailed()) QuietGdalErrors::Raise("cannot write '" + request.path + "'");
  if (!EndsAsZip(temporary))
    throw Error("cannot write '" + request.path + "': the file written is incomplete");
}

WorkbookWriter::WorkbookWriter(const WorkbookRequest& request) : state_(std::make_unique<State>()) {
  if (const std::string missing = MissingFolder(request.path); !missing.empty()) throw Error(missing);
  state_->request = request;
  state_->temporary = TemporaryPath(request.path);
  state_->kinds.assign(request.fieldNames.size(), CellKind::kEmpty);
}

WorkbookWriter::~WorkbookWriter() {
  if (!state_->finished) state_->Discard();
}

void WorkbookWriter::Add(const std::vector<std::string>& values) {
  State& s = *state_;
  if (s.count + 1 >= kSheetRows)
    throw Error("a sheet holds at most " + std::to_string(kSheetRows - 1) +
                " rows below its header: write the table as CSV or a GeoPackage instead");
  if (s.chunks.empty() || s.chunks.back().ends.size() >= kChunkRows * s.kinds.size())
    s.chunks.emplace_back();
  Chunk& chunk = s.chunks.back();
  for (std::size_t i = 0; i < s.kinds.size(); ++i) {
    const std::string_view value = i < values.size() ? std::string_view(values[i]) : std::string_view();
    s.kinds[i] = JoinKinds(s.kinds[i], KindOfCell(value, s.request.decimalComma));
    chunk.text.append(value);
    if (chunk.text.size() > UINT32_MAX) throw Error("a row of '" + s.request.path + "' is too long");
    chunk.ends.push_back(static_cast<std::uint32_t>(chunk.text.size()));
  }
  ++s.count;
}

void WorkbookWriter::Finish() {
  State& s = *state_;
  GDALAllRegister();
  QuietGdalErrors guard;
  GDALDriver* driver = GetGDALDriverManager()->GetDriverByName(s.request.driver.c_str());
  if (driver == nullptr) throw Error("no GDAL driver " + s.request.driver);
  try {
    GDALDatasetUniquePtr dataset(
        driver->Create(s.temporary.string().c_str(), 0, 0, 0, GDT_Unknown, nullptr));
    if (!dataset) QuietGdalErrors::Raise("cannot write '" + s.request.path + "'");
    s.WriteRows(*s.CreateSheet(*dataset));
    s.Close(dataset);
    std::error_code ec;
    fs::rename(s.temporary, s.request.path, ec);
    if (ec) throw Error("cannot rename to '" + s.request.path + "': " + ec.message());
  } catch (...) {
    s.Discard();
    throw;
  }
  s.finished = true;
}

const std::vector<std::string>& WorkbookWriter::FieldNames() const { return state_->request.fieldNames; }

std::uint64_t WorkbookWriter::Count() const { return state_->count; }

}  // namespace ostrel::gis
