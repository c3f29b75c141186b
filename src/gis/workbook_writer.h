// A workbook written whole through GDAL (XLSX or ODS, in the GIS module):
// one sheet, the header row the column names, each column typed by its
// cells (whole numbers, numbers or text, see KindOfCell), so that numbers
// stay numbers. The rows are held until Finish(), which writes the
// workbook under a temporary name beside the output and renames it; a
// writer dropped without Finish() leaves no file behind.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "gis/layer_writer.h"
#include "gis/sheet_formats.h"

namespace ostrel::gis {

class WorkbookWriter final : public FeatureWriter {
 public:
  // Throws Error when the output's folder is missing.
  explicit WorkbookWriter(const WorkbookRequest& request);
  ~WorkbookWriter() override;
  WorkbookWriter(const WorkbookWriter&) = delete;
  WorkbookWriter& operator=(const WorkbookWriter&) = delete;

  // A workbook holds no geometry: every row is its values alone.
  void AddPoint(const std::vector<std::string>& values, double, double) override { Add(values); }
  void AddPolygon(const std::vector<std::string>& values, const GeoRing&) override { Add(values); }
  void AddEmpty(const std::vector<std::string>& values) override { Add(values); }
  // Writes the workbook and renames it to the output. Throws Error.
  void Finish() override;
  const std::vector<std::string>& FieldNames() const override;
  std::uint64_t Count() const override;

 private:
  void Add(const std::vector<std::string>& values);

  struct State;
  std::unique_ptr<State> state_;
};

}  // namespace ostrel::gis
