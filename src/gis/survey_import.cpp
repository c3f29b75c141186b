// The survey import's pipeline: the inputs opened (survey_input.h), their
// features named, checked and reprojected on a reading thread, the cells
// written by the calling thread (survey_cell_writer.h).
#include "gis/survey_import.h"

#include <algorithm>
#include <cstdio>
#include <exception>
#include <memory>
#include <bitset>
#include <thread>
#include <unordered_map>

#include <gdal_priv.h>
#include <ogr_feature.h>
#include <ogr_geometry.h>
#include <ogrsf_frmts.h>

#include "gis/batch_queue.h"
#include "gis/gdal_support.h"
#include "gis/survey_cell_writer.h"
#include "gis/survey_geometry.h"
#include "gis/survey_input.h"

namespace ostrel::gis::survey {

namespace {

constexpr std::uint64_t kProgressEvery = 8192;

// A cell ready to be written.
struct Pending {
  std::string label;
  const char* area;
  const char* kind;
  const std::string* source;
  std::unique_ptr<OGRGeometry> geometry;
};
using Batch = std::vector<Pending>;
constexpr std::size_t kBatchSize = 4096;

// The cells imported so far, one bit each in a set of bits by township, so
// that what it holds grows with the townships of the layer (about 100
// bytes each), not with its cells. A key is the township's key over 16
// bits of section (0 to 36) and part (0 none, 1 to 16 an LSD, 17 to 20 a
// quarter).
class SeenCells {
 public:
  // Marks the cell seen; false when it was already.
  bool Insert(std::uint64_t key) {
    auto& bits = townships_[static_cast<std::uint32_t>(key >> 16)];
    const std::size_t at = Bit(key);
    if (bits.test(at)) return false;
    bits.set(at);
    return true;
  }
  bool Contains(std::uint64_t key) const {
    const auto it = townships_.find(static_cast<std::uint32_t>(key >> 16));
    return it != townships_.end() && it->second.test(Bit(key));
  }

 private:
  static constexpr std::size_t kParts = 21;
  static std::size_t Bit(std::uint64_t key) { return (key >> 8 & 0xff) * kParts + (key & 0xff); }
  std::unordered_map<std::uint32_t, std::bitset<37 * kParts>> townships_;
};

// Reads, names, checks and reprojects the features of the inputs (on a
// thread of its own) and hands the cells on in batches.
struct Importer {
  const ImportOptions& options;
  ImportSummary& summary;
  BatchQueue<Batch>& queue;
  GridCheck grid;
  SeenCells seen;
  Batch batch;

  void Skip(const ImportInput& in, GIntBig fid, const std::string& reason) {
    ++summary.skipped;
    if (summary.reasons.size() < kReasonsKept)
      summary.reasons.push_back(in.source + ":" + std::to_string(fid) + ": " + reason);
  }

  bool NameCell(const ImportInput& in, const OGRFeature& f, SurveyCell& cell, std::string& reason) {
    if (in.labelField >= 0) {
      if (!f.IsFieldSetAndNotNull(in.labelField)) {
        reason = "no description";
        return false;
      }
      return CellFromText(f.GetFieldAsString(in.labelField), cell, reason);
    }
    CellParts parts;
    std::string* slots[6] = {&parts.meridian, &parts.range,   &parts.township,
                             &parts.section,  &parts.quarter, &parts.lsd};
    for (int i = 0; i < 6; ++i)
      if (in.parts[i] >= 0 && f.IsFieldSetAndNotNull(in.parts[i]))
        *slots[i] = f.GetFieldAsString(in.parts[i]);
    return CellFromParts(parts, cell, reason);
  }

