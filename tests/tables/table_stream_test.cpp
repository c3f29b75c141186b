#include "tables/table_stream.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <random>
#include <sstream>
#include <stdexcept>
#include <string>

#include "csv_records.h"

namespace ostrel::tables {
namespace {

// A converter of two columns: their sum and their difference, or an error
// when either is not a whole number.
void SumAndDifference(const std::vector<std::string_view>& in, RowResult& r) {
  long a = 0, b = 0;
  for (int i = 0; i < 2; ++i) {
    const std::string s(in.at(i));
    std::size_t used = 0;
    try {
      (i ? b : a) = std::stol(s, &used);
    } catch (const std::exception&) {
      used = 0;
    }
    if (s.empty() || used != s.size()) {
      r.error = "'" + s + "' is not a number";
      return;
    }
  }
  r.values = {std::to_string(a + b), std::to_string(a - b)};
}

struct TableRun {
  int code;
  std::string out, err;
  TableSummary summary;
};

TableRun Convert(const std::string& input, TableOptions options = {},
            const RowConverter& convert = SumAndDifference) {
  if (options.resultNames.empty()) options.resultNames = {"sum", "difference"};
  if (options.columns.empty()) options.defaultColumnCount = 2;
  std::istringstream in(input);
  std::ostringstream out, err;
  TableRun run;
  run.code = ConvertTable(in, out, err, options, convert, run.summary);
  run.out = out.str();
  run.err = err.str();
  return run;
}

TEST(TableStream, CsvWithHeaderKeepsEveryColumnAndFlagsTheBadRowInPlace) {
  const TableRun run = Convert(
      "a,b,well\n"
      "5,3,first\n"
      "x,3,second\n"
      "10,4,third\n");
  EXPECT_EQ(run.out,
            "a,b,well,sum,difference,error\n"
            "5,3,first,8,2,\n"
            "x,3,second,,,'x' is not a number\n"
            "10,4,third,14,6,\n");
  EXPECT_EQ(run.code, 1);
  EXPECT_EQ(run.err, "ostrel: 2 rows converted, 1 failed\n");
  EXPECT_EQ(run.summary.rows, 3u);
}

TEST(TableStream, TsvWithoutHeaderIsDetected) {
  const TableRun run = Convert("1\t2\tx,y\n3\t4\n");
  EXPECT_EQ(run.out, "1\t2\tx,y\t3\t-1\t\n3\t4\t7\t-1\t\n");
  EXPECT_EQ(run.code, 0);
  EXPECT_EQ(run.err, "ostrel: 2 rows converted, 0 failed\n");
}

TEST(TableStream, ColumnsByNameOrNumberInAnyOrder) {
  TableOptions byName;
  byName.columns = {"Second", "first"};  // names match without regard to case
  EXPECT_EQ(Convert("id,first,second\nA,10,1\n", byName).out,
            "id,first,second,sum,difference,error\nA,10,1,11,-9,\n");

  TableOptions byNumber;
  byNumber.columns = {"3", "2"};
  EXPECT_EQ(Convert("A,10,1\n", byNumber).out, "A,10,1,11,-9,\n");

  // A byte order mark does not hide the first name.
  TableOptions first;
  first.columns = {"x", "y"};
  EXPECT_EQ(Convert("\xEF\xBB\xBFx,y\n1,2\n", first).out, "\xEF\xBB\xBFx,y,sum,difference,error\n1,2,3,-1,\n");
}

TEST(TableStream, AByteOrderMarkIsNeverPartOfTheFirstRow) {
  // Spreadsheets write one whether or not there is a header; it goes back at
  // the head of the output.
  TableOptions no;
  no.header = HeaderMode::No;
  EXPECT_EQ(Convert("\xEF\xBB\xBF" "1,2\n3,4\n", no).out,
            "\xEF\xBB\xBF" "1,2,3,-1,\n3,4,7,-1,\n");
  EXPECT_EQ(Convert("\xEF\xBB\xBF" "1,2\n").out, "\xEF\xBB\xBF" "1,2,3,-1,\n");
  TableOptions yes;
  yes.header = HeaderMode::Yes;
  EXPECT_EQ(Convert("\xEF\xBB\xBF" "a,b\n1,2\n", yes).out,
            "\xEF\xBB\xBF" "a,b,sum,difference,error\n1,2,3,-1,\n");
}

TEST(TableStream, AnEmptyFirstLineIsNeitherARowNorAHeader) {
  // Blank lines are no rows: passed over, wherever they are.
  const TableRun run = Convert("\n \r\n1,2\n");
  EXPECT_EQ(run.out, "1,2,3,-1,\n");
  EXPECT_EQ(run.summary.rows, 1u);
  EXPECT_EQ(run.summary.failed, 0u);
  EXPECT_EQ(run.code, 0);
  // A line of empty fields is a row.
  EXPECT_EQ(Convert(" , \n1,2\n").out, " , ,,,'' is not a number\n1,2,3,-1,\n");
}

TEST(TableStream, ColumnsThatCannotBeFoundStopTheRun) {
  struct Case {
    std::string input;
    std::vector<std::string> columns;
    HeaderMode header;
    std::string message;
  };
  const Case cases[] = {
      {"a,b\n1,2\n", {"a", "c"}, HeaderMode::Auto, "no column named 'c' in the header (columns: 'a' 'b')"},
      {"1,2\n", {"lat", "lon"}, HeaderMode::No, "column 'lat' is not a number and the input has no header"},
      {"1,2\n", {"0", "1"}, HeaderMode::No, "column numbers start at 1"},
  };
  for (const Case& c : cases) {
    TableOptions options;
    options.columns = c.columns;
    options.header = c.header;
    const TableRun run = Convert(c.input, options);
    EXPECT_EQ(run.code, 2) << c.input;
    EXPECT_EQ(run.err, "ostrel: " + c.message + "\n");
    EXPECT_EQ(run.out, "");
  }
}

TEST(TableStream, HeaderDecisionCanBeForced) {
  TableOptions yes;
  yes.header = HeaderMode::Yes;
  EXPECT_EQ(Convert("1,2\n3,4\n", yes).out, "1,2,sum,difference,error\n3,4,7,-1,\n");
  TableOptions no;
  no.header = HeaderMode::No;
  EXPECT_EQ(Convert("lat,lon\n", no).out, "lat,lon,,,'lat' is not a number\n");
}

TEST(TableStream, QuotesLineEndsAndOddLines) {
  struct Case {
    std::string input, output;
  };
  const Case cases[] = {
      // Quoted inputs are read without their quotes; the line passes through as it was.
      {"\"1\",\"2\",\"a, \"\"b\"\"\"\n", "\"1\",\"2\",\"a, \"\"b\"\"\",3,-1,\n"},
      // Windows line ends stay Windows line ends.
      {"1,2\r\n3,4\r\n", "1,2,3,-1,\r\n3,4,7,-1,\r\n"},
      // A last line without a line end is a line; the output ends with one.
      {"1,2\n3,4", "1,2,3,-1,\n3,4,7,-1,\n"},
      // Too few columns, an empty line (no row) and blanks around inputs.
      {"1,2\n7\n\n 1 , 1 \n", "1,2,3,-1,\n7,,,\"the line has 1 column, column 2 is missing\"\n 1 , 1 ,2,0,\n"},
      // A quote never closed runs to the end of the input: one row, that
      // fails, written back closed.
      {"\"1,2\n3,4\n", "\"1,2\n3,4\",,,a quote opened in this row is never closed\n"},
      {"5,6\n\"1,2\n3,4\n", "5,6,11,-1,\n\"1,2\n3,4\",,,a quote opened in this row is never closed\n"},
      // A quoted field holding line ends is one field of one row.
      {"\"1\",\"2\",\"a\r\nb\n\"\"c\"\"\"\n3,4\n",
       "\"1\",\"2\",\"a\r\nb\n\"\"c\"\"\",3,-1,\n3,4,7,-1,\n"},
      // Bytes that are not UTF-8 pass through untouched.
      {"1,2,\xff\xfe\n", "1,2,\xff\xfe,3,-1,\n"},
  };
  for (const Case& c : cases) {
    const TableRun run = Convert(c.input);
    EXPECT_EQ(run.out, c.output) << c.input;
  }
}

TEST(TableStream, ResultsHoldingDelimitersOrQuotesAreQuoted) {
  const auto convert = [](const std::vector<std::string_view>&, RowResult& r) {
    r.values = {"a,b", "say \"x\""};
  };
  EXPECT_EQ(Convert("1,2\n", {}, convert).out, "1,2,\"a,b\",\"say \"\"x\"\"\",\n");
}

// A converter that gives back its input fields as its results.
void Echo(const std::vector<std::string_view>& in, RowResult& r) {
  r.values.assign(in.begin(), in.end());
}

TEST(TableStream, QuotedInputsReachTheConverterUnquotedAndGoOutQuotedAgain) {
  struct Case {
    std::string input, output;
  };
  const Case cases[] = {
      // The delimiter and a doubled quote inside a quoted input.
      {"\"a,\"\"b\"\"\",c\n", "\"a,\"\"b\"\"\",c,\"a,\"\"b\"\"\",c,\n"},
      // Two long quoted inputs on one line, each longer than a word.
      {"\"first field, long\",\"second \"\"one\"\" longer still\"\n",
       "\"first field, long\",\"second \"\"one\"\" longer still\","
       "\"first field, long\",\"second \"\"one\"\" longer still\",\n"},
      // Text after the closing quote belongs to the field; an empty quoted field.
      {"\"ab\"cd,\"\"\n", "\"ab\"cd,\"\",abcd,,\n"},
      // An unclosed quote runs to the end of the input, delimiters and all:
      // the row fails, its fields written back valid.
      {"x,\"y,z\n", "x,\"y,z\",,,a quote opened in this row is never closed\n"},
      // A TAB-separated line: a comma needs no quotes, a quote does.
      {"a,b\t\"c\"\"d\"\n", "a,b\t\"c\"\"d\"\ta,b\t\"c\"\"d\"\t\n"},
  };
  for (const Case& c : cases) {
    TableOptions options;
    options.header = HeaderMode::No;
    EXPECT_EQ(Convert(c.input, options, Echo).out, c.output) << c.input;
  }
}

TEST(TableStream, AResultIsQuotedWhateverItsLengthAndWhereverTheByteIs) {
  // Results are tested for the bytes that need quotes several bytes at a
  // time; every length from empty to past two words, with the byte at every
  // place, and bytes close to them that need none.
  struct Byte {
    char c;
    bool quoted;
  };
  const Byte csvBytes[] = {{',', true}, {'"', true}, {'\n', true}, {'\r', true},
                           {' ', false}, {'\t', false}, {'-', false}, {'+', false},
                           {'\x01', false}, {'\xff', false}};
  const Byte tsvBytes[] = {{'\t', true}, {'"', true}, {'\n', true}, {',', false}, {'#', false}};
  const auto check = [](const std::string& line, char delimiter, const Byte* bytes,
                        std::size_t count) {
    for (std::size_t n = 0; n <= 20; ++n) {
      for (std::size_t at = 0; at < n; ++at) {
        for (std::size_t b = 0; b < count; ++b) {
          std::string value(n, 'x');
          value[at] = bytes[b].c;
          std::string written = value;
          if (bytes[b].quoted) {
            written = "\"";
            for (char c : value) written += c == '"' ? std::string("\"\"") : std::string(1, c);
            written += "\"";
          }
          const auto convert = [&value](const std::vector<std::string_view>&, RowResult& r) {
            r.values = {value, "1"};
          };
          TableOptions options;
          options.header = HeaderMode::No;
          const std::string d(1, delimiter);
          EXPECT_EQ(Convert(line, options, convert).out,
                    line.substr(0, line.size() - 1) + d + written + d + "1" + d + "\n")
              << "length " << n << ", byte " << int(bytes[b].c) << " at " << at;
        }
      }
    }
  };
  check("1,2\n", ',', csvBytes, std::size(csvBytes));
  check("1\t2\n", '\t', tsvBytes, std::size(tsvBytes));
}

TEST(TableStream, AThrowingConverterFailsItsRowOnly) {
  const auto convert = [](const std::vector<std::string_view>& in, RowResult& r) {
    if (in[0] == "2") throw std::runtime_error("'2' is not a valid floating point value");
    r.values = {"ok", "ok"};
  };
  const TableRun run = Convert("1,1\n2,2\n3,3\n", {}, convert);
  EXPECT_EQ(run.out, "1,1,ok,ok,\n2,2,,,'2' is not a valid floating point value\n3,3,ok,ok,\n");
  EXPECT_EQ(run.code, 1);
}

TEST(TableStream, ManyRowsOnSeveralWorkersKeepTheirOrder) {
  std::string input;
  std::string expected;
  for (int i = 0; i < 30000; ++i) {
    input += std::to_string(i) + "," + std::to_string(i % 7) + "\n";
    expected += std::to_string(i) + "," + std::to_string(i % 7) + "," +
                std::to_string(i + i % 7) + "," + std::to_string(i - i % 7) + ",\n";
  }
  for (unsigned threads : {1u, 4u}) {
    TableOptions options;
    options.threads = threads;
    const TableRun run = Convert(input, options);
    EXPECT_EQ(run.out, expected) << threads << " threads";
    EXPECT_EQ(run.summary.converted, 30000u);
  }
}

TEST(TableStream, AnyBytesGiveOneOutputRecordPerInputRecord) {
  std::mt19937 random(7);
  const std::string alphabet = "0123456789,,\t\"\"\r -x\xff";
  for (int round = 0; round < 200; ++round) {
    std::string input;
    const int lines = 1 + static_cast<int>(random() % 40);
    for (int l = 0; l < lines; ++l) {
      const int length = static_cast<int>(random() % 12);
      for (int k = 0; k < length; ++k) input += alphabet[random() % alphabet.size()];
      input += '\n';
    }
    TableOptions options;
    options.header = HeaderMode::No;
    options.threads = 2;
    const TableRun run = Convert(input, options);
    // The delimiter: a TAB when the first line not blank holds one.
    std::size_t at = 0;
    while (at < input.size() && input.find_first_not_of(" \t\r", at) == input.find('\n', at))
      at = input.find('\n', at) + 1;
    const std::string first = input.substr(at, input.find('\n', at) - at);
    const char d = first.find('\t') != std::string::npos ? '\t' : ',';
    EXPECT_EQ(CsvRecords(run.out, d), CsvRecords(input, d)) << input;
    EXPECT_EQ(run.summary.rows, CsvRecords(input, d)) << input;
    EXPECT_EQ(run.summary.converted + run.summary.failed, run.summary.rows);
  }
}

TEST(TableStream, LinesLongerThanAReadAreWholeRows) {
  // Lines are read in blocks of some tens of kilobytes; a line longer than a
  // block, and lines cut by a block's end, are still whole rows.
  const std::string longField(200000, 'z');
  std::string input = "1,2," + longField + "\n";
  std::string expected = "1,2," + longField + ",3,-1,\n";
  for (int i = 0; i < 5000; ++i) {
    input += "3,4\r\n";
    expected += "3,4,7,-1,\r\n";
  }
  input += "5," + longField;  // the last line, without a line end
  expected += "5," + longField + ",,,'" + longField + "' is not a number\n";
  for (unsigned threads : {1u, 2u}) {
    TableOptions options;
    options.threads = threads;
    const TableRun run = Convert(input, options);
    EXPECT_TRUE(run.out == expected) << threads << " threads";
    EXPECT_EQ(run.summary.rows, 5002u);
    EXPECT_EQ(run.summary.failed, 1u);
  }
}

TEST(TableStream, TheFirstFailedRowsAreNamedByTheirRowNumber) {
  // Rows numbered among the data rows: the header and blank lines are not
  // rows. Every 5000th row fails, the first three are kept, on one worker
  // and on several (batches written out of the order they finish in).
  std::string input = "a,b\n\n";
  for (int i = 1; i <= 30000; ++i) {
    input += i % 5000 == 0 ? "x" + std::to_string(i) + ",1\n" : "1,2\n";
    if (i == 7000) input += " \n";
  }
  for (unsigned threads : {1u, 4u}) {
    TableOptions options;
    options.threads = threads;
    options.keepFailures = 3;
    const TableRun run = Convert(input, options);
    EXPECT_EQ(run.summary.failed, 6u);
    ASSERT_EQ(run.summary.failures.size(), 3u) << threads;
    for (int k = 0; k < 3; ++k) {
      const int row = (k + 1) * 5000;
      EXPECT_EQ(run.summary.failures[k].row, std::uint64_t(row)) << threads;
      EXPECT_EQ(run.summary.failures[k].error, "'x" + std::to_string(row) + "' is not a number");
    }
  }
  // None kept unless asked.
  EXPECT_TRUE(Convert("x,1\n").summary.failures.empty());
}

TEST(TableStream, ProgressIsReportedAndACancelledRunStopsWithNothingMoreRead) {
  std::string input;
  for (int i = 0; i < 40000; ++i) input += "1,2\n";
  for (unsigned threads : {1u, 3u}) {
    // Followed to its end: the lines grow, and the last report is every line.
    std::vector<std::uint64_t> seen;
    TableOptions followed;
    followed.threads = threads;
    followed.onProgress = [&seen](std::uint64_t lines, std::uint64_t) { seen.push_back(lines); };
    EXPECT_EQ(Convert(input, followed).code, 0);
    ASSERT_GE(seen.size(), 2u);
    EXPECT_TRUE(std::is_sorted(seen.begin(), seen.end()));
    EXPECT_EQ(seen.back(), 40000u);

    // Cancelled at the first report: the rows read after it are never
    // converted, and the run ends as one that could not finish.
    std::atomic<bool> cancel{false};
    std::atomic<int> converted{0};
    TableOptions cancelled;
    cancelled.threads = threads;
    cancelled.cancel = &cancel;
    cancelled.onProgress = [&cancel](std::uint64_t, std::uint64_t) { cancel = true; };
    const auto count = [&converted](const std::vector<std::string_view>& in, RowResult& r) {
      ++converted;
      SumAndDifference(in, r);
    };
    const TableRun run = Convert(input, cancelled, count);
    EXPECT_EQ(run.code, 2);
    EXPECT_EQ(run.err, "ostrel: cancelled\n");
    EXPECT_LT(converted.load(), 40000) << threads;
  }
}

TEST(TableStream, EmptyInputIsNoRows) {
  const TableRun run = Convert("");
  EXPECT_EQ(run.out, "");
  EXPECT_EQ(run.code, 0);
  EXPECT_EQ(run.err, "ostrel: 0 rows converted, 0 failed\n");
}

}  // namespace
}  // namespace ostrel::tables
