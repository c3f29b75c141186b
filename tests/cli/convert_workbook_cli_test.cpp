// ostrel convert with workbooks and GIS tables: a sheet in, a workbook out
// whose columns keep their types, a layer's points as the source, and the
// workbooks that cannot be read refused with nothing written.
#include <gtest/gtest.h>

#include <cpl_vsi.h>
#include <gdal_priv.h>
#include <ogr_feature.h>
#include <ogr_geometry.h>
#include <ogr_spatialref.h>
#include <ogrsf_frmts.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <variant>
#include <vector>

#include "cli/tool_run.h"
#include "scratch_dir.h"

namespace ostrel::cli {
namespace {

namespace fs = std::filesystem;

// Each test gets its own directory under this prefix; Names() lists it to check that a refused run
// left nothing behind.
struct Scratch : testing::ScratchDir {
  Scratch() : ScratchDir("ostrel_workbook_") {}
};

// A cell: text, a whole number, a number, or none.
using Cell = std::variant<std::monostate, std::string, long long, double>;

// One sheet to write: its name becomes the layer name, fields give each column's name and type,
// and each row's cells match fields by position.
struct Sheet {
  std::string name;
  std::vector<std::pair<std::string, OGRFieldType>> fields;
  std::vector<std::vector<Cell>> rows;
};

// Makes a workbook (or any GIS file) through GDAL: its sheets, each column
// of the type given.
void MakeWorkbook(const std::string& path, const std::string& driver,
                  const std::vector<Sheet>& sheets) {
  GDALAllRegister();
  GDALDriver* d = GetGDALDriverManager()->GetDriverByName(driver.c_str());
  ASSERT_NE(d, nullptr);
  GDALDatasetUniquePtr ds(d->Create(path.c_str(), 0, 0, 0, GDT_Unknown, nullptr));
  ASSERT_TRUE(ds);
  for (const Sheet& sheet : sheets) {
    // wkbNone makes an attribute-only layer, which is all a sheet holds.
    OGRLayer* layer = ds->CreateLayer(sheet.name.c_str(), nullptr, wkbNone, nullptr);
    ASSERT_NE(layer, nullptr);
    for (const auto& [name, type] : sheet.fields) {
      OGRFieldDefn field(name.c_str(), type);
      ASSERT_EQ(layer->CreateField(&field), OGRERR_NONE);
    }
    for (const std::vector<Cell>& row : sheet.rows) {
      OGRFeatureUniquePtr f(OGRFeature::CreateFeature(layer->GetLayerDefn()));
      // A monostate cell sets nothing, so its field stays unset and reads back as "".
      for (std::size_t i = 0; i < row.size(); ++i) {
        const int at = static_cast<int>(i);
        if (const auto* s = std::get_if<std::string>(&row[i])) f->SetField(at, s->c_str());
        // The cast picks GDAL's 64-bit integer SetField overload.
        if (const auto* n = std::get_if<long long>(&row[i])) f->SetField(at, static_cast<GIntBig>(*n));
        if (const auto* x = std::get_if<double>(&row[i])) f->SetField(at, *x);
      }
      ASSERT_EQ(layer->CreateFeature(f.get()), OGRERR_NONE);
    }
  }
}

// A sheet read back through GDAL as a spreadsheet program would see it:
// its header, the type of each column ('S' text, 'I' whole number, 'R'
// number) and the cells as text (empty for none).
struct ReadBack {
  std::string name;
  std::vector<std::string> names;
  // One character per field, in field order.
  std::string types;
  std::vector<std::vector<std::string>> rows;
};

// Reads only the first layer. A file GDAL cannot open, or one with no layers, gives an empty
// ReadBack, so the names and rows then fail to match.
ReadBack ReadSheet(const std::string& path) {
  ReadBack r;
  GDALDatasetUniquePtr ds(GDALDataset::Open(path.c_str(), GDAL_OF_VECTOR));
  if (!ds || ds->GetLayerCount() == 0) return r;
  OGRLayer* layer = ds->GetLayer(0);
  r.name = layer->GetName();
  OGRFeatureDefn* defn = layer->GetLayerDefn();
  for (int i = 0; i < defn->GetFieldCount(); ++i) {
    r.names.emplace_back(defn->GetFieldDefn(i)->GetNameRef());
    const OGRFieldType t = defn->GetFieldDefn(i)->GetType();
    // Any other type, a date for example, shows as '?'.
    r.types += t == OFTString ? 'S' : t == OFTReal ? 'R' : (t == OFTInteger || t == OFTInteger64) ? 'I' : '?';
  }
  for (auto& f : *layer) {
    std::vector<std::string> row;
    for (int i = 0; i < defn->GetFieldCount(); ++i)
      row.emplace_back(f->IsFieldSetAndNotNull(i) ? f->GetFieldAsString(i) : "");
    r.rows.push_back(row);
  }
  return r;
}

// The whole file as bytes; a missing file gives "".
std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// Three rows. The first converts, the second fails on LSD 17 and has no depth, and the third is a
// quarter written with dashes. The code column is text, so "007" keeps its leading zero.
const Sheet kWells = {
    "Wells",
    {{"uwi", OFTString}, {"depth_m", OFTReal}, {"wells", OFTInteger}, {"code", OFTString}},
    {{std::string("100/06-12-034-05W5/00"), 1520.5, 3LL, std::string("007")},
     {std::string("100/17-12-034-05W5/00"), Cell{}, 1LL, std::string("012")},
     {std::string("NE-11-33-29-W1"), 8.25, 12LL, std::string("x")}}};

// The Excel round trip, and LibreOffice's: every row in place, the input
// columns as they were (numbers numbers, a code with a leading zero text),
// latitude and longitude numbers, the error column last.
TEST(ConvertWorkbook, AWorkbookGivesAWorkbookWithTheColumnsTyped) {
  Scratch s;
  // Three round trips. The last reads an .xlsx input and writes an .ods output.
  for (const auto& [in, out, driver] : {std::tuple{"wells.xlsx", "out.xlsx", "XLSX"},
                                        std::tuple{"wells.ods", "out.ods", "ODS"},
                                        std::tuple{"wells.xlsx", "out.ods", "XLSX"}}) {
    SCOPED_TRACE(out);
    MakeWorkbook(s.File(in), driver, {kWells});
    const ToolRun run = RunTool({"convert", "--from", "dls", "--to", "latlon", "--column", "uwi",
                                 "--input", s.File(in).c_str(), "--output", s.File(out).c_str()});
    EXPECT_EQ(run.code, 1) << run.err;
    EXPECT_EQ(run.err, "ostrel: 2 rows converted, 1 failed\n");
    const ReadBack back = ReadSheet(s.File(out));
    EXPECT_EQ(back.name, "Wells");
    EXPECT_EQ(back.names, (std::vector<std::string>{"uwi", "depth_m", "wells", "code", "latitude",
                                                    "longitude", "note", "error"}));
    // uwi S, depth_m R, wells I, code S, latitude R, longitude R, note S, error S.
    EXPECT_EQ(back.types, "SRISRRSS");
    ASSERT_EQ(back.rows.size(), 3u);
    EXPECT_EQ(back.rows[0], (std::vector<std::string>{"100/06-12-034-05W5/00", "1520.5", "3", "007",
                                                      "51.902534", "-114.583525", "", ""}));
    EXPECT_EQ(back.rows[1][0], "100/17-12-034-05W5/00");
    EXPECT_EQ(back.rows[1][1], "");
    // The failed row gets no latitude.
    EXPECT_EQ(back.rows[1][4], "");
    EXPECT_NE(back.rows[1][7].find("LSD 17 is not 1 to 16"), std::string::npos);
    EXPECT_EQ(back.rows[2][1], "8.25");
    EXPECT_EQ(back.rows[2][4], "51.820639");
  }
}

// A CSV saved in a French or German locale to a workbook: its decimal
// commas read, its numbers and the offsets written as numbers.
TEST(ConvertWorkbook, ACsvOfDecimalCommasGivesNumbers) {
  Scratch s;
  // Semicolon separators, CRLF line ends and decimal commas.
  std::ofstream(s.File("in.csv"), std::ios::binary) << "id;lat;lon\r\n1;51,902534;-114,583525\r\n";
  const ToolRun run = RunTool({"convert", "--from", "latlon", "--to", "dls", "--column", "lat,lon",
                               "--input", s.File("in.csv").c_str(), "--output",
                               s.File("out.xlsx").c_str()});
  EXPECT_EQ(run.code, 0) << run.err;
  const ReadBack back = ReadSheet(s.File("out.xlsx"));
  EXPECT_EQ(back.names, (std::vector<std::string>{"id", "lat", "lon", "dls", "ref_point",
                                                  "north_m", "east_m", "note", "error"}));
  // id I, lat and lon R, dls and ref_point S, north_m and east_m R, note and error S.
  EXPECT_EQ(back.types, "IRRSSRRSS");
  ASSERT_EQ(back.rows.size(), 1u);
  // The comma in 51,902534 was read as a decimal point.
  EXPECT_EQ(back.rows[0][1], "51.902534");
  EXPECT_EQ(back.rows[0][3], "06-12-034-05W5");
}

TEST(ConvertWorkbook, TheSheetIsTheFirstOrTheOneNamed) {
  Scratch s;
  const Sheet notes = {"Notes", {{"text", OFTString}}, {{std::string("kept apart")}}};
  const std::string in = s.File("book.xlsx"), out = s.File("out.csv");
  // Notes comes first, so a run without --sheet reads it.
  MakeWorkbook(in, "XLSX", {notes, kWells});
  // The lower-case spelling picks the same sheet, so sheet names match without regard to case.
  for (const char* sheet : {"Wells", "wells"}) {
    const ToolRun run = RunTool({"convert", "--from", "dls", "--to", "latlon", "--column", "uwi",
                                 "--input", in.c_str(), "--sheet", sheet});
    EXPECT_EQ(run.code, 1) << run.err;
    EXPECT_EQ(run.out.substr(0, run.out.find('\n')),
              "uwi,depth_m,wells,code,latitude,longitude,note,error");
  }
  const ToolRun first = RunTool({"convert", "--from", "dls", "--to", "latlon", "--input", in.c_str()});
  EXPECT_EQ(first.out.substr(0, first.out.find('\n')), "text,latitude,longitude,note,error");
  // A sheet that is not there names those that are; nothing is written.
  const ToolRun missing = RunTool({"convert", "--from", "dls", "--to", "latlon", "--input",
                                   in.c_str(), "--sheet", "Wels", "--output", out.c_str()});
  EXPECT_EQ(missing.code, 2);
  // The message lists the sheets in workbook order.
  EXPECT_EQ(missing.err,
            "ostrel convert: no sheet named 'Wels' in '" + in + "' (sheets: 'Notes', 'Wells')\n");
  EXPECT_FALSE(fs::exists(out));
}

// A sheet laid out by hand: written as the XML of a workbook, zipped
// through GDAL. Its first row is empty and its second a title merged
// across the columns.
void MakeTitledWorkbook(const std::string& path) {
  // The five parts of a minimal workbook package. The sheet's rows start at 2, so row 1 is empty,
  // and A2:B2 merges the title.
  const std::pair<const char*, const char*> parts[] = {
      {"[Content_Types].xml",
       "<?xml version=\"1.0\" encoding=\"UTF-8\"?><Types xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\">"
       "<Default Extension=\"rels\" ContentType=\"application/vnd.openxmlformats-package.relationships+xml\"/>"
       "<Default Extension=\"xml\" ContentType=\"application/xml\"/>"
       "<Override PartName=\"/xl/workbook.xml\" ContentType=\"application/vnd.openxmlformats-officedocument.spreadsheetml.sheet.main+xml\"/>"
       "<Override PartName=\"/xl/worksheets/sheet1.xml\" ContentType=\"application/vnd.openxmlformats-officedocument.spreadsheetml.worksheet+xml\"/></Types>"},
      {"_rels/.rels",
       "<?xml version=\"1.0\" encoding=\"UTF-8\"?><Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
       "<Relationship Id=\"rId1\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument\" Target=\"xl/workbook.xml\"/></Relationships>"},
      {"xl/workbook.xml",
       "<?xml version=\"1.0\" encoding=\"UTF-8\"?><workbook xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\" "
       "xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\"><sheets>"
       "<sheet name=\"Wells\" sheetId=\"1\" r:id=\"rId1\"/></sheets></workbook>"},
      {"xl/_rels/workbook.xml.rels",
       "<?xml version=\"1.0\" encoding=\"UTF-8\"?><Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
       "<Relationship Id=\"rId1\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/worksheet\" Target=\"worksheets/sheet1.xml\"/></Relationships>"},
      {"xl/worksheets/sheet1.xml",
       "<?xml version=\"1.0\" encoding=\"UTF-8\"?><worksheet xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\"><sheetData>"
       "<row r=\"2\"><c r=\"A2\" t=\"inlineStr\"><is><t>Wells, spring 2024</t></is></c></row>"
       "<row r=\"3\"><c r=\"A3\" t=\"inlineStr\"><is><t>uwi</t></is></c><c r=\"B3\" t=\"inlineStr\"><is><t>depth</t></is></c></row>"
       "<row r=\"4\"><c r=\"A4\" t=\"inlineStr\"><is><t>100/06-12-034-05W5/00</t></is></c><c r=\"B4\"><v>1520.5</v></c></row>"
       "</sheetData><mergeCells count=\"1\"><mergeCell ref=\"A2:B2\"/></mergeCells></worksheet>"},
  };
  // Each part becomes an entry of the zip archive at path, written through GDAL's /vsizip/ virtual
  // file system.
  for (const auto& [name, text] : parts) {
    const std::string entry = "/vsizip/" + path + "/" + name;
    VSILFILE* f = VSIFOpenL(entry.c_str(), "wb");
    ASSERT_NE(f, nullptr) << name;
    // The size from string_view leaves out the terminating null.
    VSIFWriteL(text, 1, std::string_view(text).size(), f);
    VSIFCloseL(f);
  }
}

TEST(ConvertWorkbook, AnEmptyRowAndATitleAboveTheHeaderArePassedOverAndNamed) {
  Scratch s;
  const std::string in = s.File("titled.xlsx");
  MakeTitledWorkbook(in);
  // Runs once without --column and once with it; both must find the header on row 3.
  for (std::vector<const char*> column : {std::vector<const char*>{}, {"--column", "uwi"}}) {
    std::vector<const char*> args = {"convert", "--from", "dls", "--to", "latlon", "--input", in.c_str()};
    args.insert(args.end(), column.begin(), column.end());
    const ToolRun run = RunTool(args);
    EXPECT_EQ(run.code, 0) << run.err;
    EXPECT_EQ(run.out,
              "uwi,depth,latitude,longitude,note,error\n"
              "100/06-12-034-05W5/00,1520.5,51.902534,-114.583525,,\n");
    // The notice names the header row and the rows passed over, before the usual count.
    EXPECT_EQ(run.err,
              "ostrel convert: sheet 'Wells': the table starts at row 3 (rows 1 to 2 are empty or a "
              "title)\nostrel: 1 row converted, 0 failed\n");
  }
}

// A workbook that cannot be read stops the run before anything is written:
// the old output stays as it was.
TEST(ConvertWorkbook, ADamagedOrProtectedWorkbookIsRefused) {
  Scratch s;
  MakeWorkbook(s.File("whole.xlsx"), "XLSX", {kWells});
  const std::string whole = ReadFile(s.File("whole.xlsx"));
  // The first half of a valid workbook, cut off mid-archive.
  std::ofstream(s.File("cut.xlsx"), std::ios::binary) << whole.substr(0, whole.size() / 2);
  // A fixed eight-byte header followed by 504 zero bytes, 512 in all, which the test expects to be
  // refused as password-protected.
  std::ofstream(s.File("protected.xlsx"), std::ios::binary)
      << std::string("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8) << std::string(504, '\0');
  // Plain text under an .ods name.
  std::ofstream(s.File("text.ods"), std::ios::binary) << "uwi\n06-12-034-05W5\n";
  const struct {
    const char* file;
    const char* says;
  } cases[] = {{"cut.xlsx", "cannot read '"},
               {"protected.xlsx", "is protected by a password"},
               {"text.ods", "as a workbook"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file);
    // Each case runs against both a CSV output and a workbook output that already hold "old".
    for (const char* out : {"old.csv", "old.xlsx"}) {
      std::ofstream(s.File(out)) << "old";
      const ToolRun run = RunTool({"convert", "--from", "dls", "--to", "latlon", "--input",
                                   s.File(c.file).c_str(), "--output", s.File(out).c_str()});
      EXPECT_EQ(run.code, 2);
      EXPECT_NE(run.err.find(c.says), std::string::npos) << run.err;
      // The refused run left the old output untouched.
      EXPECT_EQ(ReadFile(s.File(out)), "old");
    }
  }
  // Nothing else was left behind.
  EXPECT_EQ(s.Names(), (std::vector<std::string>{"cut.xlsx", "old.csv", "old.xlsx",
                                                 "protected.xlsx", "text.ods", "whole.xlsx"}));
}

TEST(ConvertWorkbook, AWorkbookHoldsNoGeometry) {
  Scratch s;
  // These two workbook extensions are refused; only .xlsx and .ods are written.
  for (const char* name : {"out.xls", "out.xlsm"}) {
    const ToolRun run = RunTool({"convert", "--from", "dls", "--to", "latlon", "06-12-034-05W5",
                                 "--output", s.File(name).c_str()});
    EXPECT_EQ(run.code, 2);
    EXPECT_NE(run.err.find("workbooks are written as .xlsx or .ods"), std::string::npos) << run.err;
  }
  // Asking for geometry with a workbook output is refused too.
  const ToolRun run = RunTool({"convert", "--from", "dls", "--to", "latlon", "06-12-034-05W5",
                               "--output", s.File("out.xlsx").c_str(), "--geometry", "point"});
  EXPECT_EQ(run.code, 2);
  EXPECT_NE(run.err.find("a workbook holds no geometry"), std::string::npos) << run.err;
  // Values given on the command line make a workbook too.
  const ToolRun values = RunTool({"convert", "--from", "dls", "--to", "latlon", "06-12-034-05W5",
                                  "--output", s.File("out.xlsx").c_str()});
  EXPECT_EQ(values.code, 0) << values.err;
  const ReadBack back = ReadSheet(s.File("out.xlsx"));
  // The sheet is named after the output file's stem.
  EXPECT_EQ(back.name, "out");
  // column_1 S, latitude and longitude R, note and error S.
  EXPECT_EQ(back.types, "SRRSS");
}

}  // namespace
}  // namespace ostrel::cli
