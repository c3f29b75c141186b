// The window's file conversion without the window: the choices made into
// the tool's job, the first line read for the columns, the output's name,
// a run's report and its words, and a cancelled run that writes nothing.
#include "app/file_conversion.h"

#include <sys/stat.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "scratch_dir.h"

namespace quorvel {
namespace {

using End = FileConversionReport::End;

// Each test gets its own scratch folder, and Write puts a file in it, replacing any earlier file
// of that name.
struct Scratch : ostrel::testing::ScratchDir {
  Scratch() : ScratchDir("quorvel_file_conversion_") {}
  std::string Write(const std::string& name, const std::string& text) const {
    // Binary mode keeps the bytes as given, so a leading byte-order mark or a zip header reaches
    // the reader unchanged.
    std::ofstream(File(name), std::ios::binary) << text;
    return File(name);
  }
};

std::string Read(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// Three wells in two notations. The second row names LSD 17, so it is the one failing row that the
// run tests expect.
const char* const kWells =
    "well,operator\n"
    "100/06-12-034-05W5/00,North Ridge\n"
    "100/17-12-034-05W5/00,Typo Energy\n"
    "NE-11-33-29-W1,Prairie Farm\n";

TEST(FileConversion, TheFirstLineTellsTheColumnsAndWhetherItNamesThem) {
  Scratch s;
  const struct {
    std::string text;
    std::vector<std::string> fields;
    bool header;
  } cases[] = {
      {kWells, {"well", "operator"}, true},
      {"\xEF\xBB\xBFlat\tlon\tname\n1\t2\tx\n", {"lat", "lon", "name"}, true},
      {"\n  \nlat,lon\n", {"lat", "lon"}, true},
      {"06-12-034-05W5,Acme\n", {"06-12-034-05W5", "Acme"}, false},
      // A digit anywhere: a row (the user can say otherwise).
      {"uwi16,name\n", {"uwi16", "name"}, false},
      {",\n", {"", ""}, false},
  };
  // Every case rewrites the same "t.csv", so a case sees only its own text. The BOM case shows a
  // tab separator and a leading BOM handled; the third shows blank and whitespace lines skipped
  // before the first line.
  for (const auto& c : cases) {
    const TableLook look = LookAtTable(s.Write("t.csv", c.text));
    EXPECT_EQ(look.error, "") << c.text;
    EXPECT_EQ(look.fields, c.fields) << c.text;
    EXPECT_EQ(look.header, c.header) << c.text;
  }
  // The error texts name the path exactly as given. A folder and a file of only blank lines are
  // told apart from a file that cannot be opened.
  EXPECT_EQ(LookAtTable(s.File("none.csv")).error, "cannot open '" + s.File("none.csv") + "'");
  EXPECT_EQ(LookAtTable(s.Dir().string()).error, "'" + s.Dir().string() + "' is a folder, not a table");
  EXPECT_EQ(LookAtTable(s.Write("empty.csv", "\n\n")).error,
            "'" + s.File("empty.csv") + "' holds no rows");
  // A pipe is left for the run to read.
  const std::string fifo = s.File("pipe");
  // Permission 0600 lets only the test's user read the FIFO. LookAtTable returns at once with
  // stream set and no fields, since reading a pipe would block until a writer appears.
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  const TableLook pipe = LookAtTable(fifo);
  EXPECT_TRUE(pipe.stream);
  EXPECT_EQ(pipe.error, "");
  EXPECT_TRUE(pipe.fields.empty());
  // What the tool refuses to read as text, refused with its reason.
  EXPECT_NE(LookAtTable(s.Write("book.xlsx", std::string("PK\x03\x04", 4) + "xl/")).error, "");
}

TEST(FileConversion, ColumnsAreGuessedFromTheirNames) {
  // Builds a look with the given fields and header flag and an empty error.
  const auto look = [](std::vector<std::string> fields, bool header = true) {
    return TableLook{std::move(fields), header, {}};
  };
  // Returned columns are 1-based. "auto" keeps latitude first even when its column comes second
  // ({3, 2}). Names that match nothing, or a look with no header, fall back to the first columns
  // in order, one for a single-field system, two for latlon and three for utm.
  const struct {
    TableLook look;
    const char* from;
    std::vector<std::size_t> columns;
  } cases[] = {
      {look({"operator", "UWI", "depth"}), "dls", {2}},
      {look({"operator", "UWI", "depth"}), "auto", {2}},
      {look({"name", "Latitude", "Longitude"}), "latlon", {2, 3}},
      {look({"name", "lon", "lat"}), "auto", {3, 2}},
      {look({"Zone", "Easting", "Northing"}), "utm", {1, 2, 3}},
      {look({"where", "mgrs"}), "mgrs", {2}},
      {look({"a", "b", "c"}), "latlon", {1, 2}},
      {look({"a", "b"}), "dls", {1}},
      {look({"1", "2", "3"}, false), "utm", {1, 2, 3}},
      {look({"51.2 -114.1"}, false), "latlon", {1}},
  };
  for (const auto& c : cases)
    EXPECT_EQ(GuessColumns(c.look, c.from), c.columns) << c.from << " " << c.look.fields[0];
}

TEST(FileConversion, TheOutputIsNamedForItsFormat) {
  // The input extension is dropped, along with a trailing ".gz", and "-" plus the target system is
  // appended. ".dat" is not a table extension, so it stays and ".csv" follows. A GIS format uses
  // its own extension.
  EXPECT_EQ(DefaultOutput("/d/wells.csv", "latlon", OutputFormat::Table), "/d/wells-latlon.csv");
  EXPECT_EQ(DefaultOutput("/d/wells.tsv.gz", "dls", OutputFormat::Table), "/d/wells-dls.tsv");
  EXPECT_EQ(DefaultOutput("/d/wells.dat", "utm", OutputFormat::Table), "/d/wells.dat-utm.csv");
  EXPECT_EQ(DefaultOutput("/d/wells.csv", "dls", OutputFormat::GeoPackage), "/d/wells-dls.gpkg");
  // OutputForFormat keeps the chosen name but swaps its extension. For a table it borrows the
  // input's ".tsv", and it falls back to ".csv" when the input extension (".xyz") is not a table
  // one.
  EXPECT_EQ(OutputForFormat("/e/out.csv", "/d/w.csv", OutputFormat::Shapefile), "/e/out.shp");
  EXPECT_EQ(OutputForFormat("/e/out.gpkg", "/d/w.tsv", OutputFormat::Table), "/e/out.tsv");
  EXPECT_EQ(OutputForFormat("/e/out.kml", "/d/w.xyz", OutputFormat::Table), "/e/out.csv");
}

TEST(FileConversion, ChoicesThatMakeNoRunAreRefusedBeforeAnythingIsRead) {
  const auto choices = [](std::string output, OutputFormat format) {
    FileConversionChoices c;
    c.input = "/d/wells.csv";
    c.output = std::move(output);
    c.format = format;
    return c;
  };
  // Every case starts from a valid set of choices and changes one thing, so each message can be
  // tied to that one change.
  FileConversionChoices noInput = choices("/d/o.csv", OutputFormat::Table);
  noInput.input.clear();
  // Outlines written while leaving the source system on auto, with a datum given to shift from, is
  // the combination Check refuses.
  FileConversionChoices acrossShift = choices("/d/o.gpkg", OutputFormat::GeoPackage);
  acrossShift.outlines = true;
  acrossShift.fromDatum = "NAD27";
  const struct {
    FileConversionChoices choices;
    std::string error;
  } cases[] = {
      {noInput, "Choose the file to convert."},
      {choices("", OutputFormat::Table), "Choose the output file."},
      {choices("/d/o.xlsx", OutputFormat::Table),
       "Name the output table .csv, .tsv or .txt, or choose a GIS format for 'o.xlsx'."},
      {choices("/d/o.csv", OutputFormat::GeoPackage),
       "Name the output .gpkg for a GeoPackage file."},
      {acrossShift,
       "Cell outlines across a datum shift need the source system: with auto they would lie on "
       "two datums. Choose the source system, or write points."},
  };
  for (const auto& c : cases) {
    std::string error;
    EXPECT_FALSE(FileConversion::Check(c.choices, error)) << c.error;
    EXPECT_EQ(error, c.error);
  }
  std::string error;
  // The extension check ignores case, so ".TSV" passes.
  EXPECT_TRUE(FileConversion::Check(choices("/d/o.TSV", OutputFormat::Table), error)) << error;
}

TEST(FileConversion, AFileIsConvertedAsTheToolConvertsIt) {
  Scratch s;
  FileConversionChoices c;
  c.input = s.Write("wells.csv", kWells);
  // Column 1 is the well column, read as dls. The three output columns are appended after the
  // input's own columns.
  c.columns = {1};
  c.from = "dls";
  c.output = s.File("out.csv");
  FileConversion run;
  const FileConversionReport r = run.Run(c);
  ASSERT_EQ(r.end, End::kDone) << r.message;
  // A failed row keeps its original fields, leaves latitude and longitude empty and puts its
  // reason in the error column, so output rows stay in step with input rows.
  EXPECT_EQ(Read(c.output),
            "well,operator,latitude,longitude,note,error\n"
            "100/06-12-034-05W5/00,North Ridge,51.902534,-114.583525,,\n"
            "100/17-12-034-05W5/00,Typo Energy,,,,not a township location: "
            "'100/17-12-034-05W5/00' (LSD 17 is not 1 to 16)\n"
            "NE-11-33-29-W1,Prairie Farm,51.820639,-101.454993,,\n");
  EXPECT_EQ(r.rows, 3u);
  EXPECT_EQ(r.converted, 2u);
  EXPECT_EQ(r.failed, 1u);
  ASSERT_EQ(r.failures.size(), 1u);
  // Rows are counted from 1 after the header, so the second well is row 2, as the report's second
  // line says.
  EXPECT_EQ(r.failures[0].row, 2u);
  EXPECT_EQ(r.output, c.output);
  // lines() counts data rows without the header, and totalBytes() is the whole input's size.
  EXPECT_EQ(run.lines(), 3u);
  EXPECT_EQ(run.totalBytes(), std::string(kWells).size());
  const std::vector<std::string> lines = ReportLines(r);
  ASSERT_EQ(lines.size(), 4u);
  // Only the start is checked, since the line ends with the elapsed time, which changes from run
  // to run.
  EXPECT_EQ(lines[0].rfind("2 rows converted, 1 failed in ", 0), 0u) << lines[0];
  EXPECT_EQ(lines[1], "The failed rows (row 1 is the one after the header):");
  EXPECT_EQ(lines[2], "row 2: not a township location: '100/17-12-034-05W5/00' (LSD 17 is not 1 to 16)");
  EXPECT_EQ(lines[3], "Written to " + c.output);
}

TEST(FileConversion, TheOptionsReachTheConversion) {
  // A NAD27 point shifted to NAD83, as a quarter with its SE corner; read
  // with auto from two columns.
  Scratch s;
  FileConversionChoices c;
  c.input = s.Write("points.csv", "name,lat,lon\nx,51.0,-114.0\n");
  // Latitude and longitude are columns 2 and 3, and from is left unset so the source system is
  // auto. The note records both the system it read and the grid shift used.
  c.columns = {2, 3};
  c.to = "dls";
  c.area = "quarter";
  c.point = "SE";
  c.fromDatum = "NAD27";
  c.output = s.File("out.csv");
  const FileConversionReport r = FileConversion().Run(c);
  ASSERT_EQ(r.end, End::kDone) << r.message;
  const std::string out = Read(c.output);
  EXPECT_NE(out.find("x,51.0,-114.0,SE-36-023-01W5,SE,"), std::string::npos) << out;
  EXPECT_NE(out.find("from latlon; shifted NAD27 -> NAD83 (NTv1 grid)"), std::string::npos) << out;
}

TEST(FileConversion, CellOutlinesAsAGisFile) {
  // GeoJSON, read back as text: the cells of the wells as polygons, the
  // failed row kept without a shape.
  Scratch s;
  FileConversionChoices c;
  c.input = s.Write("wells.csv", kWells);
  c.output = s.File("cells.geojson");
  c.format = OutputFormat::GeoJson;
  c.outlines = true;
  const FileConversionReport r = FileConversion().Run(c);
  ASSERT_EQ(r.end, End::kDone) << r.message;
  EXPECT_EQ(r.failed, 1u);
  const std::string out = Read(c.output);
  std::size_t polygons = 0;
  // Starting the next search one past each match counts every occurrence, none twice.
  for (std::size_t at = 0; (at = out.find("\"Polygon\"", at)) != std::string::npos; ++at) ++polygons;
  EXPECT_EQ(polygons, 2u) << out;
  EXPECT_NE(out.find("\"geometry\": null"), std::string::npos) << out;
}

TEST(FileConversion, ARunThatCannotBeMadeOrIsCancelledWritesNothing) {
  Scratch s;
  // 20000 rows give the run more than one batch, so a cancel on the first progress report stops it
  // part way.
  std::string big = "well\n";
  for (int i = 0; i < 20000; ++i) big += "06-12-034-05W5\n";
  const std::string input = s.Write("wells.csv", big);
  const auto choices = [&](const std::string& output) {
    FileConversionChoices c;
    c.input = input;
    c.output = output;
    // The format follows the extension, so the same helper serves both the table and the
    // GeoPackage run.
    c.format = output.ends_with(".gpkg") ? OutputFormat::GeoPackage : OutputFormat::Table;
    return c;
  };
  // Stopped before the first row: a layer that is not there, a column the
  // header lacks.
  FileConversionChoices noLayer = choices(s.File("a.csv"));
  // The survey names a file that does not exist, so the run stops before any row and its message
  // names that file.
  noLayer.survey = s.File("none.gpkg");
  FileConversionReport r = FileConversion().Run(noLayer);
  EXPECT_EQ(r.end, End::kStopped);
  EXPECT_NE(r.message.find("none.gpkg"), std::string::npos) << r.message;
  FileConversionChoices noColumn = choices(s.File("a.csv"));
  noColumn.columns = {3};
  r = FileConversion().Run(noColumn);
  EXPECT_EQ(r.end, End::kStopped);
  EXPECT_EQ(r.message, "column 3 is past the last column: the header has 1");
  EXPECT_EQ(ReportLines(r), (std::vector<std::string>{
                                "Not converted: column 3 is past the last column: the header has 1",
                                "Nothing was written."}));
  // Cancelled at its first batch, to a table and to a GeoPackage.
  for (const char* name : {"b.csv", "b.gpkg"}) {
    FileConversion run;
    // Cancelling from inside the first progress callback shows that a cancel during a run discards
    // what it has begun writing.
    run.onProgress = [&run](std::uint64_t) { run.Cancel(); };
    r = run.Run(choices(s.File(name)));
    EXPECT_EQ(r.end, End::kCancelled) << name;
    EXPECT_LT(r.converted, 20000u);
    EXPECT_EQ(ReportLines(r), std::vector<std::string>{"Cancelled: nothing was written."});
  }
  // Only the input is left: neither stopped runs nor cancelled runs left an output file, partial
  // or empty.
  EXPECT_EQ(s.Names(), std::vector<std::string>{"wells.csv"});
}

TEST(FileConversion, NumbersInWords) {
  // Groups of three digits are separated by a plain space, and there is no separator below 1000.
  EXPECT_EQ(GroupedNumber(0), "0");
  EXPECT_EQ(GroupedNumber(999), "999");
  EXPECT_EQ(GroupedNumber(1000), "1 000");
  EXPECT_EQ(GroupedNumber(1234567), "1 234 567");
  // A rate appears only in the 0.5 s case, where 12288 rows over 0.5 s gives 24 576 rows/s. At 0
  // and 0.2 s only the count is shown, singular for 1.
  EXPECT_EQ(ProgressText(1, 0), "1 row");
  EXPECT_EQ(ProgressText(3, 0.2), "3 rows");
  EXPECT_EQ(ProgressText(12288, 0.5), "12 288 rows, 24 576 rows/s");
}

}  // namespace
}  // namespace quorvel
