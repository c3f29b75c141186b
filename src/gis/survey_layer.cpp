#include "gis/survey_layer.h"

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <filesystem>
#include <mutex>
#include <thread>
#include <vector>

#include <cpl_error.h>
#include <gdal_priv.h>
#include <ogr_feature.h>
#include <ogr_geometry.h>
#include <ogrsf_frmts.h>

#include "gis/layer_writer.h"
#include "gis/survey_format.h"

namespace ostrel::gis {

namespace {

// GDAL's messages collected instead of printed while the layer is read.
class QuietErrors {
 public:
  QuietErrors() : pusher_(CPLQuietErrorHandler) { CPLErrorReset(); }

 private:
  CPLErrorHandlerPusher pusher_;
};

std::string LastGdalMessage() {
  const char* message = CPLGetLastErrorMsg();
  return message != nullptr && *message != '\0' ? std::string(": ") + message : std::string();
}

// The outer ring of the largest polygon of a geometry.
const OGRLinearRing* OuterRing(const OGRGeometry* g) {
  if (g == nullptr) return nullptr;
  const OGRwkbGeometryType type = wkbFlatten(g->getGeometryType());
  if (type == wkbPolygon) return g->toPolygon()->getExteriorRing();
  if (type == wkbMultiPolygon) {
    const OGRLinearRing* best = nullptr;
    double bestArea = -1;
    for (const OGRPolygon* p : *g->toMultiPolygon()) {
      const OGRLinearRing* ring = p->getExteriorRing();
      if (ring != nullptr && ring->get_Area() > bestArea) {
        best = ring;
        bestArea = ring->get_Area();
      }
    }
    return best;
  }
  return nullptr;
}

// Reads one feature into a cell; false with the reason when it is none.
bool ReadCell(const OGRFeature& f, int labelField, int areaField, int kindField,
              SurveyedCell& cell, std::string& why) {
  if (!f.IsFieldSetAndNotNull(labelField) || !f.IsFieldSetAndNotNull(areaField) ||
      !f.IsFieldSetAndNotNull(kindField)) {
    why = "a label, area or kind is missing";
    return false;
  }
  cell.label = f.GetFieldAsString(labelField);
  const char* area = f.GetFieldAsString(areaField);
  const char* kind = f.GetFieldAsString(kindField);
  if (!ReadSurveyedArea(area, cell.area)) {
    why = std::string("unknown area '") + area + "' of " + cell.label;
    return false;
  }
  if (!ReadSurveyedKind(kind, cell.kind)) {
    why = std::string("unknown kind '") + kind + "' of " + cell.label;
    return false;
  }
  const OGRGeometry* g = f.GetGeometryRef();
  if (g == nullptr || g->IsEmpty()) {
    why = "no geometry for " + cell.label;
    return false;
  }
  if (cell.kind == SurveyedKind::kCentre) {
    if (wkbFlatten(g->getGeometryType()) != wkbPoint) {
      why = "the centre of " + cell.label + " is not a point";
      return false;
    }
    const OGRPoint* p = g->toPoint();
    cell.centre = {p->getY(), p->getX()};
    return true;
  }
  const OGRLinearRing* ring = OuterRing(g);
  if (ring == nullptr) {
    why = "the " + std::string(kind) + " of " + cell.label + " is not a polygon";
    return false;
  }
  const int n = ring->getNumPoints();
  cell.ring.resize(static_cast<std::size_t>(n));
  for (int i = 0; i < n; ++i) cell.ring[i] = {ring->getY(i), ring->getX(i)};
  return true;
}

// Cells read and not yet added, with the numbers of their features.
struct Batch {
  std::vector<SurveyedCell> cells;
  std::vector<std::uint64_t> numbers;
};
constexpr std::size_t kBatchSize = 4096;

// Batches from the reading thread to the adding one, a few at most waiting.
class CellQueue {
 public:
  void Push(Batch batch) {
    std::unique_lock<std::mutex> lock(mutex_);
    changed_.wait(lock, [this] { return waiting_.size() < kDepth; });
    waiting_.push_back(std::move(batch));
    changed_.notify_all();
  }
  // False when the queue is closed and empty.
  bool Pop(Batch& batch) {
    std::unique_lock<std::mutex> lock(mutex_);
    changed_.wait(lock, [this] { return !waiting_.empty() || closed_; });
    if (waiting_.empty()) return false;
    batch = std::move(waiting_.front());
    waiting_.pop_front();
    changed_.notify_all();
    return true;
  }
  void Close() {
    std::lock_guard<std::mutex> lock(mutex_);
    closed_ = true;
    changed_.notify_all();
  }