  // The cell's geometry in NAD83, or null with the reason.
  std::unique_ptr<OGRGeometry> Outline(const ImportInput& in, OGRFeature& f, const char*& kind,
                                       std::string& reason) {
    std::unique_ptr<OGRGeometry> g(f.StealGeometry());
    if (!g || g->IsEmpty()) {
      reason = "empty geometry";
      return nullptr;
    }
    OGRwkbGeometryType type = wkbFlatten(g->getGeometryType());
    if (OGR_GT_IsNonLinear(type)) {
      g.reset(g->getLinearGeometry());
      if (!g) {
        reason = "a curved geometry that cannot be made linear";
        return nullptr;
      }
      type = wkbFlatten(g->getGeometryType());
    }
    g->flattenTo2D();
    if (type == wkbMultiPoint) {
      if (g->toMultiPoint()->getNumGeometries() != 1) {
        reason = "several points";
        return nullptr;
      }
      g.reset(g->toMultiPoint()->getGeometryRef(0)->clone());
      type = wkbPoint;
    }
    if (type == wkbPoint) {
      kind = "centre";
    } else if (type == wkbPolygon || type == wkbMultiPolygon) {
      kind = "outline";
      int parts = 1;
      if (type == wkbMultiPolygon) {
        std::unique_ptr<OGRPolygon> largest = LargestPolygon(*g, parts);
        if (!largest) {
          reason = "empty geometry";
          return nullptr;
        }
        if (parts > 1) ++summary.multipart;
        g = std::move(largest);
      }
      if (!PlainlyValid(*g->toPolygon()) && !g->IsValid()) {
        std::unique_ptr<OGRGeometry> made(g->MakeValid());
        std::unique_ptr<OGRPolygon> largest;
        if (made) largest = LargestPolygon(*made, parts);
        if (!largest || largest->IsEmpty() || largest->get_Area() <= 0) {
          reason = "an invalid polygon that cannot be repaired";
          return nullptr;
        }
        ++summary.repaired;
        g = std::move(largest);
      }
    } else {
      reason = std::string("a ") + OGRGeometryTypeToName(type) + ", not a polygon or a point";
      return nullptr;
    }
    if (in.transform && g->transform(in.transform.get()) != OGRERR_NONE) {
      reason = "cannot be reprojected to NAD83";
      return nullptr;
    }
    return g;
  }

  // The polygon of the four corners in NAD83, SW, SE, NE, NW.
  std::unique_ptr<OGRGeometry> Corners(const ImportInput& in, const OGRFeature& f, std::string& reason) {
    static const char* const kNames[8] = {"NE easting", "NE northing", "NW easting", "NW northing",
                                          "SW easting", "SW northing", "SE easting", "SE northing"};
    double v[8];
    for (int i = 0; i < 8; ++i) {
      const char* text = f.IsFieldSetAndNotNull(in.corners[i]) ? f.GetFieldAsString(in.corners[i]) : "";
      if (!ReadCoordinate(text, v[i])) {
        reason = std::string(kNames[i]) + " '" + text + "' is not a number";
        return nullptr;
      }
    }
    // SW, SE, NE, NW from the NE, NW, SW, SE pairs.
    double x[4] = {v[4], v[6], v[0], v[2]};
    double y[4] = {v[5], v[7], v[1], v[3]};
    if (in.transform && !in.transform->Transform(4, x, y)) {
      reason = "corners that cannot be reprojected to NAD83";
      return nullptr;
    }
    auto ring = std::make_unique<OGRLinearRing>();
    ring->setNumPoints(5);
    for (int i = 0; i < 4; ++i) ring->setPoint(i, x[i], y[i]);
    ring->setPoint(4, x[0], y[0]);
    auto polygon = std::make_unique<OGRPolygon>();
    polygon->addRingDirectly(ring.release());
    if (!PlainlyValid(*polygon)) {
      reason = "corners that do not make a quadrilateral";
      return nullptr;
    }
    return polygon;
  }

  // Whether the cell lies where the grid puts its label; a cell that does
  // not is counted as mislabelled.
  bool WherePlaced(const ImportInput& in, GIntBig fid, const SurveyCell& cell, const OGRGeometry& g) {
    if (!options.checkPlace) return true;
    OGREnvelope box;
    g.getEnvelope(&box);
    const double km = grid.DistanceKm(cell, (box.MinY + box.MaxY) / 2, (box.MinX + box.MaxX) / 2);
    if (km <= kMislabelledKm) return true;
    ++summary.mislabelled;
    if (summary.mislabels.size() < kReasonsKept) {
      char away[32];
      std::snprintf(away, sizeof away, "%.0f km away", km);
      summary.mislabels.push_back(cell.label + " (" + in.source + ":" + std::to_string(fid) + ", " + away + ")");
    }
    return false;
  }