 private:
  static constexpr std::size_t kDepth = 4;
  std::mutex mutex_;
  std::condition_variable changed_;
  std::deque<Batch> waiting_;
  bool closed_ = false;
};

// Features that are no cell: how many, and why the first of them was not.
struct Skips {
  std::size_t count = 0;
  std::uint64_t first = UINT64_MAX;
  std::string why;
  void Note(std::uint64_t number, const std::string& reason) {
    if (count++ == 0 || number < first) {
      first = number;
      why = reason;
    }
  }
};

}  // namespace

std::shared_ptr<const SurveyedCellTable> LoadSurveyLayer(const std::string& path,
                                                         SurveyLayerSummary* summary) {
  static std::once_flag registered;
  std::call_once(registered, [] { GDALAllRegister(); });
  QuietErrors quiet;
  const std::string name = std::filesystem::path(path).filename().string();
  std::error_code ec;
  if (!std::filesystem::is_regular_file(path, ec))
    throw Error("survey layer '" + path + "' is not a file");
  static const char* const kDrivers[] = {"GPKG", nullptr};
  GDALDatasetUniquePtr dataset(GDALDataset::Open(path.c_str(), GDAL_OF_VECTOR | GDAL_OF_READONLY,
                                                 kDrivers, nullptr, nullptr));
  if (!dataset)
    throw Error("cannot open survey layer '" + path + "' as a GeoPackage" + LastGdalMessage());
  const std::string notOurs = "'" + path + "' is not a surveyed layer made by 'ostrel survey import'";
  // The mark of the layout.
  OGRLayer* info = dataset->GetLayerByName(survey::kInfoTable);
  if (info == nullptr) throw Error(notOurs + " (it has no " + survey::kInfoTable + " table)");
  const int keyField = info->GetLayerDefn()->GetFieldIndex(survey::kInfoKeyField);
  const int valueField = info->GetLayerDefn()->GetFieldIndex(survey::kInfoValueField);
  if (keyField < 0 || valueField < 0)
    throw Error(notOurs + " (its " + survey::kInfoTable + " table has no key and value fields)");
  std::string format;
  for (const auto& f : *info)
    if (f->IsFieldSetAndNotNull(keyField) &&
        std::string(f->GetFieldAsString(keyField)) == survey::kFormatKey)
      format = f->GetFieldAsString(valueField);
  if (CPLGetLastErrorType() == CE_Failure)
    throw Error("survey layer '" + path + "' is damaged" + LastGdalMessage());
  if (format != survey::kFormatValue)
    throw Error(notOurs + " (its format is '" + format + "', not " + survey::kFormatValue + ")");

  OGRLayer* layer = dataset->GetLayerByName(survey::kCellTable);
  if (layer == nullptr) throw Error(notOurs + " (it has no " + survey::kCellTable + " table)");
  OGRFeatureDefn* definition = layer->GetLayerDefn();
  const int labelField = definition->GetFieldIndex(survey::kLabelField);
  const int areaField = definition->GetFieldIndex(survey::kAreaField);
  const int kindField = definition->GetFieldIndex(survey::kKindField);
  if (labelField < 0 || areaField < 0 || kindField < 0)
    throw Error(notOurs + " (its " + survey::kCellTable + " table lacks the label, area or kind field)");
  // Only what a lookup reads.
  char* ignored[] = {const_cast<char*>(survey::kSourceField), nullptr};
  layer->SetIgnoredFields(const_cast<const char**>(ignored));

  auto table = std::make_shared<SurveyedCellTable>(name);
  const GIntBig count = layer->GetFeatureCount(FALSE);
  if (count > 0) table->Reserve(static_cast<std::size_t>(count));
  // This thread reads the features; another adds them to the table (their
  // corners, centres, index), so that the two overlap.
  Skips readSkips, addSkips;
  std::size_t added = 0;
  {
    CellQueue queue;
    std::thread builder([&] {
      Batch batch;
      std::string why;
      while (queue.Pop(batch))
        for (std::size_t i = 0; i < batch.cells.size(); ++i) {
          if (table->Add(std::move(batch.cells[i]), why))
            ++added;
          else
            addSkips.Note(batch.numbers[i], why);
        }
    });
    // Closes the queue and waits for the builder, however the reading ends.
    struct Join {
      CellQueue& queue;
      std::thread& thread;
      ~Join() {
        queue.Close();
        thread.join();
      }
    } join{queue, builder};
    Batch batch;
    std::string why;
    layer->ResetReading();
    for (std::uint64_t number = 0;; ++number) {
      OGRFeatureUniquePtr f(layer->GetNextFeature());
      if (!f) break;
      SurveyedCell cell;
      if (ReadCell(*f, labelField, areaField, kindField, cell, why)) {
        batch.cells.push_back(std::move(cell));
        batch.numbers.push_back(number);
        if (batch.cells.size() == kBatchSize) {
          queue.Push(std::move(batch));
          batch = Batch{};
        }
      } else {
        readSkips.Note(number, why);
      }
    }
    if (!batch.cells.empty()) queue.Push(std::move(batch));
  }
  SurveyLayerSummary s;
  s.cells = added;
  s.skipped = readSkips.count + addSkips.count;
  s.firstSkip = readSkips.first < addSkips.first ? readSkips.why : addSkips.why;
  if (CPLGetLastErrorType() == CE_Failure)
    throw Error("survey layer '" + path + "' is damaged" + LastGdalMessage());
  table->Index();
  if (summary) *summary = std::move(s);
  return table;
}

}  // namespace ostrel::gis