  // False when the writer gave up.
  bool Flush() {
    if (batch.empty()) return true;
    Batch full;
    full.swap(batch);
    return queue.Push(std::move(full));
  }

  // False when the writer gave up.
  bool Run(ImportInput& in, std::uint64_t& done, std::uint64_t total,
           const std::function<void(double)>& progress) {
    // The transformation is made again on this thread, with its own PROJ context.
    in.transform = ToNad83(in.srs, "'" + in.path + "'");
    in.layer->ResetReading();
    SurveyCell cell;
    std::string reason;
    for (;;) {
      OGRFeatureUniquePtr f(in.layer->GetNextFeature());
      if (!f) break;
      ++summary.features;
      if (progress && total > 0 && ++done % kProgressEvery == 0)
        progress(std::min(1.0, static_cast<double>(done) / static_cast<double>(total)));
      reason.clear();
      if (!NameCell(in, *f, cell, reason)) {
        Skip(in, f->GetFID(), reason);
        continue;
      }
      if (seen.Contains(cell.key)) {
        ++summary.duplicates;
        continue;
      }
      if (!grid.Exists(cell)) {
        Skip(in, f->GetFID(), cell.label + " is not a cell of the grid");
        continue;
      }
      const char* kind = "corners";
      std::unique_ptr<OGRGeometry> g =
          options.corners ? Corners(in, *f, reason) : Outline(in, *f, kind, reason);
      if (!g) {
        Skip(in, f->GetFID(), cell.label + ": " + reason);
        continue;
      }
      if (!WherePlaced(in, f->GetFID(), cell, *g)) continue;
      batch.push_back({cell.label, AreaName(cell.area), kind, &in.source, std::move(g)});
      seen.Insert(cell.key);
      ++summary.imported[static_cast<int>(cell.area)];
      if (batch.size() == kBatchSize && !Flush()) return false;
    }
    return true;
  }
};

// Every input opened and checked; total: the features they say they hold.
std::vector<std::unique_ptr<ImportInput>> OpenInputs(const ImportOptions& options,
                                                     std::uint64_t& total) {
  std::vector<std::unique_ptr<ImportInput>> inputs;
  for (const std::string& path : options.inputs) {
    auto in = std::make_unique<ImportInput>();
    in->path = path;
    OpenInput(options, *in);
    if (in->count > 0) total += static_cast<std::uint64_t>(in->count);
    inputs.push_back(std::move(in));
  }
  return inputs;
}

}  // namespace

ImportSummary ImportSurvey(const ImportOptions& options, const std::function<void(double)>& progress) {
  GDALAllRegister();
  QuietGdalErrors quiet;
  if (options.inputs.empty()) throw Error("no input file");
  if (options.output.empty()) throw Error("no output file");
  // Every input is opened and checked before anything is written.
  std::uint64_t total = 0;
  std::vector<std::unique_ptr<ImportInput>> inputs = OpenInputs(options, total);
  ImportSummary summary;
  CellWriter writer(options.output);
  // One thread reads and prepares the cells while this one writes them.
  BatchQueue<Batch> queue;
  Importer importer{options, summary, queue, {}, {}, {}};
  std::exception_ptr readError;
  std::thread reader([&] {
    QuietGdalErrors readerQuiet;
    try {
      std::uint64_t done = 0;
      bool going = true;
      for (auto& in : inputs)
        if (going) going = importer.Run(*in, done, total, progress);
      if (going) importer.Flush();
    } catch (...) {
      readError = std::current_exception();
    }
    queue.Close();
  });
  try {
    Batch batch;
    while (queue.Pop(batch))
      for (Pending& p : batch) writer.Add(p.label, p.area, p.kind, *p.source, std::move(p.geometry));
  } catch (...) {
    queue.Abort();
    reader.join();
    throw;
  }
  reader.join();
  if (readError) std::rethrow_exception(readError);
  if (summary.Imported() == 0) return summary;  // the writer leaves no file
  writer.Finish();
  if (progress) progress(1.0);
  return summary;
}

}  // namespace ostrel::gis::survey
